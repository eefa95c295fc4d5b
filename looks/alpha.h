// The value rules of window transparency: which alpha restores a window (the
// [Windows] names' 256, and the rules' "the window as it was found") and the
// opacity byte an alpha gives, and the percent of an opacity. Pure, so the rules are tested without a
// window manager.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kRestoreAlpha = 256;
inline constexpr std::uint32_t kLayeredFlag = 0x80000; // WS_EX_LAYERED

// Only the low 8 bits of an alpha count: 300 gives 44, -1 gives 255.
constexpr std::uint8_t OpacityByte(std::int32_t alpha)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(alpha) & 0xFFu);
}

// A whole percent from 0 to 100 as an opacity: 255 x percent / 100, rounded.
constexpr std::uint8_t AlphaOfPercent(int percent)
{
    return static_cast<std::uint8_t>((255 * percent + 50) / 100);
}

// The nearest whole percent of an opacity.
constexpr int PercentOfAlpha(std::uint8_t alpha) { return (alpha * 100 + 127) / 255; }
