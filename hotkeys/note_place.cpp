/*
 * Places the note by fitting each axis into the work area separately, and derives its time on
 * screen from its length.
 */
#include "note_place.h"

#include <algorithm>

namespace {

// Within [low, high - size], or at low when the size does not fit.
int Kept(int at, int size, int low, int high) { return std::max(low, std::min(at, high - size)); }

constexpr unsigned kShortestMs = 1000;
constexpr unsigned kLongestMs = 5000;
constexpr unsigned kPerCharacterMs = 60;

} // namespace

NoteBox NotePlace(const NoteBox& target, int width, int height, int belowTop, const NoteBox& workArea)
{
    // For a target from 100 to 500 and a width of 200, left is 100 + (400 - 200) / 2 = 200 before
    // the limits apply.
    const int left = Kept(target.left + (target.right - target.left - width) / 2, width, workArea.left, workArea.right);
    const int top = Kept(target.top + belowTop, height, workArea.top, workArea.bottom);
    return {left, top, left + width, top + height};
}

unsigned NoteShownMs(std::size_t characters)
{
    // 20 characters give 1200 ms; 10 would give 600 and are raised to 1000, and 100 would give
    // 6000 and are cut to 5000.
    return std::clamp(static_cast<unsigned>(characters) * kPerCharacterMs, kShortestMs, kLongestMs);
}
