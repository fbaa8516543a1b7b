/*
 * Draws a clan's war plan on a map of buildings and lets the player fill its slots. The plan
 * itself lives in clanWarData(): a click on a building opens a popup of its slots, whose rows send
 * commands to that model, and the model's signals make the open views read it again. The champions
 * popup follows the same loop, and its marks decide whom the defender popup offers. Popups hold on
 * to the slots they were opened with but look up the model's current slot by id before they act on
 * it. Listeners are registered under the object that owns them, and that owner has to be taken off
 * the shared signals when its view closes.
 */
#include "features/clan_war/ui/plan_screen.h"

#include "base/global.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_records.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/fortification_map.h"
#include "features/clan_war/ui/war_window_clips.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

namespace {

using Translate::translate;
using Translate::translateArgs;

std::string teamKind(bool hero) {
    return translate(hero ? "UI_CLAN_WAR_SLOT_HERO" : "UI_CLAN_WAR_SLOT_TITAN");
}

} // namespace

// The plan of this server's war.

namespace {

/// The open plan, which a test may look for.
struct OpenPlan {
    // Held weakly, so the entry does not keep a closed plan alive.
    WeakRef<ClanWarPlanScreenMediator> mediator;
};

} // namespace

ClanWarPlanScreenMediator::ClanWarPlanScreenMediator(clan_war::ClanWarPlanScreen& screen)
    : ClanWarPlanScreenPart(screen),
      _us(make<ClanWarParticipantValueObject>(Ref<ClanBasicInfoValueObject>(clanWarData().playerClan()),
                                              std::nullopt)) {
    // A newer plan simply takes over the entry, which is why dispose() checks whose it is before
    // clearing it.
    global<OpenPlan>().mediator = this;
    // The member has to be named through this, because the constructor's parameter of the same
    // name hides it and is not captured.
    clanWarData().signal_fillFortificationFailed.add(this, [this] { this->screen.close(); });
    clanWarData().action_updateDefenderData();
}

ClanWarPlanScreenMediator* ClanWarPlanScreenMediator::instance() {
    return global<OpenPlan>().mediator.get();
}

void ClanWarPlanScreenMediator::dispose() {
    // Another plan may have registered itself since; clearing the entry without this check would
    // make instance() return null while that plan is open.
    if (instance() == this)
        global<OpenPlan>().mediator = nullptr;
    clanWarData().signal_fillFortificationFailed.removeAll(this);
    // This is the signal that build() reaches through signal_defendersUpdate().
    clanWarData().signal_occupiedSlotsCountUpdate.removeAll(this);
    clanWarData().signal_warriorsUpdate.removeAll(this);
    clanWarData().signal_defendersUpdate.removeAll(this);
    // The group is made on first use, so it is still null if nobody asked for it.
    if (_permissions)
        _permissions->dispose();
    ClanWarPlanScreenPart::dispose();
}

std::string ClanWarPlanScreenMediator::title_leader() const {
    return highlightedLeaderTitle(clanWarData().playerClan());
}

std::string ClanWarPlanScreenMediator::title_warlord() const {
    return highlightedWarlordTitle(clanWarData().playerClan());
}

bool ClanWarPlanScreenMediator::playerPermission_defenseManagement() const {
    return clanWarData().property_playerPermission_defenseManagement().value();
}

bool ClanWarPlanScreenMediator::playerPermission_warrior() const {
    return clanWarData().playerPermission_warrior();
}

bool ClanWarPlanScreenMediator::defendersInitialized() const {
    return clanWarData().defendersInitialized();
}

// Mind the name: this returns the model's signal for the number of occupied slots, not the model's
// own signal_defendersUpdate. build() therefore listens to both.
const Signal<>& ClanWarPlanScreenMediator::signal_defendersUpdate() const {
    return clanWarData().signal_occupiedSlotsCountUpdate;
}

const BooleanGroupProperty& ClanWarPlanScreenMediator::properties_permissions() {
    // Made once and kept, so that the listener added in build() sits on the very object that
    // dispose() later disposes.
    if (!_permissions)
        _permissions =
            make<BooleanGroupProperty>(clanWarData().property_playerIsWarrior(),
                                       clanWarData().property_playerPermission_defenseManagement());
    return *_permissions;
}

