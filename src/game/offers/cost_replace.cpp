#include "game/offers/cost_replace.h"

#include "base/strings.h"
#include "features/chests/model/town_chest.h"
#include "game/data/resource_list.h"

namespace velmora {

Json PlayerSpecialOfferCostReplaceData::findOverride(std::string_view group, const std::string& key,
                                                     const char* field) const {
    // Offer ids grow with time: the latest offer that sets the price wins, as on the server.
    for (auto modifier = _modifiers.rbegin(); modifier != _modifiers.rend(); ++modifier)
        if (const Json found = modifier->second[group][key][field]; found.hasValue())
            return found;
    return {};
}

ResourceListData PlayerSpecialOfferCostReplaceData::replaced(std::string_view group, const std::string& key,
                                                             const ResourceListData& regular,
                                                             const char* field) const {
    const Json found = findOverride(group, key, field);
    return found.hasValue() ? ResourceListData(found) : regular;
}

ResourceListData PlayerSpecialOfferCostReplaceData::chestOne(const ChestDescription& chest) const {
    return replaced("chest", chest.ident, chest.cost);
}

ResourceListData PlayerSpecialOfferCostReplaceData::chestPack(const ChestDescription& chest) const {
    return replaced("chest", chest.ident, chest.packCost, "packCost");
}

int PlayerSpecialOfferCostReplaceData::chestPackOffer(const ChestDescription& chest) const {
    for (auto modifier = _modifiers.rbegin(); modifier != _modifiers.rend(); ++modifier)
        if (modifier->second["chest"][chest.ident]["packCost"].hasValue())
            return modifier->first;
    return 0;
}

ResourceListData PlayerSpecialOfferCostReplaceData::bossChestX10(const ResourceListData& regular) const {
    return replaced("bossChest", "10", regular);
}

ResourceListData PlayerSpecialOfferCostReplaceData::bossChestX100(const ResourceListData& regular) const {
    return replaced("bossChest", "100", regular);
}

ResourceListData PlayerSpecialOfferCostReplaceData::summoningCircleOpenSingle(const ResourceListData& regular,
                                                                              int circleId) const {
    return replaced("summoningCircle", std::to_string(circleId), regular);
}

ResourceListData PlayerSpecialOfferCostReplaceData::summoningCircleOpenPack(const ResourceListData& regular,
                                                                            int summons) const {
    return replaced("summoningCircle", "x" + std::to_string(summons), regular);
}

ResourceListData PlayerSpecialOfferCostReplaceData::summoningCircleOpenPack10(const ResourceListData& regular,
                                                                              int summons) const {
    return replaced("summoningCircle", "x" + std::to_string(summons), regular);
}

ResourceListData PlayerSpecialOfferCostReplaceData::artifactChestX1(const ResourceListData& regular) const {
    return replaced("artifactChest", "x1", regular);
}

ResourceListData PlayerSpecialOfferCostReplaceData::artifactChestX10(const ResourceListData& regular) const {
    return replaced("artifactChest", "x10", regular);
}

ResourceListData PlayerSpecialOfferCostReplaceData::artifactChestX100(const ResourceListData& regular) const {
    return replaced("artifactChest", "x100", regular);
}

ResourceListData
PlayerSpecialOfferCostReplaceData::artifactChestX10Free(const ResourceListData& regular) const {
    return replaced("artifactChest", "x10Free", regular);
}

} // namespace velmora
