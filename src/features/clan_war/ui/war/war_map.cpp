/*
 * Runs the war map of one kind of war and the windows of its fortifications, from the view of both
 * sides down to sending an attack. The screen turns between the enemy's page and the clan's own; a
 * click on a building opens a mediator, which makes an attack or a defence window. An attack
 * passes the refusal check, then a gathering of teams, and then goes to the service. Windows and
 * screen draw from the shared war model and redraw on its signals, so whatever they add as
 * listeners they must remove when they close or unload. Throughout, the attack map is the enemy's
 * side and the defense map the clan's own.
 */
#include "features/clan_war/ui/war/war_map.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "display/tween.h"
#include "features/chat/ui/clan_screen_chat_menu.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/war/clan_war_lib.h"
#include "features/clan_war/ui/clan_war_clips.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/fortification_map.h"
#include "features/clan_war/ui/war/attack_gather.h"
#include "features/clan_war/ui/war/day_log.h"
#include "features/clan_war/ui/war/members.h"
#include "features/clan_war/ui/war_window_clips.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/teams/ui/gather_mediator.h"
#include "game/assets/asset_storage.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/popup_clip_base.h"

#include <algorithm>

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

ClanWarModel& modelOf(const ClanWarType& type) {
    return core().clanWar->getModel(type);
}

// An empty list counts as not fallen. Without that test all_of would be true for no slots at all,
// and pointsFarmed() would grant the bonus of a fortification that has none.
bool allFallen(const std::vector<ClanWarSlot*>& slots) {
    return !slots.empty() && std::ranges::all_of(slots, [](const ClanWarSlot* slot) {
        return slot->state() == ClanWarSlotState::DEFEATED;
    });
}

// The pointers lead into the map's own slots, not to copies, so listeners can be added to them.
// They keep the order of the fortification's description, which the windows use to match slots to
// rows.
std::vector<ClanWarSlot*> slotsOf(const ClanWarFortificationDescription& fortification, ClanWarMap& map) {
    std::vector<ClanWarSlot*> slots;
    for (const ClanWarSlotDescription* desc : fortification.getSlots())
        slots.push_back(&map.getSlot(desc->id));
    return slots;
}

} // namespace

// Returns the first reason that applies, or an empty text when the attack may start. The order
// matters to the player: a locked tier is named before a missing membership, that before spent
// tries, and the state of the slot comes last.
std::string attackRefusal(const ClanWarType& type, const ClanWarSlot& slot) {
    const ClanWarModel& model = modelOf(type);
    const ClanWarCurrentWar& war = *model.currentWar;
    const UserId self = GameModel::player().getUserInfo()->uid();
    // The lookup's result is used without a test, so the slot has to belong to a fortification
    // that the library of this kind of war knows.
    if (!war.attack->getIsTierAvailable(model.lib->getFortificationById(slot.desc.fortificationId)->tier))
        return translate("UI_CLAN_WAR_TIER_LOCKED");
    if (!war.isUserMember(self))
        return translate("UI_GLOBAL_CLAN_WAR_NOT_MEMBER");
    if (model.briefInfo->myTries() <= 0)
        return translate("UI_GLOBAL_CLAN_WAR_NO_TRIES");
    // The service starts no attack beside his own still under way, as when the game closed during its battle:
    // until its deadline settles it, a gathering would send nothing.
    if (model.briefInfo->currentBattle().haveBattle())
        return translate("UI_GLOBAL_CLAN_WAR_ATTACK_UNDER_WAY");
    // The key is built from the state's alias: "empty" gives "UI_CLAN_WAR_SLOT_STATE_EMPTY". A
    // state with a new alias therefore needs a text of its own.
    if (slot.state() != ClanWarSlotState::READY)
        return translate(concat("UI_CLAN_WAR_SLOT_STATE_", toUpper(slot.state().alias())));
    return {};
}

// The kind's alias follows "clan_war" directly, with no separator. Callers ask for the mirrored
// picture behind the clan's own side and the plain one behind the enemy's.
PopupBgData clanWarBackground(const ClanWarType& type, bool mirror) {
    return {AssetStorage::rsx().getByName(concat("clan_war", type.alias(), "_dialog_bg.rsx")),
            "gvg_dialog_bg", mirror};
}

// A fortification.

ClanWarFortificationPopupMediator::ClanWarFortificationPopupMediator(const ClanWarType& type,
                                                                     const ClanWarFortificationId* id,
                                                                     bool enemy)
    : ClanPopupMediatorBase(GameModel::player()),
      type(type),
      fortification(*modelOf(type).lib->getFortificationById(id)),
      enemy(enemy) {}

