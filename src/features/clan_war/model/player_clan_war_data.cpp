/*
 * Keeps the client's model of the clan war: the battle under way, with the slots and points of
 * both sides, and the clan's defence plan of warriors, teams and slots. Full state comes from
 * `init` and from command answers, which go through `parseDefenceData` and `parseWarInfo`; pushes
 * then change single slots, tries or flags. Changes are passed on as signals, and the red marker
 * follows the player's tries left. Pushes about the plan are dropped until defence data has been
 * parsed, and a change of clan empties the plan.
 */
#include "features/clan_war/model/player_clan_war_data.h"

#include "base/game_timer.h"
#include "base/logger.h"
#include "base/translate.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/server/push_client.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

namespace {

constexpr int64_t MS = 1000;
constexpr Logger logger("features.clan_war::PlayerClanWarData");

// No war can come as null or as an empty array, so both count as absent; an object with fields
// counts as present.
bool isPresent(const Json& warInfo) {
    return warInfo.hasValue() && !(warInfo.isArray() && warInfo.empty());
}

} // namespace

// The war under way.

PlayerClanWarCurrentInfo::PlayerClanWarCurrentInfo(const Json& warInfo, PlayerClanWarData& data,
                                                   Player& player)
    : _data(data),
      _player(player),
      _myTries(warInfo["myTries"].asInt()),
      _arePointsMax(warInfo["arePointsMax"].asBool()),
      _endTime(warInfo["endTime"].asInt64()),
      _showClanTries(warInfo["showClanTries"].asBool()),
      _day(warInfo["day"]),
      _warrior(warInfo["isWarrior"].asBool()) {
    // Our side shares the player's own clan object when there is one, and otherwise gets one built
    // from the war's answer.
    Ref<ClanBasicInfoValueObject> own = data.playerClan();
    _us = makeSide(warInfo["us"], own ? own : make<ClanBasicInfoValueObject>(warInfo["us"]["clan"]));
    auto enemy = make<ClanBasicInfoValueObject>(warInfo["enemyClan"]);
    enemy->parseMembers(warInfo["enemyClan"]["members"]);
    _them = makeSide(warInfo["them"], enemy);
    // Tiers depend on which slots have fallen, so they are worked out only once both sides have
    // their slots.
    updateTiers(*_us);
    updateTiers(*_them);
}

PlayerClanWarCurrentInfo::~PlayerClanWarCurrentInfo() = default;

Ref<ClanWarParticipantValueObject> PlayerClanWarCurrentInfo::makeSide(const Json& raw,
                                                                      Ref<ClanBasicInfoValueObject> clan) {
    // The points are the side's total as the server gives it; the personal attack limit comes from
    // the rules, not from the answer.
    auto side = make<ClanWarParticipantValueObject>(std::move(clan), raw["points"].asInt());
    side->setTries(make<PlayerClanWarParticipantTries>(raw["tries"], raw["triesMax"].asInt(),
                                                       DataStorage::rule().clanWarRule->personalAttackLimit));
    ClanWarParticipantValueObject::Slots slots;
    // The keys are slot ids written as strings. An id without a description is left out, because
    // `updateTiers` reads the fortification of each slot kept here.
    for (const JsonMember& entry : raw["slots"].members()) {
        const int id = Json(entry.key).asInt();
        if (DataStorage::clanWar().getSlotById(id))
            slots[id] = make<ClanWarSlotValueObject>(id, entry.value, _data);
        else
            reportUnknownSlot(id);
    }
    side->setSlots(std::move(slots));
    return side;
}

// Warns once per id for as long as this war object lives, so that repeated pushes for the same
// slot don't fill the log. A newly made war starts with its own list.
void PlayerClanWarCurrentInfo::reportUnknownSlot(int id) {
    if (contains(_reportedSlots, id))
        return;
    _reportedSlots.push_back(id);
    logger.warn(concat("the clan war's slot ", id, " is not in the static data"));
}

// The slots come in the order of the static data. One that our side lacks is skipped, so a
// position in the result need not equal the slot's `index`.
std::vector<ClanWarSlotValueObject*> PlayerClanWarCurrentInfo::getOurSlotsByFortification(
    const ClanWarFortificationDescription& fortification) const {
    std::vector<ClanWarSlotValueObject*> slots;
    for (const ClanWarSlotDescription* desc : fortification.teamSlots)
        if (ClanWarSlotValueObject* slot = _us->slot(desc->id))
            slots.push_back(slot);
    return slots;
}

