/*
 * Fills and redraws the grid of one shop's slots, and flies bought items to the resource panels. A
 * window enters through `show` or `setShop`, which store the shop and filter, build the list and
 * then follow the shop's model, so that a later change of the model builds the list again. Between
 * model and list the slots are filtered, sorted by id and, where the clip has a place for type
 * tabs, grouped by slot type. A tile listens to its own slot and to the player's spending and
 * rewards, so it can be redrawn without touching the rest of the grid. `hide` undoes the
 * subscriptions that `show` makes, which lets one grid pass from shop to shop.
 */
#include "features/shops/ui/shop_grid.h"

#include "base/strings.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/inventory/model/reward_lists.h"
#include "features/shops/model/shop_manager.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/item_description.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/nodes.h"
#include "game/tutorial/target.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_list.h"
#include "game/ui/widgets/toggle_group.h"

#include <algorithm>

namespace velmora {

namespace {

/// What stays clear between a price's plate and its Buy button.
constexpr double PRICE_GAP = 6;

} // namespace

using Translate::translate;

// A type that the library doesn't know is shown as its raw string, so the result needs no null
// check.
std::string ShopTabData::label() const {
    const ShopDescription* shop = core().shop->lib.getShopByType(type);
    return shop ? shop->name() : type;
}

void ShopTileClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // Only the button and the background take touches: the background carries the item's hint.
    for (DisplayObject* part :
         std::initializer_list<DisplayObject*>{item_renderer->graphics(), tf_item_name->graphics(),
                                               tf_bought->graphics(), cost_panel->graphics()})
        part->setTouchable(false);
    // Leaves a new tile on the resting frame until `showHighlight` plays it.
    hideHighlight();
}

// Frame 0 is the resting frame that `hideHighlight` stops on, so play starts at frame 1 and is
// told to stop on the last. The next `update` of the tile ends the highlight.
void ShopTileClip::showHighlight() {
    if (!highlight_item)
        return;
    highlight_item->gotoAndPlay(1);
    highlight_item->stopOnFrame(highlight_item->lastFrame());
}

void ShopTileClip::hideHighlight() {
    if (highlight_item)
        highlight_item->gotoAndStop(0);
}

Ref<ShopTileClip> create_renderer_shop() {
    return popupTheme().create<ShopTileClip>("shop_tile");
}

// The tile comes from the provider if there is one, else from the named theme clip, else from the
// usual tile. The choice is made here once; later slots are drawn on the same clip.
void ShopPopupItemRenderer::initialize() {
    if (_provider)
        _clip = _provider->create<ShopTileClip>();
    else
        _clip = _clipName.empty() ? create_renderer_shop() : popupTheme().create<ShopTileClip>(_clipName);
    // The slot is read at the click and not captured, so one handler serves whichever slot the
    // renderer holds by then. A renderer without data ignores the click.
    _clip->button_buy->initialize(translate("UI_SHOP_BUY"), {this, [this] {
                                                                 if (hasData())
                                                                     core().shop->service->slotBuy(data());
                                                             }});
    _clip->tf_bought->setText(translate("UI_SHOP_SLOT_BOUGHT"));
    addChild(_clip->graphics());
}

// Adds the listeners that `releaseData` takes away. The two must stay in step: a listener left on
// the player's signals would call `update` on a renderer that has no slot to read.
void ShopPopupItemRenderer::commitData() {
    data()->updateSignal.add(this, &ShopPopupItemRenderer::update);
    // What the player spends or gets elsewhere, as on another tile, can make this price payable or not.
    Player& player = GameModel::player();
    player.signal_spendCost.add(this, [this](const ResourceListData&) { update(); });
    player.signal_takeReward.add(this, [this](const RewardData&) { update(); });
    update();
}

// Without data there is no slot to unsubscribe from, so a call after the slot is gone, as from
// `dispose`, must stop here.
void ShopPopupItemRenderer::releaseData() {
    if (!hasData())
        return;
    data()->updateSignal.removeAll(this);
    GameModel::player().signal_spendCost.removeAll(this);
    GameModel::player().signal_takeReward.removeAll(this);
}

