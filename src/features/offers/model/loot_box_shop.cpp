#include "features/offers/model/loot_box_shop.h"

#include "features/chests/model/loot_box.h"
#include "game/data/data_storage.h"
#include "game/offers/offer_library.h"

namespace velmora {

std::vector<SpecialOfferLootBoxShopItem> lootBoxShopItems(const OfferLibItem& offer) {
    std::vector<SpecialOfferLootBoxShopItem> items;
    for (const Json& raw : offer.offerData()["items"].items()) {
        const LootBoxDescription* box = DataStorage::lootBox().getByIdent(raw["lootBox"].asString());
        if (box && box->drop)
            items.push_back(
                {raw["id"].asInt(), ResourceListData(raw["cost"]), box, raw["lootBoxCount"].asInt()});
    }
    return items;
}

CommandOfferBuyItem::CommandOfferBuyItem(int offerId, const SpecialOfferLootBoxShopItem& item)
    : CostCommand("offerBuyItem", Json::object({{"offerId", offerId}, {"itemId", item.id}})) {
    _cost = item.cost;
}

void CommandOfferBuyItem::successHandler() {
    _reward.emplace(body()["reward"]);
    for (const Json& drop : body()["rewardList"].items()) {
        const InventoryItemList items = RewardData(drop).getOutputDisplay(false);
        _received.insert(_received.end(), items.begin(), items.end());
    }
    CostCommand::successHandler();
}

} // namespace velmora
