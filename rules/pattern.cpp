#include "pattern.h"

namespace {

bool PieceAt(std::string_view piece, std::string_view text, std::size_t at)
{
    for (std::size_t i = 0; i < piece.size(); ++i)
        if (piece[i] != '?' && piece[i] != text[at + i]) return false;
    return true;
}

// The leftmost place at or after `from` where the piece ends by `end`;
// npos when there is none.
std::size_t FindPiece(std::string_view piece, std::string_view text, std::size_t from, std::size_t end)
{
    if (piece.size() > end - from) return std::string_view::npos;
    for (std::size_t at = from; at + piece.size() <= end; ++at)
        if (PieceAt(piece, text, at)) return at;
    return std::string_view::npos;
}

} // namespace

Pattern::Pattern(std::string_view text) : text_(text)
{
    const std::string_view all(text_);
    std::size_t start = 0;
    for (std::size_t star = all.find('*'); star != std::string_view::npos; star = all.find('*', start)) {
        starred_ = true;
        pieces_.push_back({start, star - start});
        start = star + 1;
    }
    pieces_.push_back({start, all.size() - start});
    for (const Span& piece : pieces_) fixedLength_ += piece.length;
}

std::string_view Pattern::Piece(std::size_t i) const
{
    return std::string_view(text_).substr(pieces_[i].start, pieces_[i].length);
}

bool Pattern::Matches(std::string_view text) const
{
    if (!starred_) return text.size() == fixedLength_ && PieceAt(Piece(0), text, 0);
    if (text.size() < fixedLength_) return false;
    const std::string_view first = Piece(0);
    const std::string_view last = Piece(pieces_.size() - 1);
    if (!PieceAt(first, text, 0) || !PieceAt(last, text, text.size() - last.size())) return false;
    std::size_t at = first.size();
    const std::size_t end = text.size() - last.size();
    for (std::size_t i = 1; i + 1 < pieces_.size(); ++i) {
        const std::string_view piece = Piece(i);
        const std::size_t found = FindPiece(piece, text, at, end);
        if (found == std::string_view::npos) return false;
        at = found + piece.size();
    }
    return true;
}
