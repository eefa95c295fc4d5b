// How the bytes of monitor.ini become text: a byte order mark decides
// (EF BB BF: UTF-8; FF FE: UTF-16LE; FE FF: UTF-16BE); without one, text
// that is valid UTF-8 and holds bytes outside ASCII is UTF-8 (as Notepad
// saves by default), and anything else is in the ANSI code page, which only
// the platform can decode. What cannot be decoded cleanly (odd-length
// UTF-16, a lone surrogate, a bad byte after a UTF-8 mark) gives U+FFFD in
// its place and the rest as it is.
#pragma once

#include "text/callback.h"

#include <cstddef>
#include <string>
#include <string_view>

enum class TextEncoding { Ansi, Utf8, Utf8WithMark, Utf16Le, Utf16Be };

struct DecodedText {
    std::string text; // UTF-8, without the mark
    TextEncoding encoding = TextEncoding::Ansi;
};

// `ansiToUtf8` decodes text in the ANSI code page.
// The whole UTF-16 unit at byte `at` of a UTF-16 file's bytes.
constexpr char16_t Utf16UnitAt(std::string_view bytes, std::size_t at, bool bigEndian)
{
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
}

DecodedText DecodeSettingsBytes(std::string bytes, const Callback<std::string(std::string_view)>& ansiToUtf8);
