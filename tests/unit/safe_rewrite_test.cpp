#include "settings/safe_rewrite.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Files in memory, with a clock; before each of the writer's steps, the
// test may act as another program does (save the file, hold it open for
// writing).
class Files : public SettingsFiles {
public:
    std::string FinalPath(const std::string& path) override
    {
        Step();
        const auto link = links.find(path);
        return link == links.end() ? path : link->second;
    }
    std::optional<Stamp> StampOf(const std::string& path) override
    {
        Step();
        const auto file = files.find(path);
        if (file == files.end()) return std::nullopt;
        return Stamp{written[path], file->second.size()};
    }
    bool ReadOnly(const std::string& path) override { return readOnly.count(path) != 0; }
    bool IsFolder(const std::string&) override { return false; }
    FileResult ReadStill(const std::string& path, std::string& bytes) override
    {
        Step();
        if (openForWriting) return {FileError::InUse, "in use"};
        return Read(path, bytes);
    }
    FileResult Read(const std::string& path, std::string& bytes) override
    {
        if (++reads == failingRead) return {FileError::InUse, "a scanner holds it"};
        const auto file = files.find(path);
        if (file == files.end()) return {FileError::Missing, "missing"};
        bytes = file->second;
        return {};
    }
    FileResult WriteNew(const std::string& path, const std::string& bytes) override
    {
        Step();
        if (files.count(path)) return {FileError::Exists, "exists"};
        Save(path, bytes);
        return {};
    }
    FileResult Replace(const std::string& target, const std::string& replacement, const std::string& backup) override
    {
        Step();
        if (inUseReplaces > 0) {
            --inUseReplaces;
            return {FileError::InUse, "in use"};
        }
        if (!files.count(target) || !files.count(replacement)) return {FileError::Missing, "missing"};
        files[backup] = files[target];
        files[target] = files[replacement];
        files.erase(replacement);
        written[target] = written[replacement];
        return {};
    }
    FileResult MoveNew(const std::string& from, const std::string& to) override
    {
        Step();
        if (files.count(to)) return {FileError::Exists, "exists"};
        files[to] = files[from];
        files.erase(from);
        return {};
    }
    void Remove(const std::string& path) override { files.erase(path); }
    std::string SideName(const std::string& path, int serial) override { return path + ".~opalune-1-" + std::to_string(serial); }
    void RemoveLeftSideFiles(const std::string& path) override
    {
        std::erase_if(files, [&](const auto& file) { return file.first.rfind(path + ".~opalune-9-", 0) == 0; });
    }
    std::uint64_t NowMs() override { return now; }
    void Wait(unsigned ms) override
    {
        now += ms;
        if (openForWriting && now >= openUntil) openForWriting = false;
    }

    void Save(const std::string& path, const std::string& bytes)
    {
        files[path] = bytes;
        written[path] = now;
    }
    void Step()
    {
        ++steps;
        if (before) before(steps);
    }

    std::map<std::string, std::string> files;
    std::map<std::string, std::uint64_t> written;
    std::map<std::string, std::string> links;
    std::set<std::string> readOnly;
    std::function<void(int step)> before;
    int steps = 0;
    int inUseReplaces = 0;
    int reads = 0;       // of Read, which the put-back uses
    int failingRead = 0; // that one of them fails
    bool openForWriting = false;
    std::uint64_t openUntil = 0;
    std::uint64_t now = 1'000'000;
};

const std::string kFile = "C:\\settings\\monitor.ini";
const std::string kUsers = "[Rule Mine]\r\nTitle=Mine\r\n";
const std::string kUsersNext = "[Rule Mine]\r\nTitle=Mine\r\n[Rule Later]\r\nTitle=Saved meanwhile\r\n";
const std::string kOurs = "\r\n[Rule notepad.exe]\r\nAlpha=200\r\n";

std::optional<std::string> AddOurs(const std::string& bytes) { return bytes + kOurs; }

bool NoSideFiles(const Files& files)
{
    for (const auto& [path, bytes] : files.files)
        if (path.find(".~opalune-") != std::string::npos) return false;
    return true;
}

TEST(SafeRewrite, AStillFileGetsTheEditInOneReplace)
{
    SettingsWriteMemo memo;
    Files files;
    files.Save(kFile, kUsers);
    files.now += kSettleMs;
    const SettingsWriteResult result = RewriteSettings(files, kFile, AddOurs, memo);
    EXPECT_TRUE(result.written) << result.problem;
    EXPECT_EQ(files.files[kFile], kUsers + kOurs);
    EXPECT_TRUE(NoSideFiles(files));
}