ClanWarModel& ClanWarFortificationPopupMediator::model() const {
    return modelOf(type);
}

// Picks the side once for the whole mediator: slots, points and the tier lock all go through here,
// so they agree on which map they mean.
ClanWarMap& ClanWarFortificationPopupMediator::map() const {
    ClanWarCurrentWar& war = model().getCurrentWar();
    return enemy ? *war.attack : *war.defense;
}

// Makes a new list on each call, but with pointers to the same slots, so listeners added through
// one call can be removed through another.
std::vector<ClanWarSlot*> ClanWarFortificationPopupMediator::slots() const {
    return slotsOf(fortification, map());
}

// Tiers bar attacks, so the clan's own fortification never counts as locked.
bool ClanWarFortificationPopupMediator::tierLocked() const {
    return enemy && !map().getIsTierAvailable(fortification.tier);
}

// Adds what the slots have given to the fortification's bonus, which counts once all of them are
// defeated. With a bonus of 100 and three slots worth 50, two fallen slots give 100, and the third
// brings it to 50 + 50 + 50 + 100 = 250.
int ClanWarFortificationPopupMediator::pointsFarmed() const {
    const std::vector<ClanWarSlot*> all = slots();
    int points = allFallen(all) ? fortification.pointReward : 0;
    for (const ClanWarSlot* slot : all)
        points += slot->pointsFarmed();
    return points;
}

// A player outside the war is told so in place of a count of tries; a member sees his own tries
// together with the clan's.
std::string ClanWarFortificationPopupMediator::triesText() const {
    if (!model().currentWar->isUserMember(GameModel::player().getUserInfo()->uid()))
        return translate(concat("UI_", type.upperAlias(), "_DEFENDER_TEAM_RENDERER_TF_WARNING_NOT_WARRIOR"));
    return clanWarTriesText(model().briefInfo->myTries(), model().currentWar->clanTries());
}

// The namespace is spelled out because this method hides the free function of the same name inside
// the class.
std::string ClanWarFortificationPopupMediator::attackRefusal(const ClanWarSlot& slot) const {
    return clan_war::attackRefusal(type, slot);
}

// Decides whether the button for empty slots is shown: it takes an enemy fortification with its
// tier open, a try left, and at least one slot here in the EMPTY state.
bool ClanWarFortificationPopupMediator::canTakeEmptySlots() const {
    if (!enemy || tierLocked() || model().briefInfo->myTries() <= 0)
        return false;
    const std::vector<ClanWarSlot*> all = slots();
    return std::ranges::any_of(
        all, [](const ClanWarSlot* slot) { return slot->state() == ClanWarSlotState::EMPTY; });
}

// Sends nothing itself: it opens a gathering window that fits the slot's unit type, and the attack
// goes out when that window reports its teams complete.
void ClanWarFortificationPopupMediator::action_attack(ClanWarSlot& slot) {
    // Asked again at the click, because the button was enabled by the last redraw and the war may
    // have moved on since.
    if (!attackRefusal(slot).empty())
        return;
    stashClick("attack");
    // The gathering completes long after this method has returned, so the callback copies the
    // pointers to the id and the kind instead of referring to locals.
    const ClanWarSlotId* slotId = slot.desc.id;
    const ClanWarType* warType = &type;
    const auto attack = [slotId, warType](std::vector<UnitList> teams) {
        core().clanWar->getService(*warType).attack(slotId, teams);
    };
    if (slot.desc.unitType == UnitType::HERO) {
        // Each team is gathered under the enemy's team that it will fight.
        ClanWarTeams enemies = slot.teams().value_or(ClanWarTeams{});
        // A slot with no known teams still needs one gathering, so it gets a single empty enemy
        // team to stand against.
        if (enemies.empty())
            enemies.emplace_back();
        // The player gathers as many teams as the enemy has: two enemy teams start him with two
        // empty lists.
        auto gather =
            make<ClanWarAttackTeamsGatherPopupMediator>(enemies, std::vector<UnitList>(enemies.size()));
        // The handler holds the gathering by a plain pointer. A counted reference stored in the
        // window's own signal would make the window keep itself alive.
        gather->signal_teamGatherComplete.add(this,
                                              [attack, gather = gather.get()](TeamGatherPopupMediator&) {
                                                  // The teams are read before the window closes, while
                                                  // it still holds them.
                                                  attack(gather->descriptions());
                                                  gather->close();
                                              });
        gather->open();
        return;
    }
    // A titan slot is fought with one team, so only the enemy's first is looked up. If there is
    // none, the gathering opens against an empty team.
    const ClanWarUnitTeam* enemy = slot.getTeamByOrder(0);
    auto gather = make<ClanWarAttackTitansGatherPopupMediator>(enemy ? *enemy : ClanWarUnitTeam());
    gather->signal_teamGatherComplete.add(this, [attack](TeamGatherPopupMediator& done) {
        // The single team is wrapped in a list, because the service takes a list of teams for both
        // kinds of slot.
        attack({done.descriptionList()});
        done.close();
    });
    gather->open();
}

