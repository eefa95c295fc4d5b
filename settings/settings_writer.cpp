#include "settings_writer.h"

#include "settings/file_bytes.h"

#include "vcl/handle.h"
#include "vcl/wide_text.h"

#include <windows.h>

namespace {

// How often a file that keeps changing under the writer is read again.
constexpr int kAttempts = 5;

std::string SystemMessage(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD size = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = size ? std::wstring(text, size) : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return Narrow(message);
}

// Writes the bytes to a new file, flushed; the error, or 0.
DWORD WriteNew(const std::wstring& path, const std::string& bytes)
{
    const HANDLE created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) return GetLastError();
    const KernelHandle file(created);
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        return GetLastError() ? GetLastError() : ERROR_DISK_FULL;
    if (!FlushFileBuffers(file.Get())) return GetLastError();
    return 0;
}

SettingsWriteResult Failed(DWORD error) { return {false, SystemMessage(error)}; }

} // namespace

SettingsWriteResult RewriteSettingsFile(const std::string& path,
                                        const std::function<std::optional<std::string>(const std::string& bytes)>& edit)
{
    const std::wstring file = Widen(path);
    const std::wstring side = file + L".new";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return {false, "the file is read-only"};
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {false, "it is a folder"};
        DWORD error = 0;
        const std::optional<std::string> before = ReadFileBytes(file, error);
        if (!before) return Failed(error);
        const std::optional<std::string> after = edit(*before);
        if (!after) return {};
        if (const DWORD failed = WriteNew(side, *after)) {
            DeleteFileW(side.c_str());
            return Failed(failed);
        }
        // Edited on disk meanwhile: the edit is made again on what is there now.
        const std::optional<std::string> now = ReadFileBytes(file, error);
        if (now != before) {
            DeleteFileW(side.c_str());
            continue;
        }
        if (!MoveFileExW(side.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD failed = GetLastError();
            DeleteFileW(side.c_str());
            return Failed(failed);
        }
        return {true, ""};
    }
    return {false, "it kept changing while it was written"};
}
