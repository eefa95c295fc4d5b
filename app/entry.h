// The program's entry: takes the argument text, runs exactly one action
// (monitor window, window finder, one window change, or the usage text)
// inside one guard that shows any Exception in the error box, and returns 0.
#pragma once

#include <string>

int Entry(const std::string& argumentText);