// The clip is null when `initialize` has not run. `releaseData` reads the slot, so it goes before
// the base class's own disposal.
void ShopPopupItemRenderer::dispose() {
    if (_clip)
        TooltipHelper::removeTooltip(_clip->bg->graphics());
    releaseData();
    ListItemRenderer::dispose();
}

// Draws three states from two flags. On sale: button and price shown. Buying: both still shown,
// but the button is grey and disabled, which blocks a second click. Bought: button and price
// hidden, the sold mark shown and the item greyed.
void ShopPopupItemRenderer::update() {
    const ShopSlotValueObject& slot = *data();
    _clip->hideHighlight();
    if (slot.item) {
        TooltipHelper::setTooltip(_clip->bg->graphics(), TooltipVO::item(slot.item));
        _clip->tf_item_name->setText(slot.item->name());
        _clip->item_renderer->setData(slot.item);
    }
    RsxPopupTheme::setDisabledFilter(_clip->item_renderer->graphics(), slot.bought);
    _clip->button_buy->graphics()->setVisible(!slot.bought);
    _clip->button_buy->setEnabled(!slot.bought && !slot.buying);
    RsxPopupTheme::setDisabledFilter(_clip->button_buy->graphics(), slot.buying);
    _clip->cost_panel->graphics()->setVisible(!slot.bought);
    _clip->tf_bought->graphics()->setVisible(slot.bought);
    // The panel draws just the first entry of the cost, while affordability is judged on the whole
    // cost.
    if (Ref<InventoryItem> price = slot.cost.outputDisplayFirst()) {
        _clip->cost_panel->setCostData(price);
        _clip->cost_panel->showAffordable(GameModel::player().canSpend(slot.cost));
        // A price beside the button keeps clear of it; one under it, as in a special shop's tile, has the
        // tile's width.
        const double button = _clip->button_buy->graphics()->x();
        const double cost = _clip->cost_panel->graphics()->x();
        // With the price at x 20 and the button at x 120, the price may take 120 - 20 - 6 = 94.
        // With both at x 20 the button is not to the right, so the tile's width is the limit.
        _clip->cost_panel->fitWithin(button > cost ? button - cost - PRICE_GAP : _clip->graphics()->width());
    }
}

CommonShopTabContent::CommonShopTabContent() : _typeToggle(make<ToggleGroup>()) {}

// Decides whether the grid has type tabs: the horizontal place wins over the vertical one, and
// with neither `_tabLayout` stays null and `updateGrid` lists the slots undivided.
void CommonShopTabContent::setNode(const Node& node) {
    TabContentClip::setNode(node);
    if (tab_horizontal_layout) {
        tab_horizontal_layout->layoutGroup()->setLayout(Layout::horizontal(4).aligned(HAlign::Center));
        _tabLayout = tab_horizontal_layout.get();
    } else if (tab_vertical_layout) {
        tab_vertical_layout->layoutGroup()->setLayout(Layout::vertical(4));
        _tabLayout = tab_vertical_layout.get();
    }
    // Hidden by default; a window that wants the line turns it on after creating the grid.
    if (list_clip->top_line)
        list_clip->top_line->graphics()->setVisible(false);
    GameScrolledList& list = *list_clip->list;
    if (itemProvider)
        list.setItemRenderer<ShopPopupItemRenderer>(Ref<ClipDataProvider>(itemProvider));
    else
        list.setItemRenderer<ShopPopupItemRenderer>();
    list.setLayout(Layout::tiledRows(4).padded({.top = 8, .bottom = 8, .left = 10}));
}

// Null when the manager has no model for the shop, so callers check the result.
ShopModel* CommonShopTabContent::model() const {
    return core().shop->model->getShopByType(_shop);
}

// The tab must carry `ShopTabData`; the reference cast throws on another type. The slot is left in
// the data, so whoever owns the tab clears it if it is to be highlighted once.
void CommonShopTabContent::show(ITabData& data) {
    auto& tab = dynamic_cast<ShopTabData&>(data);
    setShop(tab.type, tab.slot, tab.filter);
    Tutorial::addActionsFrom(this);
}

// A hidden grid stops following its shop and is not rebuilt. `_shop` is kept, so showing the same
// shop again doesn't count as a change and keeps the scroll position.
void CommonShopTabContent::hide() {
    if (_followed)
        _followed->updateSignal.removeAll(this);
    _followed = nullptr;
    Tutorial::removeActionsFrom(this);
}

