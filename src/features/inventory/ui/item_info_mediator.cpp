/*
 * Holds the state behind the item window: a chain of items that the player has gone down into, and
 * next to it, position by position, the recipe of each. Selecting a part lengthens the chain or
 * cuts it back, after which the recipes are brought in line and signals tell the window what to
 * redraw. Crafting and missions act on the last item of the chain, while the chest lookup stays
 * with the item the window was opened for. A finished craft goes one level up, so the player
 * returns to the item that needed the part.
 */
#include "features/inventory/ui/item_info_mediator.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "features/campaign/model/player_missions.h"
#include "features/campaign/ui/mission_enter.h"
#include "features/chests/model/town_chest.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/item_tooltip_texts.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/inventory/model/commands.h"
#include "features/inventory/ui/item_info_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/server/command_manager.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/markup.h"
#include "game/ui/theme/theme.h"

namespace velmora {

namespace {

// Fragments come before a gear recipe when an item has both, and action_craftItem() chooses its
// command in the same order. The pointer leads into the shared description, so callers must not
// change what it points to.
const ResourceListData* recipeOf(const InventoryItemDescription& item) {
    if (item.fragmentMergeCost)
        return &*item.fragmentMergeCost;
    const auto* gear = item.as<GearItemDescription>();
    return gear && gear->craftRecipe ? &*gear->craftRecipe : nullptr;
}

// A unit's description stands for its fragments here, so a hero enters the window as soul stones
// and not as the hero itself.
Ref<InventoryItem> entryOf(const InventoryItemDescription* item, int amount) {
    if (item->as<UnitDescription>())
        return make<InventoryFragmentItem>(item, amount);
    return make<InventoryItem>(item, amount);
}

/// For an owned hero, the soul stones of its next star.
int amountNeeded(const Player& player, const InventoryItemDescription& item, int amount) {
    // The given amount stands when the item is no hero, when the hero is not owned yet, or when
    // there is no further star.
    const PlayerHeroEntry* hero = item.as<HeroDescription>() ? player.heroes->getById(item.id) : nullptr;
    return hero && hero->star() && hero->star()->next ? hero->star()->next->star->evolveFragmentCost : amount;
}

} // namespace

// Fragments are refused first, since their description is that of the whole item and could carry a
// recipe which does not make fragments.
bool InventoryItemRecipeMediator::canBeCrafted(const InventoryItem& item) {
    return !item.isFragment() && recipeOf(*item.item());
}

InventoryItemRecipeMediator::InventoryItemRecipeMediator(Player& player, const InventoryItemDescription* item)
    : _item(item) {
    const ResourceListData* recipe = recipeOf(*item);
    // Without a recipe the loop runs over an empty list, which leaves no parts and a null cost.
    for (const Ref<InventoryItem>& entry : recipe ? recipe->outputDisplay() : InventoryItemList()) {
        const auto part = make<InventoryItemValueObject>(player, entry);
        if (entry->item() == DataStorage::pseudo().COIN)
            _mergeCost = part;
        else
            _craftRecipe.push_back(part);
    }
}

void InventoryItemRecipeMediator::dispose() {
    for (const Ref<InventoryItemValueObject>& part : _craftRecipe)
        part->dispose();
}

// _iconItem has to be initialised before _owned, which asks it whether fragments are to be
// counted. The first link of the chain is a separate entry, as its amount may be the need of a
// hero's next star and not the amount passed in.
ItemInfoPopupMediator::ItemInfoPopupMediator(const InventoryItemDescription* item, int amount)
    : _iconItem(entryOf(item, amount)),
      _owned(player.inventory->getItemCounterProxy(item, _iconItem->isFragment())),
      _craftOrder{
          make<InventoryItemValueObject>(player, entryOf(item, amountNeeded(player, *item, amount)))} {
    _owned->signal_update.add(this, &ItemInfoPopupMediator::handler_itemAmountUpdate);
    updateCurrentCraftRecipes();
}

Ref<PopupBase> ItemInfoPopupMediator::createPopup() {
    return make<ItemInfoPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> ItemInfoPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Gold});
}

