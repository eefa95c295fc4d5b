/*
 * Reads a whole file into memory, takes its stamp and puts system errors into words. ReadFileBytes
 * opens the file by path and leaves the reading to ReadOpenFile, which works on a handle that is
 * already open.
 */
#include "file_bytes.h"

#include "vcl/handle.h"
#include "vcl/wide_text.h"

namespace {

constexpr LONGLONG kLargestFile = 64ll << 20;

} // namespace

std::optional<std::string> ReadFileBytes(const std::wstring& path, DWORD& error)
{
    // Full sharing lets other programs write, rename or delete the file while it is open here.
    const HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        // The error stays set beside the empty text, which is how a caller tells a missing file
        // from an empty one. A missing folder is another error and gives nothing.
        if (error == ERROR_FILE_NOT_FOUND) return std::string();
        return std::nullopt;
    }
    const KernelHandle file(opened);
    return ReadOpenFile(file.Get(), error);
}

std::optional<FileStamp> StampOfFile(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime,
                     static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow};
}

std::optional<std::string> ReadOpenFile(HANDLE file, DWORD& error)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart > kLargestFile) {
        error = ERROR_FILE_TOO_LARGE;
        return std::nullopt;
    }
    // The limit of 67108864 bytes, checked above, keeps the size within the DWORD that ReadFile
    // takes.
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
        error = GetLastError();
        return std::nullopt;
    }
    bytes.resize(read);
    return bytes;
}


std::string FileErrorText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD size = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = size ? std::wstring(text, size) : Widen("error " + std::to_string(error));
    // The system allocated this buffer, so it is freed here, after its text has been copied into
    // message.
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return Narrow(message);
}
