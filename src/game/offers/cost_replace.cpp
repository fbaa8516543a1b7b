/*
 * Answers what an opening costs by searching the "offerData" of the running cost-replace offers,
 * held in a map by offer id. The public queries differ in the group and key they ask for and in
 * where the regular price comes from; the search itself is done by replaced. No result is cached,
 * so an answer reflects the modifiers held at the moment of the query.
 */
#include "game/offers/cost_replace.h"

#include "base/strings.h"
#include "features/chests/model/town_chest.h"
#include "game/data/resource_list.h"

namespace velmora {

// Walks the map backwards, so the highest id is tried first, and an offer with no value at the
// group, key and field is passed over. When offers 12 and 30 both set the price, the one of 30 is
// returned with id 30; if 30 sets only "cost", a query for "packCost" still goes on to 12.
ReplacedCost PlayerSpecialOfferCostReplaceData::replaced(std::string_view group, const std::string& key,
                                                         const ResourceListData& regular,
                                                         const char* field) const {
    // Offer ids grow with time: the latest offer that sets the price wins, as on the server.
    for (auto modifier = _modifiers.rbegin(); modifier != _modifiers.rend(); ++modifier)
        if (const Json found = modifier->second[group][key][field]; found.hasValue())
            return {ResourceListData(found), modifier->first};
    return {regular, 0};
}

ReplacedCost PlayerSpecialOfferCostReplaceData::chestOne(const ChestDescription& chest) const {
    return replaced("chest", chest.ident, chest.cost);
}

ReplacedCost PlayerSpecialOfferCostReplaceData::chestPack(const ChestDescription& chest) const {
    return replaced("chest", chest.ident, chest.packCost, "packCost");
}

ReplacedCost PlayerSpecialOfferCostReplaceData::bossChestX10(const ResourceListData& regular) const {
    return replaced("bossChest", "10", regular);
}

ReplacedCost PlayerSpecialOfferCostReplaceData::bossChestX100(const ResourceListData& regular) const {
    return replaced("bossChest", "100", regular);
}

// The bare id keeps a circle apart from a pack within the same group: circle 5 reads "5", a pack
// of 5 reads "x5".
ReplacedCost PlayerSpecialOfferCostReplaceData::summoningCircleOpenSingle(const ResourceListData& regular,
                                                                          int circleId) const {
    return replaced("summoningCircle", std::to_string(circleId), regular);
}

ReplacedCost PlayerSpecialOfferCostReplaceData::summoningCircleOpenPack(const ResourceListData& regular,
                                                                        int summons) const {
    return replaced("summoningCircle", "x" + std::to_string(summons), regular);
}

ReplacedCost PlayerSpecialOfferCostReplaceData::summoningCircleOpenPack10(const ResourceListData& regular,
                                                                          int summons) const {
    return replaced("summoningCircle", "x" + std::to_string(summons), regular);
}

ReplacedCost PlayerSpecialOfferCostReplaceData::artifactChestX1(const ResourceListData& regular) const {
    return replaced("artifactChest", "x1", regular);
}

ReplacedCost PlayerSpecialOfferCostReplaceData::artifactChestX10(const ResourceListData& regular) const {
    return replaced("artifactChest", "x10", regular);
}

ReplacedCost PlayerSpecialOfferCostReplaceData::artifactChestX100(const ResourceListData& regular) const {
    return replaced("artifactChest", "x100", regular);
}

// Has a key of its own, so a sale on "x10" leaves this price as it is.
ReplacedCost PlayerSpecialOfferCostReplaceData::artifactChestX10Free(const ResourceListData& regular) const {
    return replaced("artifactChest", "x10Free", regular);
}

} // namespace velmora
