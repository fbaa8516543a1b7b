/*
 * Shows how a clan war attack stands after each battle, and opens that window from a battle's end
 * or at startup. The window keeps no copy of the attack: it reads the current battle from the war
 * model whenever it draws, and draws again on that battle's update signal. Each drawing fills the
 * points and the rows of fought battles, then takes one of two ways: a countdown to the next
 * battle, or the points taken. The OK button follows the same split, moving on to the next battle
 * while its time lasts and otherwise only closing. The one-second timer and the update signal hold
 * the window until dispose() takes it off them.
 */
#include "features/clan_war/ui/war/battle_result.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/battles/model/battle_statistics.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/battles_manager.h"
#include "features/battles/model/multi_battle_result.h"
#include "features/clan/model/clan_records.h"
#include "features/clan_war/ui/war_window_clips.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/popup_clip_base.h"

#include <algorithm>
#include <utility>

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

// A unit without a state counts as fallen, here and in every result worked out from this.
bool standing(const UnitSourceData& unit) {
    return unit.state && unit.state->hp > 0;
}

} // namespace

class ClanWarBattleRowClip : public GuiClipNestedContainer {
public:
    Child<MiniHeroTeamRenderer> attackers{this, "attackers", MiniHeroTeamRenderer::atStart()};
    Child<ClipLabel> tf_result{this, "tf_result"};
    Child<ClipLabel> tf_result_lost{this, "tf_result_lost"};
    Child<MiniHeroTeamRenderer> defenders{this, "defenders", MiniHeroTeamRenderer::atStart()};
    Child<ClipButtonLabeled> button_info{this, "button_info"};

    /// Each unit as the battle left it: the row tells who held out and who fell.
    static void showTeam(MiniHeroTeamRenderer& team, const std::vector<UnitSourceData>& units) {
        team.setUnitTeam(unitPortraits(units));
        for (const auto& slot : team.hero) {
            const UnitEntryValueObject* shown = slot->data();
            // Portraits are matched to units by id and not by position. A slot with no portrait,
            // or with one whose unit is not found, gets full alpha, which also clears the fading
            // left by an earlier drawing.
            const auto unit =
                shown ? std::ranges::find(units, shown->id(), &UnitSourceData::id) : units.end();
            slot->graphics()->setAlpha(unit != units.end() && !standing(*unit) ? FALLEN_ALPHA : 1);
        }
    }
};

/// One side of the result: the clan, the points that the attack gives it, and the player with the server.
/// The two sides mirror each other: the name and the server lean away from the flag.
class ClanPointsPanel : public GuiClipNestedContainer {
public:
    /// As tall as the flag's place in the layout.
    static constexpr double FLAG_HEIGHT = 68;

    Child<ClanFlagHolder> clan_icon{this, "clan_icon"};
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_clan{this, "tf_clan"};
    Child<ClipLabel> tf_name{this, "tf_name", make<ClipLabel>(true)};
    Child<ClipLabel> tf_server{this, "tf_server", make<ClipLabel>(true)};
    Child<ClipLayout> layout_name{this, "layout_name", ClipLayout::horizontalMiddle(8)};
    Child<ClipLabel> tf_points{this, "tf_points", make<ClipLabel>(true)};
    Child<ClipSprite> icon_VP{this, "icon_VP"};
    Child<ClipLayout> layout_points{this, "layout_points", ClipLayout::horizontalMiddle(6)};

    // The same class serves both sides, and the layout tells which one this is: a flag to the left
    // of the name makes it the left side. There the order is name, server and points, icon,
    // aligned left; on the other side both orders are turned round and aligned right.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        clan_icon->graphics()->setTouchable(false);
        // Compares the positions of child clips, so the base class has to handle the node first.
        const bool flagFirst = clan_icon->graphics()->x() < layout_name->graphics()->x();
        const HAlign align = flagFirst ? HAlign::Left : HAlign::Right;
        DisplayObject* name = tf_name.get();
        DisplayObject* server = tf_server.get();
        DisplayObject* points = tf_points.get();
        DisplayObject* icon = icon_VP->graphics();
        // Replaces the layouts given at construction, keeping their gaps of 8 and 6, because the
        // alignment is known only now.
        for (ClipLayout* layout : {layout_name.get(), layout_points.get()})
            layout->setLayout(
                Layout::horizontal(layout == layout_name.get() ? 8 : 6).aligned(align, VAlign::Middle));
        for (DisplayObject* part : flagFirst ? std::vector{name, server} : std::vector{server, name})
            layout_name->addChild(part);
        for (DisplayObject* part : flagFirst ? std::vector{points, icon} : std::vector{icon, points})
            layout_points->addChild(part);
        if (!flagFirst)
            portrait->portrait->setDirection(-1);
    }

    // Accepts null, which gives an empty name and the null flag. The server comes from the clan
    // and not from the user, so a player without a clan keeps the name but shows no server.
    void setUser(const UserInfo* user) {
        tf_name->setText(user ? user->nickname() : "");
        const ClanUserInfoValueObject* clan = user ? user->clanInfo().get() : nullptr;
        tf_server->setVisible(clan);
        tf_clan->setText(clan ? clan->title() : "");
        if (clan)
            tf_server->setText(translateArgs("UI_DIALOG_SERVER_SELECT_SERVER_NAME", clan->serverId()));
        clan_icon->setFlag(clan ? clan->icon() : ClanIconValueObject::iconNull(), FLAG_HEIGHT);
        portrait->setData(user);
    }

    void setPoints(int points) { tf_points->setText(toText(points)); }
};

