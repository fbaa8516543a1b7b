/*
 * Turns an offer's data into loot box items and buys one of them. The action sends a
 * CommandOfferBuyItem, whose success handler collects the rewards; the action then copies the
 * received items and completes. Success, error and a refused start all end in finish(), which acts
 * once for each execution.
 */
#include "features/offers/model/loot_box_shop.h"

#include "features/chests/model/loot_box.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/server/command_manager.h"

namespace velmora {

// An item with key "7" whose reward holds 3 of a known box becomes id 7 with count 3. Items
// without boxes, with an unknown box or with a box that has no drop are left out.
std::vector<SpecialOfferLootBoxShopItem> lootBoxShopItems(const OfferLibItem& offer) {
    std::vector<SpecialOfferLootBoxShopItem> items;
    for (const JsonMember& item : offer.offerData()["items"].members()) {
        // The reward names its boxes by ident, with their count; an item sells the first kind only.
        const std::vector<JsonMember> boxes = item.value["reward"]["lootBox"].members();
        if (boxes.empty())
            continue;
        const LootBoxDescription* box = DataStorage::lootBox().getByIdent(boxes.front().key);
        if (box && box->drop)
            items.push_back({Json(item.key).asInt(), ResourceListData(item.value["cost"]), box,
                             boxes.front().value.asInt()});
    }
    return items;
}

CommandOfferBuyItem::CommandOfferBuyItem(int offerId, const SpecialOfferLootBoxShopItem& item)
    : CostCommand("offerBuyItem", Json::object({{"offerId", offerId}, {"itemId", item.id}})) {
    _cost = item.cost;
    const SpecialOfferManager& offers = *core().events->specialOffer;
    // Ties the command to the end time of the offer, which is looked up by id when the command is
    // made.
    setDeadline(offers.service().deadline(offers.model().byId(offerId).endTime(), "UI_SPECIALOFFER_GONE"));
}

// The answer holds one reward record an opening: the reward is their sum, the drop what each displays.
void CommandOfferBuyItem::successHandler() {
    // Two openings that give 100 and 50 of one resource add up to 150 in the reward, while their
    // display items are appended one after the other.
    RewardData reward;
    for (const Json& opening : body().items()) {
        const RewardData drop(opening);
        const InventoryItemList items = drop.getOutputDisplay(false);
        _received.insert(_received.end(), items.begin(), items.end());
        reward.add(drop);
    }
    // Both results are stored before the base handler runs, so whatever it sets off can read them.
    _reward.emplace(std::move(reward));
    CostCommand::successHandler();
}

void SpecialOfferLootBoxShopAction::init(const OfferLibItem& offer, SpecialOfferLootBoxShopItem item) {
    _offerId = offer.id();
    _item = std::move(item);
}

void SpecialOfferLootBoxShopAction::execute() {
    _command = make<CommandOfferBuyItem>(_offerId, _item);
    _command->onComplete(this, [this](CommandOfferBuyItem& bought) {
        _drop = bought.receivedItems();
        finish(true);
    });
    // A cost that the player lacks is refused here, and leads to where more comes from.
    _command->onError(this, [this] { finish(false); });
    // A command that is not accepted ends the action as not bought; if the error callback has
    // already done so, finish() returns at once.
    if (!core().commandManager->executeRPCCommand(_command))
        finish(false);
}

void SpecialOfferLootBoxShopAction::finish(bool bought) {
    if (!_command)
        return;
    _success = bought;
    // Empties the member before complete(), so that a dispose() or a second finish() during it
    // finds no command. The local reference keeps the command alive until it is disposed of below.
    const Ref<CommandOfferBuyItem> command = std::exchange(_command, nullptr);
    complete();
    command->dispose();
}

void SpecialOfferLootBoxShopAction::dispose() {
    if (const Ref<CommandOfferBuyItem> command = std::exchange(_command, nullptr))
        command->dispose();
    _drop.clear();
    _success = false;
    SpecialOfferAction::dispose();
}

} // namespace velmora
