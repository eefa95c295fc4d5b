// Any value text through the settings file's number rule: a value the rule
// accepts is one that the strict conversion or the "0x" rule accepts, and a
// text that neither accepts gives the caller's default.
#include "settings/settings_rules.h"
#include "text/sysutils.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int32_t first = ReadNumberRule(text, 256);
    const std::int32_t second = ReadNumberRule(text, 257);
    const bool zeroX = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const auto strict = TryStrToInt(text);
    const auto hex = zeroX ? TryStrToInt("$" + text.substr(2)) : std::nullopt;
    if (first != second) {
        // Rejected: the default came back.
        Check(first == 256 && second == 257);
        Check(!(zeroX ? hex : strict).has_value());
    } else {
        Check((zeroX ? hex : strict) == first);
    }
    return 0;
}
