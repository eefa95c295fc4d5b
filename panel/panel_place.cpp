#include "panel_place.h"

#include <algorithm>

ScreenBox PanelPlace(const ScreenBox& target, int width, int height, int gap, const ScreenBox& workArea)
{
    int left = target.right + gap;
    if (left + width > workArea.right) left = target.left - gap - width;
    if (left < workArea.left) left = std::min(target.right, workArea.right) - width;
    left = std::max(workArea.left, std::min(left, workArea.right - width));
    const int top = std::max(workArea.top, std::min(target.top, workArea.bottom - height));
    return {left, top, left + width, top + height};
}