std::vector<ClanWarPlanSlotValueObject*>
ClanWarPlanScreenMediator::getSlots(const ClanWarFortificationDescription& fortification) const {
    return clanWarData().getSlots(fortification);
}

void ClanWarPlanScreenMediator::action_assignChampions() {
    make<ClanWarAssignChampionsPopupMediator>(GameModel::player())
        ->open(screen.stashClick("guild_war_championship_mark"));
}

void ClanWarPlanScreenMediator::action_selectPlanBuilding(
    const ClanWarFortificationDescription& fortification) {
    // The id is part of the stash name: fortification 3 gives guild_war_building_defence_plan:3.
    // The slots are read at the moment of the click, and the popup puts them in order itself.
    make<ClanWarBuildingPlanPopupMediator>(fortification, getSlots(fortification))
        ->open(screen.stashClick(concat("guild_war_building_defence_plan:", fortification.id)));
}

// Fills the parts that stay the same, then ties showBuildings() to four sources: occupied slots,
// champions, defenders and the player's permissions. Any of them redraws the whole map, so
// showBuildings() must be fit to run again and again.
void ClanWarPlanScreenMediator::build(ClanWarPlanScreenClip& clip) {
    // Set before anything else, because showBuildings() uses it without a check. It is a plain
    // pointer, so the clip has to live as long as the signals below can still call this object.
    _clip = &clip;
    clip.champion_panel->button_champions->initialize(
        translate("UI_CLAN_WAR_PLAN_CHAMPIONS"),
        {&screen, &clan_war::ClanWarPlanScreen::action_assignChampions});
    clip.tf_hint->setText(translateArgs("UI_CLAN_WAR_PLAN_HINT", title_leader(), title_warlord()));
    signal_defendersUpdate().add(this, &ClanWarPlanScreenMediator::showBuildings);
    clanWarData().signal_warriorsUpdate.add(this, &ClanWarPlanScreenMediator::showBuildings);
    clanWarData().signal_defendersUpdate.add(this, &ClanWarPlanScreenMediator::showBuildings);
    // What a slot lets the player do follows the player's role and champion mark.
    properties_permissions().signal_update.add(this, &ClanWarPlanScreenMediator::showBuildings);
    showBuildings();
}

Ref<INotifyIconController> ClanWarPlanScreenMediator::dotController() const {
    return make<ClanWarChampionsIconController>();
}

void ClanWarPlanScreenMediator::selectBuilding(int position) {
    // Places on the map count from 0 and fortification ids from 1, so place 0 opens fortification
    // 1. An id without a fortification is ignored. showBuildings() does the reverse sum, and the
    // two must stay in step.
    if (const ClanWarFortificationDescription* fortification =
            DataStorage::clanWar().getFortificationById(position + 1))
        action_selectPlanBuilding(*fortification);
}

void ClanWarPlanScreenMediator::showBuildings() {
    const ClanPrivateInfoValueObject* clan = clanWarData().playerClan();
    // Without a clan there is no icon or plan to draw, so the map and the champion count both stay
    // as they were.
    if (!clan)
        return;
    ClanWarMapClip& map = *_clip->map;
    map.setClanIcon(clan->icon());
    for (const ClanWarFortificationDescription* fortification :
         DataStorage::clanWar().getFortificationList()) {
        // Id 1 goes to building 0. An id of 0 would wrap round to the largest size_t, which the
        // check below skips along with ids for which the map has no building.
        const size_t position = static_cast<size_t>(fortification->id) - 1;
        if (position >= map.building.size())
            continue;
        // setData() gets pointers to the slots' base class, and a vector of derived pointers does
        // not convert to that by itself, so they are copied one by one.
        std::vector<const ClanWarSlotBase*> slots;
        for (const ClanWarPlanSlotValueObject* slot : getSlots(*fortification))
            slots.push_back(slot);
        map.building[position]->setData(*fortification, clan->icon(), slots);
        // What the fortification will give with its teams, as the war's map tells it once the war is on.
        const int perTeam = DataStorage::rule().clanWarRule->victoryPointsPerFortificationTeam;
        // Counts the team slots, filled or not: a reward of 100 with 3 slots at 20 points a team
        // shows 100 + 3 * 20 = 160.
        map.building[position]->tf_points->setText(
            toText(fortification->pointReward + static_cast<int>(fortification->teamSlots.size()) * perTeam));
    }
    _clip->champion_panel->tf_champions->setText(translateArgs(
        "UI_CLAN_WAR_PLAN_CHAMPION_COUNT", clanWarData().warriorsCount(), clanWarData().maxChampions()));
}

