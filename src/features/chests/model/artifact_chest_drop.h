#pragma once

#include "base/json.h"
#include "game/data/resource_list.h"

namespace velmora {

/// One thing that the artifact chest may drop.
class ArtifactChestDropItem : public ResourceListData {
public:
    explicit ArtifactChestDropItem(const Json& raw)
        : ResourceListData(raw), level(raw["level"].asInt()), multiplier(raw["multiplier"].asInt()) {}

    /// The chest level from which it drops.
    int level;
    int multiplier;
};

} // namespace velmora
