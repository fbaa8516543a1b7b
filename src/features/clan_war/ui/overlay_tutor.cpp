/*
 * Lays a tutorial over a full-screen window the first time it opens, and lets an info button bring
 * it back. The constructor reads the seen flag before setting it, and that old value later decides
 * whether the overlay starts shown with fades or hidden behind the info button. A paged tutorial
 * must build its scroll row, through startPaging, before its radio buttons are made, since their
 * number comes from the pages. OK, the radio buttons and swipes all move the same scroll
 * container, and the end of a scroll brings the OK button and the selected radio button back in
 * step with the page.
 */
#include "features/clan_war/ui/overlay_tutor.h"

#include "base/global.h"
#include "base/logger.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "controls/scroller.h"
#include "display/image.h"
#include "display/tween.h"
#include "game/assets/rsx_game_asset.h"
#include "game/config/player_settings.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/screen_data.h"
#include "game/ui/widgets/toggle_group.h"

#include <deque>

namespace velmora {
namespace {

using Translate::translate;

constexpr const OverlayTutorType* CONSTANTS[] = {
    &OverlayTutorType::START_SCREEN, &OverlayTutorType::PLAN_SCREEN, &OverlayTutorType::ATTACK_SCREEN,
    &OverlayTutorType::ZEPPELIN_POPUP, &OverlayTutorType::ARENA_LEAGUE_POPUP};

/// The kinds that were named after start-up, with the texts of their entries.
struct MadeKinds {
    // A kind's entry is only a view, so its text has to live here. Deques are used because adding
    // at the end never moves the elements already there: in a vector, growth would break the
    // references that valueOf hands out and the views into short strings.
    std::deque<std::string> entries;
    std::deque<OverlayTutorType> kinds;
};

// The settings are looked up by the kind's entry, and a kind without a setting fails the check. As
// the clip's constructor calls this, a tutorial can be made only for a kind whose entry is a key
// there, even though valueOf accepts any text.
PlayerSetting<bool>& seenFlag(const OverlayTutorType& type) {
    auto& flags = GameModel::player().settings->clanWarTutor;
    const auto flag = flags.find(std::string(type.entry));
    ensure(flag != flags.end(), "no player setting keeps whether the tutorial was seen");
    return *flag->second;
}

void setTransparent(std::initializer_list<DisplayObject*> objects) {
    for (DisplayObject* object : objects)
        object->setAlpha(0);
}

} // namespace

// Kinds are compared by address, so an entry must never get two objects. The constants are
// searched first, then the kinds made earlier, and only an entry found in neither is added.
const OverlayTutorType& OverlayTutorType::valueOf(std::string_view entry) {
    for (const OverlayTutorType* kind : CONSTANTS)
        if (kind->entry == entry)
            return *kind;
    MadeKinds& made = global<MadeKinds>();
    for (const OverlayTutorType& kind : made.kinds)
        if (kind.entry == entry)
            return kind;
    // The inner call stores the text first, so that the new kind's view points at the kept copy
    // and not at the caller's characters, which may be gone after the call.
    return made.kinds.emplace_back(OverlayTutorType{made.entries.emplace_back(entry)});
}

// The list is a snapshot: a kind made later by valueOf is missing from it, but the pointers in it
// stay good as more are added.
std::vector<const OverlayTutorType*> OverlayTutorType::getItems() {
    std::vector<const OverlayTutorType*> items(std::begin(CONSTANTS), std::end(CONSTANTS));
    for (const OverlayTutorType& kind : global<MadeKinds>().kinds)
        items.push_back(&kind);
    return items;
}

// The members are set up before the body runs, so _tutorShown keeps the old value of the flag. On
// a first showing it stays false for this clip's whole life, while the next clip of the same kind
// reads true.
OverlayTutorClip::OverlayTutorClip(const OverlayTutorType& type, std::string statOpen, std::string statClose)
    : _tutorType(type),
      _statOpen(std::move(statOpen)),
      _statClose(std::move(statClose)),
      _tutorShown(seenFlag(type).getValue()) {
    if (!_tutorShown)
        seenFlag(type).setValue(true);
}

OverlayTutorClip::~OverlayTutorClip() = default;

// The container's own setNode has to come first, because place moves the background, the buttons
// and, through placePanels, panels inside the pages. No scroll row exists yet at this point, so
// place leaves it out and createScroll lays it out later.
void OverlayTutorClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    place();
    screenData().resize.add(this, &OverlayTutorClip::place);
    layout_tabs->layoutGroup()->setLayout(Layout::horizontal(6).centered());
    button_info->graphics()->setVisible(false);
    button_info->signal_click.add(this, &OverlayTutorClip::onInfo);
    button_ok->initialize(translate("UI_COMMON_OK"), {this, &OverlayTutorClip::onOk});
}