// A building's plan.

ClanWarBuildingPlanPopupMediator::ClanWarBuildingPlanPopupMediator(
    const ClanWarFortificationDescription& fortification, std::vector<ClanWarPlanSlotValueObject*> slots)
    : ClanWarPlanPopupMediator(clan_war::ClanWarType::LOCAL, fortification.name(),
                               fortification.pointReward) {
    // The row index that the other methods take is an index into this sorted list, so the order
    // must not change once the popup is open. Slots numbered 7, 5, 6 become rows 0, 1 and 2 as 5,
    // 6, 7.
    std::ranges::sort(slots, [](const auto* a, const auto* b) { return a->slotNumber() < b->slotNumber(); });
    // Kept as Refs, so the slots outlive a reload that drops them from the model; row() still
    // needs their numbers and kinds then.
    _slots.assign(slots.begin(), slots.end());
}

// follow() and unfollow() both take their signals from here, so a signal added to this list is
// also let go again.
std::array<Signal<>*, 2> ClanWarBuildingPlanPopupMediator::planSignals() const {
    return {&clanWarData().signal_defendersUpdate, &clanWarData().signal_occupiedSlotsCountUpdate};
}

// Searches by id on each call instead of keeping a pointer, since a reload replaces the slot
// objects. Callers must handle null, and the index must be below slotCount(), or at() throws.
ClanWarPlanSlotValueObject* ClanWarBuildingPlanPopupMediator::liveSlot(size_t index) const {
    return clanWarData().getSlotById(_slots.at(index)->id());
}

clan_war::ClanWarPlanSlotRow ClanWarBuildingPlanPopupMediator::row(size_t index) const {
    // A slot that the model no longer holds is shown empty and offers nothing until the new load names it.
    const ClanWarPlanSlotValueObject* live = liveSlot(index);
    const ClanWarPlanSlotValueObject& slot = live ? *live : *_slots.at(index);
    // Read from the live slot alone: the kept one could still name a defender from before the
    // reload.
    const ClanWarDefenderValueObject* defender = live ? slot.defender() : nullptr;
    const UserInfo* user = defender ? defender->user() : nullptr;
    // An empty slot gives no name, power 0 and an empty team, while its last three flags still
    // follow the slot's own checks. When the model has no such slot, all three are false. A
    // defender without user data is shown by id.
    return {translateArgs("UI_CLAN_WAR_PLAN_SLOT", slot.slotNumber(), teamKind(slot.isHeroSlot())),
            defender ? std::optional(user ? user->nickname() : defender->userId()) : std::nullopt,
            defender ? slot.teamPower() : 0, defender ? slot.team() : ClanWarTeam(),
            // Only a champion's own team defends; a leader who is none chooses another's.
            live && slot.canSetupUser() && clanWarData().getUserIsWarrior(clanWarData().playerId()),
            live && slot.canSetupUser() && slot.playerIsAdmin(), live && slot.canRemoveUser()};
}

void ClanWarBuildingPlanPopupMediator::action_placeMyTeam(size_t index) {
    ClanWarPlanSlotValueObject* slot = liveSlot(index);
    // Asked again at the click, because the slot or the champion mark may have changed since the
    // row was drawn.
    if (!slot || !clanWarData().getUserIsWarrior(clanWarData().playerId()))
        return;
    // The lookup goes by the slot's kind: a champion who has only a titan record gets the message
    // on a hero slot, and no command is sent.
    if (!clanWarData().getDefenderByUid(clanWarData().playerId(), slot->isHeroSlot()))
        return PopupList::instance().message(translate("UI_CLAN_WAR_PLAN_NO_TEAM"));
    clanWarData().action_fillFortificationWithPlayer(*slot);
}

