// TGridOption: what a string grid draws and lets the user do, as bits.
#pragma once

enum TGridOption : unsigned {
    goFixedVertLine = 1 << 0,
    goFixedHorzLine = 1 << 1,
    goVertLine = 1 << 2,
    goHorzLine = 1 << 3,
    goRowSizing = 1 << 4,
    goColSizing = 1 << 5,
    goEditing = 1 << 6,
    goTabs = 1 << 7,
};
