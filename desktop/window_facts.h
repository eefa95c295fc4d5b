// What the rules know of a desktop window: its program's file name (empty
// when no rule asks for it), its class and its title, each with its case
// folded (FoldCase, text/unicode.h). Portable, so the rules are tested
// natively.
#pragma once

#include <string>

struct WindowFacts {
    std::string exe;
    std::string windowClass;
    std::string title;
    // A passing popup of its application (a menu, a tooltip): only a rule
    // that names its class exactly takes it (desktop/shell_windows.h).
    bool popup = false;
};
