#include "settings_edit.h"

#include "settings/ini_text.h"
#include "text/unicode.h"

#include <algorithm>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsUtf16(TextEncoding encoding) { return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be; }

std::size_t MarkSize(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithMark: return 3;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: return 2;
    default: return 0;
    }
}

std::string Utf16Bytes(std::string_view text, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : Utf16FromUtf8(text)) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace

SettingsText::SettingsText(std::string bytes, AnsiCodePage codePage)
    : bytes_(std::move(bytes)), codePage_(std::move(codePage))
{
    encoding_ = DecodeSettingsBytes(bytes_, codePage_.toUtf8).encoding;
    markSize_ = MarkSize(encoding_);
    const std::string_view all(bytes_);
    const bool utf16 = IsUtf16(encoding_);
    const bool bigEndian = encoding_ == TextEncoding::Utf16Be;
    const std::size_t unit = utf16 ? 2 : 1;
    // The character at `at`; a stray last byte of a UTF-16 file is no
    // whole unit, so never a line end.
    auto charAt = [&](std::size_t at) -> char16_t {
        if (utf16 && at + 1 >= all.size()) return u'\0';
        return utf16 ? Utf16UnitAt(all, at, bigEndian) : static_cast<unsigned char>(all[at]);
    };
    for (std::size_t at = markSize_; at < all.size();) {
        std::size_t stop = at;
        while (stop < all.size() && charAt(stop) != u'\r' && charAt(stop) != u'\n') stop += unit;
        stop = std::min(stop, all.size());
        SettingsLine line;
        line.begin = at;
        const std::string_view raw = all.substr(at, stop - at);
        if (utf16)
            line.text = DecodeSettingsBytes(std::string(bigEndian ? "\xFE\xFF" : "\xFF\xFE") + std::string(raw), nullptr).text;
        else if (encoding_ == TextEncoding::Ansi && !IsAscii(raw))
            line.text = codePage_.toUtf8(raw);
        else
            line.text = Utf8FromUtf16(Utf16FromUtf8(raw));
        line.textEnd = stop;
        std::size_t end = stop;
        if (end < all.size() && charAt(end) == u'\r') end += unit;
        if (end < all.size() && charAt(end) == u'\n' && (end == stop || charAt(stop) == u'\r')) end += unit;
        end = std::min(end, all.size());
        for (std::size_t i = stop; i < end; i += unit) line.lineEnd += static_cast<char>(charAt(i));
        line.end = end;
        line.section = SectionHeaderName(line.text);
        lines_.push_back(std::move(line));
        at = end;
    }
}

std::optional<std::string> SettingsText::Encoded(std::string_view text, TextEncoding encoding) const
{
    switch (encoding) {
    case TextEncoding::Ansi:
        if (IsAscii(text)) return std::string(text);
        return codePage_.fromUtf8 ? codePage_.fromUtf8(text) : std::nullopt;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark: return std::string(text);
    case TextEncoding::Utf16Le: return Utf16Bytes(text, false);
    case TextEncoding::Utf16Be: return Utf16Bytes(text, true);
    }
    return std::nullopt;
}

std::string SettingsText::LineEnd() const
{
    for (const SettingsLine& line : lines_)
        if (!line.lineEnd.empty()) return line.lineEnd;
    return "\r\n";
}

SettingsEdited SettingsText::Replaced(std::size_t first, std::size_t last,
                                      const std::vector<std::string>& replacement) const
{
    first = std::min(first, lines_.size());
    last = std::clamp(last, first, lines_.size());
    const std::string lineEnd = LineEnd();
    const bool openEnd = !lines_.empty() && lines_.back().lineEnd.empty(); // the file ends without a line end
    // The texts to write in place of the lines, each with its line end.
    std::vector<std::string> written;
    if (first == lines_.size() && openEnd && !replacement.empty()) written.push_back(lineEnd);
    const bool endsTheFile = last == lines_.size() && (last > first || openEnd);
    for (std::size_t i = 0; i < replacement.size(); ++i)
        written.push_back(replacement[i] + (endsTheFile && openEnd && i + 1 == replacement.size() ? "" : lineEnd));
    std::size_t from = first < lines_.size() ? lines_[first].begin : bytes_.size();
    // Lines taken from the end of a file without a final line end take the
    // line end before them, which was written with them.
    if (replacement.empty() && last > first && last == lines_.size() && openEnd && first > 0)
        from = lines_[first - 1].textEnd;

    // The text the file is to read as: every line, the new ones in place.
    std::string text;
    for (std::size_t i = 0; i < first; ++i) text += lines_[i].text + (lines_[i].textEnd < from ? lines_[i].lineEnd : "");
    for (const std::string& line : written) text += line;
    for (std::size_t i = last; i < lines_.size(); ++i) text += lines_[i].text + lines_[i].lineEnd;

    // New units after the stray byte of an odd-length UTF-16 file would
    // fall out of step.
    const bool inStep = !IsUtf16(encoding_) || bytes_.size() % 2 == 0;
    std::string spliced;
    bool fits = true;
    for (const std::string& line : written) {
        const auto encoded = Encoded(line, encoding_);
        fits = fits && encoded;
        if (encoded) spliced += *encoded;
    }
    if (fits && inStep) {
        const std::size_t to = last > first ? lines_[last - 1].end : from;
        std::string bytes = bytes_.substr(0, std::max(from, markSize_)) + spliced + bytes_.substr(std::max(to, markSize_));
        // Code-page bytes that happen to form UTF-8 would be read as UTF-8.
        if (DecodeSettingsBytes(bytes, codePage_.toUtf8).text == text) return {std::move(bytes), false, false};
        fits = false;
    }
    // Every line anew: in UTF-8 when the code page cannot hold the new text.
    if (!fits) return {std::string(kUtf8Mark) + text, true, true};
    return {bytes_.substr(0, markSize_) + *Encoded(text, encoding_), false, true};
}
