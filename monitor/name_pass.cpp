#include "name_pass.h"

#include "rules/precedence.h"

#include <map>
#include <set>

// A name repeated in the file is looked for once: its value is its first
// line's anyway. A window two names find gets one change, the later name's
// value, where its first change stands.
NamePass PlanNamePass(const std::vector<std::string>& names, const NamePassArgs& args)
{
    NamePass pass;
    std::set<std::string> seen;
    std::map<std::uintptr_t, std::size_t> changeOf;
    for (const std::string& name : names) {
        if (!seen.insert(name).second) continue;
        const auto window = args.find(name);
        if (!window) continue;
        const WindowStanding standing{.heldByKeys = args.heldByKeys(*window), .foundByName = true};
        if (WhoDecides(standing) != Decider::Name) continue;
        const std::int32_t alpha = args.alphaOf(name);
        if (const auto earlier = changeOf.find(*window); earlier != changeOf.end()) {
            pass.changes[earlier->second].alpha = alpha;
            continue;
        }
        changeOf.emplace(*window, pass.changes.size());
        pass.named.push_back(*window);
        pass.changes.push_back({*window, alpha});
    }
    return pass;
}
