/*
 * Runs the store window, with one tab for each open shop and a row that tells when the goods
 * change and what changing them now costs. Loading builds the contents first, then the tabs that
 * use them, and ends in `onTabSelected`, which also runs on a tab change and on activation. That
 * method points the title, refresh row and resource panel at `_current`, the type of the shop on
 * show, which the refresh button and the timer read too. `_loaded` marks that the clip and its
 * helpers exist; activation and disposal check it, since either can come before the asset. A clan
 * update can close shops while the window is open, and their tabs are then removed.
 */
#include "features/shops/ui/shop_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "display/image.h"
#include "features/clan/model/player_clan.h"
#include "features/home/ui/hover_sound.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/ui/cinema_tab.h"
#include "features/shops/ui/shop_grid.h"
#include "features/souls/model/soul_manager.h"
#include "game/assets/item_textures.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/offers/video.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/stash.h"
#include "game/tutorial/nodes.h"
#include "game/tutorial/target.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/cost_button.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

/// The shops that may have a tab of the store.
constexpr std::array STORE_SHOPS{ShopType::MERCHANT, ShopType::GOBLIN,      ShopType::GODFATHER,
                                 ShopType::ARENA,    ShopType::GRAND_ARENA, ShopType::TOWER,
                                 ShopType::GUILD,    ShopType::SOUL_SHOP,   ShopType::SOCIAL_SHOP,
                                 ShopType::CINEMA,   ShopType::BOSS};

/// The refresh row: when the goods change next, and what changing them now costs.
class ShopRefreshRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_refresh_text{this, "tf_refresh_text"};
    Child<ClipLabel> tf_refresh_time{this, "tf_refresh_time"};
    Child<ClipButton> refresh_button{this, "refresh_button"};
    Child<CostPanel> cost_panel{this, "cost_panel"};
};

/// A shop's tab, with the icons of the currencies that its prices take.
class ShopPopupSideTab : public PopupSideTab {
public:
    // The icons wait until the shop's model is ready. A tab without shop data, or a shop without a
    // model, gets no icons. The type is captured by copy, so the callback doesn't depend on the
    // tab data.
    void setData(Ref<ITabData> tab) override {
        PopupSideTab::setData(tab);
        const auto* shop = dynamic_cast<const ShopTabData*>(tab.get());
        if (ShopModel* model = shop ? core().shop->model->getShopByType(shop->type) : nullptr)
            model->ready().isReady(this, [this, type = shop->type] { showCurrencies(type); });
    }

private:
    // Shows at most two currencies, in the order given: of three the third is left out, and with
    // one the second place is emptied.
    void showCurrencies(const std::string& type) {
        const std::vector<const InventoryItemDescription*> currencies =
            core().shop->utils->getAllShopCostCurrencies(type);
        for (size_t index = 0; index < 2; ++index) {
            GuiClipLayoutContainer* place = (index == 0 ? layout_icon_1 : layout_icon_2).get();
            if (!place)
                continue;
            // Emptied before the check for a currency, so a repeated call neither stacks icons nor
            // leaves an old one behind.
            place->layoutGroup()->removeChildren();
            if (index >= currencies.size())
                continue;
            const Ref<Image> icon = make<Image>(AssetStorageUtil::getItemGUIIcon(*currencies[index]));
            icon->setWidth(place->graphics()->width());
            icon->setHeight(place->graphics()->height());
            place->layoutGroup()->addChild(icon);
        }
    }
};

} // namespace

class ShopPopupClip : public PopupClipBase {
public:
    Child<TabsClip> tabs{this, "tabs"};
    Child<ShopRefreshRowClip> refresh_block_layout_container{this, "refresh_block_layout_container"};
};

Ref<ShopPopupClip> create_dialog_shop() {
    return popupTheme().create<ShopPopupClip>("dialog_shop");
}

// The shop and slot are only a request at this point. `addTabs` hands the slot to the matching tab
// and corrects `_current` if that shop has no tab.
ShopPopup::ShopPopup(std::string shopType, Ref<ShopSlotValueObject> slot)
    : AsyncPopupBase("dialog_common_shop.rsx", nullptr, true, std::string(WINDOW_NAME)),
      _current(std::move(shopType)),
      _slot(std::move(slot)) {}

