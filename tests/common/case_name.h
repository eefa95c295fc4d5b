// Readable names for the cases of a parameterised test: the text the case
// prints with operator<<, its letters and digits kept and every other run of
// characters turned into one underscore, numbered so that names stay unique.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const;
};

template <class Case>
std::string CaseName::operator()(const testing::TestParamInfo<Case>& info) const
{
    std::ostringstream printed;
    printed << info.param;
    std::string name = std::to_string(info.index) + "_";
    for (const char c : printed.str()) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (name.back() != '_')
            name += '_';
        if (name.size() >= 60) break;
    }
    while (name.back() == '_') name.pop_back();
    return name;
}