void OverlayTutorClip::place() {
    const FullScreenPopupParams screen;
    screen.cover(*bg->graphics());
    // OK keeps to the corner that the layout gives it.
    DisplayObject& ok = *button_ok->graphics();
    // The side is judged from the layout's position and not the current one, so a resize can't
    // flip it. With a base width of 1000, a button laid out at x 400 counts as left and moves by
    // minus uiOffsetX; one at 700 moves by plus uiOffsetX.
    const bool okOnTheLeft = _layout.of(ok).x < ScreenData::baseWidth / 2.0;
    _layout.moveBy(ok, okOnTheLeft ? -screen.uiOffsetX : screen.uiOffsetX, screen.uiOffsetY);
    _layout.moveBy(*layout_tabs->graphics(), 0, screen.uiOffsetY);
    _layout.moveBy(*button_info->graphics(), -screen.uiOffsetX, -screen.uiOffsetY);
    placePanels(screen);
    if (_scrollContainer)
        placeScroll(screen);
}

void OverlayTutorClip::dispose() {
    button_ok->signal_click.removeAll(this);
    button_info->signal_click.removeAll(this);
    // The fade's start callback uses this clip, so the fade is stopped before the clip is torn
    // down.
    if (_okFade)
        _okFade->stop();
    if (_toggle)
        _toggle->dispose();
    GuiClipNestedContainer::dispose();
}

// The pages are kept as bare pointers, so they must stay alive as long as the row is laid out. The
// swipe rule is multiplied by 1000 to turn units a millisecond into units a second, 0.5 becoming
// 500; without the rule the container keeps its own speed.
void OverlayTutorClip::createScroll(std::vector<DisplayObject*> pages, bool overApplicationArea) {
    _overApplicationArea = overApplicationArea;
    _pages = std::move(pages);
    _pageStrip = make<Sprite>();
    for (DisplayObject* page : _pages) {
        // Each page spans the row, whatever part of it its panels cover, so that paging lands on it.
        auto extent = make<Quad>(1, 1);
        // The quad is there only for its size, so it is neither drawn nor able to take touches.
        extent->setVisible(false);
        extent->setTouchable(false);
        _pageStrip->addChild(extent);
        _extents.push_back(extent);
        _pageStrip->addChild(page);
    }
    _scrollContainer = make<ScrollContainer>();
    _scrollContainer->setScrollPolicy(ScrollPolicy::On, ScrollPolicy::Off);
    _scrollContainer->setSnapToPages(true);
    // The rule is the world map's too, in units a millisecond.
    if (const Json swipe = DataStorage::rule().getValue("swipeMinVelocity"); swipe.hasValue())
        _scrollContainer->setPageTurnSpeed(swipe.asNumber() * 1000);
    _scrollContainer->viewPort().addChild(_pageStrip);
    _scrollContainer->signal_scrollStart.add(this, &OverlayTutorClip::onScrollStart);
    _scrollContainer->signal_scrollComplete.add(this, &OverlayTutorClip::onScrollComplete);
    container()->addChildAt(_scrollContainer, 1);
    placeScroll(FullScreenPopupParams());
}

void OverlayTutorClip::placeScroll(const FullScreenPopupParams& screen) {
    // Where the row shows, in the clip's space; each page keeps the base screen's coordinates in it.
    const Rect area =
        _overApplicationArea
            ? Rect::fromEdges(screen.left(), screen.top(), screen.right(), screen.bottom())
            : Rect{0, 0, static_cast<double>(screen.baseWidth), static_cast<double>(screen.baseHeight)};
    // The page is read before the widths change, because the same scroll position would mean
    // another page afterwards. The last line scrolls back to it, taking a negative index as page
    // 0.
    const int page = pageIndex();
    for (size_t index = 0; index < _pages.size(); ++index) {
        const double pageX = static_cast<double>(index) * area.width;
        _extents[index]->setSize(area.width, area.height);
        _extents[index]->setX(pageX);
        // Taking the area's origin away cancels the container's own position. With an area from x
        // -100 and 1200 wide, page 0 sits at 100 in a container at -100, so its base coordinates
        // hold; page 1 sits at 1300 and lands in the same place once scrolled by 1200.
        _pages[index]->setPosition(pageX - area.x, _layout.of(*_pages[index]).y - area.y);
    }
    _scrollContainer->setPosition(area.x, area.y);
    _scrollContainer->setSize(area.width, area.height);
    _scrollContainer->setPageWidth(area.width);
    _scrollContainer->validate();
    _scrollContainer->setHorizontalScrollPosition(std::max(0, page) * area.width);
}

