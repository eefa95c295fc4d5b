// Where a symbolic link points, read from the link's own reparse data (the
// bytes the file system keeps for it), so that a link whose target does not
// exist yet still names it: Remember then creates the target and the link
// stays a link. Portable: the data is read as the bytes it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The tag of a symbolic link's reparse data.
inline constexpr std::uint32_t kSymbolicLinkTag = 0xA000000C;

// The path a symbolic link at linkPath names, from its reparse data: an
// absolute target as it is (without the system's "\??\" prefix, and a
// network path as "\\server\share\..."), a relative one joined to the
// link's folder. Nothing when the data is not a symbolic link's or does
// not hold itself together.
std::optional<std::string> SymbolicLinkTarget(std::string_view linkPath, std::string_view reparseData);
