// The user's monitor.ini whatever else touches it: a lock another program
// holds after rewriting it takes no rule away, and a rule edited meanwhile
// applies soon after the lock ends; another program saving the file again
// and again while Remember writes it loses none of its saves, nor one
// that writes it in place in two parts; a hidden file stays hidden, and a
// linked one linked.
#include "monitor_fixture.h"
#include "target_window.h"
#include "tests/common/unix_program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr const char* kKeys = "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nRemember=Ctrl+Alt+S\n";

class SettingsFile : public Monitor {
protected:
    std::string Path() const { return scratch_.File("monitor.ini"); }
};

// The Unix side's name of a file, for the Unix programs that make links.
std::string UnixName(const std::string& path)
{
    using Convert = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    const std::wstring wide(path.begin(), path.end());
    char* unix = convert(wide.c_str());
    if (!unix) return {};
    const std::string name = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return name;
}

// Whether the Unix side sees a symbolic link at the path.
bool IsUnixLink(const std::string& path)
{
    const std::string flag = path + ".is-link";
    DeleteFileA(flag.c_str());
    RunUnixProgram("Z:\\usr\\bin\\test -L \"" + UnixName(path) + "\" && : > \"" + UnixName(flag) + "\"");
    const bool link = GetFileAttributesA(flag.c_str()) != INVALID_FILE_ATTRIBUTES;
    DeleteFileA(flag.c_str());
    return link;
}

// As an editor or a scanner does: the file rewritten, then held open with
// no sharing for four seconds. The window stays at its rule's opacity the
// whole time; the rule edited by those bytes applies within a second of
// the lock's end.
TEST_F(SettingsFile, ALockedFileTakesNoRuleAway)
{
    TargetWindow target("Locked Rule");
    StartHidden("[Properties]\nUpdateTime=200\n[Rule Locked]\nTitle=Locked Rule\nAlpha=150\n");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 150; }, 3000));
    const std::string edited = "[Properties]\nUpdateTime=200\n[Rule Locked]\nTitle=Locked Rule\nAlpha=120\n";
    const HANDLE file = CreateFileA(Path().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    WriteFile(file, edited.data(), static_cast<DWORD>(edited.size()), &written, nullptr);
    SetEndOfFile(file);
    const ULONGLONG end = GetTickCount64() + 4000;
    while (GetTickCount64() < end) {
        ASSERT_EQ(target.Opacity(), 150) << "a rule went while the file was locked";
        Sleep(20);
    }
    CloseHandle(file);
    const ULONGLONG unlocked = GetTickCount64();
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 120; }, 3000));
    EXPECT_LT(GetTickCount64() - unlocked, 1000u);
    EXPECT_EQ(process_->VisibleBoxes(), 0) << "a short lock was told";
    CloseAndExpectExitZero();
}

// Another program saves the file again and again, by replacing it, while
// Remember is pressed twenty times: each Remember writes or says why not,
// the saver's last save is in the file at the end, the user's own
// monitor.ini.new is untouched, and no side file of ours is left.
TEST_F(SettingsFile, ASaverInATightLoopLosesNoSave)
{
    TargetWindow target("Saved Meanwhile", "SavedMeanwhileClass");
    const std::string base = std::string("[Properties]\nUpdateTime=0\n") + kKeys;
    StartHidden(base);
    WriteBytes(scratch_.File("monitor.ini.new"), "the user's own");
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    std::atomic<bool> stop{false};
    std::atomic<int> saves{0};
    std::string last;
    std::thread saver([&] {
        const std::string temporary = scratch_.File("editor.tmp");
        while (!stop) {
            // An editor's save: its own text, then what it read of the
            // file's rules, written beside and moved over the file.
            const std::string now = ReadBytes(Path());
            const std::size_t rules = now.find("[Rule");
            const std::string text = base + "; save " + std::to_string(saves) + "\n" +
                                     (rules == std::string::npos ? "" : now.substr(rules));
            WriteBytes(temporary, text);
            if (MoveFileExA(temporary.c_str(), Path().c_str(), MOVEFILE_REPLACE_EXISTING)) {
                last = text;
                ++saves;
            }
            Sleep(static_cast<DWORD>(saves % 4) * 100); // now and then still long enough to be edited
        }
    });
    int answered = 0;
    std::string answers;
    const int savedBefore = saves;
    for (int press = 0; press < 20; ++press) {
        WaitForNoteToGo(); // so that the next answer is seen as a new one
        Press(target, "ctrl+alt+s");
        // Written, or given up for a reason that names the other program's doing.
        std::string shown = "no note";
        answered += WaitUntil([&] {
            const HWND note = process_->FindWindowOfClass("OpaluneFeedbackNote");
            if (!note || !IsWindowVisible(note)) return false;
            shown = AskedText(note);
            for (const char* answer : {"Remembered", "Nothing to remember",
                                       "Not remembered: monitor.ini cannot be written (another program is writing it)",
                                       "Not remembered: monitor.ini cannot be written (the file is in use)"})
                if (shown.rfind(answer, 0) == 0) return true;
            return false;
        }, 6000);
        answers += shown + "\n";
    }
    stop = true;
    saver.join();
    EXPECT_EQ(answered, 20) << answers;
    // The saver saved again and again while Remember was pressed: what the
    // case is about happened (how often depends on how busy the machine is).
    ASSERT_GE(saves - savedBefore, 5);
    const std::string final = ReadBytes(Path());
    // The saver's last save is the file, or under a write of ours that came after it.
    const std::size_t mark = last.find("; save ");
    EXPECT_NE(final.find(last.substr(mark, last.find('\n', mark) - mark)), std::string::npos) << final;
    EXPECT_EQ(ReadBytes(scratch_.File("monitor.ini.new")), "the user's own");
    WIN32_FIND_DATAA found{};
    const HANDLE left = FindFirstFileA(scratch_.File("monitor.ini.~opalune-*").c_str(), &found);
    EXPECT_EQ(left, INVALID_HANDLE_VALUE) << found.cFileName;
    if (left != INVALID_HANDLE_VALUE) FindClose(left);
    CloseAndExpectExitZero();
}

