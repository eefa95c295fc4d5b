// Any settings file, and any remember or forget of any program and class:
// the result reads back; the rule remembered is found there again exactly
// (remembering the same look once more writes nothing) and forgetting it
// leaves no remembered rule of that window; every section but the
// remembered rules has its lines as they were; and a rule inserted and then forgotten gives back the
// very bytes the file had (a file of no lines, with the comments a new file gets).
#include "rules/remembered_rule.h"
#include "settings/settings_rules.h"
#include "tests/common/latin1.h"


#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "does not hold: %s\n", what);
    std::abort();
}

SettingsText Text(const std::string& bytes) { return SettingsText(bytes, Latin1CodePage()); }

// The sections of a file, in order, each with its lines that are neither
// blank nor comments, as the reader sees them; but the remembered rules,
// which Remember may write: those whose first line is the mark.
std::vector<std::pair<std::string, std::vector<std::string>>> OtherSections(const std::string& bytes)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> sections{{"", {}}};
    const SettingsText text = Text(bytes);
    const std::vector<SettingsLine>& lines = text.Lines();
    bool remembered = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].section) {
            remembered = i + 1 < lines.size() && TrimBlanks(lines[i + 1].text) == kRememberedMark;
            if (!remembered) sections.push_back({*lines[i].section, {}});
            continue;
        }
        const std::string_view line = TrimBlanks(lines[i].text);
        if (!remembered && !line.empty() && line.front() != ';') sections.back().second.emplace_back(line);
    }
    return sections;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    const std::uint8_t how = data[0];
    const std::size_t classSize = std::min<std::size_t>(data[1] % 8, size - 2);
    const std::string windowClass(reinterpret_cast<const char*>(data + 2), classSize);
    const std::string file(reinterpret_cast<const char*>(data + 2 + classSize), size - 2 - classSize);
    const std::string exe = how & 1 ? "tool.exe" : "T\xC3\xB6\xC3\xB6l.exe";
    std::optional<RuleLook> look;
    if (how & 2) {
        look = RuleLook{how >> 3, std::nullopt, std::nullopt};
        if (how & 4) look->clickThrough = (how & 0x80) != 0;
    }
    const RememberEdit edit = RememberWindow(Text(file), exe, windowClass, look);
    if (!edit.edited) return 0;
    const std::string& written = edit.edited->bytes;
    Check(OtherSections(written) == OtherSections(file), "every other section as it was");
    if (look) {
        Check(edit.outcome == RememberOutcome::Remembered, "remembered");
        const RememberEdit again = RememberWindow(Text(written), exe, windowClass, look);
        Check(again.outcome == RememberOutcome::Remembered && !again.edited, "found again as written");
        const RememberEdit forgotten = RememberWindow(Text(written), exe, windowClass, std::nullopt);
        Check(forgotten.outcome == RememberOutcome::Forgotten && forgotten.edited, "forgotten");
        const bool inserted = RememberWindow(Text(file), exe, windowClass, std::nullopt).outcome == RememberOutcome::AsFound;
        if (inserted && !edit.edited->rewritten) {
            if (Text(file).Lines().empty()) {
                // A file of no lines keeps the comments a new file starts with, in its encoding.
                const SettingsText kept = Text(forgotten.edited->bytes);
                const std::vector<SettingsLine>& left = kept.Lines();
                Check(left.size() == std::size(kNewFileComments), "the new file's comments kept");
                for (std::size_t i = 0; i < left.size(); ++i) Check(left[i].text == kNewFileComments[i], "the new file's comments kept");
                Check(forgotten.edited->bytes.compare(0, file.size(), file) == 0, "the bytes given back");
            } else {
                Check(forgotten.edited->bytes == file, "the bytes given back");
            }
        }
    } else {
        Check(edit.outcome == RememberOutcome::Forgotten, "forgotten");
    }
    return 0;
}
