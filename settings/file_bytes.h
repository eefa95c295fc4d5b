// The bytes of a settings file, read in one go, for its reader and its
// writer alike. Larger files than 64 MiB are not settings files.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The file's bytes; an empty text for a file that does not exist; nothing,
// with the error, when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::wstring& path, DWORD& error);
// The bytes of a file already open for reading; nothing, with the error,
// when they cannot be read.
std::optional<std::string> ReadOpenFile(HANDLE file, DWORD& error);

// The system's words for an error, without the closing period: "The
// process cannot access the file because it is being used by another
// process".
std::string FileErrorText(DWORD error);
