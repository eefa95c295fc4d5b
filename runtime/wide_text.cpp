#include "wide_text.h"

#include "text/unicode.h"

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
    const bool splitsPair = units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF;
    return text.substr(0, splitsPair ? units - 1 : units);
}

std::string AnsiToUtf8(std::string_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return Narrow(wide);
}

std::optional<std::string> Utf8ToAnsi(std::string_view text)
{
    if (text.empty()) return std::string();
    const std::wstring wide = Widen(text);
    const int size = static_cast<int>(wide.size());
    // A UTF-8 code page takes neither flags nor the default character.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const defaulted = utf8 ? nullptr : &usedDefault;
    std::string bytes(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, defaulted)), '\0');
    WideCharToMultiByte(CP_ACP, flags, wide.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr, defaulted);
    if (usedDefault || AnsiToUtf8(bytes) != text) return std::nullopt;
    return bytes;
}

std::string LocaleLowerCase(std::string_view text)
{
    std::wstring wide = Widen(text);
    if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Narrow(wide);
}
