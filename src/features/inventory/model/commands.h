#pragma once

#include "game/server/cost_command.h"

namespace velmora {

class ConsumableDescription;
class GearItemDescription;
class RewardValueObjectList;

/// A command over so many of one item. An amount below 1 is impossible.
class InventoryCommand : public CostCommand {
public:
    const InventoryItemDescription& item() const { return _item; }
    int amount() const { return _amount; }

    CommandRequirement prerequisiteCheck(Player& player) override;

protected:
    /// Whether the request names the item's kind as well as its id.
    enum class Naming { idOnly, typeAndId };

    InventoryCommand(std::string name, const InventoryItemDescription& item, int amount, Naming naming);

    /// The amount of the item, or of its fragments.
    RewardData goods(bool fragment = false) const;
    /// Makes the cost `amount` times the price; without a price the command is impossible.
    void chargeEach(const ResourceListData* price);

private:
    const InventoryItemDescription& _item;
    int _amount;
};

class CommandInventoryBuy : public InventoryCommand {
public:
    CommandInventoryBuy(const InventoryItemDescription& item, int amount, bool fragment);

protected:
    void successHandler() override;

private:
    bool _fragment;
};

class CommandInventorySell : public InventoryCommand {
public:
    CommandInventorySell(const InventoryItemDescription& item, int amount, bool fragment);
};

class CommandInventoryUseStamina : public InventoryCommand {
public:
    CommandInventoryUseStamina(const ConsumableDescription& item, int amount);
};

class CommandInventoryCraftRecipe : public InventoryCommand {
public:
    CommandInventoryCraftRecipe(const GearItemDescription& item, int amount);
};

class CommandInventoryCraftFragments : public InventoryCommand {
public:
    explicit CommandInventoryCraftFragments(const InventoryItemDescription& item, int amount = 1);
};

/// Opens loot boxes. Its reward is the sum of what the server found in them.
class CommandConsumableUseLootBox : public InventoryCommand {
public:
    static constexpr int NO_CHOICE = -1;

    CommandConsumableUseLootBox(const ConsumableDescription& item, int amount, int playerRewardChoiceIndex);

    /// One reward per box, after success.
    const std::vector<RewardData>& rewardList() const { return _rewardList; }
    /// The same for the grouped reward window.
    Ref<RewardValueObjectList> lootBoxRewardValueObjectList() const;

protected:
    void successHandler() override;

private:
    std::vector<RewardData> _rewardList;
};

/// Sends the commands that act on inventory items. Each is returned even when it was refused.
class InventoryCommandList : public Object {
public:
    Ref<CommandInventoryBuy> inventoryBuy(const InventoryItemDescription& item, int amount,
                                          bool fragment = false);
    Ref<CommandInventorySell> inventorySell(const InventoryItemDescription& item, int amount, bool fragment);
    Ref<CommandInventoryUseStamina> inventoryUseStamina(const ConsumableDescription& item, int amount);
    Ref<CommandInventoryCraftRecipe> inventoryCraftRecipe(const GearItemDescription& item, int amount);
    Ref<CommandInventoryCraftFragments> inventoryCraftFragments(const InventoryItemDescription& item,
                                                                int amount);
    Ref<CommandConsumableUseLootBox>
    consumableUseLootBox(const ConsumableDescription& item, int amount,
                         int playerRewardChoiceIndex = CommandConsumableUseLootBox::NO_CHOICE);
};

} // namespace velmora
