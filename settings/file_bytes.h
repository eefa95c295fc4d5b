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

// The bytes of a file already open for reading; nothing, with the error,
// when they cannot be read.
std::optional<std::string> ReadOpenFile(HANDLE file, DWORD& error);

// The system's words for an error, without the closing period: "The
// process cannot access the file because it is being used by another
// process".
std::string FileErrorText(DWORD error);
