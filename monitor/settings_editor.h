// Opens monitor.ini in the user's editor for .ini files (its "edit" verb),
// or in Notepad where none is set. A file that does not exist yet is first
// created with a short example, all of it comments, so that the monitor
// does as it did without the file until the user writes a line of his own.
#pragma once

#include <windows.h>

#include <string>

// Empty, or why the file could not be opened.
std::string EditSettings(HWND owner, const std::string& path);

// The example a new monitor.ini starts with.
extern const char* const kExampleSettings;
