// ComScope: COM on the calling thread for as long as the object lives, with
// ole32 loaded for it only (the program imports no COM library at start).
// A thread that already has COM, in either model, keeps it: the scope then
// uses it and leaves it as it was. Objects are made in process only.
#pragma once

#include "runtime/system_library.h"

#include <windows.h>
#include <objbase.h>

class ComScope {
public:
    explicit ComScope(DWORD model = COINIT_APARTMENTTHREADED);
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope();

    // Makes an object of the class with the interface asked for; E_NOTIMPL
    // when COM could not be had on this thread.
    HRESULT Create(const CLSID& type, const IID& asked, void** object) const;
    template <class Interface>
    HRESULT Create(const CLSID& type, Interface** object) const
    {
        return Create(type, __uuidof(Interface), reinterpret_cast<void**>(object));
    }
    // Frees memory that a COM call handed over.
    void FreeTaskMemory(void* memory) const;

private:
    SystemLibrary ole32_{L"ole32.dll"};
    bool usable_ = false; // COM is there for this thread, ours or the thread's own
    bool started_ = false; // and it is ours to end
};
