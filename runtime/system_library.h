// SystemLibrary: a DLL of the system directory, loaded when a feature first
// needs it and freed with the object. The program imports only kernel32,
// user32, gdi32 and the C runtime at start: shell32 and ole32 bring a chain of
// libraries with them that a one-shot never needs. A library is looked for in
// the system directory only, never in the current folder.
#pragma once

#include <windows.h>

class SystemLibrary {
public:
    explicit SystemLibrary(const wchar_t* name);
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;
    ~SystemLibrary();

    // One of its functions; null when the library or the function is missing.
    template <class Function>
    Function Find(const char* name) const
    {
        return module_ ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
    }

private:
    HMODULE module_;
};
