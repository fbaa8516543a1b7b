#pragma once

#include "features/campaign/model/mission_description.h"
#include "features/heroes/model/battle_stat_line.h"
#include "game/player/player_inventory.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class ChestDescription;
class InventoryItemObtainType;

/// The stats that a piece of gear gives; none for other items.
BattleStatList gearStats(const InventoryItemDescription& item);
/// A line for each stat, or else the item's own words.
std::string describeItem(const InventoryItem& item, const BattleStatList& stats);

/// What one item is made of: its own fragments, or else its gear recipe.
class InventoryItemRecipeMediator : public Object {
public:
    static bool canBeCrafted(const InventoryItem& item);

    InventoryItemRecipeMediator(Player& player, const InventoryItemDescription* item);
    void dispose() override;

    const InventoryItemDescription* item() const { return _item; }
    /// The parts, without the gold.
    const std::vector<Ref<InventoryItemValueObject>>& craftRecipe() const { return _craftRecipe; }
    /// The gold; null when it takes none.
    InventoryItemValueObject* mergeCost() const { return _mergeCost; }

private:
    const InventoryItemDescription* _item;
    std::vector<Ref<InventoryItemValueObject>> _craftRecipe;
    Ref<InventoryItemValueObject> _mergeCost;
};

/// Shows an item, or a hero's soul stones, and how to get more. The player can go down into the parts of a
/// recipe; the last item of that chain is the current one.
class ItemInfoPopupMediator : public PopupMediator {
public:
    Signal<> signal_amountChanged;
    Signal<> signal_craftSelected;
    Signal<> signal_dropListSelected;
    Signal<> signal_craftOrderUpdated;
    Signal<> signal_craftItem;

    explicit ItemInfoPopupMediator(const InventoryItemDescription* item, int amount = 1);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const InventoryItemDescription* item() const { return _iconItem->item(); }
    std::string itemName() const;
    const InventoryItem& iconInventoryItem() const { return *_iconItem; }
    int itemAmount() const { return _owned->amount(); }
    BattleStatList itemStats() const;
    int heroLevelRequired() const;

    const std::vector<Ref<InventoryItemValueObject>>& craftOrder() const { return _craftOrder; }
    InventoryItemValueObject& currentItem() const { return *_craftOrder.back(); }
    std::string currentItemName() const { return currentItem().name(); }
    bool currentItemHasCraft() const { return currentRecipe(); }
    InventoryItemRecipeMediator* currentRecipe() const { return _recipeOrder[_craftOrder.size() - 1]; }
    std::vector<MissionItemDropValueObject> currentDropList() const;
    const InventoryItemObtainType* obtainType() const;
    const ChestDescription* obtainableFromChest() const;
    bool itemIsCraftable() const { return currentRecipe() && !currentRecipe()->craftRecipe().empty(); }
    /// The player has the parts; the gold is not counted.
    bool itemIsCraftableRightNow() const { return itemIsCraftable() && hasPartsOfCurrentRecipe(); }

    /// Takes a part of the current recipe, or an element of the chain.
    void action_selectRecipePartItem(Ref<InventoryItemValueObject> part);
    void action_craftItem();
    void action_selectMission(const MissionItemDropValueObject& drop);
    void action_obtainCurrentHeroSource();
    void action_obtainFromChest();

protected:
    void updateCurrentCraftRecipes();
    /// Whether there was a level to go up to.
    bool oneLevelUpInCraftOrder();
    /// The current item has been crafted from its recipe.
    virtual void onAction_craftItem();
    /// The current item has been merged from its fragments; the window goes on as after any craft.
    virtual void onAction_craftItemFromFragments() { onAction_craftItem(); }
    virtual void handler_itemAmountUpdate() { signal_amountChanged.dispatch(); }
    virtual void handler_missionClosed();

private:
    /// Whether the player could pay the current recipe without its gold, which the craft itself asks for.
    bool hasPartsOfCurrentRecipe() const;

    Ref<InventoryItem> _iconItem;
    Ref<InventoryItemCountProxy> _owned;
    std::vector<Ref<InventoryItemValueObject>> _craftOrder;
    /// By position in the chain, null where there is no recipe. Those past its end wait to be used again.
    std::vector<Ref<InventoryItemRecipeMediator>> _recipeOrder;
};

} // namespace velmora
