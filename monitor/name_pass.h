// The pass over the [Windows] names, as the changes it asks for: in the key
// list's order, each name's window (by title, failing that by class) gets
// the name's value read afresh, unless no window has the name or a key
// holds the window (rules/precedence.h). A window that several names find
// is changed once, to the value of the last of them, as if each applied in
// turn; a name written many times costs what it costs once. The windows
// found are the names' for the rules until the next pass. Pure over window
// keys, so it is tested natively.
#pragma once

#include "text/callback.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct NameChange {
    std::uintptr_t window;
    std::int32_t alpha; // 256: the window made normal

    friend bool operator==(const NameChange&, const NameChange&) = default;
};

struct NamePass {
    std::vector<NameChange> changes;
    std::vector<std::uintptr_t> named;
};

struct NamePassArgs {
    Callback<std::optional<std::uintptr_t>(const std::string& name)> find;
    Callback<bool(std::uintptr_t window)> heldByKeys;
    Callback<std::int32_t(const std::string& name)> alphaOf;
};

NamePass PlanNamePass(const std::vector<std::string>& names, const NamePassArgs& args);