void ClanWarBuildingPlanPopupMediator::action_choose(size_t index) {
    // The popup is given the model's current slot, not the one the row was built from; if there is
    // none, nothing opens.
    if (ClanWarPlanSlotValueObject* slot = liveSlot(index))
        make<ClanWarDefenderSelectPopupMediator>(*slot)->open(stashClick("choose_defender"));
}

void ClanWarBuildingPlanPopupMediator::action_remove(size_t index) {
    if (ClanWarPlanSlotValueObject* slot = liveSlot(index))
        clanWarData().action_removeDefender(*slot);
}

void ClanWarBuildingPlanPopupMediator::follow(Object& window,
                                              const std::function<void(size_t index)>& changed) {
    for (size_t index = 0; index < _slots.size(); ++index) {
        ClanWarPlanSlotValueObject* slot = liveSlot(index);
        if (!slot)
            continue;
        // The lambda takes a copy of the callback, because the parameter is a reference and the
        // signal fires long after this call has returned. The index is copied too, so each slot
        // reports its own row.
        slot->signal_updateState.add(&window, [changed, index] { changed(index); });
        slot->signal_updatedTeam.add(&window,
                                     [changed, index](ClanWarPlanSlotValueObject&) { changed(index); });
    }
    // A new load of the plan makes its slots anew and fills them without a word from the ones followed here;
    // the model tells of it, and of each slot filled since.
    const size_t count = _slots.size();
    // These signals do not say which slot changed, so all rows are refreshed. The lambda carries
    // the row count and needs nothing from this mediator.
    for (Signal<>* reloaded : planSignals())
        reloaded->add(&window, [changed, count] {
            for (size_t index = 0; index < count; ++index)
                changed(index);
        });
}

void ClanWarBuildingPlanPopupMediator::unfollow(Object& window) {
    for (Signal<>* reloaded : planSignals())
        reloaded->removeAll(&window);
    // Clears the slot from the opening as well as the model's current one, since a reload may have
    // put a new object under the same id. If both are the same object, the second pass has nothing
    // left to remove; if the model has none, the null is skipped.
    for (size_t index = 0; index < _slots.size(); ++index)
        for (ClanWarPlanSlotValueObject* slot : {_slots[index].get(), liveSlot(index)})
            if (slot) {
                slot->signal_updateState.removeAll(&window);
                slot->signal_updatedTeam.removeAll(&window);
            }
}

// Choosing a defender.

ClanWarDefenderSelectPopupMediator::ClanWarDefenderSelectPopupMediator(ClanWarPlanSlotValueObject& slot)
    : ClanWarDefenderSelectPopupMediatorBase(clan_war::ClanWarType::LOCAL), _slot(&slot) {}

ClanWarPlanSlotValueObject* ClanWarDefenderSelectPopupMediator::liveSlot() const {
    return clanWarData().getSlotById(_slot->id());
}

std::vector<Ref<ClanWarDefenderValueObject>> ClanWarDefenderSelectPopupMediator::defenders() const {
    std::vector<Ref<ClanWarDefenderValueObject>> fitting;
    // The kept slot is enough for the filter, so the list can be built even while the model does
    // not hold the slot. Those without the champion mark are then dropped.
    for (ClanWarDefenderValueObject* defender : clanWarData().action_filterDefenders(*_slot))
        if (clanWarData().getUserIsWarrior(defender->userId()))
            fitting.push_back(defender);
    // A current slot of 0 means not placed yet. The partition is stable, so the order inside both
    // groups stays: A, B, C, D in slots 0, 5, 0, 2 come out as A, C, B, D.
    std::ranges::stable_partition(fitting, [](const auto& defender) { return defender->currentSlot() == 0; });
    return fitting;
}