// The request names neither a slot nor this fortification, just the kind of war.
void ClanWarFortificationPopupMediator::action_takeEmptySlots() {
    stashClick("take_empty_slots");
    core().clanWar->getService(type).takeEmptySlots();
}

namespace {

// The index counts from zero and the title from one, so the row at index 0 is titled as slot 1.
std::string slotTitle(size_t index, const ClanWarSlot& slot) {
    return translateArgs(
        "UI_CLAN_WAR_PLAN_SLOT", index + 1,
        translate(slot.desc.unitType == UnitType::HERO ? "UI_CLAN_WAR_SLOT_HERO" : "UI_CLAN_WAR_SLOT_TITAN"));
}

/// Each team of the slot's defender in battle order, the ones he lacks hidden and the beaten ones faded; none
/// at all unless `shown`.
void showTeams(Children<MiniHeroTeamRenderer>& team, const ClanWarSlot& slot, bool shown) {
    // Runs over the places in the clip, not over the defender's teams, so places left over from a
    // former drawing are hidden. A team beyond the last place is not drawn.
    for (size_t order = 0; order < team.size(); ++order) {
        const ClanWarUnitTeam* units = shown ? slot.getTeamByOrder(order) : nullptr;
        team[order]->graphics()->setVisible(units);
        if (units) {
            // Sorted in a copy, since the team belongs to the slot and its own order must stay as
            // it is.
            std::vector<UnitSourceData> sorted = *units;
            std::ranges::sort(sorted, UnitUtils::sortByBattleOrder);
            team[order]->setUnitTeam(unitPortraits(sorted));
            // Full opacity is set back as well, because the same tiles are drawn again on each
            // update and a faded one would otherwise stay faded.
            team[order]->graphics()->setAlpha(ClanWarUtils::isBeaten(*units) ? FALLEN_ALPHA : 1);
        }
    }
}

/// A slot of the enemy's fortification: its defender and every team that the attack must beat, what it has
/// given, and the attack.
class ClanWarAttackListRenderer : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_slot{this, "tf_slot"};
    Child<ClipLabel> tf_defender{this, "tf_defender"};
    Children<MiniHeroTeamRenderer> team{this, "team"};
    // Takes the teams as its content, so they must be declared above it: members are initialised
    // in the order of declaration. The same holds for the layout of the state below.
    Child<ClipLayout> layout_teams{this, "layout_teams", ClipLayout::verticalMiddleCenter(6, team)};
    Child<ClipLabel> tf_state{this, "tf_state"};
    Child<ClipLayout> layout_state{this, "layout_state", ClipLayout::verticalMiddle(0, tf_state)};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipButtonLabeled> button_attack{this, "button_attack"};
};

/// A slot of the clan's own fortification: every team of its defender, his state, and what the enemy has
/// taken from it.
class ClanWarDefenseListRenderer : public GuiClipNestedContainer {
public:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_slot{this, "tf_slot"};
    Child<ClipLabel> tf_defender{this, "tf_defender"};
    Children<MiniHeroTeamRenderer> team{this, "team"};
    /// A titan slot's one team stands in the middle of the row, as a hero slot's two do.
    Child<ClipLayout> layout_teams{this, "layout_teams", ClipLayout::verticalMiddleCenter(6, team)};
    Child<ClipLabel> tf_status{this, "tf_status"};
    Child<ClipLabel> tf_free{this, "tf_free"};
    // Holds both labels in one place; setData shows exactly one of them, by whether the slot has a
    // defender.
    Child<ClipLayout> layout_status{this, "layout_status", ClipLayout::verticalMiddle(0, tf_status, tf_free)};
    Child<ClipLabel> tf_points{this, "tf_points"};

