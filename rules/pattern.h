// Wildcard patterns over whole texts: "*" stands for any run of characters,
// "?" for one character, every other character for itself. Both sides are
// compared byte for byte, so callers lower-case them first with the
// locale's case mapping.
//
// The pattern is cut at its stars into pieces; the first piece must open
// the text, the last must close it, and each piece between is taken at its
// leftmost place after the one before. A leftmost place never rules out a
// later match, so no piece is ever tried again: the time is at most the
// text's length times the pattern's, never exponential, whatever the pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Pattern {
public:
    explicit Pattern(std::string_view text);

    bool Matches(std::string_view text) const;
    const std::string& Text() const { return text_; }

private:
    std::string_view Piece(std::size_t i) const;

    std::string text_;
    struct Span {
        std::size_t start, length;
    };
    std::vector<Span> pieces_; // of text_, between its stars; at least one
    bool starred_ = false;                 // whether text_ holds a star at all
    std::size_t fixedLength_ = 0;          // characters that are not stars
};