// Call this after createScroll: before it the page count is 0 and no radio button is made. The
// first button is selected before the handler is added, so that this selection doesn't start a
// scroll.
void OverlayTutorClip::createToggle(RsxGameAsset& asset) {
    _toggle = make<ToggleGroup>();
    for (int page = 0; page < pageCount(); ++page) {
        Ref<ToggleRadioButton> radio = asset.create<ToggleRadioButton>("dialog_radio_button");
        layout_tabs->layoutGroup()->addChild(radio->graphics());
        _toggle->addItem(radio);
    }
    if (pageCount() > 0)
        _toggle->setSelectedIndex(0);
    _toggle->signal_updateSelectedItem.add(this, &OverlayTutorClip::onTabSelected);
}

// The parameters are stored before recording, since record sends them along. For a tutorial
// already seen, nothing is recorded until the info button opens it.
void OverlayTutorClip::setStashParams(const PopupStashEventParams& context) {
    _stashParams = context;
    if (!_tutorShown)
        record(_statOpen);
}

int OverlayTutorClip::pageIndex() const {
    return _scrollContainer ? _scrollContainer->horizontal().pageIndex() : 0;
}

// The overlay and the info button take turns, one hidden while the other shows. The flag is kept
// because onScrollComplete needs it to decide whether OK may return.
void OverlayTutorClip::changeVisibility(bool showOverlay) {
    _overlayVisible = showOverlay;
    button_ok->graphics()->setVisible(showOverlay);
    bg->graphics()->setVisible(showOverlay);
    button_info->graphics()->setVisible(!showOverlay);
}

// OK turns the page until the last one, where it closes. With two pages, page 0 gives 1 < 2 and
// scrolls, while page 1 gives 2 < 2 and falls through to closing. A tutorial without a scroll row
// closes at the first click, and the closing is recorded only here.
void OverlayTutorClip::onOk() {
    if (_scrollContainer && pageIndex() + 1 < pageCount()) {
        _scrollContainer->scrollToPageIndex(pageIndex() + 1, -1);
        return;
    }
    changeVisibility(false);
    record(_statClose);
}

// Reopening starts again from the first page, with the row and the radio buttons reset together.
// The opening is recorded every time, whether or not the tutorial had been seen before.
void OverlayTutorClip::onInfo() {
    changeVisibility(true);
    if (_scrollContainer)
        _scrollContainer->setHorizontalScrollPosition(0);
    if (_toggle && !_toggle->items().empty())
        _toggle->setSelectedIndex(0);
    record(_statOpen);
}

void OverlayTutorClip::onTabSelected() {
    if (_scrollContainer && _toggle->selectedIndex() >= 0)
        _scrollContainer->scrollToPageIndex(_toggle->selectedIndex(), -1);
}

// OK is hidden while the row moves, so it can't be clicked between two pages.
void OverlayTutorClip::onScrollStart() {
    button_ok->graphics()->setVisible(false);
}

void OverlayTutorClip::onScrollComplete() {
    // The button returns to the overlay's state rather than simply to visible, so a scroll that
    // ends after the overlay has closed doesn't bring it back.
    button_ok->graphics()->setVisible(_overlayVisible);
    const int page = pageIndex();
    if (_toggle && page >= 0 && page < static_cast<int>(_toggle->items().size()))
        _toggle->setSelectedIndex(page);
}

void OverlayTutorClip::record(const std::string& statistic) {
    if (!statistic.empty())
        Stash::click(statistic, _stashParams);
}

// The target turns transparent at once and not when the fade begins, so it can't be seen during
// the delay.
Tween* OverlayTutorClip::fadeIn(DisplayObject* target, double delay) {
    target->setAlpha(0);
    return tween(target, FADE_SECONDS)->delay(delay)->fadeTo(1);
}

// An earlier fade may still be waiting, for example when the player swipes to page 2 before page
// 1's delay is over; it is stopped so that two fades don't drive the same button. The button works
// from the start of the fade, not its end: with a delay of 3 it can be clicked at 3 seconds and is
// opaque at 4.
void OverlayTutorClip::fadeInOk(double delay) {
    if (_okFade)
        _okFade->stop();
    button_ok->setEnabled(false);
    _okFade = fadeIn(button_ok->graphics(), delay);
    _okFade->onStart(this, [this] { button_ok->setEnabled(true); });
}

