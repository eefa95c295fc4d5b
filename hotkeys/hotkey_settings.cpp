/*
 * Turns a section's entries into settings in one pass: an entry that cannot be used adds a problem
 * and the pass goes on, leaving the defaults and earlier bindings as they were. Step, Wheel and
 * InFullscreen are tried first. Any other key must name an action, and its value must parse, not
 * be F12 and not repeat an accepted chord. ProblemLine then words each problem for display.
 */
#include "hotkey_settings.h"

#include "settings/problems_text.h"
#include "settings/settings_rules.h"
#include "text/text_case.h"
#include "text/unicode.h"

namespace {

// VK_F12: Windows lets no program take it as a hot key.
constexpr std::uint32_t kDebuggerKey = 0x7B;

} // namespace

std::string_view NameOf(HotkeyAction action) { return kHotkeyActionNames[static_cast<std::size_t>(action)]; }

HotkeySettings ReadHotkeySettings(const std::vector<SectionEntry>& entries)
{
    HotkeySettings settings;
    for (const SectionEntry& entry : FirstOfEachKey(entries)) {
        const std::string& key = entry.key;
        const std::string& value = entry.value;
        if (SameAsciiText(key, "Step")) {
            const std::int32_t step = ReadOpacityRule(value, -1);
            // Checked before the cast: 256 would wrap to 0 in a uint8_t.
            if (step >= 1 && step <= 255)
                settings.step = static_cast<std::uint8_t>(step);
            else
                settings.problems.push_back({key, value, "is not a number from 1 to 255; the step is 16"});
            continue;
        }
        if (SameAsciiText(key, "Wheel")) {
            const auto parsed = ParseModifierText(value);
            if (const auto* reason = std::get_if<std::string>(&parsed))
                settings.problems.push_back({key, value, *reason});
            else {
                settings.wheelModifiers = std::get<std::uint32_t>(parsed);
                settings.wheelText = value;
            }
            continue;
        }
        if (SameAsciiText(key, "InFullscreen")) {
            if (SameAsciiText(value, "yes") || SameAsciiText(value, "no"))
                settings.inFullscreen = SameAsciiText(value, "yes");
            else
                settings.problems.push_back({key, value, "is neither yes nor no"});
            continue;
        }
        // The index found here later becomes the HotkeyAction, so kHotkeyActionNames must keep the
        // enum's order; an index equal to the size means no name matched.
        std::size_t action = 0;
        while (action < kHotkeyActionNames.size() && !SameAsciiText(key, kHotkeyActionNames[action])) ++action;
        if (action == kHotkeyActionNames.size()) {
            settings.problems.push_back(
                {key, value, "is not an entry of [Hotkeys] (LessOpaque, MoreOpaque, Normal, ClickThrough, AlwaysOnTop, Remember, "
                 "Forget, Peek, Pause, Step, Wheel, InFullscreen)"});
            continue;
        }
        const auto parsed = ParseKeyText(value);
        if (const auto* reason = std::get_if<std::string>(&parsed)) {
            settings.problems.push_back({std::string(kHotkeyActionNames[action]), value, *reason});
            continue;
        }
        const KeyChord chord = std::get<KeyChord>(parsed);
        if (chord.virtualKey == kDebuggerKey) {
            settings.problems.push_back({std::string(kHotkeyActionNames[action]), value,
                                         "uses F12, which Windows keeps for debuggers; choose another key"});
            continue;
        }
        // Keeps the chords in bindings distinct, the earlier entry winning: if LessOpaque and then
        // MoreOpaque give the same chord, MoreOpaque is left unbound and its problem names
        // LessOpaque. The pointer into the vector is used only before the push_back below, which
        // may move the elements.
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

std::string ProblemLine(const HotkeyProblem& p)
{
    // Each part is shortened separately, so a long value cannot crowd out the reason.
    return Shortened(p.entry) + "=" + Shortened(p.text) + ": " + Shortened(p.reason, 160);
}