// The level is checked when the navigation runs, not when the executor is made. For a shop that
// needs team level 10, level 9 does nothing and level 10 opens it; an unknown shop does nothing
// either.
NavigateExecutor ShopPopup::getExecutor(std::string shopType) {
    return [shopType](const Navigation& navigation) {
        const ShopDescription* shop = core().shop->lib.getShopByType(shopType);
        if (shop && shop->levelRequirement->teamLevel <= GameModel::player().teamLevel())
            gameNavigator().navigateToShop(shopType, navigation.source);
    };
}

// A quest whose id is not a coin leads to the merchant. For a coin, the first available shop that
// deals in it opens; if none is available, nothing happens.
void ShopPopup::helpWithQuest(const QuestGoal& quest, const PopupStashEventParams& source) {
    const CoinDescription* coin = DataStorage::coin().getById(quest.functionArgs["id"].asInt());
    if (!coin)
        return gameNavigator().navigateToShop(std::string(ShopType::MERCHANT), source);
    for (const std::string& shop : core().shop->utils->getShopsByCurrency(coin))
        if (core().shop->utils->isShopAvailable(shop))
            return gameNavigator().navigateToShop(shop, source);
}

// The order is the model's, as `STORE_SHOPS` only filters. Opening and `dropClosedShops` both use
// this list, so they agree on what counts as open.
std::vector<std::string> ShopPopup::tabShops() {
    std::vector<std::string> shops;
    for (const std::string& type : core().shop->model->getShopsTypes())
        if (std::ranges::count(STORE_SHOPS, type) > 0 && core().shop->utils->isShopAvailable(type))
            shops.push_back(type);
    return shops;
}

void ShopPopup::onAssetLoaded() {
    hoverSounds().shop.shopOpen();
    _clip = create_dialog_shop();
    showClip(*_clip);
    TabsClip& tabs = *_clip->tabs;
    // The factory and layout are set before `addTabs`, so that the tabs added there get the
    // currency icons and the spacing.
    tabs.tabFactory = [] { return popupTheme().create<ShopPopupSideTab>("dialog_side_tab_slim"); };
    tabs.setTabsLayout(Layout::vertical(2));
    createContents();
    addTabs();

    ShopRefreshRowClip& row = *_clip->refresh_block_layout_container;
    row.tf_refresh_text->setText(translate("UI_SHOP_REFRESH_AT"));
    // Reads `_current` at the click, so the one handler refreshes whichever shop is on show.
    row.refresh_button->signal_click.add(this, [this] { core().shop->service->shopRefresh(_current); });

    _rewardAnimations = flyPurchases(*this, [this] { return currentContent(); });
    GameTimer::instance().oneSecTimer.add(this, &ShopPopup::updateRefreshTime);
    // Set once the clip, tabs and animations exist, because `onActivate` and `dispose` use them
    // without further checks.
    _loaded = true;
    // Called directly because `addTabs` connects its listener after adding the tabs, so the first
    // selection may have passed unheard.
    onTabSelected();
}

/// The contents that the tabs show: the grid that most shops share, and the cinema's and the boss's own.
void ShopPopup::createContents() {
    _grid = asset()->create<CommonShopTabContent>("common_shop_tab");
    _cinema = asset()->create<CinemaShopTabContent>("cinema_shop_tab");
    // Counted once per loading of the window, whether or not the player goes to the cinema's tab.
    if (core().offers->video->isEnabled()) {
        Stash::sendClientStat(
            "ads_placement_impression",
            Json::object({{"ad_format", "RV"}, {"placement", std::string(VideoPlacement::CINEMA.alias)}}),
            false, ".user.");
    }

    // Decided once, at loading. Otherwise `_boss` stays null and `contentFor` falls back to the
    // shared grid.
    if (core().shop->utils->isShopAvailable(ShopType::BOSS)) {
        // The boss's goods are split by kind, in small tabs above the grid.
        _boss = asset()->create<CommonShopTabContent>("arena_league_shop_tab");
        // Turns the line back on, as `CommonShopTabContent::setNode` hides it.
        if (_boss->list_clip->top_line)
            _boss->list_clip->top_line->graphics()->setVisible(true);
    }
}

