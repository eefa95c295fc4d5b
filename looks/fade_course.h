// FadeCourse: a window's opacity drawn in steps from one value to another
// over a time, in place of one jump. The opacity at each moment is on the
// straight line between the two; at and after the end it is the last.
// Pure, so the steps are tested without a window manager.
#pragma once

#include <cstdint>

struct FadeCourse {
    std::uint8_t from = 255;
    std::uint8_t to = 255;
    std::uint64_t startMs = 0;
    std::uint32_t durationMs = 0;

    std::uint8_t AlphaAt(std::uint64_t nowMs) const;
    bool EndedAt(std::uint64_t nowMs) const { return nowMs >= startMs + durationMs; }
};
