// The program's text: UTF-8 in std::string everywhere but at the window
// manager's edge (vcl/wide_text.h), where it becomes UTF-16. Pure functions,
// so the native tests see surrogate pairs exactly as Windows does.
//
// Case: texts compare in any case the way the window manager looks a window
// up by name: each UTF-16 unit upper-cased by the system's simple mapping,
// then compared exactly ("ПРИВЕТ" finds "привет"; "STRASSE" does not find
// "straße"; supplementary characters are not folded).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// UTF-16 from UTF-8; each byte that is not part of a valid sequence becomes
// U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
// UTF-8 from UTF-16; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// Where the text's last code point starts.
std::size_t LastCharacterStart(std::string_view text);

// U+FFFD, as UTF-8, at the end of `text`.
void AppendUtf8Replacement(std::string& text);

// The code points of a UTF-8 text, read as Utf16FromUtf8 reads it.
std::u32string CodePoints(std::string_view text);

bool IsValidUtf8(std::string_view text);

// How many UTF-16 units the text takes, as the window manager counts.
std::size_t Utf16Length(std::string_view text);
// The longest start of the text that takes at most `units` UTF-16 units;
// never half of a surrogate pair.
std::string_view CutToUtf16Units(std::string_view text, std::size_t units);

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
