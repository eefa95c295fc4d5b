// Wildcard patterns over whole texts: "*" stands for any run of characters,
// "?" for one character (a code point: an emoji's surrogate pair is one),
// every other character for itself. Both sides are compared exactly, so
// callers fold their case first (FoldCase, text/unicode.h).
//
// The pattern is cut at its stars into pieces; the first piece must open
// the text, the last must close it, and each piece between is taken at its
// leftmost place after the one before. A leftmost place never rules out a
// later match, so no piece is ever tried again: the time is at most the
// text's length times the pattern's, never exponential, whatever the pattern.
// A pattern without "?" compares the UTF-8 bytes as they are (a whole
// character's bytes can only match at a character of the text); one with
// "?" compares code points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Pattern {
public:
    explicit Pattern(std::string_view text);

    bool Matches(std::string_view text) const;
    // Neither "*" nor "?": the pattern names one text exactly.
    bool IsLiteral() const { return !anyOne_ && bytes_.pieces.size() == 1; }

private:
    template <class Char>
    struct Pieces {
        std::basic_string<Char> text;
        struct Span {
            std::size_t start, length;
        };
        std::vector<Span> pieces; // of text, between its stars; at least one
        std::size_t fixedLength = 0; // characters that are not stars
        void Cut();
        std::basic_string_view<Char> Piece(std::size_t i) const;
        bool Matches(std::basic_string_view<Char> subject) const;
    };

    bool anyOne_ = false; // whether the pattern holds a "?"
    Pieces<char> bytes_;
    Pieces<char32_t> codePoints_;
};