/// What the attack took of one kind: its label, "+" and the points, with their icon, centred as one.
class PointsClip : public GuiClipNestedContainer {
public:
    Child<SpecialClipLabel> tf_label{this, "tf_label", make<SpecialClipLabel>(true)};
    Child<ClipLabel> tf_points{this, "tf_points", make<ClipLabel>(true)};
    Child<ClipSprite> icon_VP{this, "icon_VP"};
    // Members are initialised in the order of their declaration, so the layout has to stay below
    // the three parts that it takes.
    Child<ClipLayout> layout{this, "layout",
                             ClipLayout::horizontalMiddleCentered(6, tf_label, tf_points, icon_VP)};

    void show(const std::string& label, int points) {
        tf_label->setText(label);
        tf_points->setText(concat("+", points));
    }
};

class ClanWarBattleResultPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClanPointsPanel> attacker{this, "attacker"};
    Child<ClipLabel> tf_vs{this, "tf_vs"};
    Child<ClanPointsPanel> defender{this, "defender"};
    Children<ClanWarBattleRowClip> battle{this, "battle"};
    Child<ClipLabel> tf_countdown{this, "tf_countdown"};
    Child<PointsClip> slot_points{this, "slot_points"};
    Child<PointsClip> fortification_points{this, "fortification_points"};
    // Has to stay below both points clips, which it takes at construction.
    Child<ClipLayout> layout_points{
        this, "layout_points", ClipLayout::horizontalMiddleCentered(24, slot_points, fortification_points)};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

// The war type travels in the battle's context as a `const ClanWarType*`. The cast gives null when
// the context holds anything else, and the pointer inside may itself be null, so both are tested
// before the type is used; the fallback is the GLOBAL war.
void ClanWarBattleResultPopup::navigate(const Navigation& request) {
    const auto* data = request.dataAs<BattleResultData>();
    const auto* type = data ? std::any_cast<const ClanWarType*>(&data->context) : nullptr;
    closeBattleScreen();
    openPopup<ClanWarBattleResultPopup>(request.source, type && *type ? **type : ClanWarType::GLOBAL);
}

// The type is held by reference, so the caller must pass one that outlives the window. Its prefix
// goes into the window's name, which keeps the windows of different wars apart.
ClanWarBattleResultPopup::ClanWarBattleResultPopup(const ClanWarType& type)
    : AsyncPopupBase("dialog_clan_war_battle_result.rsx", nullptr, true, type.addPrefix(WINDOW_NAME)),
      type(type) {}

// Looked up on each call, so the window follows the model and not a battle remembered from when it
// opened.
ClanWarCurrentBattle& ClanWarBattleResultPopup::battle() const {
    return core().clanWar->getModel(type).briefInfo->currentBattle();
}

// Looks only at the defenders: one with any hp left in any fought battle makes it false, and with
// no battles fought it is true. That the attack is over is not checked here; show() reaches this
// through showTaken, once no battle is left.
bool ClanWarBattleResultPopup::victory() const {
    for (const Ref<ClanWarBattleResult>& fought : battle().prevBattles())
        for (const UnitSourceData& unit : fought->defenders())
            if (standing(unit))
                return false;
    return true;
}