std::vector<ClanWarSlotValueObject*> PlayerClanWarCurrentInfo::getEnemySlotsByFortification(
    const ClanWarFortificationDescription& fortification) const {
    std::vector<ClanWarSlotValueObject*> slots;
    for (const ClanWarSlotDescription* desc : fortification.teamSlots)
        if (ClanWarSlotValueObject* slot = _them->slot(desc->id))
            slots.push_back(slot);
    return slots;
}

// A slot the side lacks counts as still standing: with three slots, two defeated and one absent,
// the fortification holds. One without any slots in the static data counts as defeated. States are
// shared objects, so they are compared by address.
bool PlayerClanWarCurrentInfo::isFortificationDefeated(const ClanWarParticipantValueObject& side,
                                                       const ClanWarFortificationDescription& fortification) {
    for (const ClanWarSlotDescription* desc : fortification.teamSlots) {
        const ClanWarSlotValueObject* slot = side.slot(desc->id);
        if (!slot || &slot->slotState() != &ClanWarSlotState::DEFEATED)
            return false;
    }
    return true;
}

/// The first tier is open from the start; every fallen fortification opens the tier it names.
void PlayerClanWarCurrentInfo::updateTiers(ClanWarParticipantValueObject& side) {
    // Rebuilt from nothing on each call, so the result depends only on the present slot states. If
    // a fortification with `tierUnlock` 2 has fallen, the list is 1 and 2: slots of tiers 1 and 2
    // are available and those of tier 3 stay shut. A `tierUnlock` of 0 opens nothing, and one
    // fallen fortification is enough even when others name the same tier.
    std::vector<int> open{1};
    for (const ClanWarFortificationDescription* fortification : DataStorage::clanWar().getFortificationList())
        if (fortification->tierUnlock > 0 && isFortificationDefeated(side, *fortification))
            open.push_back(fortification->tierUnlock);
    for (const auto& [id, slot] : side.slots())
        slot->internal_setTierAvailability(contains(open, slot->fortificationDesc().tier));
}

// Looks at the enemy's slots only, whichever side attacked last. A side without slots gives false,
// as otherwise an empty list would pass for a full victory. The result replaces the value the
// server sent with the war.
void PlayerClanWarCurrentInfo::updatePointsMax() {
    bool all = !_them->slots().empty();
    for (const auto& [id, slot] : _them->slots())
        all = all && &slot->slotState() == &ClanWarSlotState::DEFEATED;
    _arePointsMax.setValue(all);
}

// The first of the pair attacks, the second defends. The message's `clanId` is the attacker's: if
// ours is 7, then 7 gives us against them, and any other id gives them against us.
std::pair<ClanWarParticipantValueObject*, ClanWarParticipantValueObject*>
PlayerClanWarCurrentInfo::sides(const Json& body) const {
    const bool weAttack = body["clanId"].asInt() == _us->info().id();
    return weAttack ? std::pair{_us.get(), _them.get()} : std::pair{_them.get(), _us.get()};
}

Ref<RPCCommandBase> PlayerClanWarCurrentInfo::action_takeEmptySlots() {
    return clanWarCommands().clanWarTakeEmptySlots();
}

/// An attack spends the attacker's try.
void PlayerClanWarCurrentInfo::handler_message_clanWarAttack(const SocketClientEvent& message) {
    const Json body = message.body();
    const std::string attacker = body["attackerId"].asString();
    auto [attacking, defending] = sides(body);
    // A side may have no tries object, and the attacker may not be among its participants; in
    // either case the side's tally is left alone.
    if (attacking->tries() && attacking->tries()->getUserIsParticipant(attacker))
        attacking->tries()->decrementUserTries(attacker);
    // The player's own count is kept apart from the side's tally, so it is lowered too. It stops
    // at 0, even if a push comes when none are left.
    if (attacker == _player.id())
        _myTries.setValue(std::max(0, _myTries.value() - 1));
}

/// A battle's end: the slot's state, its points and its defenders' health.
void PlayerClanWarCurrentInfo::handler_message_clanWarEndBattle(const SocketClientEvent& message) {
    const Json body = message.body();
    auto [attacking, defending] = sides(body);
    const int id = body["slotId"].asInt();
    // The slot belongs to the defending side, while the points further down go to the attacking
    // one.
    ClanWarSlotValueObject* slot = defending->slot(id);
    if (!slot)
        return reportUnknownSlot(id);
    slot->internal_setAttackerId(body["attackerId"].asString());
    slot->internal_setPointsFarmed(body["pointsFarmed"].asInt());
    slot->internal_setDefenderTeamHP(body["team"]);
    // The state must be set before `updateTiers` and `updatePointsMax`, as both read it to see
    // what has fallen.
    slot->internal_setState(ClanWarSlotState::getStatus(body["status"].asString()));
    // The message holds the side's new total, so it replaces the old one; adding it would count
    // earlier battles twice.
    attacking->setPoints(body["points"].asInt());
    updateTiers(*defending);
    updatePointsMax();
}

