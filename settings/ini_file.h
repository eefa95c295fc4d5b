// TIniFile: the profile reader of monitor.ini. Opening only remembers the
// path; a read decodes the file's bytes by their encoding
// (settings/text_encoding.h) and reads them as the platform's profile
// reader would (settings/ini_text.h), and goes to the file again only when
// its time or size on disk changed, so that a large file costs nothing
// between its changes. What other programs do to the file never takes the
// settings away: a file that cannot be read for a moment (locked by an
// editor or a scanner, between an editor's delete and its new file) reads
// as it read last, and Unreadable says so, until it reads again; a file
// that stays missing past kGoneAfterMs, or that never could be read, reads
// as empty. It never raises and never writes. A large file can be read,
// decoded and parsed on another thread (ReadFromDisk, which touches nothing
// of the object) and taken in on the object's own thread (Take), so that
// the thread of a window never waits for it.
#pragma once

#include "settings/file_bytes.h"
#include "settings/ini_text.h"
#include "vcl/string_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one look at the file found: its stamp, taken before its bytes, and
// the document they make; no document when the file could not be read.
struct IniFileRead {
    std::optional<FileStamp> stamp;
    std::optional<IniDocument> document;
    unsigned long error = 0;
};

class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    // The file as it is now, or as it read last (Unreadable), for several
    // answers from one read.
    const IniDocument& Read() const;
    // The file as it read last, without looking at it.
    const IniDocument& Current() const { return document_; }
    // Whether the file on disk may differ from Current (a look at its time
    // and size, not a read).
    bool ChangedSinceRead() const;

    // A read of the file, on any thread.
    static IniFileRead ReadFromDisk(const std::string& fileName);
    // A read made by ReadFromDisk becomes the file as it read last, by the
    // same rules as Read's own.
    void Take(IniFileRead read) { Adopt(std::move(read)); }
    // Whether the last Read could not read the file, and why.
    bool Unreadable() const { return unreadable_; }
    unsigned long LastError() const { return lastError_; }

    static constexpr unsigned kGoneAfterMs = 3000;

private:
    const IniDocument& Adopt(IniFileRead read) const;

    std::string fileName_;
    // What the file read last, and its stamp then (nothing: it did not
    // exist); a cache, so Read stays const.
    mutable bool read_ = false;
    mutable std::optional<FileStamp> stamp_;
    mutable IniDocument document_;
    mutable bool unreadable_ = false;
    mutable unsigned long lastError_ = 0;
    mutable std::uint64_t missingSince_ = 0; // 0: not missing
};

// The key list: clears `names`, then adds the key names of `section` in the
// file's order, as many as the key list holds; and read number: the value
// of `key` as an integer, or `fallback` when it is missing or not a number.
void ReadSection(const IniDocument& document, const std::string& section, TStringList& names);
std::int32_t ReadInteger(const IniDocument& document, const std::string& section, const std::string& key,
                         std::int32_t fallback);

// The settings file of the monitor: "monitor.ini" in the current directory.
std::string MonitorSettingsPath();
