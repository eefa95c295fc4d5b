#include "wide_text.h"

#include "vcl/unicode.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the window manager's text is UTF-16");

std::wstring Widen(std::string_view text)
{
    const std::u16string units = Utf16FromUtf8(text);
    return std::wstring(units.begin(), units.end());
}

std::string Narrow(std::wstring_view text)
{
    return Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring_view WithinRoom(std::wstring_view text, std::size_t units)
{
    if (text.size() <= units) return text;
    // A cut after a high surrogate would leave half a character: "a" plus an emoji is 3 units, and
    // room for 2 gives just "a".
    const bool splitsPair = units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF;
    return text.substr(0, splitsPair ? units - 1 : units);
}

std::string AnsiToUtf8(std::string_view text)
{
    // The system call treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return Narrow(wide);
}

std::string LocaleLowerCase(std::string_view text)
{
    std::wstring wide = Widen(text);
    if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Narrow(wide);
}
