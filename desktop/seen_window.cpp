#include "seen_window.h"

std::optional<SeenAt> SeenWindow(const std::vector<StackedWindow>& stack)
{
    for (std::size_t i = 0; i < stack.size(); ++i) {
        const StackedWindow& window = stack[i];
        if (!window.shown || !window.underPoint || window.cloaked) continue;
        if (!window.letsClicksThrough) return SeenAt{i, false};
        if (window.reachable) return SeenAt{i, true};
    }
    return std::nullopt;
}