void ItemInfoPopupMediator::dispose() {
    // The counter comes from the player's inventory and may live on after this window, so the
    // handler has to be taken off it.
    _owned->signal_update.removeAll(this);
    // Goes through the whole list, including recipes kept beyond the end of the chain; positions
    // without a recipe are null.
    for (const Ref<InventoryItemRecipeMediator>& recipe : _recipeOrder)
        if (recipe)
            recipe->dispose();
    PopupMediator::dispose();
}

std::string ItemInfoPopupMediator::itemName() const {
    return item()->name();
}

BattleStatList gearStats(const InventoryItemDescription& item) {
    const auto* gear = item.as<GearItemDescription>();
    return gear ? BattleStatValueObjectProvider::fromBattleStats(gear->battleStatData) : BattleStatList();
}

std::string describeItem(const InventoryItem& item, const BattleStatList& stats) {
    // A hero's soul stones read as the hint does: what they still lack for a summon, or for the next star
    // of a hero already owned.
    if (const auto* hero = item.isFragment() ? item.item()->as<HeroDescription>() : nullptr)
        return InventoryItemInfoTooltipDataFactory::getHeroFragmentDesc(hero);
    if (stats.empty())
        return item.descText();
    std::vector<std::string> lines;
    for (const BattleStatValueObject& stat : stats)
        lines.push_back(concat(stat.name(), " ",
                               ColorUtils::colored("+" + NumberUtils::groupDigits(stat.value()),
                                                   VelmoraAssetFontColors::GREEN)));
    return join(lines, "\n");
}

BattleStatList ItemInfoPopupMediator::itemStats() const {
    return gearStats(*item());
}

// Zero stands for no requirement, and the window then writes no level line.
int ItemInfoPopupMediator::heroLevelRequired() const {
    const auto* gear = item()->as<GearItemDescription>();
    return gear ? gear->heroLevel : 0;
}

std::vector<MissionItemDropValueObject> ItemInfoPopupMediator::currentDropList() const {
    return player.missions->getItemDropList(currentItem().item());
}

const InventoryItemObtainType* ItemInfoPopupMediator::obtainType() const {
    return currentItem().item()->obtainType;
}

const ChestDescription* ItemInfoPopupMediator::obtainableFromChest() const {
    if (!item()->as<HeroDescription>())
        return nullptr;
    const ChestDescriptionStorage& chests = DataStorage::chest();
    // For an owned hero the unlockable drops are searched first, and the general list only if that
    // finds nothing. A hero not owned yet goes straight to the general list.
    const ChestDescription* unlocked =
        player.heroes->getById(item()->id) ? chests.checkIfHeroIsInUnlockableDropList(item()) : nullptr;
    return unlocked ? unlocked : chests.checkIfHeroIsInDropList(item());
}

bool ItemInfoPopupMediator::hasPartsOfCurrentRecipe() const {
    const ResourceListData* recipe = recipeOf(*currentItem().item());
    if (!recipe)
        return false;
    // Works on a copy, because the recipe belongs to the item's description and clearing its gold
    // there would change the price for everyone who reads it.
    ResourceListData parts = *recipe;
    parts.gold = 0;
    return player.canSpend(parts);
}

void ItemInfoPopupMediator::action_selectRecipePartItem(Ref<InventoryItemValueObject> part) {
    // In a chain of sword, blade, ore, choosing the sword finds position 0 and cuts the chain to
    // one element. A part not in the chain is appended and becomes the current item.
    if (const int position = indexOf(_craftOrder, part); position >= 0)
        _craftOrder.resize(position + 1);
    else
        _craftOrder.push_back(std::move(part));
    // Has to run before the signals: their listeners, and the choice between the two below, read
    // the recipe at the new end of the chain.
    updateCurrentCraftRecipes();
    signal_craftOrderUpdated.dispatch();
    (currentItemHasCraft() ? signal_craftSelected : signal_dropListSelected).dispatch();
    signal_amountChanged.dispatch();
}