ClanWarStartScreenTutorContent::ClanWarStartScreenTutorContent() = default;
ClanWarStartScreenTutorContent::~ClanWarStartScreenTutorContent() = default;

void ClanWarStartScreenTutorContent::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    defense_panel->setText(translate("UI_CLAN_WAR_MAIN_WINDOW_TUTOR_1"));
    attack_panel->setText(translate("UI_CLAN_WAR_MAIN_WINDOW_TUTOR_2"));
    merchant_panel->setText(translate("UI_CLAN_WAR_MAIN_WINDOW_TUTOR_3"));
}

ClanWarStartScreenTutorClip::ClanWarStartScreenTutorClip()
    : OverlayTutorClip(OverlayTutorType::START_SCREEN, "guild_war_main_window_overlay",
                       "guild_war_main_window_overlay_close") {}

ClanWarStartScreenTutorClip::~ClanWarStartScreenTutorClip() = default;

void ClanWarStartScreenTutorClip::setNode(const Node& node) {
    OverlayTutorClip::setNode(node);
    if (_tutorShown)
        return changeVisibility(false);
    // The panels appear one after another, each starting as the one before is done: 0 to 1, 1 to 2
    // and 2 to 3 seconds. OK follows from 4 to 5.
    fadeIn(content->defense_panel->graphics(), 0);
    fadeIn(content->attack_panel->graphics(), 1);
    fadeIn(content->merchant_panel->graphics(), 2);
    fadeInOk(4);
}

void ClanWarStartScreenTutorClip::changeVisibility(bool showOverlay) {
    OverlayTutorClip::changeVisibility(showOverlay);
    content->graphics()->setVisible(showOverlay);
}

ClanWarScreenTutorPage1::ClanWarScreenTutorPage1() = default;
ClanWarScreenTutorPage1::~ClanWarScreenTutorPage1() = default;

void ClanWarScreenTutorPage1::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    attack_buildings_panel->setText(translate("UI_CLAN_WAR_SCREEN_TUTOR_1"));
    score_panel->setText(translate("UI_CLAN_WAR_SCREEN_TUTOR_2"));
}

ClanWarScreenTutorPage2::ClanWarScreenTutorPage2() = default;
ClanWarScreenTutorPage2::~ClanWarScreenTutorPage2() = default;

void ClanWarScreenTutorPage2::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    bridge_panel->setText(translate("UI_CLAN_WAR_SCREEN_TUTOR_3"));
}

ClanWarPlanScreenTutorPage1::ClanWarPlanScreenTutorPage1() = default;
ClanWarPlanScreenTutorPage1::~ClanWarPlanScreenTutorPage1() = default;

void ClanWarPlanScreenTutorPage1::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    apply_panel->setText(translate("UI_CLAN_WAR_PLAN_SCREEN_TUTOR_1"));
    championship_panel->setText(translate("UI_CLAN_WAR_PLAN_SCREEN_TUTOR_2"));
}

ClanWarPlanScreenTutorPage2::ClanWarPlanScreenTutorPage2() = default;
ClanWarPlanScreenTutorPage2::~ClanWarPlanScreenTutorPage2() = default;

void ClanWarPlanScreenTutorPage2::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    buildings_panel->setText(translate("UI_CLAN_WAR_PLAN_SCREEN_TUTOR_3"));
    teams_panel->setText(translate("UI_CLAN_WAR_PLAN_SCREEN_TUTOR_4"));
}

// The scroll row has to exist before changeVisibility, whose paged version uses it without a
// check. _showAnim is set only on a first showing, so a tutorial brought back later shows its
// second page without fades.
void PagedClanWarTutorClip::startPaging(DisplayObject* page1, DisplayObject* page2,
                                        bool overApplicationArea) {
    createScroll({page1, page2}, overApplicationArea);
    _showAnim = !_tutorShown;
    changeVisibility(!_tutorShown);
}

void PagedClanWarTutorClip::changeVisibility(bool showOverlay) {
    OverlayTutorClip::changeVisibility(showOverlay);
    _scrollContainer->setVisible(showOverlay);
    layout_tabs->graphics()->setVisible(showOverlay);
    if (showOverlay)
        onOverlayShown();
}

// The base runs first and makes OK visible again; fadeInSecondPage then makes it transparent and
// disabled for the new delay. Clearing the flag keeps the fades from running again when the player
// pages back and forth.
void PagedClanWarTutorClip::onScrollComplete() {
    OverlayTutorClip::onScrollComplete();
    if (_showAnim && pageIndex() == 1) {
        _showAnim = false;
        fadeInSecondPage();
    }
}

