// ProcessNames: the file name of the program behind a window's process
// ("notepad.exe"), looked up once per process. Each entry holds its process
// open, so that the system cannot give its id to a new process while the
// name is kept. Entries of processes that have ended are dropped by
// ForgetEnded, and before a new process is looked up when the last sweep
// is a second old: the handles kept never outgrow the processes running,
// passes or none.
#pragma once

#include "runtime/handle.h"

#include <windows.h>

#include <map>
#include <string>

class ProcessNames {
public:
    // Empty when the process cannot be asked (it has gone, or is protected).
    const std::string& ExeOf(DWORD processId);
    void ForgetEnded();

private:
    struct Entry {
        KernelHandle process;
        std::string exe;
    };
    std::map<DWORD, Entry> entries_;
    ULONGLONG lastSweep_ = 0;
    std::string unknown_;
};
