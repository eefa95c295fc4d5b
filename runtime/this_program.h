// The program's own file, and the title it goes by: the one place that asks
// the system for the executable's path, however long it is.
#pragma once

#include <windows.h>

#include <string>

// Empty when the system cannot name the file.
std::wstring ThisProgramPath();

// The title of boxes and of the application window, from the file's name.
std::string ThisProgramTitle();
