#include "sign_in_shortcut.h"

#include "runtime/com_pointer.h"
#include "runtime/com_scope.h"
#include "runtime/system_library.h"
#include "runtime/this_program.h"
#include "runtime/wide_text.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

constexpr const wchar_t* kShortcutName = L"\\Opalune monitor.lnk";

// The shell's shortcut object; the interfaces name their own ids
// (__uuidof), so no library of every id of the system is linked for three.
constexpr CLSID kShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

HRESULT CreateShellLink(const ComScope& com, IShellLinkW** link) { return com.Create(kShellLink, link); }

// The Startup folder of the user; empty when it cannot be named. shell32
// is loaded for the call only.
std::wstring StartupFolder(const ComScope& com)
{
    const SystemLibrary shell32(L"shell32.dll");
    const auto knownFolder = shell32.Find<decltype(&SHGetKnownFolderPath)>("SHGetKnownFolderPath");
    PWSTR startup = nullptr;
    if (!knownFolder || FAILED(knownFolder(FOLDERID_Startup, KF_FLAG_CREATE, nullptr, &startup))) return {};
    std::wstring folder(startup);
    com.FreeTaskMemory(startup);
    return folder;
}

std::wstring ShortcutPath(const ComScope& com)
{
    const std::wstring folder = StartupFolder(com);
    return folder.empty() ? folder : folder + kShortcutName;
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    // "C:\Tools\" and "C:\Tools" compare as equal, while "C:\" keeps its separator, without which
    // it would no longer mean the root.
    const auto trimmed = [](std::wstring path) {
        while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
        return path;
    };
    // Ignores case without regard to the user's language, as file names need.
    return CompareStringOrdinal(trimmed(a).c_str(), -1, trimmed(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::string Failed(const char* what, HRESULT result)
{
    std::string code = "0x";
    // Eight digits, the highest four bits first: shift runs 28, 24, down to 0.
    for (int shift = 28; shift >= 0; shift -= 4) code += "0123456789ABCDEF"[(static_cast<unsigned long>(result) >> shift) & 0xF];
    return std::string(what) + " (error " + code + ")";
}

} // namespace

bool StartsAtSignIn(const std::string& folder)
{
    const ComScope com;
    const std::wstring path = ShortcutPath(com);
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    ComPointer<IShellLinkW> link;
    ComPointer<IPersistFile> file;
    if (FAILED(CreateShellLink(com, link.Out())) ||
        FAILED(link->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(file.Out()))) ||
        FAILED(file->Load(path.c_str(), STGM_READ)))
        return false;
    wchar_t target[MAX_PATH * 4] = {};
    wchar_t startIn[MAX_PATH * 4] = {};
    if (FAILED(link->GetPath(target, MAX_PATH * 4, nullptr, SLGP_RAWPATH)) ||
        FAILED(link->GetWorkingDirectory(startIn, MAX_PATH * 4)))
        return false;
    return SamePath(target, ThisProgramPath()) && SamePath(startIn, Widen(folder));
}

std::string SetStartsAtSignIn(const std::string& folder, bool start)
{
    const ComScope com;
    const std::wstring path = ShortcutPath(com);
    if (path.empty()) return "the Startup folder cannot be found";
    if (!start) {
        if (!DeleteFileW(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return "the shortcut cannot be removed";
        return {};
    }
    ComPointer<IShellLinkW> link;
    ComPointer<IPersistFile> file;
    HRESULT result = CreateShellLink(com, link.Out());
    if (FAILED(result)) return Failed("shortcuts cannot be made", result);
    const std::wstring program = ThisProgramPath();
    // A shortcut holds paths of MAX_PATH characters at the most: a longer
    // one would be cut, or dropped, and the shortcut start nothing.
    if (program.empty() || program.size() >= MAX_PATH || Widen(folder).size() >= MAX_PATH)
        return "the shortcut cannot be made: the program's path or its folder is longer than a shortcut holds";
    for (const HRESULT set : {link->SetPath(program.c_str()), link->SetArguments(L"monitor"),
                              link->SetWorkingDirectory(Widen(folder).c_str()), link->SetIconLocation(program.c_str(), 0),
                              link->SetDescription(L"Opalune monitor")})
        if (FAILED(set)) return Failed("the shortcut cannot be made", set);
    result = link->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(file.Out()));
    if (SUCCEEDED(result)) result = file->Save(path.c_str(), TRUE);
    if (FAILED(result)) return Failed("the shortcut cannot be written", result);
    // Only a shortcut that reads back as this monitor's counts as made.
    if (!StartsAtSignIn(folder)) {
        DeleteFileW(path.c_str());
        return "the shortcut written does not start this monitor";
    }
    return {};
}
