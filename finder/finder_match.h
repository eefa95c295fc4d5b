// The finder's match rule over texts whose case is already folded (FoldCase,
// text/unicode.h, as the window manager finds names): an empty search matches
// every window, otherwise the class, or failing that the title, must contain
// the search as a plain run of equal characters. The rooms are the UTF-16
// units a class or title is read into, its end included.
#pragma once

#include <string_view>

inline constexpr int kClassNameRoom = 95;
inline constexpr int kTitleRoom = 110;

bool WindowMatches(std::string_view foldedClass, std::string_view foldedTitle, std::string_view foldedSearch);
