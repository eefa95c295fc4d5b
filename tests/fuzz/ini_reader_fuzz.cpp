// Any bytes as a settings file: decoded by their mark or their bytes and
// read as the profile reader reads, the answers are whole UTF-8 texts;
// every key of the key list is non-empty, holds no NUL or line end, and
// its value fits the room; and the
// names kept in a key list of any size are the leading ones that fit.
#include "settings/ini_text.h"
#include "settings/settings_rules.h"
#include "settings/text_encoding.h"
#include "tests/common/section_lines.h"
#include "text/unicode.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds) std::abort();
}

bool Whole(const std::string& text)
{
    return IsValidUtf8(text) && text.find('\0') == std::string::npos && text.find_first_of("\r\n") == std::string::npos;
}

std::string Latin1(std::string_view bytes)
{
    std::u16string units(bytes.begin(), bytes.end());
    for (char16_t& unit : units) unit &= 0xFF;
    return Utf8FromUtf16(units);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::size_t room = 1 + data[0] % 64;
    const DecodedText decoded =
        DecodeSettingsBytes(std::string(reinterpret_cast<const char*>(data + 1), size - 1), Latin1);
    Check(IsValidUtf8(decoded.text));
    const IniDocument document(decoded.text);
    for (const std::string& section : document.SectionNames()) {
        Check(!section.empty() && Whole(section));
        const auto names = document.KeyNames(section);
        for (const std::string& name : names) {
            Check(!name.empty() && Whole(name));
            // A key of the same name without a value before it hides it.
            if (const auto value = document.Value(section, name, room)) Check(Utf16Length(*value) < room);
        }
        for (const std::string& line : SectionLinesOf(document.Entries(section))) Check(!line.empty() && Whole(line));
        const auto kept = NamesThatFit(names, room);
        std::size_t used = 1;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            Check(kept[i] == names[i]);
            used += Utf16Length(kept[i]) + 1;
        }
        Check(used <= room);
        if (kept.size() < names.size()) Check(used + Utf16Length(names[kept.size()]) + 1 > room);
    }
    return 0;
}
