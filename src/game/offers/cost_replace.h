#pragma once

#include "base/json.h"
#include "base/object.h"
#include "game/data/resource_list.h"

#include <map>

namespace velmora {

class ChestDescription;

/// A price as the running offers set it, with the offer whose sale price it is: 0 for the regular price.
class ReplacedCost : public ResourceListData {
public:
    ReplacedCost(ResourceListData price, int offerId)
        : ResourceListData(std::move(price)), _offerId(offerId) {}

    int offerId() const { return _offerId; }

private:
    int _offerId;
};

/// The opening costs as the running cost-replace offers change them. Every window and command that shows or
/// charges an opening asks here; a cost that no offer covers is the regular one.
class PlayerSpecialOfferCostReplaceData : public Object {
public:
    /// The offer's "offerData"; a second one of the same offer replaces the first.
    void addModifier(int offerId, const Json& offerData) { _modifiers[offerId] = offerData; }
    void removeModifier(int offerId) { _modifiers.erase(offerId); }

    ReplacedCost chestOne(const ChestDescription& chest) const;
    ReplacedCost chestPack(const ChestDescription& chest) const;
    /// Under "bossChest", by the number of chests: "10" and "100".
    ReplacedCost bossChestX10(const ResourceListData& regular) const;
    ReplacedCost bossChestX100(const ResourceListData& regular) const;
    /// A summoning circle's price, under "summoningCircle" by the circle's id.
    ReplacedCost summoningCircleOpenSingle(const ResourceListData& regular, int circleId) const;
    /// A pack of `summons` summons, under "summoningCircle" by "x5" or "x50".
    ReplacedCost summoningCircleOpenPack(const ResourceListData& regular, int summons) const;
    ReplacedCost summoningCircleOpenPack10(const ResourceListData& regular, int summons) const;
    // The artifact chest's ways to open, under "artifactChest" by "x1", "x10", "x100" and "x10Free".
    ReplacedCost artifactChestX1(const ResourceListData& regular) const;
    ReplacedCost artifactChestX10(const ResourceListData& regular) const;
    ReplacedCost artifactChestX100(const ResourceListData& regular) const;
    ReplacedCost artifactChestX10Free(const ResourceListData& regular) const;

private:
    /// The price at `field` of `key` under `group` of the newest offer that sets it, or the regular one.
    ReplacedCost replaced(std::string_view group, const std::string& key, const ResourceListData& regular,
                          const char* field = "cost") const;

    std::map<int, Json> _modifiers;
};

} // namespace velmora