void ClanWarBattleResultPopup::onAssetLoaded() {
    _clip = setupClip<ClanWarBattleResultPopupClip>("clan_war_result");
    _clip->setTitle(translate("UI_CLAN_WAR_BATTLE_RESULT_TITLE"));
    _clip->attacker->setUser(GameModel::player().getUserInfo().get());
    _clip->tf_vs->setText(translate("UI_CLAN_WAR_VS"));
    _clip->defender->setUser(battle().defender().get());
    _clip->button_ok->signal_click.add(this, &ClanWarBattleResultPopup::action_ok);
    // The buttons are set up once for all rows, before it is known which will be filled. Each
    // keeps only its index and finds its battle when pressed.
    for (size_t index = 0; index < _clip->battle.size(); ++index)
        _clip->battle[index]->button_info->initialize(
            translate("UI_CLAN_WAR_BATTLE_INFO"),
            {this, [this, index] {
                 // The list can be shorter than the rows, and a row's index alone does not prove
                 // that its battle was fought.
                 if (index >= battle().prevBattles().size())
                     return;
                 // A copy of the reference, which the callback below captures too, so the battle
                 // stays alive until its result is ready.
                 const Ref<ClanWarBattleResult> fought = battle().prevBattles()[index];
                 stashClick("infoButton");
                 // The first asking replays the battle unseen; a second press meanwhile waits for the same
                 // result.
                 fought->ready().isReady(this, [fought] {
                     // When the replay ends without a result, no statistics window opens.
                     if (const Ref<MultiBattleResult>& result = fought->result())
                         PopupList::instance().dialog_battle_statistics(BattleStatisticsValueObject::create(
                             *result, result->victory(), fought->attacker(), fought->defender()));
                 });
             }});
    // From here on every change of the battle draws the window again; the call after it makes the
    // first drawing.
    battle().update.add(this, &ClanWarBattleResultPopup::show);
    show();
}

// Runs at load and on every update, so each part has to be set for both cases, including what the
// other case showed before.
void ClanWarBattleResultPopup::show() {
    ClanWarCurrentBattle& current = battle();
    _clip->attacker->setPoints(current.attackerPoints());
    _clip->defender->setPoints(current.defenderPoints());
    showFought(current);
    const bool next = current.haveBattle();
    _clip->tf_countdown->setVisible(next);
    _clip->slot_points->graphics()->setVisible(!next);
    // Taken off before the choice below: showNextBattle adds the listener anew, so repeated
    // updates do not pile up listeners, and an attack that has ended stops counting.
    GameTimer::instance().oneSecTimer.removeAll(this);
    if (next)
        showNextBattle();
    else
        showTaken(current);
}

void ClanWarBattleResultPopup::showFought(const ClanWarCurrentBattle& current) {
    const auto& fought = current.prevBattles();
    _clip->battle.showFirst(fought.size(), [&](ClanWarBattleRowClip& row, size_t index) {
        // The teams face each other across the middle, as in the team window and the grand arena's result.
        row.attackers->setReversed(true);
        ClanWarBattleRowClip::showTeam(*row.attackers, fought[index]->attackers());
        ClanWarBattleRowClip::showTeam(*row.defenders, fought[index]->defenders());
        // Told from the defenders alone, by the same rule as victory(). A battle with no defenders
        // listed counts as won.
        const bool beaten = std::ranges::none_of(fought[index]->defenders(), standing);
        row.tf_result->setText(translate("UI_CLAN_WAR_BATTLE_WON"));
        row.tf_result_lost->setText(translate("UI_CLAN_WAR_BATTLE_LOST"));
        // The two labels share the row, and exactly one of them is visible.
        row.tf_result->setVisible(beaten);
        row.tf_result_lost->setVisible(!beaten);
    });
    fitRows(fought.size());
}

// Leaves the label of the slot's points alone, since show() has already hidden it.
void ClanWarBattleResultPopup::showNextBattle() {
    _clip->button_ok->setLabel(translate("UI_DIALOG_GRAND_NEXT_BATTLE"));
    _clip->tf_header->setText(translate("UI_CLAN_WAR_VICTORY_TF_LABEL_HEADER"));
    _clip->fortification_points->graphics()->setVisible(false);
    GameTimer::instance().oneSecTimer.add(this, &ClanWarBattleResultPopup::showCountdown);
    // Fills the text at once, without waiting for the first tick. It has to come after the
    // listener is added: if the time is already out, showCountdown removes that listener, and
    // adding it afterwards would leave it running.
    showCountdown();
}

// Finds the fortification's name through the slot: slot id, then slot, then fortification. Each
// step may give nothing, as with no library or a slot id of 0, and then the slot's points stand
// alone.
void ClanWarBattleResultPopup::showTaken(const ClanWarCurrentBattle& current) {
    _clip->button_ok->setLabel(translate("UI_DIALOG_ARENA_VICTORY_OK"));
    _clip->tf_header->setText(translate(victory() ? "UI_DIALOG_ARENA_VICTORY" : "UI_DIALOG_MISSION_DEFEAT"));
    _clip->slot_points->show(translate("UI_CLAN_WAR_VICTORY_TF_LABEL_POINTS_BASE_NOT_VICTORY"),
                             current.slotPoints());
    const ClanWarLib* lib = core().clanWar->getModel(type).lib;
    const ClanWarSlotDescription* slot =
        lib && current.slotId() ? lib->getSlotById(current.slotId()) : nullptr;
    const ClanWarFortificationDescription* fortification =
        slot ? lib->getFortificationById(slot->fortificationId) : nullptr;
    // Both are needed: points above zero, and a fortification to name beside them. With 0 points
    // the text below is still set, but stays hidden.
    _clip->fortification_points->graphics()->setVisible(current.fortificationPoints() > 0 && fortification);
    if (fortification)
        _clip->fortification_points->show(
            translateArgs("UI_CLAN_WAR_VICTORY_TF_LABEL_POINTS_BUILDING", fortification->name()),
            current.fortificationPoints());
    // Labels have changed their text and one may have been hidden, so the centred row has to be
    // measured again.
    _clip->layout_points->invalidate(Invalid::Layout);
}

