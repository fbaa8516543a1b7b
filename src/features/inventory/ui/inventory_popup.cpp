/*
 * Shows the player's items as a tabbed grid with a details pane, and runs the actions of the
 * selected item. The mediator collects, filters and sorts the items, and answers whether one sells
 * and what its main button does. The popup fills the grid when a tab is chosen or the mediator
 * signals a change, and redraws the details from the grid's selection. Its buttons look up the
 * selected item at the moment of the click. Each tab choice is also sent out as text, from which
 * the inventory markers learn which tab was left.
 */
#include "features/inventory/ui/inventory_popup.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "controls/layout.h"
#include "features/chests/ui/loot_box_choice_popup.h"
#include "features/inventory/model/commands.h"
#include "features/inventory/ui/inventory_markers.h"
#include "features/inventory/ui/item_amount_popup.h"
#include "features/inventory/ui/item_info_mediator.h"
#include "features/souls/model/soul_manager.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/markers/markers.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using Translate::translate;
using Kind = InventoryItemType;

namespace {

// The kind does two jobs: it is stored as the data of the tab, from which currentKind() reads it
// back, and it is the key by which showSelected() finds the hint.
struct Tab {
    Kind kind;
    const char* labelKey;
    /// Where such things come from, for a tab that holds none yet.
    const char* emptyHintKey;
};

/// What the markers hear of the tab of all items, which is no kind of its own.
constexpr std::string_view ALL_TAB = "all";

// Every kind that a tab carries needs a row here, because showSelected() uses the result of its
// search directly. TITAN and SKIN have none, since tabOf() folds them into HERO. NONE stands for
// no filter.
constexpr Tab TABS[] = {
    {Kind::NONE, "UI_INVENTORY_ALL", "UI_INVENTORY_EMPTY_HINT_ALL"},
    {Kind::GEAR, "UI_INVENTORY_TAB_GEAR", "UI_INVENTORY_EMPTY_HINT_GEAR"},
    {Kind::SCROLL, "UI_INVENTORY_TAB_SCROLLS", "UI_INVENTORY_EMPTY_HINT_SCROLLS"},
    {Kind::CONSUMABLE, "UI_INVENTORY_TAB_CONSUMABLES", "UI_INVENTORY_EMPTY_HINT_CONSUMABLES"},
    {Kind::HERO, "UI_INVENTORY_TAB_SOULS", "UI_INVENTORY_EMPTY_HINT_SOULS"},
    {Kind::COIN, "UI_INVENTORY_TAB_COINS", "UI_INVENTORY_EMPTY_HINT_COINS"},
};

/// The souls of heroes, titans and skins share a tab.
Kind tabOf(Kind kind) {
    return kind == Kind::TITAN || kind == Kind::SKIN ? Kind::HERO : kind;
}

class InventorySlotClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> selection{this, "selection"};
    Child<PlayerInventoryItemTile> tile{this, "tile"};
};

// A click on the tile selects the slot. The popup listens to the list's change signal, not to
// single slots, to redraw the details.
class InventorySlot : public ListItemRenderer<Ref<InventoryItem>> {
    void initialize() override {
        _clip = popupTheme().create<InventorySlotClip>("inventory_slot");
        _clip->tile->signal_click.add(this, &InventorySlot::select);
        addChild(_clip->graphics());
    }

    void commitData() override { _clip->tile->setData(*data()); }
    void commitSelection() override { _clip->selection->graphics()->setVisible(isSelected()); }

    Ref<InventorySlotClip> _clip;
};

class InventoryDetailsClip : public GuiClipNestedContainer {
public:
    Child<InventoryItemIcon> item_icon{this, "item_icon"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_owned{this, "tf_owned"};
    Child<SpecialClipLabel> tf_description{this, "tf_description"};
    Child<ClipLabel> tf_not_for_sale{this, "tf_not_for_sale"};
    Child<ClipButtonLabeled> button_sell{this, "button_sell"};
    Child<ClipButtonLabeled> button_use{this, "button_use"};
    Child<ClipLayout> layout_buttons{this, "layout_buttons",
                                     ClipLayout::horizontalMiddleCentered(8, button_sell, button_use)};
};

/// The grid keeps the columns of a full row, so that a tab of a few items shows them where a full tab starts
/// instead of alone in the middle of the grid.
void keepFullRows(List& grid) {
    const Layout& layout = grid.layout();
    // A slot is created only to measure its width, so the column count follows the theme's own
    // clip.
    const double slot = popupTheme().create<InventorySlotClip>("inventory_slot")->graphics()->width();
    const double room = grid.explicitWidth() - layout.padding.left - layout.padding.right;
    // A row of n tiles has n - 1 gaps, so one gap is added to the room before dividing. With a
    // room of 490, tiles of 90 and gaps of 10, 500 / 100 gives 5, and five tiles with four gaps
    // take exactly 490. Without the added gap the result would be 4.
    const int columns =
        static_cast<int>(std::floor((room + layout.horizontalGap) / (slot + layout.horizontalGap)));
    // Even a grid narrower than one slot keeps one column.
    grid.setLayout(layout.withTilesPerLine(std::max(columns, 1)));
}

} // namespace

