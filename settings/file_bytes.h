// The bytes of a settings file, read in one go, for its reader and its
// writer alike. Larger files than 64 MiB are not settings files.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The file's bytes; an empty text for a file that does not exist; nothing,
// with the error, when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::wstring& path, DWORD& error);
