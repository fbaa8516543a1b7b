#pragma once

#include "game/data/resource_list.h"

#include <optional>
#include <string>

namespace velmora {

/// What a command needs of the player.
struct CommandRequirement {
    std::optional<ResourceListData> cost = {};
    /// It cannot be carried out in the player's present state at all.
    bool invalid = false;
    int vipLevel = 0;
};

/// What the player lacks of a requirement.
struct CommandRequirementCheckResult {
    CommandRequirement requirement;
    std::optional<ResourceListData> insufficientCost = {};
    int insufficientVipLevel = 0;

    bool valid() const { return !requirement.invalid && !insufficientCost && insufficientVipLevel == 0; }
    std::string debugMessage() const;
};

} // namespace velmora