class InventoryPageClip : public TabContentClip {
public:
    Child<GameScrolledListClip> items{this, "items"};
    Child<InventoryDetailsClip> details{this, "details"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<ClipLabel> tf_empty_hint{this, "tf_empty_hint"};
};

class PlayerInventoryPopupClip : public PopupClipBase {
public:
    Child<TabsClip> tabs{this, "tabs"};
};

Ref<PlayerInventoryPopupClip> create_dialog_player_inventory() {
    return popupTheme().create<PlayerInventoryPopupClip>("dialog_inventory");
}

PlayerInventoryPopupMediator::PlayerInventoryPopupMediator() {
    // Spending, rewards and the player's initialisation all end in one signal, so the popup needs
    // a single handler to stay current.
    auto announce = [this] { signal_update.dispatch(); };
    player.signal_spendCost.add(this, announce);
    player.signal_takeReward.add(this, announce);
    player.signal_update.initSignal.add(this, announce);
}

Ref<PopupBase> PlayerInventoryPopupMediator::createPopup() {
    return make<PlayerInventoryPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> PlayerInventoryPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Gold, Panel::Stamina});
}

InventoryItemList PlayerInventoryPopupMediator::items(Kind kind) const {
    InventoryItemList list;
    // Whole items and fragments live in separate collections; both are walked, so a tab can show
    // the two kinds of entry together.
    for (const Inventory* inventory :
         {&player.inventory->getItemCollection(), &player.inventory->getFragmentCollection()})
        for (const Ref<InventoryItem>& entry : inventory->toArray()) {
            Kind own = entry->item()->type;
            // The type test compares the tab with tabOf(own), not with the type itself: a titan's
            // soul therefore appears under HERO as well as under NONE. Asking for TITAN directly
            // would match nothing.
            if (entry->amount() > 0 && !entry->item()->hidden && filter_inventory_visible(own) &&
                (kind == Kind::NONE || kind == tabOf(own)))
                list.push_back(entry);
        }
    // Tuples compare from left to right, and false sorts before true: consumables come first, then
    // the types in enum order, whole items before fragments, higher colour ids before lower ones,
    // and last the lower item ids. The colour id is negated to reverse its order, and an item
    // without a colour counts as 0. Entries equal in all of this keep the order of their
    // collection.
    std::ranges::stable_sort(list, {}, [](const Ref<InventoryItem>& entry) {
        const InventoryItemDescription& item = *entry->item();
        return std::tuple(item.type != Kind::CONSUMABLE, item.type, entry->isFragment(),
                          item.color ? -item.color->id : 0, item.id);
    });
    return list;
}

bool PlayerInventoryPopupMediator::canSell(const InventoryItem& item) {
    // An item with an empty sell cost cannot be sold. The tutorial's flag is asked for the HERO
    // type alone; titans and skins depend only on their cost.
    return !item.sellCost().isEmpty() &&
           (item.item()->type != Kind::HERO || Tutorial::flags().canSellHeroFragments());
}