TEST_F(SettingsFile, AHiddenFileStaysHiddenAfterRemember)
{
    TargetWindow target("Hidden Settings", "HiddenSettingsClass");
    StartHidden(std::string("[Properties]\nUpdateTime=0\n") + kKeys);
    ASSERT_TRUE(SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_HIDDEN));
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    Press(target, "ctrl+alt+s");
    ASSERT_TRUE(NoteSays("Remembered"));
    EXPECT_NE(ReadBytes(Path()).find("Class=HiddenSettingsClass"), std::string::npos);
    EXPECT_TRUE(GetFileAttributesA(Path().c_str()) & FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
    CloseAndExpectExitZero();
}

// A user's dotfiles link monitor.ini to a file elsewhere: Remember writes
// the file the link names, and the link stays a link.
TEST_F(SettingsFile, ALinkedFileStaysLinkedAfterRemember)
{
    TargetWindow target("Linked Settings", "LinkedSettingsClass");
    CreateDirectoryA(scratch_.File("dotfiles").c_str(), nullptr);
    const std::string real = scratch_.File("dotfiles\\monitor.ini");
    const std::string settings = std::string("[Properties]\nUpdateTime=0\n") + kKeys;
    WriteBytes(real, settings);
    const std::string link = UnixName(Path());
    ASSERT_FALSE(link.empty());
    ASSERT_TRUE(RunUnixProgram("Z:\\bin\\ln -sf \"" + UnixName(real) + "\" \"" + link + "\""));
    ASSERT_TRUE(IsUnixLink(Path())) << "no link was made";
    Start();
    WaitUntilHidden();
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    Press(target, "ctrl+alt+s");
    ASSERT_TRUE(NoteSays("Remembered"));
    EXPECT_NE(ReadBytes(real).find("Class=LinkedSettingsClass"), std::string::npos) << "the linked file was not written";
    EXPECT_TRUE(IsUnixLink(Path())) << "the link became a file";
    CloseAndExpectExitZero();
    // The link goes before its target, so that no link to nothing is left.
    RunUnixProgram("Z:\\bin\\rm -f \"" + link + "\"");
}

// An editor of the Unix side, where no share mode keeps a reader out,
// writes the file in place in two parts, 5 to 40 ms apart, 120 times,
// while Remember is pressed: a reader looking every few milliseconds never
// sees a remembered rule beside a part of a save. Between saves the editor
// waits up to 0.2 s, and every fourth time 1.3 s, longer than a file must
// stand still: a file that never stands still that long is never written
// by Remember at all, and the case would not happen. Each save gives the
// window back (its rule is gone), so it is made lighter again, and Remember
// writes many times: with one write, squeezed in just before a save, the
// reader missed it in 3 soak runs of 14.
TEST_F(SettingsFile, AnEditorWritingInTwoPartsIsNeverCutByRemember)
{
    TargetWindow target("In Place", "InPlaceClass");
    const std::string base = std::string("[Properties]\nUpdateTime=0\n") + kKeys;
    StartHidden(base);
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    std::string save = base;
    while (save.size() < 7000) save += "; a line of the user's own notes in the file\n";
    save += "; end of save\n";
    WriteBytes(scratch_.File("save.txt"), save);
    std::mt19937 random(7);
    std::string script = "cd \"" + UnixName(scratch_.Path()) + "\"\nfor pause in";
    for (int i = 0; i < 120; ++i) {
        const unsigned ms = 5 + random() % 36; // between the parts: "0.005" to "0.040" s
        script += std::string(" 0.0") + (ms < 10 ? "0" : "") + std::to_string(ms) + ":" +
                  (i % 4 == 3 ? std::string("1.3") : "0." + std::to_string(random() % 3));
    }
    script += "; do\n  head -c 1106 save.txt > monitor.ini\n  sleep ${pause%:*}\n"
              "  tail -c +1107 save.txt >> monitor.ini\n  sleep ${pause#*:}\ndone\n";
    WriteBytes(scratch_.File("editor.sh"), script);
    std::atomic<bool> stop{false};
    std::atomic<int> remembered{0}, cut{0};
    std::string seenCut;
    std::thread reader([&] {
        while (!stop) {
            const std::string now = ReadBytes(Path());
            if (now.find("Class=InPlaceClass") != std::string::npos) {
                ++remembered;
                if (now.find("; end of save") == std::string::npos && cut++ == 0) seenCut = now;
            }
            Sleep(1);
        }
    });
    std::thread presser([&] {
        while (!stop) {
            // A save without the remembered rule gives the window back as
            // found, and a window as found has no rule to remember: it is
            // made lighter again first.
            if (!target.Layered()) Press(target, "ctrl+alt+Down");
            Press(target, "ctrl+alt+s");
        }
    });
    const bool edited = RunUnixProgram("Z:\\bin\\sh \"" + UnixName(scratch_.File("editor.sh")) + "\"", 120000);
    stop = true;
    presser.join();
    reader.join();
    ASSERT_TRUE(edited);
    EXPECT_GT(remembered.load(), 0) << "no remembered rule was ever seen: the case did not happen";
    EXPECT_EQ(cut.load(), 0) << seenCut.size() << " bytes:\n" << seenCut.substr(seenCut.size() > 300 ? seenCut.size() - 300 : 0);
    CloseAndExpectExitZero();
}

} // namespace
