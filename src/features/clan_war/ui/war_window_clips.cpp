/*
 * Fills and drives the clips of the war windows: the two-page war map, a building's plan, the
 * choice of a defender, and the lists of champions and members. The windows pass in plain values
 * and callbacks, and the clips turn them into translated texts, portraits, visibility and click
 * listeners. The map clip needs the most care: connect() measures the layout, wraps the strip of
 * maps in a paged scroller and places everything, and place() runs again on each resize. Its page
 * turns go out through signal_turnStart and signal_turnComplete. Several row clips show teams with
 * the helpers at the top, where an empty list of portraits means no team.
 */
#include "features/clan_war/ui/war_window_clips.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "controls/layout.h"
#include "features/clan/model/own_clan.h"
#include "features/heroes/model/unit_source_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/screen_data.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/tooltips/tooltip_view.h"
#include "game/ui/widgets/stop_scroll_container.h"

namespace velmora {

using Translate::translate;

// Keeps the units' order but skips a unit for which no entry value object can be made, so the
// result may be shorter than the team and an index into one need not fit the other.
UnitValueObjects unitPortraits(const std::vector<UnitSourceData>& units) {
    UnitValueObjects portraits;
    for (const UnitSourceData& unit : units)
        if (auto entry = UnitUtils::createEntryValueObjectFromRawData(Json::object(
                {{"id", unit.id}, {"level", unit.level}, {"star", unit.star}, {"color", unit.color}})))
            portraits.push_back(entry);
    return portraits;
}

UnitValueObjects unitPortraits(const std::vector<UnitSourceData>* units) {
    return units ? unitPortraits(*units) : UnitValueObjects();
}

// The colour codes hold until the next one, so the near-white is set again after the count. With 5
// of 10 the 5 is red and "/10)" near-white; 10 of 10 is green, and so is a count above the most.
std::string championCounter(int count, int most) {
    const char* countColour = count >= most ? "^{134 233 78}^" : "^{171 53 52}^";
    return concat("^{253 253 250}^(", countColour, count, "^{253 253 250}^/", most, ")");
}

namespace {

/// Takes the screen's base size, and stretches the backdrop over the whole application area.
template <class Clip>
void fillScreenWith(Clip& clip, PopupBase& screen) {
    screen.takeFullScreen();
    screen.addChild(clip.graphics());
    fillScreen(*clip.bg->graphics());
}

/// A member's defence teams, heroes first.
struct ClanWarDefenderTeams {
    std::vector<UnitValueObjects> teams;

    bool empty() const { return teams.empty(); }
};

/// Every defence team of a member, one row each: the member row has room for the first of each kind only.
class ClanWarDefenderDoubleTooltipView : public TooltipView<ClanWarDefenderTeams> {
protected:
    void initialize() override {
        setLayout(Layout::vertical(4).aligned(HAlign::Center).padded(14));
        setBackgroundSkin(createTooltipBackground());
    }

    void fill(const ClanWarDefenderTeams& defence) override {
        // The earlier rows go first, or a second fill would add its teams below those of the one
        // before.
        removeChildren(true);
        for (const UnitValueObjects& team : defence.teams) {
            const auto row = make<TeamView>();
            row->setScale(0.6);
            row->setUnitTeam(team);
            addChild(row);
        }
    }
};

} // namespace

ClanWarScreenView_VSClip::ClanWarScreenView_VSClip() = default;
ClanWarScreenView_VSClip::~ClanWarScreenView_VSClip() = default;

ClanWarScreenView_AttackUIClip::ClanWarScreenView_AttackUIClip() = default;
ClanWarScreenView_AttackUIClip::~ClanWarScreenView_AttackUIClip() = default;

void ClanWarScreenView_AttackUIClip::setBarWidth(double width) {
    DisplayObject& bar = *bg->graphics();
    // The distance must be taken before the width changes. A bar at 10 that is 200 wide, with its
    // label at 150, gives 60; stretched to 500, it puts the label at 10 + 500 - 60 = 450.
    const double labelToRight = bar.x() + bar.width() - label->x();
    bar.setWidth(width);
    label->setX(bar.x() + width - labelToRight);
}

ClanWarMapsClip::ClanWarMapsClip() = default;
ClanWarMapsClip::~ClanWarMapsClip() = default;

// Defined here because the header only forward declares StopScrollContainer, to which the clip
// holds a Ref.
ClanWarScreenClip::ClanWarScreenClip() = default;
ClanWarScreenClip::~ClanWarScreenClip() = default;

void ClanWarScreenClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    const FullScreenPopupParams screen;
    // Comes after the base class has read the node, as the bar's background and label take their
    // places from it. Only this bar is stretched; attack_ui keeps the width of its layout.
    defense_ui->setBarWidth(screen.baseWidth);
    if (sky_anim)
        sky_anim->setPlaybackSpeed(0.15);
}

