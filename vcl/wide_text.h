// The edge between the program's UTF-8 text (vcl/unicode.h) and the window
// manager's UTF-16: every W call takes and gives its text through here.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);
// Text in the system's ANSI code page, as UTF-8.
std::string AnsiToUtf8(std::string_view text);
// Lower case by the locale's case mapping.
std::string LocaleLowerCase(std::string_view text);