/// A tab for each open shop, opening on the shop asked for, and on the slot asked for in it.
void ShopPopup::addTabs() {
    TabsClip& tabs = *_clip->tabs;
    const ITabData* requested = nullptr;
    for (const std::string& type : tabShops()) {
        const Ref<ShopTabData> tab = make<ShopTabData>(type);
        if (type == _current) {
            // Given before the tab is added, because adding the first tab may already show it, and
            // with it the slot.
            tab->slot = _slot;
            requested = tab.get();
        }
        tabs.addTab(tab, contentFor(type));
    }
    // Connected after the loop, so that tabs being added don't run `onTabSelected`.
    tabs.selectedSignal.add(this, &ShopPopup::onTabSelected);
    GameModel::player().clan->signal_clanUpdate.add(this, &ShopPopup::dropClosedShops);
    // A tab that is already shown is not selected a second time.
    if (requested && requested != tabs.currentTab())
        tabs.selectTab(requested);
    if (auto* shown = dynamic_cast<ShopTabData*>(tabs.currentTab())) {
        // The grid has used the slot by now; left in place, it would scroll and highlight again on
        // a return to this tab.
        shown->slot = nullptr;
        // If the shop asked for has no tab, the window goes on with the one shown. It also makes
        // `onTabSelected` see no switch at opening, so the fragment sale doesn't pop up then.
        _current = shown->type;
    }
}

void ShopPopup::onActivate() {
    if (!_loaded)
        return;
    // Another window may have replaced the resource panel's list in the meantime; this sets it
    // again for the current shop.
    onTabSelected();
    if (_current == ShopType::CINEMA)
        _cinema->init();
}

// Can run before the asset is loaded, hence the checks. The cinema is cleared whichever tab is
// shown, while `onActivate` starts it only on its own tab.
void ShopPopup::onDeactivate() {
    if (_cinema)
        _cinema->clear();
    if (_loaded)
        finishRewardAnimations();
}

// The timer, the clan and the refillable outlive the window, so its listeners must come off them.
// If the window closes before loading ends, the clip and animations are null and that part is
// skipped.
void ShopPopup::dispose() {
    GameTimer::instance().oneSecTimer.removeAll(this);
    if (_loaded) {
        hoverSounds().shop.shopClosed();
        GameModel::player().clan->signal_clanUpdate.removeAll(this);
        _clip->tabs->destroy();
        if (_refillable)
            _refillable->signal_update.removeAll(this);
        _rewardAnimations->dispose();
    }
    AsyncPopupBase::dispose();
}

// Tabs can share one content object: the arena's and the tower's both get `_grid`, which is
// refilled on each switch. State kept in the grid therefore belongs to the shop it shows now.
Ref<CommonShopTabContent> ShopPopup::contentFor(std::string_view type) const {
    if (type == ShopType::CINEMA)
        return _cinema;
    if (type == ShopType::BOSS && _boss)
        return _boss;
    return _grid;
}

// Null before the clip exists or while no tab is selected; `flyPurchases` then flies nothing.
CommonShopTabContent* ShopPopup::currentContent() const {
    const ITabData* tab = _clip ? _clip->tabs->currentTab() : nullptr;
    return tab ? dynamic_cast<CommonShopTabContent*>(_clip->tabs->getTabContent(tab)) : nullptr;
}

void ShopPopup::onTabSelected() {
    const auto* tab = dynamic_cast<const ShopTabData*>(_clip->tabs->currentTab());
    if (!tab)
        return;
    // Taken before `_current` changes. It is false when this runs again for the same shop, as on
    // activation, so the fragment sale opens only on a real change of tab.
    const bool switched = tab->type != _current;
    _current = tab->type;
    _clip->setTitle(tab->label());

    // The old listener goes before the pointer is replaced; otherwise the former shop's refillable
    // would go on calling this window. It also keeps repeated calls from adding a second listener.
    if (_refillable)
        _refillable->signal_update.removeAll(this);
    const ShopDescription* shop = core().shop->lib.getShopByType(_current);
    _refillable = shop ? GameModel::player().refillable->getById(shop->resetRefillableId) : nullptr;
    if (_refillable)
        _refillable->signal_update.add(this, &ShopPopup::updateRefreshPrice);
    // A shop without a refillable can't be refreshed, so the whole row disappears, its time
    // included.
    _clip->refresh_block_layout_container->graphics()->setVisible(_refillable);

    // Flights still under way are finished while the panels they aim at are in place, before the
    // list is replaced.
    finishRewardAnimations();
    // The resource panel is shared between windows, so an inactive one leaves it alone;
    // `onActivate` sets it later.
    if (active())
        GamePopupManager::instance().resourcePanel().setResourcePanelList(resourcePanelList(), stashParams());
    updateRefreshPrice();
    updateRefreshTime();
    // Last, so that the sale's own counters stand above it rather than the tab's.
    if (switched && _current == ShopType::SOUL_SHOP && core().soul->utils->hasFragmentsToSell())
        PopupList::instance().dialog_soulshop_sell_fragments(false, stashParams());
}