void ClanWarScreenClip::connect(PopupBase& screen, const std::function<void(int page)>& turn,
                                const std::function<void(bool ours)>& members,
                                const std::function<void(bool ours, int position)>& building) {
    fillScreenWith(*this, screen);
    // Taken before place() first resizes the band: later heights are all worked out from this one,
    // so reading it again after a resize would let the changes pile up.
    _bandHeight = header_bg->graphics()->height();
    // The pages must exist before place(), which sizes them without a check and needs the map
    // width measured here. A second call would wrap the strip again, so connect() is meant to run
    // once for a clip.
    createPages();
    place();
    // Held weakly: the listener goes with the clip.
    screenData().resize.add(this, &ClanWarScreenClip::place);

    button_close->signal_click.add(&screen, &PopupBase::close);
    // Each bar is named for the page it stands on, but its label and its turn are those of the
    // page it leads to: attack_ui, seen on the enemy's page, says to defend and turns to
    // PAGE_OURS.
    attack_ui->label->setText(translate("UI_CLAN_WAR_VIEW_LABEL_DEFEND"));
    attack_ui->signal_click.add(&screen, [turn] { turn(PAGE_OURS); });
    defense_ui->label->setText(translate("UI_CLAN_WAR_VIEW_LABEL_ATTACK"));
    defense_ui->signal_click.add(&screen, [turn] { turn(PAGE_THEIRS); });
    for (const bool ours : {true, false}) {
        // The two flag clips have different types, so one is cast to their common base for the
        // conditional to compile. Our side is the defender's flag, the enemy's the attacker's.
        ClanWarFlagRenderer& side =
            ours ? static_cast<ClanWarFlagRenderer&>(*vs_header->defender_info) : *vs_header->attacker_info;
        // The callbacks are copied into the listeners, since connect() takes them by reference and
        // the clicks come long after it has returned.
        side.button_list->signal_click.add(&screen, [members, ours] { members(ours); });
        ClanWarMapClip& map = maps->map(ours);
        // The index in the map's building list is the position passed on, so the receiver must
        // look fortifications up in that same order.
        for (size_t index = 0; index < map.building.size(); ++index)
            map.building[index]->button->signal_click.add(
                &screen, [building, ours, index] { building(ours, static_cast<int>(index)); });
    }
}

// Runs again on every resize, so each move is counted from the element's place in the layout and
// not from where the last call left it; otherwise the offsets would add up.
void ClanWarScreenClip::place() {
    const FullScreenPopupParams params;
    DisplayObject& band = *header_bg->graphics();
    // The band ends as far under the header as in the base frame, as the header moves up to the UI area's
    // top: a taller screen would otherwise stretch an empty band under the page bars.
    band.setPosition(params.left(), params.top());
    // Subtracting the top puts the lower edge at _bandHeight - uiOffsetY wherever the band starts.
    // With a band of 100, an offset of 30 and a top of -50, the height is 120 and the lower edge
    // lies at 70.
    band.setSize(params.localAppWidth, _bandHeight - params.uiOffsetY - params.top());
    // The header, the close button and the page bars keep to the top of the UI area, the bar to the enemy's
    // page and the close button to its right, the bar back to its left.
    _layout.moveBy(*vs_header->graphics(), 0, -params.uiOffsetY);
    for (DisplayObject* right : {button_close->graphics(), defense_ui->graphics()})
        _layout.moveBy(*right, params.uiOffsetX, -params.uiOffsetY);
    _layout.moveBy(*attack_ui->graphics(), -params.uiOffsetX, -params.uiOffsetY);
    placeMaps(params);
}

