// Any file content through the rule reader, and any pattern and text
// through the matcher. The matcher's answer is checked against a plain
// table of which pattern prefixes match which text prefixes, over code
// points. The program's text is always valid UTF-8, so the input is made
// valid first.
#include "rules/rule_set.h"
#include "settings/problems_text.h"
#include "settings/settings_rules.h"
#include "text/text_case.h"
#include "text/unicode.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool holds)
{
    if (!holds) std::abort();
}

bool TableMatch(const std::u32string& pattern, const std::u32string& text)
{
    const std::size_t m = pattern.size();
    const std::size_t n = text.size();
    // row[j]: pattern[0, i) matches text[0, j)
    std::vector<char> row(n + 1, 0);
    row[0] = 1;
    for (std::size_t i = 0; i < m; ++i) {
        std::vector<char> next(n + 1, 0);
        const char32_t p = pattern[i];
        for (std::size_t j = 0; j <= n; ++j) {
            if (p == '*')
                next[j] = row[j] || (j > 0 && next[j - 1]);
            else if (j > 0)
                next[j] = row[j - 1] && (p == '?' || p == text[j - 1]);
        }
        row = std::move(next);
    }
    return row[n] != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Utf8FromUtf16(Utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));

    const std::size_t cut = input.find('\n');
    if (cut != std::string::npos && input.size() < 600) {
        const std::string pattern = input.substr(0, cut);
        const std::string text = input.substr(cut + 1);
        Check(Pattern(pattern).Matches(text) == TableMatch(CodePoints(pattern), CodePoints(text)));
    }

    const RuleSet rules(RuleSectionsOf(IniDocument(input)));
    for (const Rule& rule : rules.Rules()) {
        Check(rule.exe || rule.windowClass || rule.title);
        Check(IsRuleSection(rule.section));
    }
    for (const RuleProblem& problem : rules.Problems())
        Check(IsRuleSection(problem.section) || IsUnnamedRuleSection(problem.section));
    const std::string report = ProblemsText("rules", rules.Problems());
    Check(Utf16Length(report) < 4000); // as a message box counts it: a character outside ASCII is up to 3 bytes
    const WindowFacts facts{FoldCase(input.substr(0, 40)), "", FoldCase(input)};
    if (const Rule* first = rules.FirstMatch(facts)) Check(first->Matches(facts));
    return 0;
}
