// WheelNotches: the wheel's turns as whole steps of the opacity. A wheel
// reports its turn in parts of a notch (120, WHEEL_DELTA): a plain wheel a
// notch at a time, a high-resolution wheel or a touchpad in smaller parts,
// which add up to a step each time they make a notch. A turn the other way
// starts afresh, so that the rest of one direction never counts against the
// other. Pure, so the sums are tested natively.
#pragma once

class WheelNotches {
public:
    static constexpr int kNotch = 120;

    // The steps this part of a turn makes: positive away from the user.
    int Add(int delta)
    {
        if ((rest_ > 0 && delta < 0) || (rest_ < 0 && delta > 0)) rest_ = 0;
        rest_ += delta;
        const int steps = rest_ / kNotch;
        rest_ -= steps * kNotch;
        return steps;
    }

private:
    int rest_ = 0;
};
