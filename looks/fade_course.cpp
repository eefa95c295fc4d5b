#include "fade_course.h"

std::uint8_t FadeCourse::AlphaAt(std::uint64_t nowMs) const
{
    if (EndedAt(nowMs) || durationMs == 0) return to;
    const std::uint64_t gone = nowMs > startMs ? nowMs - startMs : 0;
    const std::int64_t span = static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from);
    // Rounded to the nearest step, so that a fade up and one down look alike.
    const std::int64_t step = (span * static_cast<std::int64_t>(gone) * 2 + (span >= 0 ? 1 : -1) * static_cast<std::int64_t>(durationMs)) /
                              (2 * static_cast<std::int64_t>(durationMs));
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(from) + step);
}
