/*
 * Turns a key text into a chord or a set of modifiers, or into the reason why it is neither.
 * ParseParts does the shared work: it splits at the plus signs, trims and lower-cases each part
 * and sorts it into modifier or key. The two public functions then ask for what their use needs:
 * ParseKeyText a key with at least one modifier, ParseModifierText no key at all.
 */
#include "key_text.h"

#include "settings/settings_rules.h"
#include "text/text_case.h"
#include "text/unicode.h"

#include <array>
#include <optional>

namespace {

struct NamedKey {
    std::string_view name;
    std::uint32_t virtualKey;
};

// The names must be in lower case, because KeyOf compares them with a lower-cased part. Plus has
// to be spelled out, since the sign itself separates the parts.
constexpr std::array<NamedKey, 13> kNamedKeys{{
    {"up", 0x26}, {"down", 0x28}, {"left", 0x25}, {"right", 0x27}, {"pageup", 0x21}, {"pagedown", 0x22},
    {"home", 0x24}, {"end", 0x23}, {"insert", 0x2D}, {"delete", 0x2E}, {"space", 0x20}, {"plus", 0xBB},
    {"minus", 0xBD},
}};

constexpr std::uint32_t kF1 = 0x70;

std::optional<std::uint32_t> ModifierOf(const std::string& part)
{
    if (part == "ctrl") return modifier::Ctrl;
    if (part == "alt") return modifier::Alt;
    if (part == "shift") return modifier::Shift;
    if (part == "win") return modifier::Win;
    return std::nullopt;
}

std::optional<std::uint32_t> KeyOf(const std::string& part)
{
    // The virtual key code of a letter or digit is its upper-case ASCII code, so "a" gives 0x41.
    if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0])))
        return static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(part[0])));
    // The shape is checked before std::stoi, which would throw on text without digits. "f12" gives
    // 0x70 + 11 = 0x7B; "f05" fails here for its zero, and "f25" fails the range, so both end as
    // unknown names.
    if (part.size() >= 2 && part.size() <= 3 && part[0] == 'f' && std::isdigit(static_cast<unsigned char>(part[1])) &&
        (part.size() == 2 || std::isdigit(static_cast<unsigned char>(part[2]))) && part[1] != '0') {
        const int number = std::stoi(part.substr(1));
        if (number >= 1 && number <= 24) return kF1 + static_cast<std::uint32_t>(number - 1);
    }
    for (const NamedKey& key : kNamedKeys)
        if (part == key.name) return key.virtualKey;
    return std::nullopt;
}

struct Parts {
    KeyChord chord;
    bool haveKey = false;
};

// Modifiers, and at most one key after them.
std::variant<Parts, std::string> ParseParts(std::string_view text)
{
    // Blank text is caught here, or the loop would report it as an empty part.
    if (TrimBlanks(text).empty()) return std::string("no key is given");
    Parts parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = text.find('+', start);
        const std::string_view raw = TrimBlanks(text.substr(start, plus == std::string_view::npos ? plus : plus - start));
        if (raw.empty()) return std::string("has an empty part between \"+\" signs");
        const std::string part = AsciiLowerCase(raw);
        // This comes before the part is looked at, so a modifier after the key, as in "A+Ctrl", is
        // refused as well.
        if (parts.haveKey) return std::string("has more than one key: the key comes last, after the modifiers");
        if (const auto mod = ModifierOf(part)) {
            if (parts.chord.modifiers & *mod) return "gives " + std::string(raw) + " twice";
            parts.chord.modifiers |= *mod;
        } else if (const auto key = KeyOf(part)) {
            parts.chord.virtualKey = *key;
            parts.haveKey = true;
        } else {
            return "has " + std::string(raw) + ", which is neither a modifier nor a key";
        }
        if (plus == std::string_view::npos) break;
        // After a trailing plus sign, start equals the text's length; substr then gives an empty
        // part, and the next round refuses it.
        start = plus + 1;
    }
    return parts;
}

} // namespace

std::variant<KeyChord, std::string> ParseKeyText(std::string_view text)
{
    auto parsed = ParseParts(text);
    if (auto* reason = std::get_if<std::string>(&parsed)) return std::move(*reason);
    const Parts& parts = std::get<Parts>(parsed);
    if (!parts.haveKey) return std::string("gives no key after the modifiers");
    if (!parts.chord.modifiers) return std::string("gives no modifier (Ctrl, Alt, Shift or Win): a key alone would take it from typing");
    return parts.chord;
}

std::variant<std::uint32_t, std::string> ParseModifierText(std::string_view text)
{
    auto parsed = ParseParts(text);
    if (auto* reason = std::get_if<std::string>(&parsed)) return std::move(*reason);
    const Parts& parts = std::get<Parts>(parsed);
    if (parts.haveKey) return std::string("names a key: the wheel takes modifiers alone (such as Ctrl+Shift)");
    // Never zero here: ParseParts refuses blank text, so without a key at least one modifier was
    // read.
    return parts.chord.modifiers;
}