void ClanWarScreenClip::createPages() {
    DisplayObject& strip = *maps->graphics();
    // The bounds are in the strip's own units, so its scale turns them into drawn ones, and half
    // of them is one map: 4000 at a scale of 0.5 gives 1000. placeMaps() later overwrites the
    // width of `size`, so this cannot be measured afterwards.
    _mapWidth = maps->size->graphics()->getBounds(&strip).width * strip.scaleX() / 2;
    _pages = make<StopScrollContainer>();
    _pages->setScrollPolicy(ScrollPolicy::On, ScrollPolicy::Off);
    _pages->setSnapToPages(true);
    Sprite& parent = *strip.parent();
    // The scroller takes the strip's place among the parent's children, so that what was drawn
    // over the maps stays over them. The index has to be read while the strip is still a child of
    // that parent.
    parent.addChildAt(_pages, parent.getChildIndex(&strip));
    // From here on the scroller's position sets the left edge, so the strip starts at 0 inside it.
    // Its y is kept, as the scroller itself stands at y 0.
    strip.setPosition(0, strip.y());
    _pages->viewPort().addChild(&strip);
    _pages->signal_scrollStart.add(this, [this] { signal_turnStart.dispatch(); });
    _pages->signal_scrollComplete.add(this, &ClanWarScreenClip::onTurnComplete);
}

void ClanWarScreenClip::placeMaps(const FullScreenPopupParams& screen) {
    // Each map goes to the middle of its page, a page being as wide as the application; the page in view
    // stays in view.
    const int shown = page();
    const DisplayObject& strip = *maps->graphics();
    // The free space on either side of a map in its page. With a base width of 1000, a left offset
    // of 200 and a map of 1100, it is 200 - 50 = 150, which centres the map in a page of 1400. It
    // is negative for a map wider than the page, which then overhangs both edges evenly.
    const double shift = screen.leftOffset() - (_mapWidth - screen.baseWidth) / 2;
    _layout.moveBy(*maps->my_map->graphics(), shift, 0);
    // The second map has three margins before it: both of the first page and the left one of its
    // own. In the example above it moves by 450, from 1100 to 1550, which is 150 into the second
    // page.
    _layout.moveBy(*maps->enemy_map->graphics(), 3 * shift, 0);
    // Makes the strip two pages wide, so that the scroller has exactly two pages to turn. The
    // division undoes the strip's scale, as the width is set in the strip's own units.
    maps->size->graphics()->setWidth(2.0 * screen.localAppWidth / strip.scaleX());
    _pages->setSize(screen.localAppWidth, screen.baseHeight);
    _pages->setPosition(screen.left(), 0);
    _pages->setPageWidth(screen.localAppWidth);
    // The page was read before the sizes changed, because an old scroll offset no longer matches
    // it once pages have another width. Zero seconds keeps a resize from showing as a page turn.
    turnTo(shown, 0);
}

void ClanWarScreenClip::onTurnComplete() {
    signal_turnComplete.dispatch(page());
}

// Does nothing until connect() has made the pages. NaN stands for no duration given and is passed
// on as UNSET, which leaves the timing to the scroller.
void ClanWarScreenClip::turnTo(int state, double seconds) {
    if (_pages)
        _pages->scrollToPageIndex(state, -1, std::isnan(seconds) ? UNSET : seconds);
}

int ClanWarScreenClip::page() const {
    // An index past the second page counts as the second, so a caller gets 0 or 1 to choose a page
    // or its button by. Before the pages exist the answer is the enemy's page, the same as the
    // screen's initial state.
    return _pages ? std::min(_pages->horizontal().pageIndex(), PAGE_THEIRS) : PAGE_THEIRS;
}

void ClanWarScreenClip::dispose() {
    // The scrolling is stopped and the clip's listeners are removed before the base class disposes
    // of the children, so that a turn under way reports nothing from a clip being taken apart.
    // There are no pages if connect() never ran.
    if (_pages) {
        _pages->stopScrolling();
        _pages->signal_scrollStart.removeAll(this);
        _pages->signal_scrollComplete.removeAll(this);
    }
    GuiClipNestedContainer::dispose();
}

ClanWarPlanChampionClip::ClanWarPlanChampionClip() = default;
ClanWarPlanChampionClip::~ClanWarPlanChampionClip() = default;

void ClanWarPlanChampionClip::setChampionStatus(bool isChampion) {
    // The label is optional in the layout; without it the call has no effect.
    if (tf_champion_state)
        tf_champion_state->setText(
            translate(isChampion ? "UI_CLAN_WAR_CHAMPION" : "UI_CLAN_WAR_NOT_CHAMPION"));
}

ClanWarPlanScreenClip::ClanWarPlanScreenClip() = default;
ClanWarPlanScreenClip::~ClanWarPlanScreenClip() = default;

