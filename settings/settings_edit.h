// SettingsText: the bytes of monitor.ini as lines, for writing part of the
// file while every other byte stays as it was: comments, blank lines,
// order, case, each line's own line end, the encoding and its byte order
// mark, and a last line without a line end. Lines end at CRLF, LF or CR;
// in UTF-16 files at those units. Each line keeps its span of bytes, so an
// edit splices new bytes in place of a span and copies the rest.
//
// New lines are written in the file's encoding, with the line end the file
// uses first (CRLF in a file that has none). Text that the file's ANSI code
// page cannot hold would become "?", and code-page bytes that happen to
// form UTF-8 would be read as UTF-8, so such a file is written as UTF-8
// with a mark instead: then every line is the same text, in UTF-8, and the
// edit says so. A file of ASCII alone reads as the ANSI code page; in UTF-8
// it keeps all its bytes, after the mark. A UTF-16 file of an odd length
// is written anew too, its stray byte as the U+FFFD it reads as. Pure, so the splicing is tested
// without a file system.
#pragma once

#include "settings/text_encoding.h"
#include "text/callback.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ANSI code page both ways; `fromUtf8` gives nothing for text it
// cannot hold exactly.
struct AnsiCodePage {
    Callback<std::string(std::string_view)> toUtf8;
    Callback<std::optional<std::string>(std::string_view)> fromUtf8;
};

struct SettingsLine {
    std::string text;            // UTF-8, without its line end
    std::optional<std::string> section; // the name it opens, for a section's header
    std::size_t begin = 0;       // its bytes, line end included
    std::size_t textEnd = 0;     // where its line end begins
    std::size_t end = 0;
    std::string lineEnd;         // "\r\n", "\n", "\r", or "" for a last line without one
};

struct SettingsEdited {
    std::string bytes;
    bool nowUtf8 = false;   // written as UTF-8 with a mark, as the ANSI code page could not hold the text
    bool rewritten = false; // every line written anew from its text: in UTF-8, or a damaged UTF-16 file
};

class SettingsText {
public:
    SettingsText(std::string bytes, AnsiCodePage codePage);

    const std::vector<SettingsLine>& Lines() const { return lines_; }

    // The file with lines [first, last) replaced by `replacement` (UTF-8,
    // without line ends): an insertion where first == last, a removal where
    // `replacement` is empty. Lines that end the file end as the file did,
    // with a line end or without: lines added after a last line without one
    // come after a line end and end without one, and taking them out again
    // takes that line end too, so that the file is as it was.
    SettingsEdited Replaced(std::size_t first, std::size_t last, const std::vector<std::string>& replacement) const;

private:
    std::optional<std::string> Encoded(std::string_view text, TextEncoding encoding) const;
    std::string LineEnd() const;

    std::string bytes_;
    AnsiCodePage codePage_;
    TextEncoding encoding_ = TextEncoding::Ansi;
    std::size_t markSize_ = 0;
    std::vector<SettingsLine> lines_;
};
