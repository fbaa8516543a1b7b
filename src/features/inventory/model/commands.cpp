/*
 * Builds the requests that buy, sell, use and craft inventory items, together with their cost and
 * reward. The constructors fill in the request and the cost, and prerequisiteCheck() turns down a
 * bad amount or a missing cost before the general check. Selling, stamina and crafting know their
 * reward at once; buying sets it on success, and loot boxes add it up from the server's answer.
 * InventoryCommandList creates and sends each command and hands it back to the caller.
 */
#include "features/inventory/model/commands.h"

#include "base/numbers.h"
#include "features/gear/model/gear_description.h"
#include "features/inventory/model/reward_lists.h"
#include "game/data/item_storages.h"

namespace velmora {

InventoryCommand::InventoryCommand(std::string name, const InventoryItemDescription& item, int amount,
                                   Naming naming)
    : CostCommand(std::move(name)), _item(item), _amount(amount) {
    // The commands that leave the type out take a ConsumableDescription, so the kind of item is
    // already settled.
    if (naming == Naming::typeAndId)
        rpcRequest.writeParam("type", toString(item.type));
    rpcRequest.writeParam("libId", item.id);
    rpcRequest.writeParam("amount", amount);
}

CommandRequirement InventoryCommand::prerequisiteCheck(Player& player) {
    // An empty cost means that chargeEach() got no price. Such a command is invalid, not free.
    if (_amount < 1 || !_cost)
        return {.invalid = true};
    return CostCommand::prerequisiteCheck(player);
}

// Serves both sides of a trade: as the cost when items are given up, and as the reward when they
// are gained.
RewardData InventoryCommand::goods(bool fragment) const {
    RewardData goods;
    (fragment ? goods.fragmentCollection : goods.inventoryCollection).addItem(&_item, _amount);
    return goods;
}

void InventoryCommand::chargeEach(const ResourceListData* price) {
    if (!price)
        return;
    // The price belongs to the item's description, which other commands read too, so a copy is
    // multiplied. At a price of 30 and an amount of 4 the cost is 120, and the description still
    // says 30.
    _cost = price->clone();
    _cost->multiply(_amount);
}

CommandInventoryBuy::CommandInventoryBuy(const InventoryItemDescription& item, int amount, bool fragment)
    : InventoryCommand("inventoryBuy", item, amount, Naming::typeAndId), _fragment(fragment) {
    rpcRequest.writeParam("fragment", fragment);
    chargeEach(fragment ? &item.fragmentBuyCost : &item.buyCost);
}

void CommandInventoryBuy::successHandler() {
    // Set before the base handler runs, so that the handler finds the reward in place.
    _reward = goods(_fragment);
    InventoryCommand::successHandler();
}

CommandInventorySell::CommandInventorySell(const InventoryItemDescription& item, int amount, bool fragment)
    : InventoryCommand("inventorySell", item, amount, Naming::typeAndId) {
    rpcRequest.writeParam("fragment", fragment);
    // The reverse of buying: the items are the cost and the price is the reward. Five items at 20
    // each bring 100.
    _cost = goods(fragment);
    _reward = fragment ? item.fragmentSellCost : item.sellCost;
    _reward->multiply(amount);
}

CommandInventoryUseStamina::CommandInventoryUseStamina(const ConsumableDescription& item, int amount)
    : InventoryCommand("consumableUseStamina", item, amount, Naming::idOnly) {
    _cost = goods();
    // Multiplied as doubles because an int product can overflow: 60000 * 50000 is 3000000000,
    // beyond 32 bits. The result is turned into an int only at the end.
    _reward.emplace().stamina = toInt32(static_cast<double>(item.rewardAmount) * amount);
}

CommandInventoryCraftRecipe::CommandInventoryCraftRecipe(const GearItemDescription& item, int amount)
    : InventoryCommand("inventoryCraftRecipe", item, amount, Naming::typeAndId) {
    // An item without a recipe gives a null price, which leaves the cost empty and makes
    // prerequisiteCheck() answer invalid.
    chargeEach(item.craftRecipe ? &*item.craftRecipe : nullptr);
    _reward = goods();
}

CommandInventoryCraftFragments::CommandInventoryCraftFragments(const InventoryItemDescription& item,
                                                               int amount)
    : InventoryCommand("inventoryCraftFragments", item, amount, Naming::typeAndId) {
    // The amount counts finished items, not fragments, so the merge cost of one item is taken that
    // many times.
    chargeEach(item.fragmentMergeCost ? &*item.fragmentMergeCost : nullptr);
    _reward = goods();
}

CommandConsumableUseLootBox::CommandConsumableUseLootBox(const ConsumableDescription& item, int amount,
                                                         int playerRewardChoiceIndex)
    : InventoryCommand("consumableUseLootBox", item, amount, Naming::idOnly) {
    // Without a choice the parameter is left out; the marker value -1 is never sent.
    if (playerRewardChoiceIndex != NO_CHOICE)
        rpcRequest.writeParam("playerRewardChoiceIndex", playerRewardChoiceIndex);
    // Only the cost is known here. The reward stays unset until the server has said what was in
    // the boxes.
    _cost = goods();
}

Ref<RewardValueObjectList> CommandConsumableUseLootBox::lootBoxRewardValueObjectList() const {
    return make<LootBoxRewardValueObjectList>(_rewardList, item());
}

void CommandConsumableUseLootBox::successHandler() {
    // Each row of the answer is one box. Boxes with 10 and 15 of the same resource stay two
    // entries in the list, while the merged reward holds 25.
    for (const Json& box : tableRows(body()))
        _rewardList.emplace_back(box);
    _reward = RewardData::merge(_rewardList);
    InventoryCommand::successHandler();
}

Ref<CommandInventoryBuy> InventoryCommandList::inventoryBuy(const InventoryItemDescription& item, int amount,
                                                            bool fragment) {
    // As in the methods below, the arguments go on unchanged; the amount is judged later, in
    // prerequisiteCheck().
    return sendCommand<CommandInventoryBuy>(item, amount, fragment);
}

Ref<CommandInventorySell> InventoryCommandList::inventorySell(const InventoryItemDescription& item,
                                                              int amount, bool fragment) {
    return sendCommand<CommandInventorySell>(item, amount, fragment);
}

Ref<CommandInventoryUseStamina> InventoryCommandList::inventoryUseStamina(const ConsumableDescription& item,
                                                                          int amount) {
    return sendCommand<CommandInventoryUseStamina>(item, amount);
}

Ref<CommandInventoryCraftRecipe> InventoryCommandList::inventoryCraftRecipe(const GearItemDescription& item,
                                                                            int amount) {
    return sendCommand<CommandInventoryCraftRecipe>(item, amount);
}

Ref<CommandInventoryCraftFragments>
InventoryCommandList::inventoryCraftFragments(const InventoryItemDescription& item, int amount) {
    return sendCommand<CommandInventoryCraftFragments>(item, amount);
}

Ref<CommandConsumableUseLootBox> InventoryCommandList::consumableUseLootBox(const ConsumableDescription& item,
                                                                            int amount,
                                                                            int playerRewardChoiceIndex) {
    return sendCommand<CommandConsumableUseLootBox>(item, amount, playerRewardChoiceIndex);
}

} // namespace velmora