/// Empty slots taken: each falls with all of its points.
void PlayerClanWarCurrentInfo::handler_message_clanWarFarmEmpty(const SocketClientEvent& message) {
    const Json body = message.body();
    auto [attacking, defending] = sides(body);
    for (int id : body["slots"].asInts()) {
        ClanWarSlotValueObject* slot = defending->slot(id);
        // One unknown id doesn't stop the rest: the other slots still fall and the points are
        // still set.
        if (!slot) {
            reportUnknownSlot(id);
            continue;
        }
        slot->internal_setAttackerId(body["userId"].asString());
        slot->internal_setState(ClanWarSlotState::DEFEATED);
    }
    attacking->setPoints(body["points"].asInt());
    // Run once after the loop, as the last of several slots may be the one that brings a
    // fortification down.
    updateTiers(*defending);
    updatePointsMax();
}

// Drops the listeners first, so that a replaced war still held elsewhere can no longer move the
// red marker of the new one.
void PlayerClanWarCurrentInfo::dispose() {
    _myTries.signal_update.clear();
    _arePointsMax.signal_update.clear();
    Object::dispose();
}

// The player's part in it.

PlayerClanWarData::PlayerClanWarData(Player& player) : _player(player) {
    _playerIsWarrior.signal_update.add(this, &PlayerClanWarData::refreshSlotPermissions);
    _defenceManagement.signal_update.add(this, &PlayerClanWarData::refreshSlotPermissions);
    signal_myTriesUpdate.add(this, &PlayerClanWarData::onMyTriesUpdate);
    // `setDefenseAvaliable` is worked out on request from the warriors, teams and placements, so a
    // change in any of these is passed on as one signal to ask again.
    for (const Signal<>* change :
         {&signal_warriorsUpdate, &signal_defendersUpdate, &signal_occupiedSlotsCountUpdate})
        change->add(this, [this] { signal_setDefenseAvaliableUpdate.dispatch(); });
}

PlayerClanWarData::~PlayerClanWarData() = default;

std::string PlayerClanWarData::playerId() const {
    return _player.id();
}

void PlayerClanWarData::refreshSlotPermissions() {
    for (const auto& [id, slot] : _slots)
        slot->internal_updatePermissions();
}

void PlayerClanWarData::onMyTriesUpdate() {
    // Tries are of no more use once all points are won: with 2 left the marker shows 2, and with
    // the points at their maximum it shows 0. Without a war the marker keeps its value, but the
    // signal still goes out.
    if (_currentWar)
        _redMarkerTries.setValue(_currentWar->arePointsMax().value() ? 0 : _currentWar->myTries().value());
    signal_attackAvaliableForMeUpdate.dispatch();
}

// The map also holds members marked false, so its size won't do: entries of true, false and true
// give 2.
int PlayerClanWarData::warriorsCount() const {
    if (!_warriors)
        return 0;
    return static_cast<int>(
        std::ranges::count_if(*_warriors, [](const auto& entry) { return entry.second; }));
}

// `getLeagueById` falls back to the last league, so an unknown `_leagueId`, such as the 0 set on a
// change of clan, gives that league's limit. The result is 0 only when the static data has no
// leagues.
int PlayerClanWarData::maxChampions() const {
    const ClanWarLeagueDescription* league = DataStorage::clanWar().getLeagueById(_leagueId);
    return league ? league->maxChampions : 0;
}

// One placed team, of heroes or of titans, is enough for a warrior to count as a defender; a
// current slot of 0 means not placed. With no warriors known yet the answer is true, so nothing is
// prompted before the plan arrives.
bool PlayerClanWarData::redMarkerState_allWarriorsAreDefenders() const {
    if (!_warriors)
        return true;
    for (const auto& [userId, warrior] : *_warriors) {
        if (!warrior)
            continue;
        const auto placed = [&](bool hero) {
            const ClanWarDefenderValueObject* defender = getDefenderByUid(userId, hero);
            return defender && defender->currentSlot() > 0;
        };
        if (!placed(true) && !placed(false))
            return false;
    }
    return true;
}

