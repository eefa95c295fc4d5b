/*
 * Matches a whole text against a wildcard pattern. The constructor picks bytes or code points and
 * cuts the pattern once; Matches then fixes the first and last pieces and looks for the others
 * between them, from left to right.
 */
#include "pattern.h"

#include "text/unicode.h"

namespace {

// Checks no bounds: the caller makes sure that the piece fits into the text at `at`.
template <class Char>
bool PieceAt(std::basic_string_view<Char> piece, std::basic_string_view<Char> text, std::size_t at)
{
    for (std::size_t i = 0; i < piece.size(); ++i)
        if (piece[i] != Char('?') && piece[i] != text[at + i]) return false;
    return true;
}

// The leftmost place at or after `from` where the piece ends by `end`;
// npos when there is none.
template <class Char>
std::size_t FindPiece(std::basic_string_view<Char> piece, std::basic_string_view<Char> text, std::size_t from,
                      std::size_t end)
{
    // `from` must not be past `end`, or the unsigned difference wraps. An empty piece is found at
    // `from` at once.
    if (piece.size() > end - from) return std::string_view::npos;
    for (std::size_t at = from; at + piece.size() <= end; ++at)
        if (PieceAt(piece, text, at)) return at;
    return std::string_view::npos;
}

} // namespace

// Needs text set, and runs once, since it appends. "a**b" gives the spans {0,1}, {2,0} and {3,1}
// with fixedLength 2.
template <class Char>
void Pattern::Pieces<Char>::Cut()
{
    const std::basic_string_view<Char> all(text);
    std::size_t start = 0;
    for (std::size_t star = all.find(Char('*')); star != all.npos; star = all.find(Char('*'), start)) {
        pieces.push_back({start, star - start});
        start = star + 1;
    }
    pieces.push_back({start, all.size() - start});
    for (const Span& piece : pieces) fixedLength += piece.length;
}

// Spans are offsets, so they stay valid when a Pattern is copied or moved.
template <class Char>
std::basic_string_view<Char> Pattern::Pieces<Char>::Piece(std::size_t i) const
{
    return std::basic_string_view<Char>(text).substr(pieces[i].start, pieces[i].length);
}

template <class Char>
bool Pattern::Pieces<Char>::Matches(std::basic_string_view<Char> subject) const
{
    if (pieces.size() == 1) return subject.size() == fixedLength && PieceAt(Piece(0), subject, 0);
    // Keeps the first and last pieces from overlapping: "ab*ba" needs 4 characters, so "aba" fails
    // here. It also keeps the subtractions below from wrapping.
    if (subject.size() < fixedLength) return false;
    const auto first = Piece(0);
    const auto last = Piece(pieces.size() - 1);
    if (!PieceAt(first, subject, 0) || !PieceAt(last, subject, subject.size() - last.size())) return false;
    std::size_t at = first.size();
    const std::size_t end = subject.size() - last.size();
    // For "a*b*c" on "aXbbc", at is 1 and end is 4; "b" is found at 2, and the last star takes the
    // second "b".
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const auto piece = Piece(i);
        const std::size_t found = FindPiece(piece, subject, at, end);
        if (found == subject.npos) return false;
        at = found + piece.size();
    }
    return true;
}

// Only one of the two forms is filled. An empty pattern becomes one empty piece, which matches
// only an empty text.
Pattern::Pattern(std::string_view text) : anyOne_(text.find('?') != std::string_view::npos)
{
    if (anyOne_) {
        codePoints_.text = CodePoints(text);
        codePoints_.Cut();
    } else {
        bytes_.text = std::string(text);
        bytes_.Cut();
    }
}

bool Pattern::Matches(std::string_view text) const
{
    if (!anyOne_) return bytes_.Matches(text);
    // Decoded so that "?" takes a whole character: "é" is two bytes in UTF-8 but one code point.
    const std::u32string subject = CodePoints(text);
    return codePoints_.Matches(subject);
}