void CommonShopTabContent::destroy() {
    _typeToggle->signal_updateSelectedItem.removeAll(this);
    hide();
}

void CommonShopTabContent::setShop(const std::string& shopType, Ref<ShopSlotValueObject> slot,
                                   ShopSlotFilter filter) {
    if (_followed)
        _followed->updateSignal.removeAll(this);
    // Compared before `_shop` is overwritten; afterwards the two would be equal.
    const bool another = shopType != _shop;
    _shop = shopType;
    _filter = std::move(filter);
    // Set before the grid is built, so that `updateTypeTabs` selects the tab holding this slot. On
    // another tab the slot would be missing from the list and `highlight` would do nothing.
    if (slot)
        _currentType = slot->slotType;
    updateGrid();
    // The grid keeps its place through its own shop's changes, not into the next shop's goods.
    if (another)
        list_clip->list->setVerticalScrollPosition(0);
    _followed = model();
    if (_followed)
        _followed->updateSignal.add(this, [this] { updateGrid(); });
    // Comes after the reset to the top, which would otherwise undo the scroll to the slot.
    if (slot)
        highlight(slot);
}

// A slot that the filter drops, or that sits under another type tab, has no index and is ignored.
// If its tile exists it lights up at once; otherwise that waits until scrolling has brought it in.
void CommonShopTabContent::highlight(Ref<ShopSlotValueObject> slot) {
    GameScrolledList& list = *list_clip->list;
    const int index = list.indexOf(slot);
    if (index < 0)
        return;
    if (ShopTileClip* tile = tileOf(*slot))
        tile->showHighlight();
    else
        list.signal_scrollComplete.addOnce(this, [this, slot] {
            // Looked up again, because the list may have changed during the scroll and the slot
            // may still have no tile.
            if (ShopTileClip* tile = tileOf(*slot))
                tile->showHighlight();
        });
    list.scrollToDisplayIndex(index, 0.5);
}

// Rebuilds the list from the model; without a model the grid becomes empty. Slots with ids 3, 1, 2
// come out as 1, 2, 3, and equal ids keep the model's order.
void CommonShopTabContent::updateGrid() {
    std::vector<Ref<ShopSlotValueObject>> slots;
    if (const ShopModel* shop = model())
        for (const Ref<ShopSlotValueObject>& slot : shop->getSlots())
            if (!_filter || _filter(*slot))
                slots.push_back(slot);
    std::ranges::stable_sort(slots, {}, &ShopSlotValueObject::id);
    GameScrolledList& list = *list_clip->list;
    // Read before the items are replaced and put back after, so a purchase or refresh leaves the
    // player at the same place.
    const double position = list.verticalScrollPosition();
    if (_tabLayout) {
        updateTypeTabs(slots);
        showType();
    } else {
        list.setItems(slots);
    }
    list.setVerticalScrollPosition(position);
}

// Groups the sorted slots by type, with tabs in order of first appearance. Slots 1 "a", 2 "b", 3
// "a" give two tabs: "a" with 1 and 3, "b" with 2. Tabs and groups are added in step, because
// `showType` uses the toggle's index to read `_byType`.
void CommonShopTabContent::updateTypeTabs(const std::vector<Ref<ShopSlotValueObject>>& slots) {
    // Silenced during the rebuild, so that removing or selecting a button can't run `showType` on
    // half-filled groups. `updateGrid` calls `showType` itself afterwards.
    _typeToggle->signal_updateSelectedItem.removeAll(this);
    _typeToggle->removeAllItems();
    for (const Ref<PopupSideTab>& button : _typeButtons)
        button->dispose();
    _typeButtons.clear();
    _byType.clear();
    // Copied before the clear, to find the player's type again among the new tabs. A type that has
    // no slots left matches no button.
    const std::string remembered = _currentType;
    _currentType.clear();
    for (const Ref<ShopSlotValueObject>& slot : slots) {
        auto entry = std::ranges::find(_byType, slot->slotType, &decltype(_byType)::value_type::first);
        if (entry == _byType.end()) {
            entry = _byType.insert(_byType.end(), {slot->slotType, {}});
            const Ref<PopupSideTab> button = popupTheme().create<PopupSideTab>("shop_type_tab");
            button->setData(make<DefaultTabData>(translate(concat("UI_SHOP_TAB_", toUpper(slot->slotType))),
                                                 slot->slotType));
            _tabLayout->layoutGroup()->addChild(button->graphics());
            _typeToggle->addItem(button);
            _typeButtons.push_back(button);
            if (slot->slotType == remembered)
                _typeToggle->setSelectedItem(button.get());
        }
        entry->second.push_back(slot);
    }
    _typeToggle->signal_updateSelectedItem.add(this, &CommonShopTabContent::showType);
}

