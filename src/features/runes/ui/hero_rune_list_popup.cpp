/*
 * Fills the forge's hero list window with two pages of hero portraits and opens HeroRunePopup for
 * the portrait that is clicked, on the tab of the page it was clicked in. HeroRuneListPopup::build
 * makes one HeroListRuneTabContent for each tab, and the page sets up its own list in setNode. A
 * click leaves ForgeHeroRenderer as EVENT_SELECT and reaches the page's onPick with the hero. The
 * popup's _tab follows the selected tab and decides which tutorial node the window reports. The
 * static entry points test clan membership before they open the list.
 */
#include "features/runes/ui/hero_rune_list_popup.h"

#include "controls/layout.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/runes/ui/forge_tabs.h"
#include "features/runes/ui/hero_rune_popup.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

/// A hero of the lists: the portrait alone, without the hero window's red dot, which speaks of what the hero
/// window can do and not the forge.
class HeroRuneListPopupItemClip : public ClipButton {
public:
    Child<HeroPortrait> portrait{this, "portrait"};
};

Ref<HeroRuneListPopupItemClip> create_dialog_hero_rune_list_item() {
    return popupTheme().create<HeroRuneListPopupItemClip>("dialog_hero_list_rune_panel");
}

namespace {

using Hero = Ref<PlayerHeroListValueObject>;

// The clip and its click handler are made in initialize, and everything that depends on the hero
// is set in commitData. Anything new that varies by hero belongs in commitData, or it would go
// stale when the data changes.
class ForgeHeroRenderer : public ListItemRenderer<Hero> {
private:
    void initialize() override {
        _clip = create_dialog_hero_rune_list_item();
        // The event names no hero; the list's handler receives the item as its argument.
        _clip->signal_click.add(this, [this] { dispatchDataEvent(EVENT_SELECT); });
        addChild(_clip->graphics());
        setSize(_clip->graphics()->width(), _clip->graphics()->height());
    }

    void commitData() override {
        // Gives each entry a name of its own: id 12 becomes "hero_12".
        setName(concat("hero_", data()->id()));
        _clip->portrait->setData(data());
    }

    Ref<HeroRuneListPopupItemClip> _clip;
};

} // namespace

/// One page of the list: every hero of the player, for one page of the forge.
class HeroListRuneTabContent : public TabContentClip {
public:
    Child<ClipLabel> tf_hint{this, "tf_hint"};
    Child<GameScrolledListClip> list_clip{this, "list_clip"};

    // The tab comes in through the constructor because setNode already needs it to choose the
    // hint.
    explicit HeroListRuneTabContent(HeroEnchantTabType* tab) : _tab(tab) {}

    void setNode(const Node& node) override {
        TabContentClip::setNode(node);
        // The list alone does not say what picking a hero is for.
        tf_hint->setText(translate(_tab == HeroEnchantTabType::SYMBOLS() ? "UI_DIALOG_FORGE_HINT_SYMBOLS"
                                                                         : "UI_DIALOG_FORGE_HINT_ELEMENTS"));
        // Kept as a member in the order given to the list, so that scrollToHero can use a position
        // in _heroes as a display index. Sorting or filtering one without the other would scroll
        // to the wrong hero.
        _heroes = ownedHeroList(GameModel::player());
        List& list = *list_clip->list;
        list.setLayout(Layout::tiledRows(8).padded({.top = 12, .bottom = 12, .left = 12}));
        list.setItemRenderer<ForgeHeroRenderer>();
        list.onItemEvent<Hero>(ItemRenderer::EVENT_SELECT, this, &HeroListRuneTabContent::onPick);
        list.setItems(_heroes);
    }

    // The source is read only when a hero is picked, so it may be set after the page has been
    // created.
    void setStashParams(PopupStashEventParams source) { _source = std::move(source); }

    // Finds the entry by comparing description pointers. A hero that is not in the list leaves the
    // scroll position alone.
    void scrollToHero(const HeroDescription* hero) {
        const auto found = std::ranges::find(_heroes, hero, &PlayerHeroListValueObject::hero);
        if (found != _heroes.end())
            list_clip->list->scrollToDisplayIndex(static_cast<int>(found - _heroes.begin()), 0.5);
    }

    // The exchange empties _heroes before the first dispose, so a second call finds nothing left
    // to dispose.
    void destroy() override {
        for (const Hero& hero : std::exchange(_heroes, {}))
            hero->dispose();
    }

private:
    // Passes on the page's own tab, so a hero picked on the elements page opens the forge on
    // elements.
    void onPick(const Hero& hero) {
        make<HeroRunePopup>(hero->hero(), _tab)->open(Stash::click("hero", _source));
    }