    void setData(size_t index, const ClanWarSlot& slot, const ClanWarCurrentWar& war) {
        tf_slot->setText(slotTitle(index, slot));
        showTeams(team, slot, true);
        // The slot knows its defender by id, and the war turns that into a user. If it knows none,
        // the name is blanked and the portrait hidden, so nothing stays from an earlier drawing.
        const Ref<UserInfo>& defender = war.getUser(slot.defenderId());
        tf_defender->setText(defender ? defender->nickname() : std::string());
        portrait->graphics()->setVisible(defender);
        if (defender)
            portrait->setData(defender.get());
        // The points line appears once the enemy has taken something; an untouched slot shows none
        // instead of a zero.
        tf_points->setVisible(slot.pointsFarmed() > 0);
        tf_points->setText(translateArgs("UI_CLAN_WAR_SLOT_POINTS", slot.pointsFarmed(), slot.totalPoints()));
        const ClanWarSlotState& state = slot.state();
        // Whether a slot is held is told by the defender's id, not by the state, because an empty
        // slot can also be DEFEATED and then needs the text for a taken free slot.
        const bool defended = bool(slot.defenderId());
        tf_status->setVisible(defended);
        tf_free->setVisible(!defended);
        if (defended)
            tf_status->setText(translate(
                state == ClanWarSlotState::IN_BATTLE  ? "UI_CLAN_WAR_TEAM_RENDERER_IN_BATTLE"
                : state == ClanWarSlotState::DEFEATED ? "UI_CLAN_WAR_TEAM_RENDERER_DEFEATED"
                                                      : "UI_DEFENDER_TEAM_RENDERER_WAR_TF_TEAM_STATUS"));
        else
            // An empty slot that has fallen gave its points to the enemy.
            tf_free->setText(translate(state == ClanWarSlotState::DEFEATED
                                           ? "UI_DEFENDER_TEAM_RENDERER_WAR_FREE_SLOT_TAKEN"
                                           : "UI_DEFENDER_TEAM_RENDERER_WAR_TF_LABEL_FREE"));
    }
};

template <class Row>
class ClanWarFortificationPopupClip : public PopupClipBase {
public:
    // The rows are fixed places in the clip. showRows fills as many as there are slots and hides
    // the rest.
    Children<Row> row{this, "row"};
};

/// The bonus that taking every slot of the fortification adds.
class ClanWarFortificationBonusClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ClipLabel> tf_value{this, "tf_value"};
};

class ClanWarAttackPopupClip : public ClanWarFortificationPopupClip<ClanWarAttackListRenderer> {
public:
    Child<ClanWarFortificationBonusClip> bonus{this, "bonus"};
    Child<ClipLabel> tf_label_total{this, "tf_label_total"};
    Child<ClipLabel> tf_total{this, "tf_total"};
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipButtonLabeled> button_take{this, "button_take"};
};

/// Both windows of a fortification: a row for each of its slots, drawn anew whenever one of them changes.
/// Each loads its own file, which holds its clip.
template <class Clip>
class ClanWarFortificationPopup : public AssetPopup<Clip, ClanWarFortificationPopupMediator> {
public:
    // The side chooses the file and the window's name together: the enemy's loads
    // "dialog_clan_war_fortification_attack.rsx", the clan's own
    // "dialog_clan_war_fortification_defense.rsx". The clip's name comes from the derived class
    // and has to exist in that file.
    ClanWarFortificationPopup(ClanWarFortificationPopupMediator* owner, const std::string& clipName)
        : AssetPopup<Clip, ClanWarFortificationPopupMediator>(
              owner, concat("dialog_clan_war_fortification_", owner->enemy ? "attack" : "defense", ".rsx"),
              clipName, owner->type.addPrefix(owner->enemy ? "clanWarAttack" : "clanWarDefense")) {
        // The backdrop turns round behind the clan's own side, as the war map's does.
        this->setBgData(clanWarBackground(owner->type, !owner->enemy));
    }

    // The slots belong to the war model and outlast the window, so its listeners come off them
    // here. This goes before the base's dispose, while the mediator is still at hand to list the
    // slots.
    void dispose() override {
        for (ClanWarSlot* slot : this->mediator->slots())
            slot->update.removeAll(this);
        AssetPopup<Clip, ClanWarFortificationPopupMediator>::dispose();
    }

protected:
    virtual void show() = 0;

    // Sets the title and the listeners but draws nothing; a derived build calls this first and
    // then show() once its own parts are ready. The listeners reach the derived show() because it
    // is virtual.
    void build() override {
        this->clip->setTitle(translateArgs(this->mediator->enemy
                                               ? "UI_POPUP_BUILDING_SELECTED_ATTACK_TF_HEADER"
                                               : "UI_POPUP_BUILDING_SELECTED_DEFENSE_TF_HEADER",
                                           this->mediator->fortification.name()));
        for (ClanWarSlot* slot : this->mediator->slots())
            slot->update.add(this, &ClanWarFortificationPopup::show);
    }

