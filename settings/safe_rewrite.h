// RewriteSettings: writes the user's settings file so that neither it nor
// any save another program makes of it is ever lost, whatever else touches
// the file meanwhile (an editor saving in place or by replacing it, a
// scanner or indexer opening it, a sync client, a link).
//
// - The file written is the one the path names: a link's target, so that
//   the link stays a link.
// - An edit starts only from a file that stands still: written at least
//   kSettleMs ago, or left so by this writer's last write, and open for
//   writing by no other program (the read keeps writers out while it runs).
//   A file that keeps changing is looked at again; after kBusyMs the write
//   is given up: "another program is writing it".
// - The new bytes go to a side file of this writer's own name (unique per
//   process and write, never a name a user's file has), flushed, which then
//   takes the file's place in one step, the file's attributes kept; what it
//   replaced is kept beside it for a moment. A file in use at
//   that step is tried again for about kInUseMs.
// - When what was replaced is not what was read, another program saved in
//   between: its save is put back (and any newer one that came meanwhile),
//   and the edit starts over from it. A save is never replaced by an edit
//   of a file it did not read.
// - Side files a killed writer left are removed by the next write.
//
// Portable over SettingsFiles, so that every interleaving with another
// writer is tested natively; the program's files are the platform's
// (settings/settings_writer.h).
#pragma once

#include "text/callback.h"

#include <cstdint>
#include <optional>
#include <string>

enum class FileError { None, Missing, InUse, Exists, Other };

struct FileResult {
    FileError error = FileError::None;
    std::string text; // the system's words, for a failure
    explicit operator bool() const { return error == FileError::None; }
};

class SettingsFiles {
public:
    struct Stamp {
        std::uint64_t writtenMs = 0; // on the clock of NowMs
        std::uint64_t size = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    virtual ~SettingsFiles() = default;
    // The file a path names, a link followed to its target.
    virtual std::string FinalPath(const std::string& path) = 0;
    // Nothing for a file that does not exist.
    virtual std::optional<Stamp> StampOf(const std::string& path) = 0;
    virtual bool ReadOnly(const std::string& path) = 0;
    virtual bool IsFolder(const std::string& path) = 0;
    // The bytes, read while no other program may write the file: InUse when
    // one has it open for writing now.
    virtual FileResult ReadStill(const std::string& path, std::string& bytes) = 0;
    virtual FileResult Read(const std::string& path, std::string& bytes) = 0;
    // A new file with the bytes, flushed to the disk.
    virtual FileResult WriteNew(const std::string& path, const std::string& bytes) = 0;
    // `replacement` takes the place of `target` in one step, keeping its
    // attributes; what was there is `backup` then.
    virtual FileResult Replace(const std::string& target, const std::string& replacement, const std::string& backup) = 0;
    // `from` becomes `to`, which must not exist (Exists otherwise).
    virtual FileResult MoveNew(const std::string& from, const std::string& to) = 0;
    virtual void Remove(const std::string& path) = 0;
    // A side file's name beside `path`: this writer's own, the serial one.
    virtual std::string SideName(const std::string& path, int serial) = 0;
    // Removes the side files beside `path` of writers that no longer run.
    virtual void RemoveLeftSideFiles(const std::string& path) = 0;
    virtual std::uint64_t NowMs() = 0;
    virtual void Wait(unsigned ms) = 0;
};

struct SettingsWriteResult {
    bool written = false;
    std::string problem; // why the file could not be written; empty when it was, or needed nothing
};

// What a writer keeps between its writes of one file: the stamp its last
// write left, so that a file nobody has touched since counts as still at
// once, however soon the next write comes.
struct SettingsWriteMemo {
    std::optional<SettingsFiles::Stamp> left;
};

// An editor saving in place empties the file and writes it, perhaps in
// parts; a file between two of those steps must not count as still. On two
// loaded cores the next step came more than 200 ms after the one before.
inline constexpr unsigned kSettleMs = 1000;
inline constexpr unsigned kBusyMs = 3000;
inline constexpr unsigned kInUseMs = 1000;

// `edit` gives the new bytes for the bytes read (nothing: the file stays as
// it is). A file that does not exist is created.
SettingsWriteResult RewriteSettings(SettingsFiles& files, const std::string& path,
                                    const Callback<std::optional<std::string>(const std::string& bytes)>& edit,
                                    SettingsWriteMemo& memo);