// True when the league's limit leaves room and some clan member who is no warrior has at least one
// team. With a limit of 20 and 20 warriors it is false, whoever else has teams.
bool PlayerClanWarData::redMarkerState_canAssignMoreChampions() const {
    if (!_warriors || warriorsCount() >= maxChampions() || !_playerClan)
        return false;
    for (const auto& member : _playerClan->members())
        if (!getUserIsWarrior(member->id()) &&
            (getDefenderByUid(member->id(), true) || getDefenderByUid(member->id(), false)))
            return true;
    return false;
}

// Goes by the role's code, not by the permission that `_defenceManagement` holds, so only a leader
// or warlord gets the prompt, and only while the plan is unlocked and leaves something to do.
bool PlayerClanWarData::setDefenseAvaliable() const {
    const bool mayLead =
        _role && (_role->code == ClanRole::CODE_LEADER || _role->code == ClanRole::CODE_WARLORD);
    return !defenseLocked() && mayLead &&
           (!redMarkerState_allWarriorsAreDefenders() || redMarkerState_canAssignMoreChampions());
}

void PlayerClanWarData::setHasActiveWar(bool active) {
    // The new value is stored before the signal goes out, so listeners read the new state; setting
    // the same value again is silent.
    if (std::exchange(_hasActiveWar, active) != active)
        hasActiveWarChange.dispatch();
}

void PlayerClanWarData::init(const Json& warlordInfo, const clan_war::ClanWarBriefInfoData& brief) {
    // The member is emptied before the old war is disposed of, so nothing called during the
    // disposal can reach it through this object.
    if (_currentWar)
        std::exchange(_currentWar, nullptr)->dispose();
    _warStart.stop();
    _warEnd.stop();
    PlayerClanData& clanData = *_player.clan;
    clanData.signal_clanUpdate.add(this, &PlayerClanWarData::onClanChange);
    clanData.signal_roleUpdate.add(this, &PlayerClanWarData::onRoleChange);
    // Called directly because the signal reports only later changes. It must come before the lines
    // below: for a new clan it sets the marker to 0 and would wipe the brief's value.
    onClanChange();

    _redMarkerTries.setValue(brief.arePointsMax ? 0 : brief.myTries);
    setHasActiveWar(brief.hasActiveWar);
    // The time may be NaN, which can't be converted to an integer, so it becomes 0. The comparison
    // below is then false, and no timer starts.
    _nextWar = std::isnan(brief.nextWarTime) ? 0 : static_cast<int64_t>(brief.nextWarTime);
    const int64_t now = serverNow();
    // Server times are in seconds and the timer takes milliseconds: now at 1000 and a war at 1060
    // give 60 * 1000 = 60000. A time already past starts nothing.
    if (brief.nextWarTime > static_cast<double>(now))
        _warStart.start(static_cast<int64_t>((brief.nextWarTime - static_cast<double>(now)) * MS),
                        {this, &PlayerClanWarData::onWarStart});
    if (brief.nearestWarEndTime > static_cast<double>(now))
        _warEnd.start(static_cast<int64_t>((brief.nearestWarEndTime - static_cast<double>(now)) * MS),
                      {this, &PlayerClanWarData::onWarEnd});

    // Without the full information the brief's values stand, and the plan waits for a later
    // answer.
    if (!warlordInfo.hasValue())
        return;
    _leagueId = warlordInfo["defence"]["league"].asInt();
    // `onClanChange` returns early when the clan is the same, so the slots are emptied here as
    // well. Parsing only adds or fills slots, so old ones that the answer no longer names would
    // otherwise stay.
    _slots.clear();
    parseDefenceData(warlordInfo["defence"]);
    parseWarInfo(warlordInfo["warInfo"]);
}

void PlayerClanWarData::onWarStart() {
    // No try has been spent when a war starts, so a warrior's marker gets the whole personal limit
    // at once, before the server answers.
    if (_playerClan && _playerIsWarrior.value())
        _redMarkerTries.setValue(DataStorage::rule().clanWarRule->personalAttackLimit);
    setHasActiveWar(true);
    // The server has the times of the next war and lock by now; the timers follow them. The cross-server
    // war's model stays, so that its windows do not close at this war's hour.
    core().clanWar->reloadLocalWar();
}

void PlayerClanWarData::onWarEnd() {
    // Null takes the branch for no war: the marker goes to 0, the active flag is dropped and the
    // windows are told, all before the reload is asked for.
    parseWarInfo(nullptr);
    core().clanWar->reloadLocalWar();
}

