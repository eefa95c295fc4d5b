#include "sign_in_shortcut.h"

#include "vcl/wide_text.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

constexpr const wchar_t* kShortcutName = L"\\Opalune monitor.lnk";

// COM for the calling thread, as long as the object lives.
class ComScope {
public:
    ComScope() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (started_) CoUninitialize();
    }

private:
    bool started_;
};

// A COM interface pointer, released with the object.
template <typename T>
class ComPointer {
public:
    ComPointer() = default;
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ~ComPointer()
    {
        if (pointer_) pointer_->Release();
    }
    T* operator->() const { return pointer_; }
    T** Out() { return &pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    T* pointer_ = nullptr;
};

std::wstring ShortcutPath()
{
    PWSTR startup = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Startup, KF_FLAG_CREATE, nullptr, &startup))) return {};
    std::wstring path = std::wstring(startup) + kShortcutName;
    CoTaskMemFree(startup);
    return path;
}

std::wstring ThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    const auto trimmed = [](std::wstring path) {
        while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
        return path;
    };
    return CompareStringOrdinal(trimmed(a).c_str(), -1, trimmed(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::string Failed(const char* what, HRESULT result)
{
    std::string code = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) code += "0123456789ABCDEF"[(static_cast<unsigned long>(result) >> shift) & 0xF];
    return std::string(what) + " (error " + code + ")";
}

} // namespace

bool StartsAtSignIn(const std::string& folder)
{
    const ComScope com;
    const std::wstring path = ShortcutPath();
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    ComPointer<IShellLinkW> link;
    ComPointer<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.Out()))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out()))) ||
        FAILED(file->Load(path.c_str(), STGM_READ)))
        return false;
    wchar_t target[MAX_PATH * 4] = {};
    wchar_t startIn[MAX_PATH * 4] = {};
    if (FAILED(link->GetPath(target, MAX_PATH * 4, nullptr, SLGP_RAWPATH)) ||
        FAILED(link->GetWorkingDirectory(startIn, MAX_PATH * 4)))
        return false;
    return SamePath(target, ThisProgram()) && SamePath(startIn, Widen(folder));
}

std::string SetStartsAtSignIn(const std::string& folder, bool start)
{
    const ComScope com;
    const std::wstring path = ShortcutPath();
    if (path.empty()) return "the Startup folder cannot be found";
    if (!start) {
        if (!DeleteFileW(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return "the shortcut cannot be removed";
        return {};
    }
    ComPointer<IShellLinkW> link;
    ComPointer<IPersistFile> file;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(link.Out()));
    if (FAILED(result)) return Failed("shortcuts cannot be made", result);
    const std::wstring program = ThisProgram();
    link->SetPath(program.c_str());
    link->SetArguments(L"monitor");
    link->SetWorkingDirectory(Widen(folder).c_str());
    link->SetIconLocation(program.c_str(), 0);
    link->SetDescription(L"Opalune monitor");
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out()));
    if (SUCCEEDED(result)) result = file->Save(path.c_str(), TRUE);
    if (FAILED(result)) return Failed("the shortcut cannot be written", result);
    return {};
}
