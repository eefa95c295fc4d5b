// Text conversions and text rules of the class library. Pure functions over
// 8-bit strings: no window manager here, so they build and are tested anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The strict integer conversion: leading spaces, then either an optional sign
// and decimal digits within the signed 32-bit range, or, unsigned, at most
// eight hexadecimal digits after "$", "x", "X", "0x" or "0X".
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt; throws EConvertError "'text' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);

// The application title: the file name without its directory, cut before its
// first ".", every character after the first in lower case (ASCII mapping;
// the program's own file name is what it is applied to).
std::string ApplicationTitle(std::string_view exePath);

// The text of the exception display: a "." is added when the code of the last
// character is greater than that of ".".
std::string ExceptionDisplayText(std::string_view message);
