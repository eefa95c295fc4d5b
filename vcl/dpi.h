// Lengths of a stored design at the screen's resolution. Designs are laid
// out at 96 dots per inch; at 96 every length stays exactly as designed.
// Pure, so the rounding is tested without a window manager.
#pragma once

inline constexpr unsigned kDesignDpi = 96;

// `value` at `dpi`, rounded to the nearest pixel, halves away from zero, so
// that a negative font height scales as its size does.
constexpr int ScaledForDpi(int value, unsigned dpi)
{
    const long long scaled = static_cast<long long>(value) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kDesignDpi : -((-scaled + half) / kDesignDpi));
}
