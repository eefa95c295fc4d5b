// How the program tells what of monitor.ini it cannot use, as text for a
// message box: the user's own text cut to fit a line, and a list of
// problems under a heading, as many as a box shows. Pure, so the wording is
// tested natively.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A text the user wrote, cut to `room` UTF-16 units (and "...") so that it
// fits on a line of a message box.
std::string Shortened(std::string_view text, std::size_t room = 60);

// A message that lists what the program could not use: the heading, then
// one line each, at most `shown` of them, then how many more there are.
std::string ListingText(std::string_view heading, const std::vector<std::string>& lines, std::size_t shown = 20);

// The message that lists what of monitor.ini cannot be used: "These <what>
// of monitor.ini are not used:", then each problem as its ProblemLine
// writes it.
template <class Problem>
std::string ProblemsText(std::string_view what, const std::vector<Problem>& problems, std::size_t shown = 20)
{
    std::vector<std::string> lines;
    for (const Problem& problem : problems) lines.push_back(ProblemLine(problem));
    return ListingText("These " + std::string(what) + " of monitor.ini are not used:", lines, shown);
}
