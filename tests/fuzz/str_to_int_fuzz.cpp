// Any text through the strict integer conversion: a text that converts
// prints back, in decimal and in hexadecimal, to an equal number, and a
// plain decimal text converts exactly when it is within the 32-bit range.
#include "text/sysutils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds) std::abort();
}

bool PlainDecimal(const std::string& text)
{
    if (text.empty() || text.size() > 15) return false;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = TryStrToInt(text);
    if (value) {
        Check(TryStrToInt(std::to_string(*value)) == value);
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(*value));
        Check(TryStrToInt(hex) == value);
        Check(StrToIntDef(text, 0) == *value && StrToIntDef(text, 1) == *value);
    } else {
        Check(StrToIntDef(text, 7) == 7);
    }
    if (PlainDecimal(text)) {
        const long long exact = std::strtoll(text.c_str(), nullptr, 10);
        const bool inRange = exact >= INT32_MIN && exact <= INT32_MAX;
        Check(value.has_value() == inRange);
        if (inRange) Check(*value == exact);
    }
    return 0;
}
