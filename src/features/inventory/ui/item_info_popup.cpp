/*
 * Draws the item window from its mediator: the description, the strip of items gone down into, and
 * below them either the recipe of the current item or the places to get it. Clicks on parts,
 * missions and buttons go to the mediator, whose signals come back to the update methods here. The
 * window itself keeps the shop search, which it repeats when the chain changes, when shops get new
 * goods and when the found slot can no longer be bought. Both blocks are set up once in build(),
 * and later updates only refill them and switch between them.
 */
#include "features/inventory/ui/item_info_popup.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/shops/model/shop_manager.h"
#include "game/assets/popup_theme.h"
#include "game/assets/sound_player.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/data/obtain_type.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"

#include <algorithm>

namespace velmora {

namespace {

using Part = Ref<InventoryItemValueObject>;

// Turns a click on the tile into the list's EVENT_SELECT, which buildBlocks() connects to the
// mediator with the part as its argument.
class RecipePartRenderer : public ListItemRenderer<Part> {
public:
    RecipePartRenderer() : _tile(popupTheme().create<NeededItemTile>("recipe_part")) {
        _tile->signal_click.add(this, [this] { dispatchDataEvent(EVENT_SELECT); });
        addChild(_tile->graphics());
    }

private:
    void commitData() override { _tile->setData(data()); }

    Ref<NeededItemTile> _tile;
};

/// The first shop of the rule "itemSearchShopPriority" among these, or else the first of them; empty for
/// none.
std::string preferredShop(const std::vector<std::string>& shops) {
    // The order of the rule decides, not that of the argument: for a rule of B, A and shops A, C,
    // B the result is B. Shops that the rule does not name count only when none of its own is
    // present.
    for (const std::string& preferred : core().config->lib().getRule("itemSearchShopPriority").asStrings())
        if (std::ranges::find(shops, preferred) != shops.end())
            return preferred;
    return shops.empty() ? std::string() : shops.front();
}

/// The shops selling the item that the shop navigator can show, those where the player can pay first. A shop
/// that only an event's own window sells from (the New Year fair) is left out: the way there would end at the
/// merchant, who does not sell the item.
std::vector<std::string> reachableShopsSelling(const InventoryItem& item) {
    // Takes the list by value, so it can filter its own copy and hand it back.
    const auto reachable = [](std::vector<std::string> shops) {
        std::erase_if(shops, [](const std::string& shop) { return !gameNavigator().shopHelper.opens(shop); });
        return shops;
    };
    std::vector<std::string> shops = reachable(core().shop->utils->getShopsByItem(item, true));
    // The wider search runs only if no shop is left after filtering. A shop where the player can
    // pay but which cannot be opened does not hold it back.
    return shops.empty() ? reachable(core().shop->utils->getShopsByItem(item, false)) : shops;
}

class MissionDropClip : public ClipButton {
public:
    // A closed place fades its texts and shows a lock.
    MissionDropClip() { keepColoursWhenDisabled(); }

    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_world{this, "tf_world"};
    Child<ClipSprite> icon_go{this, "icon_go"};
    Child<ClipSprite> icon_lock{this, "icon_lock"};
};

class MissionDropRenderer : public ListItemRenderer<MissionItemDropValueObject> {
public:
    MissionDropRenderer() : _clip(popupTheme().create<MissionDropClip>("mission_drop")) {
        _clip->signal_click.add(this, [this] { dispatchDataEvent(EVENT_SELECT); });
        addChild(_clip->graphics());
    }

private:
    // Each property is set for open and closed places alike, so nothing of an earlier drop remains
    // when the renderer is given another one.
    void commitData() override {
        const MissionItemDropValueObject& drop = data();
        _clip->tf_name->setText(drop.name);
        _clip->tf_world->setText(drop.mission->isHeroic
                                     ? Translate::translateArgs("UI_DIALOG_ITEM_INFO_ELITE", drop.worldName)
                                     : drop.worldName);
        _clip->icon_go->graphics()->setVisible(drop.enabled);
        _clip->icon_lock->graphics()->setVisible(!drop.enabled);
        // A closed place is disabled as a button too, so besides looking faded it does not offer
        // the mission.
        _clip->setEnabled(drop.enabled);
        setAlpha(drop.enabled ? 1 : IconDisabledTint::TEXT_ALPHA);
    }

