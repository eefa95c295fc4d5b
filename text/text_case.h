// The program's text in any case. Names of windows compare the way the
// window manager looks a window up by name: each UTF-16 unit upper-cased by
// the system's simple mapping (text/case_table.h), then compared exactly
// ("ПРИВЕТ" finds "привет"; "STRASSE" does not find "straße";
// supplementary characters are not folded). Names in monitor.ini compare
// as the platform's profile reader compares them: only the ASCII letters
// in any case. Pure, so the native tests see what Windows does.
#pragma once

#include <string>
#include <string_view>

char16_t FoldUnit(char16_t unit);
// The text with each UTF-16 unit upper-cased by FoldUnit.
std::string FoldCase(std::string_view text);
// Equal in any case, by FoldCase.
bool SameText(std::string_view a, std::string_view b);
// Equal in any case of the ASCII letters, and exactly in every other
// character: as the platform's profile reader compares names.
bool SameAsciiText(std::string_view a, std::string_view b);
// Only the ASCII letters change case, as the file's names and key texts do.
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }
std::string AsciiUpperCase(std::string_view text);
std::string AsciiLowerCase(std::string_view text);
