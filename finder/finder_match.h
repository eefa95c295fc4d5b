// The finder's match rule over already lower-cased texts: an empty search
// matches every window, otherwise the class, or failing that the title, must
// contain the search as a plain run of equal characters.
#pragma once

#include <string_view>

inline constexpr int kClassNameRoom = 95;
inline constexpr int kTitleRoom = 110;

bool WindowMatches(std::string_view lowerClass, std::string_view lowerTitle, std::string_view lowerSearch);
