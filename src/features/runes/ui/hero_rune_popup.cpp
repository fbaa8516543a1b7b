/*
 * Runs the forge window for one hero, with a page of runes and a page of elements that are kept on
 * the same hero. The constructor makes both pages early so that the assets they need load along
 * with the window's own; onAssetLoaded then builds the clip, initializes the pages and adds them
 * as tabs. From there a tab change refreshes the title and resource panel, a hero change on one
 * page is passed to both, and a resize decides again whether the strip of heroes fits. The
 * navigation executors open the window by key, or lead a player without a clan to one.
 */
#include "features/runes/ui/hero_rune_popup.h"

#include "base/translate.h"
#include "features/clan/model/player_clan.h"
#include "features/runes/ui/forge_tabs.h"
#include "features/runes/ui/hero_rune_tab_content.h"
#include "features/titan_gifts/ui/hero_element_tab_content.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/screen_data.h"
#include "game/ui/widgets/popup_clip_base.h"

namespace velmora {

using Translate::translate;

class HeroRunePopupClip : public PopupClipBase {
public:
    Child<GuiClipLayoutContainer> full_popup_bounds{this, "full_popup_bounds"};
    Child<GuiClipLayoutContainer> popup_bounds{this, "popup_bounds"};
    Child<TabsClip> tabs{this, "tabs"};
};

namespace {

// Takes the tab as a function and calls it only when a request is carried out, so registering the
// keys needs no tab object yet.
NavigateExecutor forgeExecutor(HeroEnchantTabType* (*tab)()) {
    return [tab](const Navigation& request) {
        // The result points at the stored pointer, hence the double indirection. It is null when
        // the request carries no hero, and nothing opens then.
        const auto* const* hero = request.required<const HeroDescription*>("a hero");
        if (!hero)
            return;
        if (!GameModel::player().clan->clan())
            return gameNavigator().navigateToClan(request.source);
        make<HeroRunePopup>(*hero, tab())->open(request.source);
    };
}

} // namespace

HeroRunePopup::HeroRunePopup(const HeroDescription* hero, HeroEnchantTabType* tab)
    : AsyncPopupBase("dialog_hero_runes.rsx", nullptr, true, "heroes_rune_popup"),
      _tab(tab ? tab : HeroEnchantTabType::SYMBOLS()) {
    _contents.emplace_back(HeroEnchantTabType::SYMBOLS(), make<HeroRuneTabContent>(hero, stashParams()));
    _contents.emplace_back(HeroEnchantTabType::ELEMENTS(), make<HeroElementTabContent>(hero, stashParams()));
    // Has to happen before loading starts, since onAssetLoaded hands the loaded asset straight to
    // the pages. A page that needs nothing extra returns an empty name.
    for (const auto& [type, content] : _contents)
        if (const std::string asset = content->getRequiredAsset(); !asset.empty())
            addRequiredAsset(asset);
}

NavigateExecutor HeroRunePopup::getSymbolsExecutor() {
    return forgeExecutor(&HeroEnchantTabType::SYMBOLS);
}

NavigateExecutor HeroRunePopup::getElementsExecutor() {
    return forgeExecutor(&HeroEnchantTabType::ELEMENTS);
}

void registerRuneWindows(KeyNavigator& keys) {
    keys.registerExecutor(HeroRunePopup::SYMBOLS_NAME, HeroRunePopup::getSymbolsExecutor());
    keys.registerExecutor(HeroRunePopup::ELEMENTS_NAME, HeroRunePopup::getElementsExecutor());
}

// Before the clip exists the answer is the tab asked for at construction; afterwards the tab bar
// decides.
HeroEnchantTabType* HeroRunePopup::selectedTab() const {
    return _clip ? static_cast<HeroEnchantTabType*>(_clip->tabs->currentTab()) : _tab;
}

// Searches the pages made in the constructor, so it works before the clip exists. A null or
// unknown tab gives null.
IHeroList* HeroRunePopup::content(const HeroEnchantTabType* tab) const {
    for (const auto& [type, content] : _contents)
        if (type == tab)
            return content;
    return nullptr;
}

void HeroRunePopup::dispose() {
    // The handlers on the pages are added in onAssetLoaded together with the clip, so without a
    // clip there are none to remove.
    if (_clip) {
        for (const auto& [type, content] : _contents)
            content->heroChange.removeAll(this);
        _clip->tabs->destroy();
    }
    AsyncPopupBase::dispose();
}

void HeroRunePopup::onAssetLoaded() {
    _clip = setupClip<HeroRunePopupClip>("dialog_hero_runes");
    _clip->setTitle(translate("UI_DIALOG_RUNES_NAME"));
    _clip->dialog_frame->graphics()->setTouchable(false);

    // Worked out before the pages are initialized, because each needs to know at once whether to
    // show its strip.
    const bool showHeroList = fitToScreen();

    RsxGameAsset& forge = *asset();
    // Set before the first addTab so that both tab buttons are made by this factory.
    _clip->tabs->tabFactory = create_side_dialog_tab_hero;
    for (const auto& [type, content] : _contents) {
        content->initialize(forge, showHeroList);
        _clip->tabs->addTab(type, content);
        content->heroChange.add(this, &HeroRunePopup::onHeroChange);
    }
    // Selecting comes before subscribing, so the first refresh is the explicit call below and not
    // onTabChange.
    _clip->tabs->selectTab(_tab);
    _clip->tabs->selectedSignal.add(this, &HeroRunePopup::onTabChange);
    refreshTitleAndPanels();
}

/// Whether the screen is high enough for the window with its strip of heroes; centred on the window so sized.
bool HeroRunePopup::fitToScreen() {
    const UiScreenArea& area = screenData().uiArea();
    // Dividing by the scale turns the screen height into the clip's units. A height of 900 at
    // scale 1.5 gives 600, so full bounds of 620 do not fit and the smaller bounds are used; an
    // exact fit counts as fitting.
    const bool showHeroList = area.height / area.scale >= _clip->full_popup_bounds->graphics()->height();
    centerPopupBy((showHeroList ? _clip->full_popup_bounds : _clip->popup_bounds)->graphics());
    return showHeroList;
}

void HeroRunePopup::onScreenResize() {
    // A resize can arrive while the asset is still loading, when there are no bounds to measure.
    if (_clip) {
        const bool showHeroList = fitToScreen();
        for (const auto& [type, content] : _contents)
            content->showHeroList(showHeroList);
    }
    AsyncPopupBase::onScreenResize();
}

// Puts this window's resources back in the shared panel, which refreshTitleAndPanels leaves alone
// while the window is not active.
void HeroRunePopup::onActivate() {
    if (_clip)
        refreshTitleAndPanels();
}

void HeroRunePopup::onTabChange() {
    _tab = selectedTab();
    refreshTitleAndPanels();
}

// The page that reported the change is called too, so a page's setHero must cope with the hero it
// already shows.
void HeroRunePopup::onHeroChange(const HeroDescription* hero) {
    for (const auto& [type, content] : _contents)
        content->setHero(hero);
}

void HeroRunePopup::refreshTitleAndPanels() {
    IHeroList* shown = content(selectedTab());
    if (!shown)
        return;
    _clip->setTitle(shown->header());
    // The resource panel is shared between popups, so a window that is not active must not replace
    // its contents. The title belongs to this window and is set either way.
    if (active())
        GamePopupManager::instance().resourcePanel().setResourcePanelList(shown->resourcePanelList(),
                                                                          stashParams());
}

} // namespace velmora