void PlayerClanWarData::clearFollowedClan() {
    if (ClanPrivateInfoValueObject* old = _playerClan) {
        // This listener was added as a lambda, which can't be named again to remove it, so
        // everything of this object is removed from the signal.
        old->signal_newMember.removeAll(this);
        old->signal_dismissedMember.remove(this, &PlayerClanWarData::onDismissedMember);
        for (Signal<>* signal : {&old->signal_titleUpdated, &old->signal_iconUpdated})
            signal->remove(this, &PlayerClanWarData::onOwnClanLooks);
    }
    _playerClan = nullptr;
}

void PlayerClanWarData::onClanChange() {
    ClanPrivateInfoValueObject* clan = _player.clan->clan();
    // `_followsClan` marks that the first call has been made. Without it, a player who starts with
    // no clan would have null equal to null, and the first reset would be skipped.
    if (_followsClan && clan == _playerClan.get())
        return;
    _followsClan = true;
    clearFollowedClan();
    _redMarkerTries.setValue(0);
    // Another clan's plan and champions must not be offered in this one's windows.
    _defenders.clear();
    _slots.clear();
    _warriors.reset();
    _leagueId = _nextLock = 0;
    _playerClan = clan;
    if (clan) {
        // The clan's own list serves until defence data arrives; `parseDefenceData` then sets the
        // flag from the warriors it names.
        _playerIsWarrior.setValue(clan->warriors.contains(UserId::valueOf(_player.id())));
        clan->signal_newMember.add(this, [](ClanMemberValueObject&) {});
        clan->signal_dismissedMember.add(this, &PlayerClanWarData::onDismissedMember);
        for (Signal<>* signal : {&clan->signal_titleUpdated, &clan->signal_iconUpdated})
            signal->add(this, &PlayerClanWarData::onOwnClanLooks);
    } else {
        _playerIsWarrior.setValue(false);
        // Without a clan the pushes about the plan are ignored until defence data is parsed again.
        _defendersInitialized = false;
    }
}

/// The war's copy of the clan, from the last status answer, shows its new title and flag at once.
void PlayerClanWarData::onOwnClanLooks() {
    if (!_currentWar || !_playerClan)
        return;
    ClanBasicInfoValueObject& us = _currentWar->participant_us().info();
    // The war may be that of a clan the player has since left, and its side must not take the
    // present clan's title and flag.
    if (us.id() != _playerClan->id())
        return;
    us.setupFromArguments(us.id(), _playerClan->title(), _playerClan->icon());
    signal_currentWarGetInfo.dispatch();
}

void PlayerClanWarData::onDismissedMember(ClanMemberValueObject& member) {
    const std::string id = member.id();
    if (getUserIsWarrior(id)) {
        // Must come before his teams leave `_defenders`, where `removeFromPlan` looks them up;
        // otherwise his slot would keep a defender that the list no longer has.
        removeFromPlan(id);
        signal_removeWarrior.dispatch(id);
        signal_warriorsUpdate.dispatch();
    }
    if (_warriors)
        _warriors->erase(id);
    // His teams are no longer the clan's to place in the plan.
    if (std::erase_if(_defenders, [&](const auto& defender) { return defender->userId() == id; }) > 0)
        signal_defendersUpdate.dispatch();
}

Ref<RPCCommandBase> PlayerClanWarData::action_getStatus() {
    Ref<CommandClanWarGetStatus> command = clanWarCommands().clanWarGetStatus();
    command->onClientExecute(this, [this](CommandClanWarGetStatus& status) {
        // Set before the defence is parsed, because that sends signals whose listeners may ask for
        // `maxChampions`, which depends on the league.
        _leagueId = status.body()["league"].asInt();
        parseDefenceData(status.body());
        parseWarInfo(status.warInfo());
    });
    return command;
}

Ref<RPCCommandBase> PlayerClanWarData::action_updateDefenderData() {
    Ref<RPCCommandBase> command = clanWarCommands().clanWarGetDefence();
    // Takes only the warriors, teams and slots from the answer; the league and the war stay as
    // they are.
    command->onClientExecute(this, [this](RPCCommandBase& defence) { parseDefenceData(defence.body()); });
    return command;
}

// A null defender asks for the slot to be emptied. Nothing changes in the plan here: `onFilled`
// places the team once the server has answered.
Ref<RPCCommandBase>
PlayerClanWarData::action_fillFortificationWithDefender(ClanWarPlanSlotValueObject& slot,
                                                        ClanWarDefenderValueObject* defender) {
    Ref<CommandClanWarFillFortification> command = clanWarCommands().clanWarFillFortification(slot, defender);
    command->onClientExecute(this, &PlayerClanWarData::onFilled);
    return command;
}

