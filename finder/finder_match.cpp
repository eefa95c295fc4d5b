/*
 * Looks for the folded search text in a window's folded class, then in its title.
 */
#include "finder_match.h"

bool WindowMatches(std::string_view foldedClass, std::string_view foldedTitle, std::string_view foldedSearch)
{
    if (foldedSearch.empty()) return true;
    return foldedClass.find(foldedSearch) != std::string_view::npos ||
           foldedTitle.find(foldedSearch) != std::string_view::npos;
}