    Ref<MissionDropClip> _clip;
};

} // namespace

ItemDescriptionClip::ItemDescriptionClip() = default;

void ItemDescriptionClip::setDescription(const InventoryItem& item, const BattleStatList& stats) {
    itemDesc->setText(describeItem(item, stats));
}

CraftBlockClip::CraftBlockClip() = default;

void CraftBlockClip::setRecipe(const InventoryItemRecipeMediator& recipe) {
    tf_caption->setText(Translate::translate("UI_DIALOG_ITEM_INFO_RECIPE"));
    craft_recipe_list->list->setItems(recipe.craftRecipe());
    // A recipe may take no gold, in which case the cost is hidden and its old contents are left
    // untouched.
    cost->graphics()->setVisible(recipe.mergeCost());
    if (InventoryItemValueObject* gold = recipe.mergeCost()) {
        cost->setCostData(&gold->inventoryItem());
        // Compares with the gold held at this moment; the parts are not considered here.
        cost->showAffordable(GameModel::player().gold() >= gold->inventoryItem().amount());
    }
}

DropSourcesClip::DropSourcesClip() = default;

void DropSourcesClip::show(std::vector<MissionItemDropValueObject> drops,
                           const InventoryItemObtainType* obtainType, const ChestDescription* chest) {
    // The source's own words come first, then the hint at a chest, and the "no source" text is
    // left for items with neither.
    const bool explained = obtainType && !obtainType->descText.empty();
    const char* fallback = chest ? "UI_DIALOG_ITEM_INFO_IN_CHEST" : "UI_DIALOG_ITEM_INFO_NO_SOURCE";
    tf_obtain->setVisible(drops.empty());
    tf_obtain->setText(explained ? obtainType->descText : Translate::translate(fallback));
    // The text and this button appear only when no mission drops the item, whereas the chest
    // button is shown next to missions as well.
    button_obtain->graphics()->setVisible(drops.empty() && obtainType && obtainType->canNavigateTo);
    button_chest->graphics()->setVisible(chest);
    // Showing or hiding a button changes the room that the row needs, so it has to be arranged
    // again.
    layout_buttons->invalidate(Invalid::Layout);
    // Has to stay last: the list is moved away here, and the lines above still ask whether it is
    // empty.
    missions->list->setItems(std::move(drops));
}

// Kept apart from show(), because the shop slot can change while the missions and the chest stay
// the same.
void DropSourcesClip::showShopNavigation(bool shown) {
    button_shop->graphics()->setVisible(shown);
    layout_buttons->invalidate(Invalid::Layout);
}

void ItemInfoPopup::build() {
    mediator->signal_amountChanged.add(this, &ItemInfoPopup::updateItemAmount);
    mediator->signal_craftSelected.add(this, &ItemInfoPopup::updateSelectedCraft);
    mediator->signal_dropListSelected.add(this, &ItemInfoPopup::updateSelectedDropList);
    mediator->signal_craftOrderUpdated.add(this, &ItemInfoPopup::updateCraftOrder);
    mediator->signal_craftItem.add(this, &ItemInfoPopup::handler_craftItem);

    // The lists get their layouts and renderers here, before the first update below hands them any
    // items.
    buildBlocks();
    buildDescription();
    updateItemAmount();
    // The mediator has built its first chain in its constructor, before this window could listen,
    // so the first state is drawn by calling the updates directly.
    if (mediator->currentItemHasCraft())
        updateSelectedCraft();
    else
        updateSelectedDropList();
    updateCraftOrder();
}

void ItemInfoPopup::buildBlocks() {
    CraftBlockClip& craft = *clip->current_craft;
    craft.button_craft->initialize(Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_CRAFT"),
                                   {mediator, &ItemInfoPopupMediator::action_craftItem});
    List& parts = *craft.craft_recipe_list->list;
    parts.setLayout(Layout::horizontal(6).centered());
    parts.setItemRenderer<RecipePartRenderer>();
    // The chosen part goes straight to the mediator, which puts it at the end of the chain and
    // signals the redraw.
    parts.onItemEvent<Part>(ItemRenderer::EVENT_SELECT, mediator.get(),
                            &ItemInfoPopupMediator::action_selectRecipePartItem);

    DropSourcesClip& sources = *clip->current_drop_sources;
    sources.button_obtain->initialize(Translate::translate("UI_DIALOG_ITEM_INFO_OBTAIN"),
                                      {mediator, &ItemInfoPopupMediator::action_obtainCurrentHeroSource});
    sources.button_chest->initialize(Translate::translate("UI_DIALOG_ITEM_INFO_CHEST"),
                                     {mediator, &ItemInfoPopupMediator::action_obtainFromChest});
    sources.button_shop->initialize(Translate::translate("UI_DIALOG_ITEM_INFO_SHOP"),
                                    {this, &ItemInfoPopup::goToShop});
    // A shop's new goods may sell the item, or no longer.
    core().shop->model->updateSignal.add(this, &ItemInfoPopup::searchShop);
    List& missions = *sources.missions->list;
    missions.setLayout(Layout::vertical(4).aligned(HAlign::Center).padded(4));
    missions.setItemRenderer<MissionDropRenderer>();
    missions.onItemEvent<MissionItemDropValueObject>(ItemRenderer::EVENT_SELECT, mediator.get(),
                                                     &ItemInfoPopupMediator::action_selectMission);
}

void ItemInfoPopup::buildDescription() {
    ItemDescriptionClip& block = *clip->item_description;
    block.item_icon->setEnabled(false);
    block.item_icon->setItem(mediator->iconInventoryItem());
    // Stays hidden until updateItemAmount() sees the amount change while the window is open.
    block.item_craft_highlight->graphics()->setVisible(false);
    clip->tf_item_name->setText(mediator->itemName());
    clip->tf_item_name->adjustSizeToFitWidth();
    block.tf_item_in_stock_label->setText(Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_AMOUNT"));
    block.setDescription(mediator->iconInventoryItem(), mediator->itemStats());
    // Items without a required level report 0 and get no text here.
    if (const int level = mediator->heroLevelRequired(); level > 0)
        block.tf_green_item_requirements->setText(
            concat(Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_REQUIRED_LEVEL"), " ", level));
}

// Only the list of sources is refreshed, as a recipe shows no missions. The test of the clip
// covers an activation while there is none.
void ItemInfoPopup::onActivate() {
    // A mission may have opened while the player was away.
    if (clip && !mediator->currentItemHasCraft())
        updateSelectedDropList();
}

void ItemInfoPopup::updateCraftOrder() {
    // The shop is sought for the current item, so each change of the chain calls for a new search.
    searchShop();
    ClipLayout& strip = *clip->layout_craft_order;
    strip.removeChildren(true);
    const std::vector<Part>& chain = mediator->craftOrder();
    clip->tf_current_item_name->setVisible(chain.size() > 1);
    // An item with a recipe that has not been gone into needs no strip. A single item without a
    // recipe still gets its icon there.
    if (chain.size() == 1 && mediator->currentItemHasCraft())
        return;
    // Runs from the current item back to the first: a chain of sword, blade, ore is drawn as ore,
    // blade, sword, with arrows pointing from each part to what it goes into.
    for (auto element = chain.rbegin(); element != chain.rend(); ++element) {
        if (element != chain.rbegin())
            strip.addChild(clip->arrow_right->create<ClipSprite>()->graphics());
        const auto icon = clip->craft_order_item_icon->create<InventoryItemIcon>();
        icon->graphics()->setName("craft_order_item");
        icon->setItem((*element)->inventoryItem());
        // The handler keeps its own reference to the part and not the iterator, because the click
        // changes the chain that the iterator belongs to.
        icon->signal_click.add(this,
                               [this, part = *element] { mediator->action_selectRecipePartItem(part); });
        strip.addChild(icon->graphics());
    }
}

void ItemInfoPopup::updateItemAmount() {
    ItemDescriptionClip& block = *clip->item_description;
    const int amount = mediator->itemAmount();
    // On the first call there is no shown amount, so the new one is compared with itself and
    // nothing lights up. A later change from 3 to 4 turns the highlight on, and no later call
    // turns it off.
    if (std::exchange(_shownAmount, amount).value_or(amount) != amount)
        block.item_craft_highlight->graphics()->setVisible(true);
    block.tf_item_in_stock->setText(NumberUtils::numberToString(amount));
    // An item that the player has none of is shown with the disabled look.
    block.item_icon->applyFilterDisabled(amount == 0);
    updateTwoMainButtons();
}

// Needs a current recipe, as it is dereferenced without a test. build() checks for one, and so
// does the mediator before it dispatches signal_craftSelected.
void ItemInfoPopup::updateSelectedCraft() {
    clip->tf_current_item_name->setText(mediator->currentItemName());
    clip->current_craft->setRecipe(*mediator->currentRecipe());
    clip->current_craft->button_craft->setGlow(false);
    switchBlockVisibility(true);
}

void ItemInfoPopup::updateSelectedDropList() {
    clip->tf_current_item_name->setText(mediator->currentItemName());
    clip->current_drop_sources->show(mediator->currentDropList(), mediator->obtainType(),
                                     mediator->obtainableFromChest());
    switchBlockVisibility(false);
}

void ItemInfoPopup::searchShop() {
    // Has to come before the slot is replaced; afterwards the old slot could no longer be reached,
    // and its changes would go on calling this window.
    if (_shopSlot)
        _shopSlot->updateSignal.removeAll(this);
    const InventoryItem& item = mediator->currentItem().inventoryItem();
    // What a chest holds is looked for there.
    _shop = mediator->obtainableFromChest() ? std::string() : preferredShop(reachableShopsSelling(item));
    // An empty name means that no shop is to be offered. The slot may also be missing for a named
    // shop, so the code below relies on the slot and not on the name.
    _shopSlot = _shop.empty() ? nullptr : core().shop->utils->getSlotForItem(_shop, item);
    // As long as the slot can be bought, its updates change nothing here. Once it cannot, the
    // whole search is repeated and may settle on another shop or on none.
    if (_shopSlot)
        _shopSlot->updateSignal.add(this, [this] {
            if (!_shopSlot->canBuy())
                searchShop();
        });
    // The button follows the slot, so it disappears when the search finds nothing to buy.
    clip->current_drop_sources->showShopNavigation(_shopSlot);
}

void ItemInfoPopup::goToShop() {
    if (_shopSlot)
        gameNavigator().navigateToShop(_shop, stashClick("shop"), _shopSlot);
}

// The two blocks are switched together, so that exactly one of them is visible.
void ItemInfoPopup::switchBlockVisibility(bool showCraftBlock) {
    clip->current_craft->graphics()->setVisible(showCraftBlock);
    clip->current_drop_sources->graphics()->setVisible(!showCraftBlock);
}

void ItemInfoPopup::updateTwoMainButtons() {
    // This method runs on every change of the amount, so handlers from earlier calls are removed
    // before the button is set up again.
    clip->button_wear->signal_click.clear();
    clip->button_wear->initialize(Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_OK"),
                                  {mediator, &PopupMediator::close});
    clip->button_wear->setGlow(false);
    // This is the window's own craft button, which stays hidden here; crafting goes through the
    // button inside the recipe block.
    clip->button_craft->signal_click.clear();
    clip->button_craft->graphics()->setVisible(false);
}

// Only adds the sound, and only if there is a player for it. Going up the chain and redrawing the
// recipe follow from the mediator's other signals.
void ItemInfoPopup::handler_craftItem() {
    if (GameSoundPlayer* sound = GameSoundPlayer::current())
        sound->playClipSound("hammer_med2_x2_fast");
}

HeroSlotPopupClip::HeroSlotPopupClip() = default;

Ref<HeroSlotPopupClip> create_dialog_hero_slot() {
    return popupTheme().create<HeroSlotPopupClip>("dialog_hero_slot_craft");
}

} // namespace velmora
