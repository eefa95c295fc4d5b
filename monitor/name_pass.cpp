/*
 * Keeps a window only where its name decides, adding to both lists together, so that entry i of
 * each is the same window.
 */
#include "name_pass.h"

#include "rules/precedence.h"

NamePass PlanNamePass(const std::vector<std::string>& names, const NamePassArgs& args)
{
    NamePass pass;
    for (const std::string& name : names) {
        const auto window = args.find(name);
        if (!window) continue;
        const WindowStanding standing{.heldByKeys = args.heldByKeys(*window), .foundByName = true};
        if (WhoDecides(standing) != Decider::Name) continue;
        pass.named.push_back(*window);
        // The value is asked for only once the name is known to decide.
        pass.changes.push_back({*window, args.alphaOf(name)});
    }
    return pass;
}