std::vector<clan_war::ClanWarDefenderChoice> ClanWarDefenderSelectPopupMediator::choices() const {
    std::vector<clan_war::ClanWarDefenderChoice> shown;
    for (const Ref<ClanWarDefenderValueObject>& defender : defenders()) {
        // Null for a defender who is not placed, and the building's name is then left empty.
        const ClanWarSlotDescription* slot = defender->currentSlotDesc();
        shown.push_back({defender->user() ? defender->user()->nickname() : defender->userId(),
                         defender->teamPower(), slot ? slot->fortificationDesc->name() : "", defender->team(),
                         defender->userId()});
    }
    return shown;
}

/// Only a champion whom the list still offers.
void ClanWarDefenderSelectPopupMediator::action_select(const std::string& userId) {
    ClanWarPlanSlotValueObject* slot = liveSlot();
    if (!slot)
        return;
    // The list is worked out anew instead of relying on what choices() showed, so someone who has
    // lost the mark since is not placed. The popup closes from the command's callback, not at the
    // click, and stays open if nobody matches.
    for (const Ref<ClanWarDefenderValueObject>& defender : defenders())
        if (defender->userId() == userId)
            return void(clanWarData()
                            .action_fillFortificationWithDefender(*slot, defender.get())
                            ->onClientExecute(this, [this] { close(); }));
}

// Champions.

ClanWarAssignChampionsPopupMediator::ClanWarAssignChampionsPopupMediator(Player& player)
    : ClanPopupMediatorBase(player) {
    // The three listeners here turn news from the model into signal_update, the one signal the
    // popup has to follow.
    clanWarData().signal_warriorsUpdate.add(this, [this] { signal_update.dispatch(); });
    // The rows show each member's defence teams, which a mate may gather while the list is open.
    clanWarData().signal_defendersUpdate.add(this, [this] { signal_update.dispatch(); });
    // A role given or taken while the list is open gives or takes its toggles.
    clanWarData().property_playerPermission_defenseManagement().signal_update.add(
        this, [this] { signal_update.dispatch(); });
}

// The constructor's lambdas hold a bare pointer to this object, so all three signals have to be
// let go here; a listener added there needs its counterpart in this list.
void ClanWarAssignChampionsPopupMediator::dispose() {
    clanWarData().signal_warriorsUpdate.removeAll(this);
    clanWarData().signal_defendersUpdate.removeAll(this);
    clanWarData().property_playerPermission_defenseManagement().signal_update.removeAll(this);
    ClanPopupMediatorBase::dispose();
}

ClanPrivateInfoValueObject* ClanWarAssignChampionsPopupMediator::clan() const {
    return clanWarData().playerClan();
}

std::string ClanWarAssignChampionsPopupMediator::description() const {
    return translateArgs("UI_LOCAL_CLAN_WAR_MEMBERS_DESC", highlightedLeaderTitle(clan()),
                         highlightedWarlordTitle(clan()), maxChampions());
}

std::vector<ClanWarChampionRow> ClanWarAssignChampionsPopupMediator::rows() const {
    std::vector<ClanWarChampionRow> rows;
    const ClanPrivateInfoValueObject* clan = clanWarData().playerClan();
    if (!clan)
        return rows;
    // The flag picks the kind of team, true for heroes and false for titans. A member may lack
    // either one, so both can be null in the row.
    for (const auto& member : clan->members())
        rows.push_back({member, clanWarData().getUserIsWarrior(member->id()),
                        clanWarData().getDefenderByUid(member->id(), true),
                        clanWarData().getDefenderByUid(member->id(), false)});
    // Champions come first, and the clan's own order is kept within both groups: with B and D as
    // champions, A, B, C, D become B, D, A, C.
    std::ranges::stable_partition(rows, [](const ClanWarChampionRow& row) { return row.champion; });
    return rows;
}

int ClanWarAssignChampionsPopupMediator::championCount() const {
    return clanWarData().warriorsCount();
}

int ClanWarAssignChampionsPopupMediator::maxChampions() const {
    return clanWarData().maxChampions();
}

bool ClanWarAssignChampionsPopupMediator::mayAssign() const {
    return clanWarData().mayNameChampions();
}

