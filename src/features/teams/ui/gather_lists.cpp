/*
 * Draws the candidate grid and the team strip of a picker and flies portraits between them.
 * commitData binds a row to a tile, and grid rows listen to the tile's signals until releaseData.
 * A tap goes to the tile's select, and the changes come back through those signals and the strip's
 * data provider. The flight controller hears the mediator's pick signals, looks up the tile's rows
 * in both lists and moves a separate portrait on a layer of its own.
 */
#include "features/teams/ui/gather_lists.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "display/tween.h"
#include "features/teams/ui/gather_mediator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/hero_portrait.h"

namespace velmora {

namespace {

constexpr double SLOT_GAP = 8;
constexpr double FLIGHT_ARC = 40;

class TeamSlotClip : public ClipButton {
public:
    Child<HeroPortrait> portrait{this, "portrait"};
};

/// Null when the tile is not in the list, or is scrolled away.
template <class Renderer>
Renderer* shownRow(List& list, TeamGatherTile& tile) {
    // The list is validated first so that pending changes have their rows, then the row, so that
    // fly measures up-to-date positions.
    list.validate();
    Renderer* row = as<Renderer>(list.itemToItemRenderer(Ref<TeamGatherTile>(&tile)));
    if (row)
        row->validate();
    return row;
}

} // namespace

// bg_up also sets the size of a grid cell. updateState hides team_plate and tf_team, and
// showTeamMark brings them back.
class TeamGatherTileClip : public ClipButton {
public:
    Child<GuiClipScale9Image> bg_up{this, "bg_up"};
    Child<GuiClipScale9Image> bg_selected{this, "bg_selected"};
    Child<HeroPortrait> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<SpecialClipLabel> tf_role{this, "tf_role"};
    Child<ClipSprite> icon_power{this, "icon_power"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipSprite> icon_check{this, "icon_check"};
    Child<ClipSprite> icon_lock{this, "icon_lock"};
    Child<ClipSprite> team_plate{this, "team_plate"};
    Child<ClipLabel> tf_team{this, "tf_team"};
};

void TeamGatherPopupHeroRenderer::initialize() {
    _clip = popupTheme().create<TeamGatherTileClip>("team_gather_tile");
    // The tile is read at the time of the tap, so the handler stays right when the row gets
    // another tile.
    _clip->signal_click.add(this, [this] { data()->select(); });
    // An empty place fades its plate instead.
    _clip->keepColoursWhenDisabled();
    _portrait = _clip->portrait;
    addChild(_clip->graphics());
    const Rect card = _clip->bg_up->graphics()->bounds();
    setSize(card.width, card.height);
}

void TeamGatherPopupHeroRenderer::commitData() {
    TeamGatherTile& tile = *data();
    const bool filled = !tile.isEmpty();
    setName(filled ? concat("unit_", tile.desc()->id) : "");
    _clip->setEnabled(filled);
    _clip->bg_up->graphics()->setAlpha(filled ? 1 : 0.2);
    _clip->icon_power->graphics()->setVisible(filled);
    _portrait->setVisible(filled);
    _portrait->setData(tile.unitEntryVo());
    _clip->tf_name->setText(filled ? tile.desc()->name() : "");
    _clip->tf_name->adjustSizeToFitWidth();
    // Set before updateState, so that a derived row can replace the roles there with showNote.
    _clip->tf_role->setText(tile.roleString());
    _clip->tf_power->setText(filled ? NumberUtils::numberToString(tile.power()) : "");

    tile.signal_update.add(this, &TeamGatherPopupHeroRenderer::updateState);
    tile.property_isAvailable().signal_update.add(this, &TeamGatherPopupHeroRenderer::updateState);
    // The signals report later changes, so the present state is drawn once here.
    updateState();
}

// Undoes both subscriptions of commitData; one left behind would let a former tile redraw this
// row.
void TeamGatherPopupHeroRenderer::releaseData() {
    data()->signal_update.removeAll(this);
    data()->property_isAvailable().signal_update.removeAll(this);
}

void TeamGatherPopupHeroRenderer::updateState() {
    const TeamGatherTile& tile = *data();
    const bool blocked = tile.blockReason().has_value();
    _portrait->setDisabled(blocked);
    _clip->icon_lock->graphics()->setVisible(blocked);
    _clip->bg_selected->graphics()->setVisible(tile.selected());
    _clip->icon_check->graphics()->setVisible(tile.selected());
    // Hidden at each update, because showTeamMark may have shown them for an earlier state or
    // tile.
    _clip->team_plate->graphics()->setVisible(false);
    _clip->tf_team->setVisible(false);
}

void TeamGatherPopupHeroRenderer::showTeamMark(const std::string& text, bool here) {
    _portrait->setDisabled(!here);
    _clip->bg_selected->graphics()->setVisible(here);
    _clip->icon_check->graphics()->setVisible(false);
    _clip->team_plate->graphics()->setVisible(true);
    _clip->tf_team->setVisible(true);
    _clip->tf_team->setText(text);
}

void TeamGatherPopupHeroRenderer::showNote(const std::string& text) {
    _clip->tf_role->setText(text);
}

void MultiTeamGatherPopupHeroRenderer::updateState() {
    // The base resets the marks first. A tile of another type fails the cast and keeps the base
    // look.
    TeamGatherPopupHeroRenderer::updateState();
    if (const auto* tile = as<MultiTeamGatherPopupHeroValueObject>(data()); tile && tile->selected())
        showTeamMark(tile->currentTeamString(), tile->inCurrentTeam());
}

void TeamGatherPopupTeamMemberRenderer::animateSelection(double seconds) {
    _portrait->setAlpha(0);
    // The fade has a length of 0, so the portrait stays hidden for the delay and then appears at
    // once: with 0.3, nothing shows for 0.3 seconds.
    tween(_portrait, 0)->delay(seconds)->fadeTo(1);
}

void TeamGatherPopupTeamMemberRenderer::initialize() {
    const auto clip = popupTheme().create<TeamSlotClip>("team_gather_slot");
    clip->signal_click.add(this, [this] { data()->select(); });
    _portrait = clip->portrait;
    addChild(clip->graphics());
    setSize(HeroPortrait::SIZE, HeroPortrait::SIZE);
}

void TeamGatherPopupTeamMemberRenderer::commitData() {
    const TeamGatherTile& tile = *data();
    setName(tile.isEmpty() ? "" : concat("member_", tile.desc()->id));
    setTouchable(!tile.isEmpty());
    _portrait->setVisible(!tile.isEmpty());
    // animateSelection may have hidden the portrait, and the row must not stay blank for its next
    // tile.
    _portrait->setAlpha(1);
    _portrait->setData(tile.unitEntryVo());
}

TeamGatherPopupTeamList::TeamGatherPopupTeamList(TeamGatherPopupMediator& mediator)
    : List(Layout::horizontal(SLOT_GAP).centered()) {
    setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
    setClipContent(false);
    setItemRenderer<TeamGatherPopupTeamMemberRenderer>();
    setDataProvider(mediator.teamListDataProvider);
}

TeamGatherFlyingHeroController::TeamGatherFlyingHeroController(List& heroList, List& teamList)
    : _heroList(&heroList), _teamList(&teamList) {
    // The layer lies above both lists, so taps have to pass through it.
    _layer->setTouchable(false);
}

void TeamGatherFlyingHeroController::setup(TeamGatherPopupMediator& mediator) {
    // One handler serves both signals and takes the direction from the tile's selected flag, so
    // the flag must change before the dispatch.
    mediator.signal_heroSelected.add(this, &TeamGatherFlyingHeroController::onPick);
    mediator.signal_heroDeselected.add(this, &TeamGatherFlyingHeroController::onPick);
}

void TeamGatherFlyingHeroController::onPick(TeamGatherTile& tile, double seconds) {
    auto* slot = shownRow<TeamGatherPopupTeamMemberRenderer>(*_teamList, tile);
    const auto* candidate = shownRow<TeamGatherRendererBase>(*_heroList, tile);
    // Done before the check below, so the slot appears after the same delay even when the
    // candidate is scrolled away and nothing flies.
    if (slot && tile.selected())
        slot->animateSelection(seconds);
    if (!slot || !candidate)
        return;
    if (tile.selected())
        fly(tile.unitEntryVo(), candidate->portrait(), slot->portrait(), seconds);
    else
        fly(tile.unitEntryVo(), slot->portrait(), candidate->portrait(), seconds);
}

void TeamGatherFlyingHeroController::fly(UnitEntryValueObject* unit, const DisplayObject& from,
                                         const DisplayObject& to, double seconds) {
    // Both places are converted to the layer's coordinates once, at the start, so scrolling during
    // the flight does not shift the path.
    const Matrix start = from.matrixTo(_layer);
    const Matrix end = to.matrixTo(_layer);
    HeroPortrait* icon = _layer->add<HeroPortrait>();
    icon->setData(unit);
    const auto place = [=](double share) {
        // A parabola that is 0 at both ends: a share of 0.25 lifts by 4 * 40 * 0.25 * 0.75 = 30,
        // and 0.5 by the full 40.
        const double lift = 4 * FLIGHT_ARC * share * (1 - share);
        icon->setPosition(std::lerp(start.tx, end.tx, share), std::lerp(start.ty, end.ty, share) - lift);
        icon->setScale(std::lerp(start.a, end.a, share));
    };
    place(0);
    tween(icon, seconds)->animate(0, 1, place)->onComplete(icon, [icon] { icon->removeFromParent(true); });
}

} // namespace velmora