Ref<RPCCommandBase> PlayerClanWarData::action_fillFortificationWithPlayer(ClanWarPlanSlotValueObject& slot) {
    // Picks the player's own team of the slot's kind. If he has none the defender is null, which
    // makes the same request as `action_removeDefender`.
    return action_fillFortificationWithDefender(slot, getDefenderByUid(playerId(), slot.isHeroSlot()));
}

Ref<RPCCommandBase> PlayerClanWarData::action_removeDefender(ClanWarPlanSlotValueObject& slot) {
    return action_fillFortificationWithDefender(slot, nullptr);
}

void PlayerClanWarData::onFilled(CommandClanWarFillFortification& command) {
    if (!command.isSuccessful()) {
        signal_fillFortificationFailed.dispatch();
        PopupList::instance().message(Translate::translate("UI_CLAN_WAR_FILL_FORTIFICATION_ERROR"));
        return;
    }
    // A reset of the war's models while the request went makes the plan's slots and teams anew: the answer
    // goes to those of the same ids, not to the ones the request was made with.
    // Where either is gone, the models' new load holds the plan as the server has it.
    ClanWarPlanSlotValueObject* slot = getSlotById(command.slot().id());
    const ClanWarDefenderValueObject* sent = command.defender();
    ClanWarDefenderValueObject* defender =
        sent ? getDefenderByUid(sent->userId(), sent->isHeroTeam()) : nullptr;
    // A null defender is fine when none was sent, as that is a removal. When one was sent and
    // isn't found, going on would empty the slot instead of filling it.
    if (!slot || (sent && !defender))
        return;
    placeDefender(*slot, defender);
    signal_occupiedSlotsCountUpdate.dispatch();
}

// Filters by kind only: teams already placed in other slots, and those of members who are not
// warriors, are in the list too.
std::vector<ClanWarDefenderValueObject*>
PlayerClanWarData::action_filterDefenders(const ClanWarPlanSlotValueObject& slot) const {
    std::vector<ClanWarDefenderValueObject*> fitting;
    for (const auto& defender : _defenders)
        if (defender->isHeroTeam() == slot.isHeroSlot())
            fitting.push_back(defender);
    return fitting;
}

// Null when there is no war, so the caller must check before using the command.
Ref<RPCCommandBase> PlayerClanWarData::action_takeEmptySlots() {
    return _currentWar ? _currentWar->action_takeEmptySlots() : nullptr;
}

Ref<RPCCommandBase>
PlayerClanWarData::action_clanWarEnableWarrior(const std::vector<std::string>& warriors,
                                               const std::vector<std::string>& nonWarriors) {
    // Only builds the request; the flags themselves are changed in `setWarriorsStatus` or by the
    // champion push.
    return clanWarCommands().clanWarEnableWarrior(warriors, nonWarriors);
}

void PlayerClanWarData::action_handleRoleUpdate(const ClanRole* role) {
    // Stored before the permission is set, so that listeners to that change already see the new
    // role. A null role gives no right to manage the defence.
    _role = role;
    _defenceManagement.setValue(role && role->permission_edit_champion_status);
}

void PlayerClanWarData::setWarriorsStatus(const std::vector<std::string>& warriors,
                                          const std::vector<std::string>& nonWarriors) {
    if (!_warriors)
        _warriors.emplace();
    for (const std::string& id : warriors) {
        (*_warriors)[id] = true;
        signal_addWarrior.dispatch(id);
    }
    // Runs after the first list, so an id in both ends up as no warrior. The entry is set to false
    // rather than erased, and his teams leave the plan but stay in `_defenders`.
    for (const std::string& id : nonWarriors) {
        (*_warriors)[id] = false;
        removeFromPlan(id);
        signal_removeWarrior.dispatch(id);
    }
    _playerIsWarrior.setValue(getUserIsWarrior(playerId()));
    signal_warriorsUpdate.dispatch();
}

std::vector<ClanWarPlanSlotValueObject*>
PlayerClanWarData::getSlots(const ClanWarFortificationDescription& fortification) const {
    std::vector<ClanWarPlanSlotValueObject*> slots;
    // Fortifications are compared by address, so the argument must be the static data's own
    // object; a copy with the same id would match no slot.
    for (const auto& [id, slot] : _slots)
        if (slot->desc().fortificationDesc == &fortification)
            slots.push_back(slot);
    return slots;
}

ClanWarPlanSlotValueObject* PlayerClanWarData::getSlotById(int id) const {
    const auto found = _slots.find(id);
    return found == _slots.end() ? nullptr : found->second.get();
}