ClanWarScreenTutorClip::ClanWarScreenTutorClip()
    : PagedClanWarTutorClip(OverlayTutorType::ATTACK_SCREEN, "guild_war_current_war_attack_overlay",
                            "guild_war_current_war_attack_overlay_close") {}

ClanWarScreenTutorClip::~ClanWarScreenTutorClip() = default;

void ClanWarScreenTutorClip::setNode(const Node& node) {
    OverlayTutorClip::setNode(node);
    // The pages span the application's area, so that what stands above the base screen shows.
    startPaging(page_1->graphics(), page_2->graphics(), true);
    if (_tutorShown)
        return;
    fadeIn(page_1->attack_buildings_panel->graphics(), 0);
    fadeIn(page_1->arrow_2->graphics(), 0);
    fadeIn(page_1->score_panel->graphics(), 1);
    fadeInOk(3);
    // Page 2 can be dragged into view before its fades start on arrival, so its panel is made
    // transparent now and doesn't flash up and vanish.
    setTransparent({page_2->bridge_panel->graphics()});
}

void ClanWarScreenTutorClip::placePanels(const FullScreenPopupParams& screen) {
    // The scores and the bar back keep to the top of the UI area, as the screen's own do, and the bar to its
    // left; the arrow stays with the buildings that it points at.
    _panels.moveBy(*page_1->score_panel->graphics(), 0, -screen.uiOffsetY);
    _panels.moveBy(*page_2->bridge_panel->graphics(), -screen.uiOffsetX, -screen.uiOffsetY);
}

void ClanWarScreenTutorClip::fadeInSecondPage() {
    fadeIn(page_2->bridge_panel->graphics(), 0);
    fadeInOk(2);
}

// The first page explains the enemy's buildings, so the map is moved to the enemy's side whenever
// the overlay shows. During setNode this has an effect only if setScreen was called before it.
void ClanWarScreenTutorClip::onOverlayShown() {
    if (_screen)
        _screen->setState(1);
}

ClanWarPlanScreenTutorClip::ClanWarPlanScreenTutorClip()
    : PagedClanWarTutorClip(OverlayTutorType::PLAN_SCREEN, "guild_war_defence_plan_overlay",
                            "guild_war_defence_plan_overlay_close") {}

ClanWarPlanScreenTutorClip::~ClanWarPlanScreenTutorClip() = default;

void ClanWarPlanScreenTutorClip::setNode(const Node& node) {
    OverlayTutorClip::setNode(node);
    // The pages span the application's area, so that the champions' panel shows beside the button at the
    // right edge of a wide screen.
    startPaging(page_1->graphics(), page_2->graphics(), true);
    if (_tutorShown)
        return;
    fadeIn(page_1->apply_panel->graphics(), 0);
    fadeIn(page_1->championship_panel->graphics(), 1);
    fadeInOk(3);
    setTransparent(
        {page_2->buildings_panel->graphics(), page_2->arrow_2->graphics(), page_2->teams_panel->graphics()});
}

// Only the champions' panel follows the right edge; the other panels keep their places from the
// layout.
void ClanWarPlanScreenTutorClip::placePanels(const FullScreenPopupParams& screen) {
    _panels.moveBy(*page_1->championship_panel->graphics(), screen.uiOffsetX, 0);
}

void ClanWarPlanScreenTutorClip::fadeInSecondPage() {
    fadeIn(page_2->buildings_panel->graphics(), 0);
    fadeIn(page_2->arrow_2->graphics(), 0);
    fadeIn(page_2->teams_panel->graphics(), 1);
    fadeInOk(3);
}

// The overlay may have been shown or hidden before the screen was known, so the hint is brought
// into line at once. Null is accepted and leaves the tutorial without a screen to drive.
void ClanWarPlanScreenTutorClip::setScreen(IClanWarPlanScreen* screen) {
    _screen = screen;
    if (_screen)
        _screen->setHintShown(!overlayVisible());
}

void ClanWarPlanScreenTutorClip::changeVisibility(bool showOverlay) {
    PagedClanWarTutorClip::changeVisibility(showOverlay);
    // The hint's lines would run under the page dots; the tour says what they say.
    if (_screen)
        _screen->setHintShown(!showOverlay);
}

// The map is centred at each showing, so that the panels stand over the parts they explain even if
// the player had moved it before clicking the info button.
void ClanWarPlanScreenTutorClip::onOverlayShown() {
    if (_screen)
        _screen->setInitialPosition();
}

} // namespace velmora
