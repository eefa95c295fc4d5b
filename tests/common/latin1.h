// A one-byte code page for native tests of the settings layer: Latin-1,
// where each byte is the code point of its value. It stands for the ANSI
// code page, which only the platform can convert.
#pragma once

#include "settings/settings_edit.h"
#include "text/unicode.h"

#include <optional>
#include <string>
#include <string_view>

inline std::string Latin1ToUtf8(std::string_view bytes)
{
    std::u16string units;
    for (const char c : bytes) units += static_cast<char16_t>(static_cast<unsigned char>(c));
    return Utf8FromUtf16(units);
}

inline std::optional<std::string> Latin1FromUtf8(std::string_view text)
{
    std::string bytes;
    for (const char32_t point : CodePoints(text)) {
        if (point > 0xFF) return std::nullopt;
        bytes += static_cast<char>(point);
    }
    return bytes;
}

inline AnsiCodePage Latin1CodePage() { return {Latin1ToUtf8, Latin1FromUtf8}; }