    /// The rows of the slots that the fortification has; the others hide.
    template <class Draw>
    void showRows(Draw draw) {
        // The list is made anew for each drawing, and the callback pairs the row at an index with
        // the slot at the same index. It is used within this call, so capturing it by reference is
        // enough.
        const std::vector<ClanWarSlot*> slots = this->mediator->slots();
        this->clip->row.showFirst(slots.size(),
                                  [&](auto& row, size_t index) { draw(row, index, *slots[index]); });
    }
};

/// The enemy's fortification: its slots to attack, its bonus, what has been taken from it, and the player's
/// tries or why he has none. It closes at the war's end.
class ClanWarAttackPopup : public ClanWarFortificationPopup<ClanWarAttackPopupClip> {
public:
    explicit ClanWarAttackPopup(ClanWarFortificationPopupMediator* owner)
        : ClanWarFortificationPopup(owner, "popup_fortification_attack") {}

    // Mirrors the listeners added in build: whatever is added there to the map, the tries, the
    // battle or the war needs its removal here. Those on the slots are left to the base class.
    void dispose() override {
        ClanWarModel& model = mediator->model();
        for (ClanWarMap* map : {model.currentWar->attack.get()}) {
            map->tierUnlock.removeAll(this);
            map->pointsUpdate.removeAll(this);
        }
        model.briefInfo->myTriesUpdate.removeAll(this);
        model.briefInfo->currentBattle().update.removeAll(this);
        model.currentWar->updateTries.removeAll(this);
        model.briefInfo->hasCurrentWarChange.removeAll(this);
        ClanWarFortificationPopup::dispose();
    }

private:
    void build() override {
        ClanWarFortificationPopup::build();
        const ClanWarFortificationDescription& fortification = mediator->fortification;
        clip->bonus->tf_label->setText(translate("UI_POPUP_BUILDING_SELECTED_ATTACK_TF_LABEL_BONUS"));
        // The bonus is fixed by the fortification's description, so it is written once here and
        // not in show().
        clip->bonus->tf_value->setText(concat("+", fortification.pointReward));
        TooltipHelper::setTooltip(
            clip->bonus->bg->graphics(),
            TooltipVO::text(translateArgs("UI_POPUP_BUILDING_SELECTED_TF_DESC", fortification.pointReward)));
        clip->tf_label_total->setText(translate("UI_POPUP_BUILDING_SELECTED_ATTACK_TF_LABEL_TOTAL_POINTS"));
        clip->button_take->initialize(translate("UI_CLAN_WAR_TAKE_EMPTY_SLOTS"),
                                      {mediator, &ClanWarFortificationPopupMediator::action_takeEmptySlots});
        const std::vector<ClanWarSlot*> slots = mediator->slots();
        // Bounded by both counts, since the clip may have more rows than the fortification has
        // slots, or fewer.
        for (size_t index = 0; index < clip->row.size() && index < slots.size(); ++index) {
            // Copied into the handler as a pointer, so a click acts on the slot's state at that
            // moment. The button stays tied to this slot for the window's life, which fits because
            // show() keeps the same order.
            ClanWarSlot* slot = slots[index];
            clip->row[index]->button_attack->initialize(
                translate("UI_CLAN_WAR_ATTACK"), {this, [this, slot] { mediator->action_attack(*slot); }});
        }
        ClanWarModel& model = mediator->model();
        // A tier that opens, points taken, the player's own tries and his battle under way all
        // alter what may be attacked or what the totals say, so each leads to a full redraw.
        ClanWarMap& enemy = *model.currentWar->attack;
        enemy.tierUnlock.add(this, &ClanWarAttackPopup::show);
        enemy.pointsUpdate.add(this, &ClanWarAttackPopup::show);
        model.briefInfo->myTriesUpdate.add(this, &ClanWarAttackPopup::show);
        model.briefInfo->currentBattle().update.add(this, &ClanWarAttackPopup::show);
        // The clan's tries, beside his own, go down with every member's attack.
        model.currentWar->updateTries.add(this, [this](const UserId&) { show(); });
        model.briefInfo->hasCurrentWarChange.add(this, &ClanWarAttackPopup::checkWarEnd);
        show();
        // Called once by hand as well: a war that ended before the listener was added would send
        // no further change, and the window would stay open.
        checkWarEnd();
    }

    void checkWarEnd() {
        if (!mediator->model().briefInfo->hasCurrentWar())
            close();
    }

