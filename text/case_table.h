// The window manager's simple upper-case mapping of UTF-16 units, as runs.
// Written by scripts/make-case-table; read through FoldUnit (text/unicode.h).
#pragma once

#include <cstddef>

struct CaseRun {
    char16_t first, last; // the units of the run, both included
    int offset;           // added to a unit of the run to upper-case it
    unsigned step;        // 1: every unit of the run; 2: every other one from `first`
};

extern const CaseRun kUpperCaseRuns[];
extern const std::size_t kUpperCaseRunCount;
