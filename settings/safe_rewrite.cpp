#include "safe_rewrite.h"

namespace {

// How often a file that keeps being saved under the writer is edited again.
constexpr int kAttempts = 5;
// How often a file that is not still yet is looked at.
constexpr unsigned kPollMs = 50;

class Writer {
public:
    Writer(SettingsFiles& files, std::string target, const SettingsWriteMemo& memo)
        : files_(files), target_(std::move(target)), memo_(memo)
    {
    }

    // The bytes of the file once it stands still; `missing` for a file that
    // does not exist.
    FileResult ReadWhenStill(std::string& bytes, bool& missing)
    {
        const std::uint64_t deadline = files_.NowMs() + kBusyMs;
        for (;;) {
            const auto stamp = files_.StampOf(target_);
            missing = !stamp;
            if (missing) {
                bytes.clear();
                return {};
            }
            const std::uint64_t now = files_.NowMs();
            const std::uint64_t age =
                stamp == memo_.left ? kSettleMs : now > stamp->writtenMs ? now - stamp->writtenMs : 0;
            if (age >= kSettleMs) {
                const FileResult read = files_.ReadStill(target_, bytes);
                if (read.error != FileError::InUse && files_.StampOf(target_) == stamp) return read;
            }
            if (now >= deadline) return {FileError::InUse, "another program is writing it"};
            files_.Wait(age < kSettleMs ? static_cast<unsigned>(kSettleMs - age) : kPollMs);
        }
    }

    // Replace, tried again while the file is in use for a moment.
    FileResult ReplaceWhenFree(const std::string& replacement, const std::string& backup)
    {
        const std::uint64_t deadline = files_.NowMs() + kInUseMs;
        for (;;) {
            const FileResult replaced = files_.Replace(target_, replacement, backup);
            if (replaced.error != FileError::InUse || files_.NowMs() >= deadline) return replaced;
            files_.Wait(kPollMs);
        }
    }

    // Another program's save, which our write replaced and which is now
    // `save`, goes back in the file's place. A newer save that took the
    // place of ours meanwhile is what goes back then, in its turn. What the
    // put-back swapped out is removed only when it is known to be what was
    // placed there (`placed`); a file that cannot be read is kept, and named.
    FileResult PutBack(std::string save, std::optional<std::string> placed)
    {
        for (int turn = 0; turn < kAttempts; ++turn) {
            std::string putting;
            const bool known = static_cast<bool>(files_.Read(save, putting));
            const std::string swapped = Side();
            if (const FileResult replaced = ReplaceWhenFree(save, swapped); !replaced) {
                files_.Remove(swapped);
                return {replaced.error, "another program saved it meanwhile, and its save could not be put back: it is " + save};
            }
            std::string out;
            if (!files_.Read(swapped, out) || !placed)
                return {FileError::Other, "another program saved it meanwhile; what stood in its place could not be read, "
                                          "and is kept as " + swapped};
            if (out == *placed) {
                files_.Remove(swapped);
                return {};
            }
            placed = known ? std::optional(std::move(putting)) : std::nullopt;
            save = swapped;
        }
        return {FileError::Other, "another program kept saving it; its last save is " + save};
    }

    std::string Side() { return files_.SideName(target_, serial_++); }

private:
    SettingsFiles& files_;
    std::string target_;
    const SettingsWriteMemo& memo_;
    int serial_ = 0;
};

SettingsWriteResult Failed(const FileResult& result) { return {false, result.text}; }

} // namespace

SettingsWriteResult RewriteSettings(SettingsFiles& files, const std::string& path,
                                    const Callback<std::optional<std::string>(const std::string& bytes)>& edit,
                                    SettingsWriteMemo& memo)
{
    const std::string target = files.FinalPath(path);
    files.RemoveLeftSideFiles(target);
    if (files.IsFolder(target)) return {false, "it is a folder"};
    if (files.ReadOnly(target)) return {false, "the file is read-only"};
    Writer writer(files, target, memo);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string before;
        bool missing = false;
        if (const FileResult read = writer.ReadWhenStill(before, missing); !read) return Failed(read);
        const std::optional<std::string> after = edit(before);
        if (!after) return {};
        const std::string side = writer.Side();
        if (const FileResult wrote = files.WriteNew(side, *after); !wrote) {
            files.Remove(side);
            return Failed(wrote);
        }
        // The stamp the file has once the side file takes its place, as long
        // as nobody touches it: taken now, since a look after the replace
        // could see another program's save already.
        const auto left = files.StampOf(side);
        const auto written = [&] {
            memo.left = left;
            return SettingsWriteResult{true, ""};
        };
        if (missing) {
            const FileResult moved = files.MoveNew(side, target);
            if (moved) return written();
            files.Remove(side);
            if (moved.error == FileError::Exists) continue; // created meanwhile: edit that
            return Failed(moved);
        }
        const std::string backup = writer.Side();
        if (const FileResult replaced = writer.ReplaceWhenFree(side, backup); !replaced) {
            files.Remove(side);
            files.Remove(backup);
            return {false, replaced.error == FileError::InUse ? "the file is in use" : replaced.text};
        }
        std::string replaced;
        if (files.Read(backup, replaced) && replaced == before) {
            files.Remove(backup);
            return written();
        }
        // Saved by another program between the read and the replace, or what
        // was replaced cannot be read to tell: it goes back, and the edit is
        // made again on it.
        if (const FileResult back = writer.PutBack(backup, *after); !back) return Failed(back);
    }
    return {false, "it kept changing while it was written"};
}
