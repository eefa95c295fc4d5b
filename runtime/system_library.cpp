#include "system_library.h"

#include <string>

namespace {

// Windows 7 without the update that brings LOAD_LIBRARY_SEARCH_SYSTEM32
// refuses the flag; there the system directory's full path says the same.
HMODULE LoadFromSystemDirectory(const wchar_t* name)
{
    if (const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return module;
    wchar_t directory[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    return LoadLibraryW((std::wstring(directory, length) + L"\\" + name).c_str());
}

} // namespace

SystemLibrary::SystemLibrary(const wchar_t* name) : module_(LoadFromSystemDirectory(name)) {}

SystemLibrary::~SystemLibrary()
{
    if (module_) FreeLibrary(module_);
}
