// The program's text: UTF-8 in std::string everywhere but at the window
// manager's edge (runtime/wide_text.h), where it becomes UTF-16. Pure functions,
// so the native tests see surrogate pairs exactly as Windows does. Its case
// is text/text_case.h.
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
