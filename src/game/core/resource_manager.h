#pragma once

#include "base/object.h"

namespace velmora {

class InventoryItemDescription;
class PopupStashEventParams;
class ResourceListData;

/// Sends a player who cannot pay to where more can be had.
class ResourceManager : public Object {
public:
    /// Whether the player can pay. If not, it opens what helps with the first thing that is missing: gold,
    /// then gems, then an item. A feature claims its own items with the key `WindowKey::notEnough(item)`.
    bool checkCost(const ResourceListData& cost) const;
    /// Opens what helps the player to more of an item, as `checkCost` does for a missing one.
    void showWayToMore(const InventoryItemDescription& item, const PopupStashEventParams& source) const;
};

} // namespace velmora
