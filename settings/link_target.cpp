#include "link_target.h"

#include "settings/settings_rules.h"
#include "text/unicode.h"

namespace {

// The symbolic link's reparse data, as the system lays it out: a tag, the
// length of what follows the first eight bytes, the substitute name's and
// the print name's offsets and lengths in bytes within the path buffer,
// flags, then the path buffer itself in UTF-16.
constexpr std::size_t kPathBuffer = 20;
constexpr std::uint32_t kRelative = 1;

std::uint32_t Little(std::string_view data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

std::optional<std::u16string> Name(std::string_view data, std::size_t offsetAt)
{
    const std::size_t offset = Little(data, offsetAt, 2);
    const std::size_t length = Little(data, offsetAt + 2, 2);
    if (length == 0 || length % 2 || kPathBuffer + offset + length > data.size()) return std::nullopt;
    std::u16string name(length / 2, u'\0');
    for (std::size_t i = 0; i < name.size(); ++i) {
        name[i] = static_cast<char16_t>(Little(data, kPathBuffer + offset + 2 * i, 2));
        if (name[i] < u' ') return std::nullopt; // no path holds a control character
    }
    return name;
}

bool StartsWith(std::u16string_view text, std::u16string_view start) { return text.substr(0, start.size()) == start; }

} // namespace

std::optional<std::string> SymbolicLinkTarget(std::string_view linkPath, std::string_view reparseData)
{
    if (reparseData.size() < kPathBuffer || Little(reparseData, 0, 4) != kSymbolicLinkTag) return std::nullopt;
    if (8 + Little(reparseData, 4, 2) > reparseData.size()) return std::nullopt;
    const bool relative = Little(reparseData, 16, 4) & kRelative;
    // The substitute name is the one the system follows; the print name,
    // for people, may be empty.
    std::optional<std::u16string> name = Name(reparseData, 8);
    if (!name) return std::nullopt;
    if (relative) {
        if (name->front() == u'\\' || name->find(u':') != std::u16string::npos) return std::nullopt;
        std::string folder = FolderOf(linkPath);
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        return folder + Utf8FromUtf16(*name);
    }
    const std::u16string_view named(*name);
    if (StartsWith(named, u"\\??\\UNC\\") && named.size() > 8) return "\\\\" + Utf8FromUtf16(named.substr(8));
    if (StartsWith(named, u"\\??\\") && named.size() > 4) return Utf8FromUtf16(named.substr(4));
    return std::nullopt; // a device path, a bare prefix, or another form no file path names
}