    // Redraws the rows and the totals from the model and keeps nothing between calls, so any of
    // the signals can trigger it in any order.
    void show() override {
        const ClanWarCurrentWar& war = *mediator->model().currentWar;
        showRows([&](ClanWarAttackListRenderer& row, size_t index, const ClanWarSlot& slot) {
            row.tf_slot->setText(slotTitle(index, slot));
            const Ref<UserInfo>& defender = war.getUser(slot.defenderId());
            row.tf_defender->setText(defender ? defender->nickname()
                                              : translate("UI_CLAN_WAR_SLOT_STATE_EMPTY"));
            showTeams(row.team, slot, bool(slot.defenderId()));
            row.tf_points->setText(
                translateArgs("UI_CLAN_WAR_SLOT_POINTS", slot.pointsFarmed(), slot.totalPoints()));
            const std::string refusal = mediator->attackRefusal(slot);
            // Here "defended" means ready to be attacked. A refusal replaces the state's text for
            // such a slot alone: with no tries left, a ready slot says so, while a defeated slot
            // still says that it is defeated.
            const bool defended = slot.state() == ClanWarSlotState::READY;
            row.tf_state->setText(
                defended && !refusal.empty()
                    ? refusal
                    : translate(concat("UI_CLAN_WAR_SLOT_STATE_", toUpper(slot.state().alias()))));
            // A slot without a defender has no attack button at all; empty slots are taken
            // together through the button below the rows.
            row.button_attack->graphics()->setVisible(bool(slot.defenderId()));
            // Greyed with its reason beside it while the slot cannot be attacked.
            row.button_attack->setEnabled(refusal.empty());
        });
        clip->tf_total->setText(concat("+", mediator->pointsFarmed()));
        // With the tier locked, the bonus disappears and the line of tries explains the lock by
        // the tier's alias instead of counting tries.
        const bool locked = mediator->tierLocked();
        clip->bonus->graphics()->setVisible(!locked);
        clip->tf_tries->setText(locked ? translate(concat("UI_POPUP_BUILDING_SELECTED_ATTACK_TIER_",
                                                          mediator->fortification.tier->alias(), "_LOCK_MSG"))
                                       : mediator->triesText());
        clip->button_take->graphics()->setVisible(mediator->canTakeEmptySlots());
    }
};

/// The clan's own fortification: who holds each slot, with which teams, and what the enemy has taken. It
/// stays open when the war ends.
class ClanWarDefensePopup
    : public ClanWarFortificationPopup<ClanWarFortificationPopupClip<ClanWarDefenseListRenderer>> {
public:
    explicit ClanWarDefensePopup(ClanWarFortificationPopupMediator* owner)
        : ClanWarFortificationPopup(owner, "popup_fortification_defense") {}

private:
    // The first drawing comes after the base's build has set the title and the slot listeners. No
    // listener for the war's end is added here.
    void build() override {
        ClanWarFortificationPopup::build();
        show();
    }

    // The rows carry no action. They take the war along to turn the defender's id into a name and
    // a portrait.
    void show() override {
        const ClanWarCurrentWar& war = *mediator->model().currentWar;
        showRows([&](ClanWarDefenseListRenderer& row, size_t index, const ClanWarSlot& slot) {
            row.setData(index, slot, war);
        });
    }
};

} // namespace

// The side given to the mediator decides the window, and the same flag names the file inside it,
// so clip and file always match.
Ref<PopupBase> ClanWarFortificationPopupMediator::createPopup() {
    if (enemy)
        return make<ClanWarAttackPopup>(this);
    return make<ClanWarDefensePopup>(this);
}

// The war map.

ClanWarScreen::ClanWarScreen(const ClanWarType& type)
    : AsyncPopupBase(ASSET, nullptr, true, type.addPrefix(WINDOW_NAME)), type(type) {
    // The chat menu is made together with the map in onAssetLoaded, so its file has to be loaded
    // by then too.
    addRequiredAsset(ClanScreenChatMenu::ASSET);
    // Under another heavy screen the map lets its assets go, and builds itself anew when it is back.
    view().memory->outOfMemory.add(this, [this](const Object* owner) {
        // Three tests guard the unloading: the call was not this screen's own, there is something
        // built to let go, and the map is not the active screen. Without the first, the request
        // sent from load() could turn against the map itself.
        if (owner != this && _clip && !active())
            unload();
    });
}

// Other heavy screens are asked to free their memory before the map's own files start to load, so
// that both need not be held at once. Passing this marks the request as the map's own.
void ClanWarScreen::load() {
    view().memory->dispatchOutOfMemory(this);
    AsyncPopupBase::load();
}

