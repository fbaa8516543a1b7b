#pragma once

#include "base/json.h"
#include "base/object.h"

#include <map>

namespace velmora {

class ChestDescription;
class ResourceListData;

/// The opening costs as the running cost-replace offers change them. Every window and command that shows or
/// charges an opening asks here; a cost that no offer covers is the regular one.
class PlayerSpecialOfferCostReplaceData : public Object {
public:
    /// The offer's "offerData"; a second one of the same offer replaces the first.
    void addModifier(int offerId, const Json& offerData) { _modifiers[offerId] = offerData; }
    void removeModifier(int offerId) { _modifiers.erase(offerId); }

    ResourceListData chestOne(const ChestDescription& chest) const;
    ResourceListData chestPack(const ChestDescription& chest) const;
    /// The offer whose pack price of the chest holds; 0 when the regular one does.
    int chestPackOffer(const ChestDescription& chest) const;
    /// Under "bossChest", by the number of chests: "10" and "100".
    ResourceListData bossChestX10(const ResourceListData& regular) const;
    ResourceListData bossChestX100(const ResourceListData& regular) const;
    /// A summoning circle's price, under "summoningCircle" by the circle's id.
    ResourceListData summoningCircleOpenSingle(const ResourceListData& regular, int circleId) const;
    /// A pack of `summons` summons, under "summoningCircle" by "x5" or "x50".
    ResourceListData summoningCircleOpenPack(const ResourceListData& regular, int summons) const;
    ResourceListData summoningCircleOpenPack10(const ResourceListData& regular, int summons) const;
    // The artifact chest's ways to open, under "artifactChest" by "x1", "x10", "x100" and "x10Free".
    ResourceListData artifactChestX1(const ResourceListData& regular) const;
    ResourceListData artifactChestX10(const ResourceListData& regular) const;
    ResourceListData artifactChestX100(const ResourceListData& regular) const;
    ResourceListData artifactChestX10Free(const ResourceListData& regular) const;

private:
    /// The price at `field` of `key` under `group` of the newest offer that sets it; absent when none does.
    Json findOverride(std::string_view group, const std::string& key, const char* field) const;
    /// That price, or the regular one.
    ResourceListData replaced(std::string_view group, const std::string& key, const ResourceListData& regular,
                              const char* field = "cost") const;

    std::map<int, Json> _modifiers;
};

} // namespace velmora