// Another program saves the file before each step of the write in turn:
// whatever the step, its save is in the file at the end, with the edit
// made on it; no side file stays.
TEST(SafeRewrite, ASaveByAnotherProgramAtAnyStepIsNeverLost)
{
    SettingsWriteMemo memo;
    int total = 0;
    {
        Files files;
        files.Save(kFile, kUsers);
        files.now += kSettleMs;
        RewriteSettings(files, kFile, AddOurs, memo);
        total = files.steps;
    }
    ASSERT_GT(total, 3);
    for (int at = 1; at <= total; ++at) {
        SettingsWriteMemo fresh;
        Files files;
        files.Save(kFile, kUsers);
        files.now += kSettleMs;
        files.before = [&](int step) {
            if (step == at) files.Save(kFile, kUsersNext);
        };
        const SettingsWriteResult result = RewriteSettings(files, kFile, AddOurs, fresh);
        EXPECT_TRUE(result.written) << "saved before step " << at << ": " << result.problem;
        EXPECT_EQ(files.files[kFile].rfind(kUsersNext, 0), 0u) << "saved before step " << at << ": " << files.files[kFile];
        EXPECT_NE(files.files[kFile].find(kOurs), std::string::npos) << "saved before step " << at;
        EXPECT_TRUE(NoSideFiles(files)) << "saved before step " << at;
    }
}

// Another program saves just before the replace, and one read of the
// write's own files fails, each in turn (a scanner holding the file): the
// save ends in monitor.ini, with the edit, or in the file the problem names;
// it is never removed, and no claim is made of an edit that is not there.
TEST(SafeRewrite, ASaveMeanwhileSurvivesAFailedReadAtAnyStep)
{
    const auto run = [](int failing, Files& files) {
        SettingsWriteMemo memo;
        files.Save(kFile, kUsers);
        files.now += kSettleMs;
        files.failingRead = failing;
        files.before = [&](int) {
            if (files.files.count(kFile + ".~opalune-1-0") && files.files[kFile] == kUsers) files.Save(kFile, kUsersNext);
        };
        return RewriteSettings(files, kFile, AddOurs, memo);
    };
    Files counted;
    ASSERT_TRUE(run(0, counted).written);
    ASSERT_GE(counted.reads, 3); // the backup, the save put back, what it swapped out
    for (int failing = 1; failing <= counted.reads + 1; ++failing) {
        Files files;
        const SettingsWriteResult result = run(failing, files);
        if (result.written) {
            EXPECT_EQ(files.files[kFile], kUsersNext + kOurs) << "read " << failing << " failed";
            EXPECT_TRUE(NoSideFiles(files)) << "read " << failing << " failed";
            continue;
        }
        const std::size_t named = result.problem.rfind(kFile);
        ASSERT_NE(named, std::string::npos) << "read " << failing << " failed: " << result.problem;
        const std::string kept = files.files[result.problem.substr(named)];
        EXPECT_TRUE(files.files[kFile] == kUsersNext || kept == kUsersNext)
            << "read " << failing << " failed: " << result.problem << "\nfile: " << files.files[kFile] << "\nkept: " << kept;
    }
}

// Two saves of the other program in a row, the second while its first is
// being put back: the last one is what stays.
TEST(SafeRewrite, ANewerSaveWhileTheFirstIsPutBackIsTheOneThatStays)
{
    SettingsWriteMemo memo;
    for (int at = 1; at <= 8; ++at) {
        SettingsWriteMemo fresh;
        Files files;
        files.Save(kFile, kUsers);
        files.now += kSettleMs;
        const std::string last = kUsersNext + "[Rule Last]\r\nTitle=Last\r\n";
        // A save once the side file is written (just before the replace),
        // another `at` steps on.
        int first = 0;
        bool second = false;
        files.before = [&](int step) {
            if (!first && files.files.count(kFile + ".~opalune-1-0")) {
                files.Save(kFile, kUsersNext);
                first = step;
            } else if (first && step == first + at) {
                files.Save(kFile, last);
                second = true;
            }
        };
        const SettingsWriteResult result = RewriteSettings(files, kFile, AddOurs, fresh);
        EXPECT_TRUE(result.written) << at << ": " << result.problem;
        EXPECT_EQ(files.files[kFile].rfind(second ? last : kUsersNext, 0), 0u) << at << ": " << files.files[kFile];
        EXPECT_NE(files.files[kFile].find(kOurs), std::string::npos) << at;
        EXPECT_TRUE(NoSideFiles(files)) << at;
    }
}

