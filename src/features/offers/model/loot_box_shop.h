#pragma once

#include "game/data/reward.h"
#include "game/offers/offer_actions.h"
#include "game/server/cost_command.h"

namespace velmora {

class LootBoxDescription;
class OfferLibItem;

/// One item of a loot-box shop offer: so many boxes of one kind at a fixed cost.
struct SpecialOfferLootBoxShopItem {
    int id = 0;
    ResourceListData cost;
    const LootBoxDescription* lootBox = nullptr;
    int lootBoxCount = 0;
};

/// The items of the offer's data, as it lists them; items of an unknown box are left out.
std::vector<SpecialOfferLootBoxShopItem> lootBoxShopItems(const OfferLibItem& offer);

/// Buys an item of an offer's shop; the server opens its boxes and answers each opening's drop.
class CommandOfferBuyItem : public CostCommand {
public:
    CommandOfferBuyItem(int offerId, const SpecialOfferLootBoxShopItem& item);

    /// What the openings brought, one display item after the other, in the server's order.
    const InventoryItemList& receivedItems() const { return _received; }

protected:
    void successHandler() override;

private:
    InventoryItemList _received;
};

/// Buys one item of a loot-box shop offer. It completes when the server has answered; `success` then says
/// whether the boxes were opened, and `getDrop` what they held.
class SpecialOfferLootBoxShopAction : public SpecialOfferAction {
public:
    void init(const OfferLibItem& offer, SpecialOfferLootBoxShopItem item);
    const InventoryItemList& getDrop() const { return _drop; }
    bool success() const { return _success; }

    void execute() override;
    void dispose() override;

private:
    void finish(bool bought);

    int _offerId = 0;
    SpecialOfferLootBoxShopItem _item;
    Ref<CommandOfferBuyItem> _command;
    InventoryItemList _drop;
    bool _success = false;
};

} // namespace velmora