void ClanWarAssignChampionsPopupMediator::action_toggle(const std::string& userId) {
    // Taking the mark away comes before the limit check, so it still works when the list is full:
    // at 15 of 15 a champion can be unmade, while a sixteenth is refused. The command takes the
    // ids to mark first and the ids to unmark second.
    if (clanWarData().getUserIsWarrior(userId))
        return void(clanWarData().action_clanWarEnableWarrior({}, {userId}));
    if (championCount() >= maxChampions())
        return PopupList::instance().message(translateArgs("UI_CLAN_WAR_CHAMPIONS_LIMIT", maxChampions()));
    clanWarData().action_clanWarEnableWarrior({userId}, {});
}

namespace {

// One row of the champion list. It holds the mediator weakly and checks it before use, so a row
// that outlives the mediator does nothing on a click. The click reads data() at that moment, so it
// toggles the member the row shows now, not the one it showed first.
class ClanWarChampionRowRenderer : public ListItemRenderer<ClanWarChampionRow> {
public:
    explicit ClanWarChampionRowRenderer(ClanWarAssignChampionsPopupMediator* mediator)
        : _mediator(mediator), _clip(popupTheme().create<ClanWarChampionRowClip>("clan_war_champion_row")) {
        addChild(_clip->graphics());
        _clip->button_toggle->signal_click.add(this, [this] {
            if (_mediator)
                _mediator->action_toggle(data().member->id());
        });
    }

private:
    void commitData() override {
        const ClanWarChampionRow& row = data();
        // The player finds himself among the others at a glance, as on the clan's members page.
        _clip->tf_name->setText(row.member->id() == GameModel::player().id()
                                    ? translateArgs("UI_CLAN_INFO_YOU", row.member->nickname())
                                    : row.member->nickname());
        _clip->tf_role->setText(row.member->clanRoleString());
        // A record without units is no team.
        const auto power = [](const Ref<ClanWarDefenderValueObject>& team) {
            return team && !team->team().empty() ? std::optional(team->teamPower()) : std::nullopt;
        };
        _clip->show(row.champion, power(row.heroes), power(row.titans));
        _clip->button_toggle->setLabel(
            translate(row.champion ? "UI_CLAN_WAR_UNMAKE_CHAMPION" : "UI_CLAN_WAR_MAKE_CHAMPION"));
        // Decided with each new set of data, not once in the constructor, because the right to
        // name champions can change while the list is open.
        _clip->button_toggle->graphics()->setVisible(_mediator && _mediator->mayAssign());
    }

    WeakRef<ClanWarAssignChampionsPopupMediator> _mediator;
    Ref<ClanWarChampionRowClip> _clip;
};

class ClanWarAssignChampionsPopup
    : public ThemePopup<ClanWarChampionsPopupClip, ClanWarAssignChampionsPopupMediator> {
public:
    explicit ClanWarAssignChampionsPopup(ClanWarAssignChampionsPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_champions", "clan_war_champions") {}

    void dispose() override {
        // Undoes what the clip's show() set up in build(), and runs before the base class is
        // disposed because it still needs the mediator.
        ClanWarChampionsPopupClip::unfollow(*this, mediator->clan());
        ThemePopup::dispose();
    }

private:
    void build() override {
        clip->show(*this, mediator->clan(), mediator->description());
        // A local copy lets the factory capture the mediator alone, without a pointer to the
        // popup.
        ClanWarAssignChampionsPopupMediator* owner = mediator;
        // Has to be in place before show() hands over the items, which are drawn through it.
        clip->list->list->setItemRendererFactory([owner] { return make<ClanWarChampionRowRenderer>(owner); });
        mediator->signal_update.add(this, &ClanWarAssignChampionsPopup::show);
        show();
    }

    // Reads counter and rows afresh each time, so a member just marked also moves up among the
    // champions.
    void show() {
        clip->tf_counter->setText(championCounter(mediator->championCount(), mediator->maxChampions()));
        clip->list->list->setItems(mediator->rows());
    }
};

} // namespace

// Defined down here because make() needs the popup class complete, and that class is local to this
// file.
Ref<PopupBase> ClanWarAssignChampionsPopupMediator::createPopup() {
    return make<ClanWarAssignChampionsPopup>(this);
}

} // namespace velmora