/// Battles not fought yet take no room: what lies below the last row shown moves up, and the window
/// shortens with it, so that an attack's first battle does not sit over the room of two more.
void ClanWarBattleResultPopup::fitRows(size_t fought) {
    const size_t rows = _clip->battle.size();
    // The height of a row is measured between the first two, so with fewer there is nothing to
    // measure.
    if (rows < 2)
        return;
    const double step = _clip->battle[1]->graphics()->y() - _clip->battle[0]->graphics()->y();
    // The clamp keeps room for at least one row and never counts more than there are. With three
    // rows 100 apart, one fought battle cuts 200, two cut 100 and three cut 0.
    const double cut = step * static_cast<double>(rows - std::clamp<size_t>(fought, 1, rows));
    // The parts are moved from where they stand now, so only the difference from the last cut
    // applies. In the same example, going from one battle to two gives 100 - 200 = -100, which
    // moves them back down and makes the frame taller.
    const double change = cut - std::exchange(_cut, cut);
    // An update that adds no battle gives the same cut, and the window is not resized.
    if (change == 0)
        return;
    for (DisplayObject* below : std::initializer_list<DisplayObject*>{
             _clip->tf_countdown->graphics(), _clip->layout_points->graphics(), _clip->button_ok->graphics()})
        below->setY(below->y() - change);
    DisplayObject& frame = *_clip->dialog_frame->graphics();
    frame.setHeight(frame.height() - change);
    setSize(frame.width(), frame.height());
    // Follows setSize, so that the window is placed by its new height.
    onScreenResize();
}

// Runs on each tick and once directly. The time is clamped to 0 for the text, and once nothing is
// left the ticks stop with the zero still showing.
void ClanWarBattleResultPopup::showCountdown() {
    const double left = battle().endTime() - static_cast<double>(serverNow());
    _clip->tf_countdown->setText(translateArgs(
        "UI_RAID_BOSS_TIME_TILL_END",
        TimeFormatter::getTimerStringConstrainedShort(static_cast<int64_t>(std::max(0.0, left)))));
    if (!(left > 0))
        GameTimer::instance().oneSecTimer.removeAll(this);
}

// One button for both cases. The next battle starts only if there is one and its time has not run
// out; after that, or when the attack is over, the press just closes the window.
void ClanWarBattleResultPopup::action_ok() {
    const ClanWarCurrentBattle& current = battle();
    // The same test as the countdown's, so a window that shows zero no longer moves on.
    if (current.haveBattle() && current.endTime() > static_cast<double>(serverNow()))
        core().clanWar->getService(type).advanceToNextBattle();
    close();
}

// The battle and the timer belong to others and can outlive the window, so both listeners go
// before the base class is disposed; otherwise they would call into a window that is gone.
void ClanWarBattleResultPopup::dispose() {
    battle().update.removeAll(this);
    GameTimer::instance().oneSecTimer.removeAll(this);
    AsyncPopupBase::dispose();
}

// The startup window exists for the GLOBAL war only, so all three methods here name that type.
IExpectant StartupDialogController_GvgBattleResult::ready() {
    return core().clanWar->getModel(ClanWarType::GLOBAL).briefInfo->ready();
}

// One fought battle in the current attack is enough. It reads the same brief info that ready()
// waits for.
bool StartupDialogController_GvgBattleResult::isReadyToShow() {
    return !core().clanWar->getModel(ClanWarType::GLOBAL).briefInfo->currentBattle().prevBattles().empty();
}

void StartupDialogController_GvgBattleResult::showDialog() {
    openPopup<ClanWarBattleResultPopup>(Stash::click("gvgBattleResult", {}), ClanWarType::GLOBAL);
}

// Victory and defeat run the same function: the window works out the outcome from the defenders
// left standing and does not need the key's flag.
void registerClanWarBattleResult(KeyNavigator& keys) {
    for (const bool win : {true, false})
        keys.registerExecutor(WindowKey::battleResult(ClanWarLibs::BATTLE_TYPE, win),
                              ClanWarBattleResultPopup::navigate);
}

} // namespace velmora::clan_war
