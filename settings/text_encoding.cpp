/*
 * Settles the encoding from a leading mark first and from the content second, and returns the text
 * as UTF-8 together with the encoding found.
 */
#include "text_encoding.h"

#include "text/unicode.h"

#include <algorithm>

namespace {

std::string FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = Utf16UnitAt(bytes, 2 * i, bigEndian);
    std::string text = Utf8FromUtf16(units);
    if (bytes.size() % 2) AppendUtf8Replacement(text);
    return text;
}

// Bytes shorter than the mark compare unequal, as substr stops at their end.
bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

} // namespace

DecodedText DecodeSettingsBytes(std::string bytes, const Callback<std::string(std::string_view)>& ansiToUtf8)
{
    const std::string_view all(bytes);
    if (StartsWith(all, "\xEF\xBB\xBF")) return {Utf8FromUtf16(Utf16FromUtf8(all.substr(3))), TextEncoding::Utf8WithMark};
    if (StartsWith(all, "\xFF\xFE")) return {FromUtf16(all.substr(2), false), TextEncoding::Utf16Le};
    if (StartsWith(all, "\xFE\xFF")) return {FromUtf16(all.substr(2), true), TextEncoding::Utf16Be};
    const bool ascii = std::all_of(all.begin(), all.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // ASCII bytes are the same in UTF-8, so they need no conversion, though they are labelled
    // Ansi. Empty input ends here too, since all_of holds for no bytes.
    if (ascii) return {std::move(bytes), TextEncoding::Ansi};
    if (IsValidUtf8(all)) return {std::move(bytes), TextEncoding::Utf8};
    return {ansiToUtf8(all), TextEncoding::Ansi};
}