// A member marked false and one not in the map at all give the same answer.
bool PlayerClanWarData::getUserIsWarrior(const std::string& userId) const {
    if (!_warriors)
        return false;
    const auto found = _warriors->find(userId);
    return found != _warriors->end() && found->second;
}

// Each user has at most one team of each kind, as `setupDefender` updates a team it finds here
// instead of adding a second.
ClanWarDefenderValueObject* PlayerClanWarData::getDefenderByUid(const std::string& userId,
                                                                bool isHeroTeam) const {
    for (const auto& defender : _defenders)
        if (defender->userId() == userId && defender->isHeroTeam() == isHeroTeam)
            return defender;
    return nullptr;
}

// Goes through the slots, so it finds only a team that is placed; `getDefenderByUid` also finds
// one that is not.
ClanWarDefenderValueObject* PlayerClanWarData::getUserTeam(const std::string& userId, bool isHeroTeam) const {
    for (const auto& [id, slot] : _slots) {
        ClanWarDefenderValueObject* defender = slot->defender();
        if (defender && defender->userId() == userId && slot->isHeroSlot() == isHeroTeam)
            return defender;
    }
    return nullptr;
}

int PlayerClanWarData::countOccupiedDefenseSlots() const {
    return static_cast<int>(
        std::ranges::count_if(_slots, [](const auto& entry) { return entry.second->defender(); }));
}

// Pushes.

void PlayerClanWarData::handler_message_clanWarFillFortification(const SocketClientEvent& message) {
    if (!_defendersInitialized)
        return;
    // Each entry pairs a slot id with a user id. A user without a team of the slot's kind gives
    // null, which empties the slot. Slots not yet in the plan are skipped, not made as in
    // `parseDefenceData`.
    for (const JsonMember& entry : message.body()["slots"].members()) {
        const auto found = _slots.find(Json(entry.key).asInt());
        if (found == _slots.end())
            continue;
        ClanWarPlanSlotValueObject& slot = *found->second;
        placeDefender(slot, getDefenderByUid(entry.value.asString(), slot.isHeroSlot()));
    }
    signal_occupiedSlotsCountUpdate.dispatch();
}

void PlayerClanWarData::handler_message_setDefenseTeam(const SocketClientEvent& message) {
    if (!_defendersInitialized)
        return;
    const Json body = message.body();
    // Any type other than the hero one is taken as a titan team.
    const bool hero = body["type"].asString() == clanWarTeamType(true);
    setupDefender(body["userId"].asString(), body["team"]["units"], hero);
    signal_defendersUpdate.dispatch();
}

void PlayerClanWarData::handler_message_clanWarChampion(const SocketClientEvent& message) {
    if (!_defendersInitialized)
        return;
    const Json body = message.body();
    const std::string id = body["userId"].asString();
    const bool champion = body["isChampion"].asBool();
    // The player's own flag is kept apart from the map and drives the slots' permissions, so a
    // push about him must set both.
    if (id == playerId())
        _playerIsWarrior.setValue(champion);
    if (!_warriors)
        _warriors.emplace();
    (*_warriors)[id] = champion;
    if (champion) {
        signal_addWarrior.dispatch(id);
    } else {
        removeFromPlan(id);
        signal_removeWarrior.dispatch(id);
    }
    signal_warriorsUpdate.dispatch();
}

// Parsing.

void PlayerClanWarData::parseWarInfo(const Json& warInfo) {
    const bool present = isPresent(warInfo);
    if (present) {
        // Taken even when no enemy is named: between wars the answer can hold the next times
        // alone, and then the branch below still marks the war as not active.
        _nextWar = warInfo["nextWarTime"].asInt64();
        _nextLock = warInfo["nextLockTime"].asInt64();
    }
    if (present && warInfo["enemyClan"].hasValue()) {
        // The old war is disposed of first, so that its values no longer report to this object
        // once the new one takes over.
        if (_currentWar)
            _currentWar->dispose();
        _currentWar = make<PlayerClanWarCurrentInfo>(warInfo, *this, _player);
        _currentWar->myTries().signal_update.add(this, [this](int) { signal_myTriesUpdate.dispatch(); });
        _currentWar->arePointsMax().signal_update.add(this,
                                                      [this](bool) { signal_myTriesUpdate.dispatch(); });
        // Set by hand, since the listeners just added hear only later changes, not the values the
        // war was made with.
        _redMarkerTries.setValue(_currentWar->arePointsMax().value() ? 0 : _currentWar->myTries().value());
        setHasActiveWar(true);
    } else {
        _redMarkerTries.setValue(0);
        setHasActiveWar(false);
    }
    signal_currentWarGetInfo.dispatch();
}

