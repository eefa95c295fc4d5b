// The value rules of window transparency: which alpha restores a window, the
// opacity byte an alpha gives, and the extended-style word with the layered
// flag set or cleared. Pure, so the rules are tested without a window manager.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kRestoreAlpha = 256;
inline constexpr std::uint32_t kLayeredFlag = 0x80000; // WS_EX_LAYERED

// Only the low 8 bits of an alpha count: 300 gives 44, -1 gives 255.
constexpr std::uint8_t OpacityByte(std::int32_t alpha)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(alpha) & 0xFFu);
}

constexpr std::uint32_t WithLayeredFlag(std::uint32_t exStyle) { return exStyle | kLayeredFlag; }
constexpr std::uint32_t WithoutLayeredFlag(std::uint32_t exStyle) { return exStyle & ~kLayeredFlag; }