std::optional<PlayerInventoryPopupMediator::Use>
PlayerInventoryPopupMediator::useOf(InventoryItem& item) const {
    // The first match wins, so the order of the checks is the priority: assembling, then
    // exchanging souls, then plain details. Consumables are answered apart and never reach these
    // checks.
    const InventoryItemDescription* kind = item.item();
    if (kind->type == Kind::CONSUMABLE)
        return useOfConsumable(item);
    bool isEquipment = kind->type == Kind::GEAR || kind->type == Kind::SCROLL;
    // With a fragmentCount of 20, a stack of 19 fails this test and goes on to the checks below,
    // while 20 offers assembly. A click crafts one item, even when the stack would be enough for
    // more.
    if (isEquipment && item.isFragment() && kind->fragmentMergeCost && item.amount() >= kind->fragmentCount)
        return Use{"UI_INVENTORY_ASSEMBLE",
                   [kind] { core().commandManager->inventory->inventoryCraftFragments(*kind, 1); }};
    const SoulUtils& souls = *core().soul->utils;
    const Ref<InventoryItem> held(&item);
    // This has to come before the test for HERO further down, which would otherwise claim these
    // souls and offer only their details.
    if (contains(souls.getFragmentsToSell(), held))
        return Use{"UI_SOUL_SALE_EXCHANGE", [this] {
                       PopupList::instance().dialog_soulshop_sell_fragments(false, stashClick("exchange"));
                   }};
    if (contains(souls.getTitansFragmentsToSell(), held))
        return Use{"UI_SOUL_SALE_EXCHANGE", [this] {
                       PopupList::instance().dialog_titan_soulshop_sell_fragments(stashClick("exchange"));
                   }};
    if (isEquipment || kind->type == Kind::HERO)
        return Use{"UI_INVENTORY_DETAILS", [this, kind] {
                       PopupList::instance().popup_item_info(kind, nullptr, stashClick("item_info"));
                   }};
    // A titan's soul that is not among those to exchange, for example, ends here and gets no main
    // button.
    return {};
}

std::optional<PlayerInventoryPopupMediator::Use>
PlayerInventoryPopupMediator::useOfConsumable(InventoryItem& item) const {
    // The cast is dereferenced at once, so the item must be a consumable; useOf() calls this only
    // after testing the type.
    const ConsumableDescription& consumable = *item.item()->as<ConsumableDescription>();
    if (consumable.rewardType == ConsumableDescriptionStorage::REWARD_TYPE_STAMINA)
        return Use{"UI_INVENTORY_USE",
                   [this, &item] { make<UseStaminaItemPopupMediator>(item)->open(stashClick("use")); }};
    if (consumable.rewardType == ConsumableDescriptionStorage::REWARD_TYPE_HERO_EXP)
        return Use{"UI_INVENTORY_USE",
                   [&item] { PopupList::instance().dialog_hero_add_exp(nullptr, &item); }};
    // A box that lets the player choose also has a loot box effect, so it must be caught here,
    // before the general test below sends it to the other popup.
    if (const auto* box = consumable.lootBoxEffect(); box && box->playerChoice)
        return Use{"UI_INVENTORY_OPEN",
                   [this, &consumable] { openLootBoxChoice(consumable, stashClick("open")); }};
    if (consumable.lootBoxEffect())
        return Use{"UI_INVENTORY_OPEN",
                   [this, &item] { make<OpenLootBoxPopupMediator>(item)->open(stashClick("open")); }};
    return {};
}

void PlayerInventoryPopupMediator::action_sell(InventoryItem& item) const {
    make<SellItemPopupMediator>(item)->open(stashClick("sell"));
}

PlayerInventoryPopup::PlayerInventoryPopup(PlayerInventoryPopupMediator* owner)
    : ThemePopup(owner, create_dialog_player_inventory, "inventory") {}

void PlayerInventoryPopup::build() {
    clip->setTitle(translate("UI_MAINMENU_INVENTORY"));
    _page = popupTheme().create<InventoryPageClip>("inventory_page");
    _page->tf_empty->setText(translate("UI_INVENTORY_EMPTY"));
    keepFullRows(*_page->items->list);
    _page->items->list->setItemRenderer<InventorySlot>();
    _page->items->list->signal_change.add(this, &PlayerInventoryPopup::showSelected);

    InventoryDetailsClip& details = *_page->details;
    details.item_icon->setEnabled(false);
    details.tf_not_for_sale->setText(translate("UI_INVENTORY_NOT_FOR_SALE"));
    details.button_sell->initialize(translate("UI_INVENTORY_SELL"),
                                    {this, [this] { mediator->action_sell(*selected()); }});
    // The action is looked up anew at each click, because it may change with the amount and may
    // hold a plain reference to the item. Dereferencing both results relies on showSelected(),
    // which hides the details when nothing is selected and this button when there is no action.
    details.button_use->signal_click.add(this, [this] { mediator->useOf(*selected())->run(); });

    for (const Tab& each : TABS) {
        const Kind kind = each.kind;
        auto tab = make<DefaultTabData>(translate(each.labelKey), kind);
        // All tabs share one page; onTab() changes what its list shows.
        clip->tabs->addTab(tab, _page);
        if (kind == Kind::CONSUMABLE)
            markWhen(this, dynamic_cast<GuiClipNestedContainer*>(clip->tabs->getTabButton(tab)), [] {
                return inventoryMarkers().util.hasTabNotifyByID(toString(Kind::CONSUMABLE));
            }).watch(inventoryMarkers().signal_update);
    }
    clip->tabs->selectedSignal.add(this, &PlayerInventoryPopup::onTab);
    mediator->signal_update.add(this, &PlayerInventoryPopup::refresh);
    // Fills the page for the tab that is current on opening, without waiting for a selection
    // signal.
    onTab();
}

