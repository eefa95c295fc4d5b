// Where the hotkeys' note goes and how long it stays: centred over the
// window it speaks of, just below that window's top edge, and always whole
// inside the work area of the window's monitor, however near its edge the
// window is; a longer note stays longer, to be read. Pure geometry, so it
// is tested natively.
#pragma once

#include <cstddef>

struct NoteBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const NoteBox&, const NoteBox&) = default;
};

// The note's box, of `width` by `height`, for a target window at `target`.
NoteBox NotePlace(const NoteBox& target, int width, int height, int belowTop, const NoteBox& workArea);

// How long a note of so many characters is shown: a second at least.
unsigned NoteShownMs(std::size_t characters);
