/*
 * Converts text between UTF-8, UTF-16 and code points, and checks, measures and cuts UTF-8. All
 * reading of UTF-8 goes through DecodeUtf8At, so the functions agree on where a character starts
 * and which bytes are bad. ForEachCodePoint walks the text with it and passes each code point, its
 * offset and its length to a callback, which returns false to stop the walk. Nothing is kept
 * between calls.
 */
#include "unicode.h"


#include <algorithm>

namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code point of the UTF-8 sequence at text[at] and its length in bytes;
// a byte that starts no valid sequence is U+FFFD of one byte.
char32_t DecodeUtf8At(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Stays 1 until the whole sequence has passed, so a failed decode moves the caller on by one
    // byte, and the bytes after it are tried as leads themselves.
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t size = 0;
    char32_t c = 0;
    char32_t least = 0;
    // C0 and C1 could only begin overlong forms, and F5 and above only values past U+10FFFF, so
    // they fall to the last branch with the stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return kReplacementCharacter;
    }
    if (at + size > text.size()) return kReplacementCharacter;
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return kReplacementCharacter;
        c = c << 6 | (byte(at + i) & 0x3F);
    }
    // E0 80 80 decodes to 0, under its least of 0x800, and is refused as overlong. ED A0 80
    // decodes to the surrogate 0xD800, so its three bytes become three replacements.
    if (c < least || c > 0x10FFFF || IsSurrogate(c)) return kReplacementCharacter;
    length = size;
    return c;
}

} // namespace

std::size_t LastCharacterStart(std::string_view text)
{
    // Walks from the front, so that bad bytes split as they do elsewhere; empty text gives 0.
    std::size_t start = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        DecodeUtf8At(text, at, length);
        start = at;
    }
    return start;
}

namespace {

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten,
        // 0x200, give 0xDE00.
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

template <class Each>
void ForEachCodePoint(std::string_view text, Each each)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = DecodeUtf8At(text, at, length);
        if (!each(c, at, length)) return;
        at += length;
    }
}

} // namespace

std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    // Enough for any input: a byte gives at most one unit, and the four bytes of a pair give two.
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        AppendUtf16(out, c);
        return true;
    });
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as a lone one.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsSurrogate(c)) {
            c = kReplacementCharacter;
        }
        AppendUtf8(out, c);
    }
    return out;
}

void AppendUtf8Replacement(std::string& text) { AppendUtf8(text, kReplacementCharacter); }

std::u32string CodePoints(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        out += c;
        return true;
    });
    return out;
}

bool IsValidUtf8(std::string_view text)
{
    // Empty text stays valid. A written-out U+FFFD is three bytes long, which tells it from a
    // replaced byte.
    bool valid = true;
    ForEachCodePoint(text, [&](char32_t c, std::size_t at, std::size_t length) {
        // U+FFFD written out in the text is valid; one that stands for a bad byte is not.
        valid = !(c == kReplacementCharacter && length == 1 && static_cast<unsigned char>(text[at]) >= 0x80);
        return valid;
    });
    return valid;
}

std::size_t Utf16Length(std::string_view text)
{
    std::size_t units = 0;
    ForEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        units += c >= 0x10000 ? 2 : 1;
        return true;
    });
    return units;
}

std::string_view CutToUtf16Units(std::string_view text, std::size_t units)
{
    std::size_t end = 0;
    std::size_t used = 0;
    ForEachCodePoint(text, [&](char32_t c, std::size_t at, std::size_t length) {
        used += c >= 0x10000 ? 2 : 1;
        // The count already includes this character, so one that does not fit leaves the end
        // before it: "a" and U+1F600 cut to 2 units count 3 and keep just "a".
        if (used > units) return false;
        end = at + length;
        return true;
    });
    return text.substr(0, end);
}