// A file written a moment ago, or open for writing now, is waited for; one
// that stays so is given up, untouched.
TEST(SafeRewrite, AFileBeingWrittenIsWaitedForAndGivenUpAfterAWhile)
{
    SettingsWriteMemo memo;
    Files files;
    files.Save(kFile, kUsers);
    files.openForWriting = true;
    files.openUntil = files.now + 700;
    EXPECT_TRUE(RewriteSettings(files, kFile, AddOurs, memo).written);
    EXPECT_EQ(files.files[kFile], kUsers + kOurs);

    Files busy;
    busy.Save(kFile, kUsers);
    busy.openForWriting = true;
    busy.openUntil = ~0ull;
    const SettingsWriteResult result = RewriteSettings(busy, kFile, AddOurs, memo);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.problem, "another program is writing it");
    EXPECT_EQ(busy.files[kFile], kUsers);
    EXPECT_TRUE(NoSideFiles(busy));

    Files written;
    SettingsWriteMemo writer;
    written.Save(kFile, kUsers);
    const std::uint64_t start = written.now;
    EXPECT_TRUE(RewriteSettings(written, kFile, AddOurs, writer).written);
    EXPECT_GE(written.now - start, kSettleMs) << "edited a file written a moment ago";
    // Its own write a moment ago does not hold the writer up; another's does.
    const std::uint64_t again = written.now;
    EXPECT_TRUE(RewriteSettings(written, kFile, AddOurs, writer).written);
    EXPECT_EQ(written.now, again);
    written.Save(kFile, kUsers);
    EXPECT_TRUE(RewriteSettings(written, kFile, AddOurs, writer).written);
    EXPECT_GE(written.now - again, kSettleMs);
}

// An editor saving in place empties the file and writes it, perhaps in
// parts: on a busy machine the next step may come half a second after the
// one before. No edit starts from the file between two steps.
TEST(SafeRewrite, AFileAnEditorWritesInStepsGetsTheEditOnlyOnTheWholeSave)
{
    for (const std::string& first : {std::string(), kUsers.substr(0, kUsers.size() / 2)}) {
        SettingsWriteMemo memo;
        Files files;
        files.Save(kFile, first);
        const std::uint64_t stepped = files.now;
        files.before = [&](int) {
            if (files.now >= stepped + 500 && files.files[kFile] == first) files.Save(kFile, kUsers);
        };
        EXPECT_TRUE(RewriteSettings(files, kFile, AddOurs, memo).written);
        EXPECT_EQ(files.files[kFile], kUsers + kOurs) << "first step: " << first;
    }

    // A file that stays empty is edited once it has stood still long enough.
    SettingsWriteMemo memo;
    Files empty;
    empty.Save(kFile, "");
    const std::uint64_t start = empty.now;
    EXPECT_TRUE(RewriteSettings(empty, kFile, AddOurs, memo).written);
    EXPECT_EQ(empty.files[kFile], kOurs);
    EXPECT_GE(empty.now - start, kSettleMs);
}

TEST(SafeRewrite, AFileInUseAtTheReplaceIsTriedAgainForASecond)
{
    SettingsWriteMemo memo;
    Files files;
    files.Save(kFile, kUsers);
    files.now += kSettleMs;
    files.inUseReplaces = 3;
    EXPECT_TRUE(RewriteSettings(files, kFile, AddOurs, memo).written);
    Files held;
    held.Save(kFile, kUsers);
    held.now += kSettleMs;
    held.inUseReplaces = 1000;
    const SettingsWriteResult result = RewriteSettings(held, kFile, AddOurs, memo);
    EXPECT_EQ(result.problem, "the file is in use");
    EXPECT_EQ(held.files[kFile], kUsers);
    EXPECT_TRUE(NoSideFiles(held));
}

// A link's target gets the edit, and the link stays; a missing file is
// created, unless another program created it meanwhile; a killed writer's
// side files go; the user's own file of a like name stays.
TEST(SafeRewrite, LinksMissingFilesAndLeftSideFiles)
{
    SettingsWriteMemo memo;
    Files linked;
    const std::string target = "D:\\dotfiles\\monitor.ini";
    linked.links[kFile] = target;
    linked.Save(target, kUsers);
    linked.now += kSettleMs;
    EXPECT_TRUE(RewriteSettings(linked, kFile, AddOurs, memo).written);
    EXPECT_EQ(linked.files[target], kUsers + kOurs);
    EXPECT_FALSE(linked.files.count(kFile));

    Files missing;
    missing.Save(kFile + ".new", "the user's own");
    missing.Save(kFile + ".~opalune-9-0", "a killed writer's");
    EXPECT_TRUE(RewriteSettings(missing, kFile, AddOurs, memo).written);
    EXPECT_EQ(missing.files[kFile], kOurs);
    EXPECT_EQ(missing.files[kFile + ".new"], "the user's own");
    EXPECT_FALSE(missing.files.count(kFile + ".~opalune-9-0"));

    Files created;
    created.before = [&](int step) {
        if (step == 4 && !created.files.count(kFile)) created.Save(kFile, kUsers);
    };
    EXPECT_TRUE(RewriteSettings(created, kFile, AddOurs, memo).written);
    EXPECT_EQ(created.files[kFile].rfind(kUsers, 0), 0u) << created.files[kFile];
}

} // namespace