// A recipe of gold alone is sent as well: the command's own check asks for the gold.
void ItemInfoPopupMediator::action_craftItem() {
    if (!hasPartsOfCurrentRecipe()) {
        PopupList::instance().message(Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_CANT_CRAFT"));
        return;
    }
    const InventoryItemDescription& target = *currentItem().item();
    InventoryCommandList& commands = *core().commandManager->inventory;
    // The check above has made sure of a recipe. If it is not made of fragments it can only be a
    // gear recipe, which is why the cast below is dereferenced without a test.
    if (target.fragmentMergeCost)
        commands.inventoryCraftFragments(target, 1)->onClientExecute(
            this, &ItemInfoPopupMediator::onAction_craftItemFromFragments);
    else
        commands.inventoryCraftRecipe(*target.as<GearItemDescription>(), 1)
            ->onClientExecute(this, &ItemInfoPopupMediator::onAction_craftItem);
}

void ItemInfoPopupMediator::action_selectMission(const MissionItemDropValueObject& drop) {
    const auto mission = make<MissionEnterPopupMediator>(player, *drop.mission);
    mission->setItemToLookFor(&currentItem().inventoryItem());
    mission->signal_close.addOnce(this, &ItemInfoPopupMediator::handler_missionClosed);
    mission->open(stashClick("mission_enter"));
}

void ItemInfoPopupMediator::action_obtainCurrentHeroSource() {
    if (const InventoryItemObtainType* type = obtainType())
        gameNavigator().heroObtainTypeHelper.navigate(*type, stashClick("hero_obtain"));
}

void ItemInfoPopupMediator::action_obtainFromChest() {
    if (obtainableFromChest())
        gameNavigator().navigateToMechanic(MechanicStorage::CHEST, stashClick("chest"));
}

void ItemInfoPopupMediator::updateCurrentCraftRecipes() {
    // The list grows but does not shrink. After a chain of three is cut to one, two recipes stay
    // behind and are used again if the player goes down the same way.
    _recipeOrder.resize(std::max(_recipeOrder.size(), _craftOrder.size()));
    for (size_t position = 0; position < _craftOrder.size(); ++position) {
        const InventoryItem& element = _craftOrder[position]->inventoryItem();
        const bool craftable = InventoryItemRecipeMediator::canBeCrafted(element);
        Ref<InventoryItemRecipeMediator>& recipe = _recipeOrder[position];
        // A kept recipe is reused only if it belongs to the item now at this position; otherwise
        // it is disposed and replaced, or set to null when the new item has none.
        if (recipe && craftable && recipe->item() == element.item())
            continue;
        if (recipe)
            recipe->dispose();
        recipe = craftable ? make<InventoryItemRecipeMediator>(player, element.item()) : nullptr;
    }
}

bool ItemInfoPopupMediator::oneLevelUpInCraftOrder() {
    if (_craftOrder.size() < 2)
        return false;
    // With three elements this passes the one at index 1, which is found in the chain and cuts it
    // to two. The parameter is taken by value, so the reference outlives the cut.
    action_selectRecipePartItem(_craftOrder[_craftOrder.size() - 2]);
    return true;
}

void ItemInfoPopupMediator::onAction_craftItem() {
    // The answer to a craft command may arrive after the window has been closed.
    if (disposed())
        return;
    signal_craftItem.dispatch();
    // Going up has already dispatched the signals for the new current item. Only when there is no
    // level above does the recipe need a redraw of its own, since the craft has used up parts.
    if (!oneLevelUpInCraftOrder() && currentItemHasCraft())
        signal_craftSelected.dispatch();
}

// Once a part has been obtained in a mission, the window goes back to the item that needs it. Soul
// stones stay selected, as owning some does not mean having enough.
void ItemInfoPopupMediator::handler_missionClosed() {
    if (!currentItem().item()->as<HeroDescription>() && currentItem().owned())
        oneLevelUpInCraftOrder();
}

} // namespace velmora