void PlayerClanWarData::parseDefenceData(const Json& defence) {
    // Starts a new map, so flags from an earlier answer don't outlive this one.
    _warriors.emplace();
    // The flag may come as a boolean or as the number 1, and both are taken as true.
    for (const JsonMember& entry : defence["warriors"].members())
        (*_warriors)[entry.key] = entry.value.asBool() || entry.value.asInt() == 1;
    _playerIsWarrior.setValue(getUserIsWarrior(playerId()));
    // Teams must be read before slots, because placing looks up each defender by user id; the
    // other way round, a first load would find no teams and leave the slots empty.
    for (const Json& team : defence["teams"].items()) {
        const std::string userId = team["userId"].asString();
        for (const bool hero : {true, false})
            if (team.has(clanWarTeamType(hero)))
                setupDefender(userId, team[clanWarTeamType(hero)]["units"], hero);
    }
    for (const JsonMember& entry : defence["slots"].members())
        if (ClanWarPlanSlotValueObject* slot = planSlot(Json(entry.key).asInt()))
            placeDefender(*slot, getDefenderByUid(entry.value.asString(), slot->isHeroSlot()));
    // Set before the signals, so that listeners already find the plan marked as loaded; from here
    // on the pushes are applied.
    _defendersInitialized = true;
    signal_defendersUpdate.dispatch();
    signal_occupiedSlotsCountUpdate.dispatch();
    signal_warriorsUpdate.dispatch();
}

/// Null, and reported, for an id that the static data lacks.
ClanWarPlanSlotValueObject* PlayerClanWarData::planSlot(int id) {
    if (const auto found = _slots.find(id); found != _slots.end())
        return found->second;
    if (!DataStorage::clanWar().getSlotById(id)) {
        logger.warn(concat("the clan war's plan names the slot ", id, ", which the static data lacks"));
        return nullptr;
    }
    // Slots are made only when an answer first names them, so `_slots` may hold fewer than the
    // static data has.
    return _slots.emplace(id, make<ClanWarPlanSlotValueObject>(id, *this)).first->second;
}

void PlayerClanWarData::setupDefender(const std::string& userId, const Json& units, bool isHeroTeam) {
    ClanWarTeam team = UnitUtils::createUnitEntryVectorFromRawData(units);
    // A known team is changed in place, because a plan slot may hold this very object and would
    // otherwise keep the old units.
    if (ClanWarDefenderValueObject* defender = getDefenderByUid(userId, isHeroTeam))
        return defender->internal_updateTeam(std::move(team));
    // May be null, when there is no clan or the user isn't found in it; the defender is still
    // made, with his user id.
    Ref<UserInfo> member = _playerClan ? _playerClan->getMemberById(userId) : nullptr;
    _defenders.push_back(
        make<ClanWarDefenderValueObject>(Json(), userId, member, std::move(team), isHeroTeam));
}

// Keeps slot and team pointing at each other, one to one. If slot 5 holds A and slot 8 holds B,
// placing B in 5 sets A's current slot to 0, empties 8, and then links 5 and B. Placing a team
// where it already stands clears its slot number and sets it again. A null defender just frees the
// slot.
void PlayerClanWarData::placeDefender(ClanWarPlanSlotValueObject& slot,
                                      Ref<ClanWarDefenderValueObject> defender) {
    if (ClanWarDefenderValueObject* old = slot.defender())
        old->internal_setCurrentSlot(0);
    if (defender && defender->currentSlot() != slot.id())
        if (const auto other = _slots.find(defender->currentSlot()); other != _slots.end())
            other->second->internal_setDefender(nullptr);
    slot.internal_setDefender(defender);
    if (defender)
        defender->internal_setCurrentSlot(slot.id());
}

// Frees the slots of both of the user's teams, with one signal for each slot freed. The teams stay
// in `_defenders`, so they can be placed again later.
void PlayerClanWarData::removeFromPlan(const std::string& userId) {
    for (const bool hero : {true, false}) {
        ClanWarDefenderValueObject* defender = getDefenderByUid(userId, hero);
        if (!defender)
            continue;
        const auto slot = _slots.find(defender->currentSlot());
        if (slot == _slots.end())
            continue;
        slot->second->internal_setDefender(nullptr);
        defender->internal_setCurrentSlot(0);
        signal_occupiedSlotsCountUpdate.dispatch();
    }
}

} // namespace velmora