// Selects before it removes. With merchant, guild and tower tabs and the guild's on show, a closed
// guild shop means that merchant is selected and then the guild tab goes. If no shop is open,
// nothing is selected. Shops that have opened since get no tab here.
void ShopPopup::dropClosedShops() {
    TabsClip& tabs = *_clip->tabs;
    const std::vector<std::string> open = tabShops();
    const auto isOpen = [&](const ITabData* tab) {
        return std::ranges::count(open, dynamic_cast<const ShopTabData&>(*tab).type) > 0;
    };
    // A separate list to walk, as `removeTab` changes the tabs during the last loop.
    const std::vector<Ref<ITabData>> shown = tabs.getTabs();
    // A closed shop's goods would only be refused: the window goes on with the first shop still open.
    if (tabs.currentTab() && !isOpen(tabs.currentTab()))
        for (const Ref<ITabData>& tab : shown)
            if (isOpen(tab.get())) {
                tabs.selectTab(tab.get());
                break;
            }
    for (const Ref<ITabData>& tab : shown)
        if (!isOpen(tab.get()))
            tabs.removeTab(tab.get());
}

// Built from `_current`, so that must be up to date before the call. Starmoney is added for
// whichever shop is shown.
Ref<ResourcePanelValueObjectGroup> ShopPopup::resourcePanelList() {
    const Ref<ResourcePanelValueObjectGroup> panels = shopCurrencies(_current);
    panels->require_starmoney(true);
    return panels;
}

void ShopPopup::updateRefreshPrice() {
    ShopRefreshRowClip& row = *_clip->refresh_block_layout_container;
    // The price is null without a refillable or when its refill cost is empty; button and price
    // are then hidden, so no outdated price stays visible. The refillable's signal runs this again
    // when it changes.
    const Ref<InventoryItem> price = _refillable ? _refillable->refillCost().outputDisplayFirst() : nullptr;
    row.refresh_button->graphics()->setVisible(price);
    row.cost_panel->graphics()->setVisible(price);
    if (price)
        row.cost_panel->setCostData(price);
}

// Runs each second and on a tab change, so a new tab doesn't show the former shop's time until the
// next tick. Without a model the time is 0.
void ShopPopup::updateRefreshTime() {
    const ShopModel* shop = core().shop->model->getShopByType(_current);
    _clip->refresh_block_layout_container->tf_refresh_time->setText(
        TimeFormatter::toMS2(shop ? shop->getTimeLeft() : 0));
}

// The animations are still null if `addTabs` selects a tab during loading, hence the check.
// Flights are completed before the panels they use are cleared.
void ShopPopup::finishRewardAnimations() {
    if (_rewardAnimations) {
        _rewardAnimations->complete();
        _rewardAnimations->clearPanels();
    }
}

TutorialNode ShopPopup::tutorialNode() const {
    return TutorialNodes::SHOP;
}

// Has a side effect: for a piece of gear it switches to the first shop listed as selling it. The
// grid shown there registers its own actions and offers the buy button. Before loading there is
// nothing to point at, so the holder is empty.
TutorialActionsHolder ShopPopup::registerTutorial(const TutorialTarget& target) {
    TutorialActionsHolder actions = TutorialActionsHolder::create(this);
    if (!_clip)
        return actions;
    actions.addCloseButton(_clip->button_close.get());
    if (const auto* gear = target.get<InventoryItemDescription>()) {
        const std::vector<std::string> shops = core().shop->utils->getShopsByItem(InventoryItem(gear), true);
        // An empty list of shops gives no tabs to walk, which keeps `shops.front()` from being
        // called on it.
        for (const Ref<ITabData>& tab : shops.empty() ? std::vector<Ref<ITabData>>() : _clip->tabs->getTabs())
            if (dynamic_cast<const ShopTabData&>(*tab).type == shops.front())
                _clip->tabs->selectTab(tab.get());
    }
    return actions;
}

} // namespace velmora
