// The bytes of a settings file, read in one go, for its reader and its
// writer alike. Larger files than 64 MiB are not settings files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

// The file's bytes; an empty text for a file that does not exist; nothing,
// with the error, when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::wstring& path, DWORD& error);
// When a file was last written (in the platform's 100 ns ticks) and its
// size: what tells that it changed, without reading it. Nothing for a file
// that does not exist.
struct FileStamp {
    std::uint64_t written = 0;
    std::uint64_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
std::optional<FileStamp> StampOfFile(const std::wstring& path);

// Returns once the file has stood still (its time and size unchanged) for
// stillMs, by its own time or as watched from now, or once it has gone; a
// file that keeps changing is waited for longestMs at the most. An editor
// that saves in place writes in parts, some hundreds of milliseconds apart
// on a busy machine: a file read between two of them is half a save.
void WaitUntilStill(const std::wstring& path, unsigned stillMs, unsigned longestMs);

// The bytes of a file already open for reading; nothing, with the error,
// when they cannot be read.
std::optional<std::string> ReadOpenFile(HANDLE file, DWORD& error);

// The system's words for an error, without the closing period: "The
// process cannot access the file because it is being used by another
// process".
std::string FileErrorText(DWORD error);