// Whatever was built from the asset is dropped first, and the base lets the asset go after that.
void ClanWarScreen::onUnload() {
    release();
    AsyncPopupBase::onUnload();
}

ClanWarScreen::~ClanWarScreen() = default;

Texture* ClanWarScreen::backdrop() const {
    return backdropFrom(&popupTheme(), CLAN_WAR_BACKDROP);
}

// Once built: the war's field is opaque, and every resize spreads it over the screen again at once.
bool ClanWarScreen::hidesStage() const {
    return _clip && coversScreen(*this, *_clip->bg->graphics());
}

// Runs after the first load and again after an unload, so the map comes back on the attack page.
// The order counts: listeners and drawings need the clip, and followPage uses both menus, so
// addMenus comes before it. The check of the war's end stands last because it may close the
// screen.
void ClanWarScreen::onAssetLoaded() {
    _clip = asset()->create<ClanWarScreenClip>(concat(type.alias(), "_clan_war_view"));
    connectClip();
    followWar();
    addMenus();
    // A duration of zero sets the first page at once, without the turn that a click on a page
    // button shows.
    setState(SCREENSTATE_ATTACK, 0);
    followPage(SCREENSTATE_ATTACK);
    checkWarEnd();
}

// Wires the clip's three kinds of click: turning the page, opening a clan's members, and choosing
// a building on either side.
void ClanWarScreen::connectClip() {
    _clip->connect(
        *this,
        [this](int page) {
            Stash::click(page == SCREENSTATE_ATTACK ? "guild_war_current_war_attack"
                                                    : "guild_war_current_war_defence",
                         stashParams());
            setState(page);
        },
        [this](bool ours) { openMembers(ours); },
        [this](bool ours, int position) {
            // Buildings are counted from zero on the map and fortification ids from one: position
            // 0 is looked up as id 1. If the library has no such fortification, the click does
            // nothing.
            if (const ClanWarFortificationDescription* fortification =
                    modelOf(type).lib->getFortificationById(ClanWarFortificationId::valueOf(position + 1)))
                selectBuilding(*fortification, !ours);
        });
    // Both page buttons are hidden as soon as a turn begins, so no second turn can be started from
    // them in the middle of the first.
    _clip->signal_turnStart.add(this, [this] {
        for (const int page : {SCREENSTATE_DEFEND, SCREENSTATE_ATTACK})
            _clip->pageButton(page).graphics()->setVisible(false);
    });
    // The page's own controls, backdrops and log tab change when the turn is complete, not when it
    // starts.
    _clip->signal_turnComplete.add(this, &ClanWarScreen::followPage);
}

// Fills the header, adds the model listeners and then draws once by hand, because the signals
// report later changes and not the present state.
void ClanWarScreen::followWar() {
    ClanWarCurrentWar& war = modelOf(type).getCurrentWar();
    // The points are taken crosswise: the clan's own panel gets the points of the enemy's map,
    // where it has scored. If that map stands at 300, the clan shows 300. A side without a clan is
    // skipped.
    if (war.defense->clan())
        _clip->vs_header->defender_info->setData(*war.defense->clan(), war.attack->points());
    if (war.attack->clan())
        _clip->vs_header->attacker_info->setData(*war.attack->clan(), war.defense->points());
    for (const bool ours : {true, false}) {
        ClanWarMap& map = ours ? *war.defense : *war.attack;
        map.pointsUpdate.add(this, &ClanWarScreen::showScore);
    }
    war.update.add(this, &ClanWarScreen::showMaps);
    modelOf(type).briefInfo->hasCurrentWarChange.add(this, &ClanWarScreen::checkWarEnd);
    showScore();
    showMaps();
}

// Both menus are children of the screen and not of the clip, so dropping the clip does not remove
// them; release() disposes of them itself.
void ClanWarScreen::addMenus() {
    _chatMenu = make<ClanScreenChatMenu>(stashParams());
    addChild(_chatMenu.get());
    _logMenu = make<ClanScreenLogMenu>(type, stashParams());
    addChild(_logMenu.get());
}

// The war may have run out while another window lay on top. Before the clip is built there is
// nothing to check, as onAssetLoaded makes the same test at its end.
void ClanWarScreen::onActivate() {
    AsyncPopupBase::onActivate();
    if (_clip)
        checkWarEnd();
}

