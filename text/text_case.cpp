/*
 * Compares text in any case, in two ways. FoldCase and SameText go through UTF-16 and the run
 * table; the Ascii functions work byte by byte and leave bytes from 0x80 up alone, so UTF-8
 * sequences stay whole.
 */
#include "text_case.h"

#include "text/case_table.h"
#include "text/unicode.h"

#include <algorithm>

char16_t FoldUnit(char16_t unit)
{
    if (unit < 0x80) return static_cast<char16_t>(AsciiUpper(static_cast<char>(unit)));
    const CaseRun* end = kUpperCaseRuns + kUpperCaseRunCount;
    // Finds the first run starting after the unit, so the run before it is the only candidate. The
    // table must be sorted by `first`.
    const CaseRun* run =
        std::upper_bound(kUpperCaseRuns, end, unit, [](char16_t u, const CaseRun& r) { return u < r.first; });
    if (run == kUpperCaseRuns) return unit;
    --run;
    // In a run from 0x101 with step 2, 0x103 is folded and 0x102 returned unchanged.
    if (unit > run->last || (unit - run->first) % run->step != 0) return unit;
    return static_cast<char16_t>(unit + run->offset);
}

std::string FoldCase(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return AsciiUpperCase(text);
    // A supplementary character's surrogates are in no run: it stays as it is.
    std::u16string units = Utf16FromUtf8(text);
    for (char16_t& unit : units) unit = FoldUnit(unit);
    return Utf8FromUtf16(units);
}

bool SameText(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

bool SameAsciiText(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

std::string AsciiUpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

std::string AsciiLowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}
