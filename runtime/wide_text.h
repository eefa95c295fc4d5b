// The edge between the program's UTF-8 text (text/unicode.h) and the window
// manager's UTF-16: every W call takes and gives its text through here.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);
// The longest start of the text of at most `units` units, never half of a
// surrogate pair.
std::wstring_view WithinRoom(std::wstring_view text, std::size_t units);
// Text in the system's ANSI code page, as UTF-8.
std::string AnsiToUtf8(std::string_view text);
// UTF-8 text in the ANSI code page; nothing when the code page cannot hold
// every character of it exactly.
std::optional<std::string> Utf8ToAnsi(std::string_view text);
// Lower case by the locale's case mapping.
std::string LocaleLowerCase(std::string_view text);
