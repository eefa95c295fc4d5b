#include "finder_match.h"

bool WindowMatches(std::string_view lowerClass, std::string_view lowerTitle, std::string_view lowerSearch)
{
    if (lowerSearch.empty()) return true;
    return lowerClass.find(lowerSearch) != std::string_view::npos ||
           lowerTitle.find(lowerSearch) != std::string_view::npos;
}
