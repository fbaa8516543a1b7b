#pragma once

#include "base/json.h"
#include "game/data/resource_list.h"

#include <string>

namespace velmora {

/// One box of a running three-boxes offer, as the offer's data names it.
struct PlayerSpecialOfferLootBox {
    PlayerSpecialOfferLootBox(std::string key, const Json& raw)
        : id(std::move(key)),
          x1Cost(raw["x1"]),
          x10Cost(raw["x10"]),
          refillable(raw["refillable"].asInt()),
          order(raw["order"].asInt()) {}

    /// The ident of its loot box.
    std::string id;
    ResourceListData x1Cost;
    ResourceListData x10Cost;
    /// The refillable that holds its free openings.
    int refillable;
    int order;
};

} // namespace velmora