    HeroEnchantTabType* _tab;
    std::vector<Hero> _heroes;
    PopupStashEventParams _source;
};

class HeroListTabsDialogClip : public PopupClipBase {
public:
    Child<TabsClip> tabs{this, "tabs"};
    Child<GuiClipLayoutContainer> position_placer{this, "position_placer"};
};

void HeroRuneListPopup::navigateToRunes(const PopupStashEventParams& source) {
    const MechanicNavigator& mechanics = gameNavigator().mechanicHelper;
    // This test only asks, so the way to the clan for a player without one has to be taken in the
    // else branch.
    if (mechanics.isInClan())
        PopupList::instance().dialog_hero_rune_list(source, std::string(HeroEnchantTabType::SYMBOLS_TYPE));
    else
        mechanics.clan(source);
}

void HeroRuneListPopup::navigateToTitanGift(const PopupStashEventParams& source) {
    // The helper gets the source because it starts the clan search itself when the answer is no;
    // hence there is no else branch.
    if (gameNavigator().mechanicHelper.checkIfInClanAndSearchForClanIfNot(source))
        PopupList::instance().dialog_hero_rune_list(source, std::string(HeroEnchantTabType::ELEMENTS_TYPE));
}

HeroRuneListPopup::HeroRuneListPopup(HeroEnchantTabType* tab)
    : ThemePopup(nullptr, "dialog_hero_list_forge", WINDOW_NAME),
      _tab(tab ? tab : HeroEnchantTabType::SYMBOLS()) {}

// Tabs are told apart by pointer, and a tab other than SYMBOLS() counts as the titan gift's.
TutorialNode HeroRuneListPopup::tutorialNode() const {
    return _tab == HeroEnchantTabType::SYMBOLS() ? TutorialNavigator::RUNE_HEROES
                                                 : TutorialNavigator::TITAN_GIFT_HEROES;
}

// Scrolls the page of the current tab to the target when the target is a hero, then offers both
// tab buttons and the close button as tutorial actions. The casts give null for a page or button
// of another type, and that step is then skipped.
TutorialActionsHolder HeroRuneListPopup::registerTutorial(const TutorialTarget& target) {
    TutorialActionsHolder actions = TutorialActionsHolder::create(this);
    if (const auto* hero = target.unit() ? target.unit()->as<HeroDescription>() : nullptr)
        if (auto* page = dynamic_cast<HeroListRuneTabContent*>(clip->tabs->getTabContent(_tab)))
            page->scrollToHero(hero);
    if (auto* elements = dynamic_cast<ClipButton*>(clip->tabs->getTabButton(HeroEnchantTabType::ELEMENTS())))
        actions.addButton(TutorialNavigator::TITAN_GIFT_HEROES, elements);
    if (auto* symbols = dynamic_cast<ClipButton*>(clip->tabs->getTabButton(HeroEnchantTabType::SYMBOLS())))
        actions.addButton(TutorialNavigator::RUNE_HEROES, symbols);
    return actions.addCloseButton(clip->button_close);
}

void HeroRuneListPopup::dispose() {
    // The clip can still be null here if the popup is disposed before it was built.
    if (clip)
        clip->tabs->destroy();
    ThemePopup::dispose();
}

void HeroRuneListPopup::build() {
    clip->setTitle(translate("UI_DIALOG_HERO_RUNE_LIST_TITLE"));
    for (HeroEnchantTabType* type : {HeroEnchantTabType::SYMBOLS(), HeroEnchantTabType::ELEMENTS()}) {
        const auto page = popupTheme().create<HeroListRuneTabContent>("hero_list_tab", type);
        page->setStashParams(stashParams());
        clip->tabs->addTab(type, page);
    }
    // Selected before the handler is added, so the opening tab does not run onTabChange; _tab
    // already holds it.
    clip->tabs->selectTab(_tab);
    clip->tabs->selectedSignal.add(this, &HeroRuneListPopup::onTabChange);
    centerPopupBy(clip->position_placer->graphics());
}

void HeroRuneListPopup::onTabChange() {
    // Updated before the tutorial is told, because tutorialNode and registerTutorial both read
    // _tab.
    _tab = static_cast<HeroEnchantTabType*>(clip->tabs->currentTab());
    Tutorial::updateActionsFrom(this);
}

} // namespace velmora
