// Text operations that follow the system's locale, through the window manager.
#pragma once

#include <string>

// Lower case by the locale's case mapping of the ANSI code page.
std::string AnsiLowerCase(std::string text);
