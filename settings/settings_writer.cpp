#include "settings_writer.h"

#include "settings/file_bytes.h"
#include "settings/link_target.h"

#include "runtime/handle.h"
#include "runtime/wide_text.h"

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const wchar_t* kSideMark = L".~opalune-";
// A large file is written in parts, so that no single call holds a great
// deal of memory in the system at once.
constexpr std::size_t kWriteChunk = 256 * 1024;

FileResult Failure(DWORD error)
{
    switch (error) {
    case ERROR_SUCCESS: return {};
    case ERROR_FILE_NOT_FOUND: return {FileError::Missing, FileErrorText(error)};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return {FileError::Exists, FileErrorText(error)};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT: return {FileError::InUse, FileErrorText(error)};
    default: return {FileError::Other, FileErrorText(error)};
    }
}

constexpr std::uint64_t kTicksPerMs = 10000; // of 100 ns

bool Running(DWORD processId)
{
    if (processId == GetCurrentProcessId()) return true;
    const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    DWORD code = 0;
    return process && GetExitCodeProcess(process.Get(), &code) && code == STILL_ACTIVE;
}

// A symbolic link whose target does not exist opens as nothing: its target
// is read from the link itself, so that the file is created there and the
// link stays. Nothing for a path that is no such link.
std::optional<std::string> DanglingLinkTarget(const std::string& path)
{
    const std::wstring wide = Widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return std::nullopt;
    const HANDLE opened = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
    const KernelHandle link(opened);
    std::string data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE, '\0');
    DWORD got = 0;
    if (!DeviceIoControl(link.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(), static_cast<DWORD>(data.size()), &got,
                         nullptr))
        return std::nullopt;
    data.resize(got);
    const std::optional<std::string> target = SymbolicLinkTarget(path, data);
    if (!target) return std::nullopt;
    // A relative target's ".." steps, resolved as the system would.
    wchar_t full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(Widen(*target).c_str(), MAX_PATH * 4, full, nullptr);
    return length && length < MAX_PATH * 4 ? Narrow(std::wstring_view(full, length)) : *target;
}

class PlatformFiles : public SettingsFiles {
public:
    std::string FinalPath(const std::string& path) override
    {
        const HANDLE opened = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (opened == INVALID_HANDLE_VALUE) return DanglingLinkTarget(path).value_or(path);
        const KernelHandle file(opened);
        wchar_t final[MAX_PATH * 4];
        const DWORD length = GetFinalPathNameByHandleW(file.Get(), final, MAX_PATH * 4, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        return length && length < MAX_PATH * 4 ? Narrow(std::wstring_view(final, length)) : path;
    }

    std::optional<Stamp> StampOf(const std::string& path) override
    {
        const auto stamp = StampOfFile(Widen(path));
        if (!stamp) return std::nullopt;
        return Stamp{stamp->written / kTicksPerMs, stamp->size};
    }

    bool ReadOnly(const std::string& path) override { return Attributes(path) & FILE_ATTRIBUTE_READONLY; }
    bool IsFolder(const std::string& path) override { return Attributes(path) & FILE_ATTRIBUTE_DIRECTORY; }

    // Shared for reading alone: the open fails while another handle may
    // write the file, and no handle may while it is open.
    FileResult ReadStill(const std::string& path, std::string& bytes) override
    {
        const HANDLE opened =
            CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (opened == INVALID_HANDLE_VALUE) return Failure(GetLastError());
        const KernelHandle file(opened);
        DWORD error = 0;
        const auto read = ReadOpenFile(file.Get(), error);
        if (!read) return Failure(error);
        bytes = *read;
        return {};
    }

    FileResult Read(const std::string& path, std::string& bytes) override
    {
        DWORD error = 0;
        const auto read = ReadFileBytes(Widen(path), error);
        if (!read) return Failure(error);
        bytes = *read;
        return {};
    }

    FileResult WriteNew(const std::string& path, const std::string& bytes) override
    {
        const HANDLE created =
            CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE) return Failure(GetLastError());
        const KernelHandle file(created);
        for (std::size_t at = 0; at < bytes.size(); at += kWriteChunk) {
            const DWORD part = static_cast<DWORD>(std::min(kWriteChunk, bytes.size() - at));
            DWORD written = 0;
            if (!WriteFile(file.Get(), bytes.data() + at, part, &written, nullptr) || written != part)
                return Failure(GetLastError() ? GetLastError() : ERROR_DISK_FULL);
        }
        if (!FlushFileBuffers(file.Get())) return Failure(GetLastError());
        return {};
    }

    // One rename puts the replacement in the file's place, so that no
    // moment leaves the file missing or part written: the backup is first
    // a second name of the file as it is (a hard link), then the
    // replacement is moved over the file. (ReplaceFileW is two renames in
    // some implementations, and a process ended between them leaves no
    // file.) The file's attributes are set again on the new one; its
    // permissions are those of its folder, as a new file's are. Where the
    // volume has no hard links, ReplaceFileW does the job.
    FileResult Replace(const std::string& target, const std::string& replacement, const std::string& backup) override
    {
        const std::wstring file = Widen(target);
        const std::wstring kept = Widen(backup);
        const std::wstring moved = Widen(replacement);
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (CreateHardLinkW(kept.c_str(), file.c_str(), nullptr)) {
            if (!MoveFileExW(moved.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                const DWORD error = GetLastError();
                DeleteFileW(kept.c_str());
                return Failure(error);
            }
        } else if (!ReplaceFileW(file.c_str(), moved.c_str(), kept.c_str(), REPLACEFILE_WRITE_THROUGH, nullptr, nullptr)) {
            const DWORD error = GetLastError();
            // The file went to the backup, but the replacement did not
            // follow: the file goes back in its place.
            if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) MoveFileExW(kept.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH);
            return Failure(error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 ? ERROR_UNABLE_TO_MOVE_REPLACEMENT : error);
        }
        if (attributes != INVALID_FILE_ATTRIBUTES && GetFileAttributesW(file.c_str()) != attributes)
            SetFileAttributesW(file.c_str(), attributes);
        return {};
    }

    FileResult MoveNew(const std::string& from, const std::string& to) override
    {
        if (MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_WRITE_THROUGH)) return {};
        return Failure(GetLastError());
    }

    void Remove(const std::string& path) override { DeleteFileW(Widen(path).c_str()); }

    std::string SideName(const std::string& path, int serial) override
    {
        return path + Narrow(kSideMark) + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial);
    }

    void RemoveLeftSideFiles(const std::string& path) override
    {
        const std::wstring file = Widen(path);
        const std::wstring folder = file.substr(0, file.find_last_of(L"\\/") + 1);
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW((file + kSideMark + L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            const std::wstring name = found.cFileName;
            const std::size_t mark = name.rfind(kSideMark);
            if (mark == std::wstring::npos) continue;
            const DWORD writer = std::wcstoul(name.c_str() + mark + std::wcslen(kSideMark), nullptr, 10);
            if (writer && !Running(writer)) DeleteFileW((folder + name).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

    std::uint64_t NowMs() override
    {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime) / kTicksPerMs;
    }

    void Wait(unsigned ms) override { Sleep(ms); }

private:
    static DWORD Attributes(const std::string& path)
    {
        const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
        return attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
    }
};

} // namespace

SettingsWriteResult RewriteSettingsFile(const std::string& path,
                                        const Callback<std::optional<std::string>(const std::string& bytes)>& edit,
                                        SettingsWriteMemo& memo)
{
    PlatformFiles files;
    return RewriteSettings(files, path, edit, memo);
}
