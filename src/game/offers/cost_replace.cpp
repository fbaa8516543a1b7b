#include "game/offers/cost_replace.h"

#include "features/chests/model/town_chest.h"
#include "game/data/resource_list.h"

namespace velmora {

namespace {

ResourceListData costOr(const Json& override, const char* key, const ResourceListData& regular) {
    return override[key].hasValue() ? ResourceListData(override[key]) : regular;
}

} // namespace

Json PlayerSpecialOfferCostReplaceData::findOverride(std::string_view group, const std::string& key) const {
    // Offer ids grow with time: the latest offer that covers the opening wins.
    for (auto modifier = _modifiers.rbegin(); modifier != _modifiers.rend(); ++modifier)
        if (const Json found = modifier->second[group][key]; found.hasValue())
            return found;
    return {};
}

ResourceListData PlayerSpecialOfferCostReplaceData::chestOne(const ChestDescription& chest) const {
    return costOr(findOverride("chest", chest.ident), "cost", chest.cost);
}

ResourceListData PlayerSpecialOfferCostReplaceData::chestPack(const ChestDescription& chest) const {
    return costOr(findOverride("chest", chest.ident), "packCost", chest.packCost);
}

ResourceListData PlayerSpecialOfferCostReplaceData::summoningCircleOpenSingle(const ResourceListData& regular,
                                                                              int circleId) const {
    return costOr(findOverride("summoningCircle", std::to_string(circleId)), "cost", regular);
}

} // namespace velmora