void CommonShopTabContent::showType() {
    const int selected = _typeToggle->selectedIndex();
    // With no tab selected, as when the shop has no slots, there is no group to index, so the list
    // is emptied.
    if (selected < 0) {
        _currentType.clear();
        return list_clip->list->setItems(std::vector<Ref<ShopSlotValueObject>>());
    }
    _currentType = _byType[selected].first;
    list_clip->list->setItems(_byType[selected].second);
}

// The list is searched by a non-const `Ref`, hence the cast; the slot itself is not changed. The
// result holds only while the list keeps that tile, so ask again instead of storing it.
ShopTileClip* CommonShopTabContent::tileOf(const ShopSlotValueObject& slot) const {
    auto* tile = dynamic_cast<ShopPopupItemRenderer*>(list_clip->list->itemToItemRenderer(
        Ref<ShopSlotValueObject>(const_cast<ShopSlotValueObject*>(&slot))));
    return tile ? &tile->clip() : nullptr;
}

TutorialActionsHolder CommonShopTabContent::registerTutorial(const TutorialTarget& target) {
    TutorialActionsHolder actions = TutorialActionsHolder::create(graphics());
    const auto* gear = target.get<InventoryItemDescription>();
    if (const ShopModel* shop = model(); shop && gear)
        for (const Ref<ShopSlotValueObject>& slot : shop->getSlots())
            if (slot->item && slot->item->item() == gear) {
                // Only the first slot selling the gear counts. If its tile isn't drawn now, no
                // button is offered, even if a later slot sells the same gear.
                if (ShopTileClip* tile = tileOf(*slot))
                    actions.addButtonWithKey(TutorialNodes::SHOP_BUY_SLOT, tile->button_buy.get(), gear);
                break;
            }
    return actions;
}

// An unknown shop gives a group to which no currency was added, not null, so callers can go on
// adding to it.
Ref<ResourcePanelValueObjectGroup> shopCurrencies(std::string_view shopType) {
    const Ref<ResourcePanelValueObjectGroup> panels =
        make<ResourcePanelValueObjectGroup>(GameModel::player());
    if (const ShopDescription* shop = core().shop->lib.getShopByType(shopType))
        for (const ShopCurrencyData& currency : shop->getCurrencyData())
            panels->require_item(currency.item, currency.canRefill);
    return panels;
}

Ref<RewardAnimations> flyPurchases(PopupBase& popup, std::function<const CommonShopTabContent*()> grid) {
    Ref<RewardAnimations> animations = make<RewardAnimations>();
    // The window owns the animations, and the listener goes with the window.
    RewardAnimations* flights = animations.get();
    core().shop->model->boughtSignal.add(
        &popup, [&popup, flights, grid = std::move(grid)](ShopSlotValueObject& slot) {
            // Asked at each purchase, since the window may have changed tabs. It runs before the
            // window's state is checked, so the function must cope with a window that is closing.
            const CommonShopTabContent* shown = grid();
            if (!popup.active() || popup.disposed() || !shown)
                return;
            ShopTileClip* tile = shown->tileOf(slot);
            const Ref<InventoryItem> item = slot.reward.outputDisplayFirst();
            if (!tile || !item)
                return;
            FakeRewardForOutput reward;
            reward.addItem(item);
            // The panels are shown and locked before the flight starts, because the item needs
            // them as its target.
            flights->showAndLockPanels(reward);
            flights->animItem(*tile->item_renderer->graphics(), *item, reward);
        });
    return animations;
}

} // namespace velmora