void PlayerInventoryPopup::onTab() {
    Kind kind = currentKind();
    // Each tab choice gets a new collection. It is kept in a field because refresh() later
    // replaces the items inside it instead of handing the list another one.
    _items = make<ListCollection<Ref<InventoryItem>>>(mediator->items(kind));
    _page->items->list->setDataProvider(_items);
    _page->items->list->setSelectedIndex(0);
    // Called directly so that the details match the new tab whether or not the list reports a
    // change of index. For an empty tab this shows the empty texts.
    showSelected();
    // The tab of all items is a tab too: leaving the consumables for it puts their marker out.
    tabSelectedSignal.dispatch(kind == Kind::NONE ? std::string(ALL_TAB) : std::string(toString(kind)));
}

void PlayerInventoryPopup::refresh() {
    if (disposed())
        return;
    List& list = *_page->items->list;
    // The reference keeps the selected item alive while the collection is refilled, so that it can
    // still be searched for afterwards.
    Ref<InventoryItem> before = selected();
    // The old position is read before the refill too; having no selection counts as position 0.
    int place = std::max(0, list.selectedIndex());
    _items->setItems(mediator->items(currentKind()));
    // When the last of an item goes, its neighbour takes the selection.
    int index = list.indexOf(before);
    // An item that is still listed stays selected even if it has moved. If the last of three items
    // goes, place is 2 and the new length 2, so index 1 is selected. If the first goes, index 0
    // stays and now holds its neighbour. An empty list gives -1, which is no selection.
    list.setSelectedIndex(index >= 0 ? index : std::min(place, list.length() - 1));
    showSelected();
}

void PlayerInventoryPopup::showSelected() {
    InventoryItem* item = selected();
    InventoryDetailsClip& details = *_page->details;
    details.graphics()->setVisible(item);
    _page->tf_empty->setVisible(!item);
    _page->tf_empty_hint->setVisible(!item);
    // Nothing below may run without an item. The hint is set here because it depends on the
    // current tab, unlike the fixed text that build() sets.
    if (!item) {
        const Kind kind = currentKind();
        _page->tf_empty_hint->setText(translate(std::ranges::find(TABS, kind, &Tab::kind)->emptyHintKey));
        return;
    }
    details.item_icon->setItem(*item);
    details.tf_name->setText(item->name());
    details.tf_owned->setText(
        Translate::translateArgs("UI_INVENTORY_OWNED", NumberUtils::numberToString(item->amount())));
    // The largest stock is shown whole, in a smaller size beside a large icon.
    details.tf_owned->adjustSizeToFitWidth();
    // A piece of gear tells what it gives; its parts and everything else, what they are.
    details.tf_description->setText(
        describeItem(*item, item->isFragment() ? BattleStatList() : gearStats(*item->item())));
    // Without the Sell button the player would not know whether the item sells at all.
    const bool sells = mediator->canSell(*item);
    // Exactly one of the button and the label is visible for any item.
    details.button_sell->graphics()->setVisible(sells);
    details.tf_not_for_sale->setVisible(!sells);
    // The action is fetched here only for its label and to decide whether the button shows; it is
    // not run.
    auto use = mediator->useOf(*item);
    details.button_use->graphics()->setVisible(use.has_value());
    if (use)
        details.button_use->setLabel(translate(use->labelKey));
}

InventoryItem* PlayerInventoryPopup::selected() const {
    // The list gives a pointer to its stored reference, or null without a selection. The result is
    // a plain pointer that owns nothing, so a caller that changes the list must hold its own
    // reference, as refresh() does.
    const auto* item = _page->items->list->selectedItem<Ref<InventoryItem>>();
    return item ? item->get() : nullptr;
}

Kind PlayerInventoryPopup::currentKind() const {
    // The type named here must be exactly the one that build() stored in the tab, since
    // std::any_cast throws on any other.
    return std::any_cast<Kind>(clip->tabs->currentTab()->data());
}

} // namespace velmora