ClanWarPlanSlotRowClip::ClanWarPlanSlotRowClip() = default;
ClanWarPlanSlotRowClip::~ClanWarPlanSlotRowClip() = default;

void ClanWarPlanSlotRowClip::setActions(const Delegate<>& place, const Delegate<>& choose,
                                        const Delegate<>& remove) {
    button_place->initialize(translate("UI_CLAN_WAR_PLAN_PLACE_MY_TEAM"), place);
    button_choose->initialize(translate("UI_CLAN_WAR_PLAN_CHOOSE_DEFENDER"), choose);
    button_remove->initialize(translate("UI_CLAN_WAR_PLAN_REMOVE"), remove);
}

void ClanWarPlanSlotRowClip::setDefender(const std::string& slot, const std::optional<std::string>& defender,
                                         int power) {
    tf_slot->setText(slot);
    tf_defender->setText(defender ? *defender : translate("UI_CLAN_WAR_PLAN_SLOT_EMPTY"));
    tf_power->setText(
        defender ? Translate::translateArgs("UI_CLAN_WAR_TEAM_POWER", NumberUtils::numberToString(power))
                 : "");
    // setTeams() reads this to decide whether any team shows, so setDefender() has to be called
    // before it whenever a row is filled.
    _defended = bool(defender);
}

void ClanWarPlanSlotRowClip::setTeams(const UnitValueObjects& first, const UnitValueObjects& second) {
    // The second team alone decides the form: with one team the large row shows it, with two both
    // go to the smaller rows. The rows not in use are given an empty team, so that a row filled
    // again keeps no earlier portraits.
    const bool two = !second.empty();
    team->setUnitTeam(two ? UnitValueObjects() : first);
    team_first->setUnitTeam(two ? first : UnitValueObjects());
    team_second->setUnitTeam(second);
    // An undefended slot hides all three rows, even if teams were passed in.
    team->graphics()->setVisible(_defended && !two);
    team_first->graphics()->setVisible(_defended && two);
    team_second->graphics()->setVisible(_defended && two);
}

void ClanWarPlanSlotRowClip::setButtons(bool place, bool choose, bool remove) {
    button_place->graphics()->setVisible(place);
    button_choose->graphics()->setVisible(choose);
    button_remove->graphics()->setVisible(remove);
}

void ClanWarPlanPopupClip::setFortification(std::string_view war, const std::string& name, int pointReward) {
    // Only the title differs between the wars: "LOCAL" gives the key
    // UI_LOCAL_POPUP_BUILDING_SELECTED_TF_TITLE. The other texts are shared.
    setTitle(translate(concat("UI_", war, "_POPUP_BUILDING_SELECTED_TF_TITLE")));
    tf_header->setText(Translate::translateArgs("UI_POPUP_BUILDING_SELECTED_TF_HEADER", name));
    tf_desc->setText(Translate::translateArgs("UI_POPUP_BUILDING_SELECTED_TF_DESC", pointReward));
    tf_warning->setText(translate("UI_POPUP_BUILDING_SELECTED_TF_WARNING"));
}

// The player finds his own row as on the clan's members page and in the champions' list.
void ClanWarMemberRowClip::setMember(const UserInfo& member) {
    tf_name->setText(member.id() == GameModel::player().id()
                         ? Translate::translateArgs("UI_CLAN_INFO_YOU", member.nickname())
                         : member.nickname());
    portrait->setData(&member);
}

void ClanWarMemberRowClip::setTries(int left, int most) {
    tf_tries->setText(concat(left, " / ", most));
}

void ClanWarMemberRowClip::setTeams(std::vector<UnitValueObjects> heroes,
                                    std::vector<UnitValueObjects> titans) {
    // Empty teams are dropped first, so that front() below is a team with units and the hint gets
    // no blank rows. Heroes' teams A, empty and B with a titans' team C show A and C in the row,
    // and A, B and C in the hint.
    std::erase_if(heroes, [](const UnitValueObjects& team) { return team.empty(); });
    std::erase_if(titans, [](const UnitValueObjects& team) { return team.empty(); });
    // The parameters hide the portrait clips of the same names, hence `this`. Both rows must be
    // set before the heroes' teams are moved from below.
    this->heroes->setUnitTeam(heroes.empty() ? UnitValueObjects() : heroes.front());
    this->titans->setUnitTeam(titans.empty() ? UnitValueObjects() : titans.front());
    ClanWarDefenderTeams defence{std::move(heroes)};
    defence.teams.insert(defence.teams.end(), titans.begin(), titans.end());
    // The hint is set in either case, so that a member without teams does not keep the hint of
    // whoever the row showed before.
    TooltipHelper::setTooltip(graphics(), defence.empty()
                                              ? TooltipVO::text(translate("UI_CLAN_WAR_MEMBERS_EMPTY_SLOT"))
                                              : TooltipVO::of<ClanWarDefenderDoubleTooltipView>(defence));
}