// The clip may be gone when this is called, because the map can be unloaded while it waits under
// another screen.
void ClanWarScreen::showScore() {
    if (!_clip)
        return;
    // Each side's score is what it has taken on the other's map.
    const ClanWarCurrentWar& war = *modelOf(type).currentWar;
    _clip->vs_header->attacker_info->tf_points->setText(toText(war.defense->points()));
    _clip->vs_header->defender_info->tf_points->setText(toText(war.attack->points()));
}

void ClanWarScreen::showMaps() {
    if (!_clip)
        return;
    ClanWarCurrentWar& war = *modelOf(type).currentWar;
    for (const bool ours : {true, false}) {
        ClanWarMapClip& page = _clip->maps->map(ours);
        // The reference leads to the model's map, not to a local of this loop, so the callback
        // given to the page refers to that object and not to the loop's variable.
        ClanWarMap& map = ours ? *war.defense : *war.attack;
        // A map without a clan keeps the icon that the page had; its fortifications are drawn all
        // the same.
        if (map.clan())
            page.setClanIcon(map.clan()->icon());
        page.showFortifications(
            type,
            [&map](const ClanWarFortificationDescription& fortification) {
                return slotsOf(fortification, map);
            },
            &map);
    }
}

// Either sign is enough to close: the end time is reached, or the model has no current war. With
// the end at 1000 and the clock at 1000, the rest is 0 and the map closes. The negated comparison
// also closes on a time that is not a number.
void ClanWarScreen::checkWarEnd() {
    const double left = modelOf(type).briefInfo->nearestWarEndTime() - static_cast<double>(serverNow());
    if (!(left > 0) || !modelOf(type).briefInfo->hasCurrentWar())
        close();
}

// The members come from the chosen side's map and the points from the other one, crosswise as in
// the header, since a clan scores on its opponent's field.
void ClanWarScreen::openMembers(bool ours) {
    ClanWarCurrentWar& war = *modelOf(type).currentWar;
    make<ActiveClanWarMembersPopupMediator>(ours ? *war.defense : *war.attack, type,
                                            ours ? war.attack->points() : war.defense->points())
        ->open(stashClick(ours ? "membersOurs" : "membersEnemy"));
}

void ClanWarScreen::selectBuilding(const ClanWarFortificationDescription& fortification, bool enemy) {
    make<ClanWarFortificationPopupMediator>(type, fortification.id, enemy)
        ->open(stashClick(enemy ? "selectEnemyBuilding" : "selectMyBuilding"));
}

// Sets everything that depends on the side in view. On the attack page the enemy's controls show,
// the menus take the plain backdrop and the log opens on the clan's own attacks; on the defence
// page all of this is reversed.
void ClanWarScreen::followPage(int state) {
    const bool enemy = state == SCREENSTATE_ATTACK;
    _clip->attack_ui->graphics()->setVisible(enemy);
    _clip->defense_ui->graphics()->setVisible(!enemy);
    _chatMenu->setPopupBgData(clanWarBackground(type, !enemy));
    _logMenu->setup(clanWarBackground(type, !enemy),
                    enemy ? ClanWarDayLogPopupMediator::TAB_OURS : ClanWarDayLogPopupMediator::TAB_THEIRS);
}

// Starts the turn and nothing more; followPage brings the rest of the screen in line afterwards.
void ClanWarScreen::setState(int state, double animationDuration) {
    if (_clip)
        _clip->turnTo(state, animationDuration);
}

// Undoes followWar and addMenus. It runs on unloading and again on disposal, so it must bear being
// called twice: the menus are tested before use and all pointers are cleared.
void ClanWarScreen::release() {
    ClanWarModel& model = modelOf(type);
    for (ClanWarMap* map : {model.currentWar->defense.get(), model.currentWar->attack.get()}) {
        map->pointsUpdate.removeAll(this);
    }
    // The model outlives the clip, and a reload adds these listeners again. Left in place, they
    // would answer twice after the map is rebuilt.
    model.currentWar->update.removeAll(this);
    model.briefInfo->hasCurrentWarChange.removeAll(this);
    for (Sprite* menu : {static_cast<Sprite*>(_chatMenu.get()), static_cast<Sprite*>(_logMenu.get())})
        if (menu)
            menu->dispose();
    _chatMenu = nullptr;
    _logMenu = nullptr;
    // An empty clip marks the screen as unbuilt: the drawing methods return early, and the memory
    // listener finds nothing to unload.
    _clip = nullptr;
}

// The memory listener comes off here and not in release(), because the constructor adds it just
// once and it has to survive an unload and the reload after it.
void ClanWarScreen::dispose() {
    view().memory->outOfMemory.removeAll(this);
    release();
    AsyncPopupBase::dispose();
}

} // namespace velmora::clan_war
