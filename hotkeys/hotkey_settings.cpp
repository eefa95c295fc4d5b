#include "hotkey_settings.h"

#include "monitor/settings_rules.h"

#include <cctype>

namespace {

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string_view NameOf(HotkeyAction action) { return kHotkeyActionNames[static_cast<std::size_t>(action)]; }

HotkeySettings ReadHotkeySettings(const std::vector<std::string>& lines)
{
    HotkeySettings settings;
    std::vector<std::string> seen;
    for (const std::string& line : lines) {
        const std::string_view text = Trimmed(line);
        if (text.empty() || text.front() == ';') continue;
        const std::size_t equals = text.find('=');
        const std::string key(Trimmed(text.substr(0, equals)));
        const std::string value(equals == std::string_view::npos ? "" : Trimmed(text.substr(equals + 1)));
        bool repeated = false;
        for (const std::string& earlier : seen) repeated = repeated || EqualsIgnoringCase(earlier, key);
        if (repeated) continue; // the profile reader, too, gives the first of two equal keys
        seen.push_back(key);

        if (EqualsIgnoringCase(key, "Step")) {
            const std::int32_t step = ReadNumberRule(value, -1);
            if (step >= 1 && step <= 255)
                settings.step = static_cast<std::uint8_t>(step);
            else
                settings.problems.push_back({key, value, "is not a number from 1 to 255; the step is 16"});
            continue;
        }
        std::size_t action = 0;
        while (action < kHotkeyActionNames.size() && !EqualsIgnoringCase(key, kHotkeyActionNames[action])) ++action;
        if (action == kHotkeyActionNames.size()) {
            settings.problems.push_back(
                {key, value, "is not an entry of [Hotkeys] (LessOpaque, MoreOpaque, Normal, ClickThrough, AlwaysOnTop, Step)"});
            continue;
        }
        const auto parsed = ParseKeyText(value);
        if (const auto* reason = std::get_if<std::string>(&parsed)) {
            settings.problems.push_back({std::string(kHotkeyActionNames[action]), value, *reason});
            continue;
        }
        const KeyChord chord = std::get<KeyChord>(parsed);
        const HotkeyBinding* same = nullptr;
        for (const HotkeyBinding& earlier : settings.bindings)
            if (earlier.chord == chord) same = &earlier;
        if (same) {
            settings.problems.push_back({std::string(kHotkeyActionNames[action]), value,
                                         "is the key of " + std::string(NameOf(same->action)) + " already"});
            continue;
        }
        settings.bindings.push_back({static_cast<HotkeyAction>(action), value, chord});
    }
    return settings;
}

std::string HotkeyProblemsText(const std::vector<HotkeyProblem>& problems)
{
    std::vector<std::string> lines;
    for (const HotkeyProblem& p : problems)
        lines.push_back(Shortened(p.entry) + "=" + Shortened(p.text) + ": " + Shortened(p.reason, 160));
    return ListingText("These hotkeys of monitor.ini are not used:", lines);
}