namespace {

/// "Heroes: 23 258", or "Heroes: no team" for a member without a team of that kind.
void showPower(ClipLabel& heroesLabel, ClipLabel& titansLabel, std::optional<int> heroes,
               std::optional<int> titans) {
    // Only a missing value reads as no team; a power of 0 is still written as a number.
    const auto power = [](const char* kind, std::optional<int> value) {
        return Translate::translateArgs(kind, value ? NumberUtils::numberToString(*value)
                                                    : translate("UI_CLAN_WAR_MEMBERS_NO_COMMAND"));
    };
    heroesLabel.setText(power("UI_CLAN_WAR_MEMBERS_HEROES", heroes));
    titansLabel.setText(power("UI_CLAN_WAR_MEMBERS_TITANS", titans));
}

} // namespace

void ClanWarMemberRowClip::setPower(std::optional<int> heroes, std::optional<int> titans) {
    showPower(*tf_heroes, *tf_titans, heroes, titans);
}

void ClanWarChampionRowClip::show(bool champion, std::optional<int> heroes, std::optional<int> titans) {
    // A champion stands out in green; a member who is none is a plain label.
    tf_status->graphics()->setVisible(champion);
    tf_status->setText(translate("UI_CLAN_WAR_CHAMPION"));
    tf_status_not->graphics()->setVisible(!champion);
    tf_status_not->setText(translate("UI_CLAN_WAR_NOT_CHAMPION"));
    showPower(*tf_heroes, *tf_titans, heroes, titans);
}

void ClanWarChampionsPopupClip::show(Object& window, ClanPrivateInfoValueObject* clan,
                                     std::string description) {
    setTitle(Translate::translate("UI_CLAN_WAR_MEMBERS_TITLE"));
    // Without a clan the flag and the name stay as they are, and nothing is followed; the other
    // texts are still set.
    if (clan) {
        const auto showFlag = [this, clan] { flag->setFlag(clan->icon(), 56); };
        showFlag();
        // The listener is registered under the window but uses this clip and the clan, so the
        // window has to call unfollow() before either of them goes.
        clan->signal_iconUpdated.add(&window, showFlag);
        tf_clan->setText(clan->title());
    }
    tf_desc->setText(std::move(description));
    tf_column_member->setText(Translate::translate("UI_CLAN_WAR_MEMBERS_MEMBER"));
    tf_column_status->setText(Translate::translate("UI_CLAN_WAR_MEMBERS_STATUS"));
    tf_column_teams->setText(Translate::translate("UI_CLAN_WAR_MEMBERS_DESENSE_COMMANDS"));
    list->list->setLayout(Layout::vertical(4));
}

// Needs the same window and clan as show(). It removes every listener the window has on this
// clan's icon signal, including any it added itself.
void ClanWarChampionsPopupClip::unfollow(Object& window, ClanPrivateInfoValueObject* clan) {
    if (clan)
        clan->signal_iconUpdated.removeAll(&window);
}

ClanWarDefenderRowClip::ClanWarDefenderRowClip() = default;
ClanWarDefenderRowClip::~ClanWarDefenderRowClip() = default;

void ClanWarDefenderRowClip::setSelect(const Delegate<>& select) {
    button_select->initialize(translate("UI_CLAN_WAR_PLAN_SELECT"), select);
}

// Sets the labels only: a row filled for another defender needs its portraits in `team` set as
// well.
void ClanWarDefenderRowClip::setDefender(const std::string& name, int power, const std::string& place) {
    tf_name->setText(name);
    tf_power->setText(Translate::translateArgs("UI_CLAN_WAR_TEAM_POWER", NumberUtils::numberToString(power)));
    tf_place->setText(place.empty() ? translate("UI_CLAN_WAR_POSITION_NONE") : place);
}

} // namespace velmora
