// Opens monitor.ini in the user's editor for .ini files (its "edit" verb),
// or in Notepad where none is set. A file that does not exist yet is first
// created with a short example, all of it comments, so that the monitor
// does as it did without the file until the user writes a line of his own.
//
// The shell starts the editor with COM set up on the calling thread, as it
// asks, and may leave threads of its own running in shell32 after the call:
// the libraries stay loaded for as long as the editor object lives.
#pragma once

#include "runtime/system_library.h"

#include <windows.h>

#include <memory>
#include <string>

class SettingsEditor {
public:
    // Empty, or why the file could not be opened.
    std::string Edit(HWND owner, const std::string& path);

private:
    std::unique_ptr<SystemLibrary> shell32_; // loaded at the first edit
    std::unique_ptr<SystemLibrary> ole32_;
};

// The example a new monitor.ini starts with.
extern const char* const kExampleSettings;
