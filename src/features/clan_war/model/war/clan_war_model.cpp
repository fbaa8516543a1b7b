/*
 * Keeps the state of a clan war on the player's side: brief info, the next war's defence, the two
 * maps of the war under way, the battle being fought, tourney data and history. A getter of the
 * model first dispatches a validate signal, which lets a listener request the part, and then
 * returns what is held at that moment, so callers also follow the part's update signal or latch.
 * Answers are written through setters, and a closing call such as dispatchUpdate announces them
 * and opens the latch. Maps and defence share one slot table type, which creates slots on first
 * use from the static data.
 */
#include "features/clan_war/model/war/clan_war_model.h"

#include "base/game_timer.h"
#include "base/global.h"
#include "base/logger.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "features/battles/model/battle_presets.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/instant_battle.h"
#include "features/clan/model/clan_records.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"

#include <algorithm>
#include <deque>

namespace velmora::clan_war {

namespace {

constexpr Logger logger("features.clan_war::ClanWarModel");

// States beyond the four fixed ones, added by ClanWarSlotState::valueOf.
struct SlotStates {
    // A deque, because emplace_back leaves references to its elements valid. Slots hold pointers
    // to these states, which a growing vector would leave dangling.
    std::deque<ClanWarSlotState> extra;
};

// Goes through the manager in core, so it works only once core().clanWar is set. It throws instead
// of returning null, since its callers have no use for a slot table or map without static data.
const ClanWarLib& libOf(const ClanWarType& type) {
    const ClanWarLib* lib = core().clanWar->lib().getLib(type);
    if (!lib)
        throw std::logic_error(concat("the ", type.alias(), " war has no static data of its own"));
    return *lib;
}

// Sums the power of every unit in every team. Teams with units of 100 and 200 in the first and 50
// in the second give 350; no teams give 0.
int powerOf(const std::optional<ClanWarTeams>& teams) {
    int power = 0;
    if (teams)
        for (const ClanWarUnitTeam& team : *teams)
            for (const UnitSourceData& unit : team)
                power += unit.power;
    return power;
}

Ref<UserInfo> ownUserInfo() {
    return GameModel::player().getUserInfo();
}

} // namespace

const ClanWarSlotState ClanWarSlotState::READY{"ready"};
const ClanWarSlotState ClanWarSlotState::IN_BATTLE{"inBattle"};
const ClanWarSlotState ClanWarSlotState::DEFEATED{"defeated"};
const ClanWarSlotState ClanWarSlotState::EMPTY{"empty"};

// Returns one object per alias, which setState relies on when it compares addresses. An alias that
// is not among the four is kept as a state of its own instead of failing, and asking for it again
// finds the same object.
const ClanWarSlotState& ClanWarSlotState::valueOf(std::string_view alias) {
    for (const ClanWarSlotState* state : {&READY, &IN_BATTLE, &DEFEATED, &EMPTY})
        if (state->_alias == alias)
            return *state;
    auto& extra = global<SlotStates>().extra;
    for (const ClanWarSlotState& state : extra)
        if (state._alias == alias)
            return state;
    return extra.emplace_back(std::string(alias));
}

// The alias is built from _id because id has been moved from by then. Members are initialised in
// the order of their declaration, so _id has to stay declared before _alias.
ClanWarDefenderId::ClanWarDefenderId(UserId id, UnitType type)
    : _id(std::move(id)), _type(type), _alias(concat(type.alias, "_", _id.alias())) {}

ClanWarDefenderId ClanWarDefenderId::valueOf(const UserId& id, const UnitType& type) {
    return ClanWarDefenderId(id, type);
}

// Slots and teams.

const ClanWarUnitTeam* ClanWarSlot::getTeamByOrder(size_t index) const {
    return _teams && index < _teams->size() ? &(*_teams)[index] : nullptr;
}

// Compares addresses, so the state has to come from the constants or from valueOf. An unchanged
// state dispatches nothing.
void ClanWarSlot::setState(const ClanWarSlotState& state) {
    if (&state == _state)
        return;
    _state = &state;
    stateUpdate.dispatch();
    update.dispatch();
}

// The defender and teams are stored before setState, so a listener of stateUpdate already sees the
// new occupant. The closing dispatch covers the case where only the defender or teams differ; with
// a new state, update is dispatched twice.
void ClanWarSlot::updateData(const UserId& defenderId, std::optional<ClanWarTeams> teams,
                             const ClanWarSlotState& state) {
    _defenderId = defenderId;
    _teams = std::move(teams);
    setState(state);
    update.dispatch();
}

void ClanWarSlot::updateTeams(std::optional<ClanWarTeams> teams) {
    _teams = std::move(teams);
    update.dispatch();
}

// Drops the listeners too: whoever still holds a reference to the slot after a table reset hears
// nothing more from it.
void ClanWarSlot::dispose() {
    _teams.reset();
    update.clear();
    stateUpdate.clear();
}

// Copies the first _size teams, cut to the number there really are. With _size 3 and two teams
// held it gives two; without teams it gives an empty list.
ClanWarTeams ClanWarTeam::getTeams() const {
    if (!_teams)
        return {};
    return ClanWarTeams(_teams->begin(), _teams->begin() + std::min<size_t>(_size, _teams->size()));
}

const ClanWarUnitTeam* ClanWarTeam::getTeamByOrder(size_t index) const {
    return _teams && index < static_cast<size_t>(_size) ? &(*_teams)[index] : nullptr;
}

// Size and power are taken before the move, which leaves the teams in the argument unusable.
// Absent teams give size 0 and power 0, while the user is recorded all the same.
void ClanWarTeam::setTeams(std::optional<ClanWarTeams> teams, const UserId& userId) {
    _userId = userId;
    _size = teams ? static_cast<int>(teams->size()) : 0;
    _power = powerOf(teams);
    _teams = std::move(teams);
}

// Creates the slot on first request, so a caller can fill slots in any order. An id that the
// static data doesn't know throws; use findSlot to look without creating.
ClanWarSlot& ClanWarSlotTable::getSlot(const ClanWarSlotId* id) {
    if (ClanWarSlot* slot = findSlot(id))
        return *slot;
    const ClanWarSlotDescription* desc = libOf(_type).getSlotById(id);
    if (!desc)
        throw std::invalid_argument(concat("no slot ", id ? id->alias() : 0, " in the static data"));
    const auto slot = make<ClanWarSlot>(*desc);
    // The map serves lookup by id, _order keeps the order of creation. Both must get the same
    // slot, as reset disposes through _order and then clears both.
    _slots[id] = slot;
    _order.push_back(slot);
    return *slot;
}

ClanWarSlot* ClanWarSlotTable::findSlot(const ClanWarSlotId* id) const {
    const auto found = _slots.find(id);
    return found == _slots.end() ? nullptr : found->second.get();
}

void ClanWarSlotTable::reset() {
    for (const Ref<ClanWarSlot>& slot : _order)
        slot->dispose();
    _slots.clear();
    _order.clear();
}

// The maps of the war under way.

bool ClanWarMap::getIsTierAvailable(const ClanWarTier* tier) const {
    return std::ranges::find(_unlockedTiers, tier) != _unlockedTiers.end();
}

// A member already listed is ignored, so nobody's tries count twice in clanTries.
void ClanWarMap::addMember(const UserId& id) {
    if (std::ranges::find(_members, id) == _members.end())
        _members.push_back(id);
}

// Dispatches on a real change only: going from 40 to 40 is silent, from 40 to 55 is not.
void ClanWarMap::setPoints(int points) {
    if (std::exchange(_points, points) != points)
        pointsUpdate.dispatch();
}

// Opens the tiers whose fortifications have fallen. With an id it checks that fortification alone,
// as after a single battle; with null it checks them all. An unknown id leaves the list empty and
// changes nothing.
void ClanWarMap::updateUnlockedTiers(const ClanWarFortificationId* fortificationId) {
    const ClanWarLib& lib = libOf(clanWarType);
    std::vector<const ClanWarFortificationDescription*> fortifications;
    if (fortificationId) {
        if (const ClanWarFortificationDescription* one = lib.getFortificationById(fortificationId))
            fortifications.push_back(one);
    } else {
        fortifications = lib.getFortifications();
    }
    bool unlocked = false;
    // The tier is tested before the slots are walked, and again for each fortification, so two
    // that unlock the same tier add it once.
    for (const ClanWarFortificationDescription* fortification : fortifications)
        if (fortification->tierUnlock && !getIsTierAvailable(fortification->tierUnlock) &&
            ClanWarUtils::isFortificationDefeated(fortification->id, *this)) {
            _unlockedTiers.push_back(fortification->tierUnlock);
            unlocked = true;
        }
    // One signal for the whole pass, however many tiers opened, and only after the list is
    // complete.
    if (unlocked)
        tierUnlock.dispatch();
}

// Sends no signals. The first tier is open from the start; the others have to be earned again
// through updateUnlockedTiers.
void ClanWarMap::reset() {
    _points = 0;
    _clan = nullptr;
    _members.clear();
    _unlockedTiers = {ClanWarTier::valueOf(1)};
    _slots.reset();
}

// Validity runs out by itself: a part marked valid at scheduler time 100 stays so until 100 plus
// VALIDATE_TIME, and at that exact moment it no longer is.
bool ClanWarValidity::getValid() const {
    return Scheduler::instance().now() < _deadline;
}

// A deadline of 0 marks the part stale at once.
void ClanWarValidity::setValid(bool valid) {
    _deadline = valid ? Scheduler::instance().now() + VALIDATE_TIME : 0;
}

ClanWarCurrentWar::ClanWarCurrentWar(const ClanWarType& type)
    : type(type), defense(make<ClanWarMap>(type)), attack(make<ClanWarMap>(type)) {}

// Returns a reference to a shared null for an unknown user, so the caller must test it before use.
const Ref<UserInfo>& ClanWarCurrentWar::getUser(const UserId& id) const {
    static const Ref<UserInfo> none;
    const auto found = _users.find(id);
    return found == _users.end() ? none : found->second;
}

int ClanWarCurrentWar::getTries(const UserId& id) const {
    const auto found = _tries.find(id);
    return found == _tries.end() ? 0 : found->second;
}

// Counts the members of the defense map, which stands for the own clan here. Members with 2 and 1
// tries and one without a record add up to 3.
int ClanWarCurrentWar::clanTries() const {
    int left = 0;
    for (const UserId& id : defense->members())
        left += getTries(id);
    return left;
}

ClanWarTeams ClanWarCurrentWar::getTeam(const UserId& id, const UnitType& type) const {
    const auto found = _teams.find(ClanWarDefenderId::valueOf(id, type));
    return found == _teams.end() ? ClanWarTeams{} : found->second;
}

const ClanWarUnitTeam* ClanWarCurrentWar::getUserTeamByOrder(const UserId& id, const UnitType& type,
                                                             size_t index) const {
    const auto found = _teams.find(ClanWarDefenderId::valueOf(id, type));
    return found == _teams.end() || index >= found->second.size() ? nullptr : &found->second[index];
}

// Falls back to the attack map for every clan that isn't the one on the defense map, including the
// case where the defense map has no clan yet. The clan must therefore be set there before maps are
// chosen by id.
ClanWarMap& ClanWarCurrentWar::mapOfClan(int clanId) const {
    return defense->clan() && defense->clan()->id() == clanId ? *defense : *attack;
}

void ClanWarCurrentWar::setTeams(const UserId& id, const UnitType& type, ClanWarTeams teams) {
    _teams[ClanWarDefenderId::valueOf(id, type)] = std::move(teams);
}

void ClanWarCurrentWar::addUser(Ref<UserInfo> user) {
    const UserId id = user->uid();
    _users[id] = std::move(user);
}

// The first value for a user is stored silently, as it is part of loading. Later ones dispatch on
// change: after 2, setting 1 dispatches and setting 1 again does not.
void ClanWarCurrentWar::setTries(const UserId& id, int tries) {
    const auto [entry, added] = _tries.try_emplace(id, tries);
    if (!added && std::exchange(entry->second, tries) != tries)
        updateTries.dispatch(id);
}

// Listeners of update run before the latch opens for those who wait on it.
void ClanWarCurrentWar::dispatchUpdate() {
    update.dispatch();
    _ready.setReady();
}

// Replaces the latch even if it is still waiting, and marks the war stale so that the next read
// can ask for it again.
void ClanWarCurrentWar::reset() {
    _teams.clear();
    _users.clear();
    _tries.clear();
    defense->reset();
    attack->reset();
    _ready.destroy();
    _ready = Expectant();
    setValid(false);
}

// The next war's defence.

const ClanWarTeam& ClanWarNextWarDefence::getTeam(const UserId& id, const UnitType& type) const {
    // A user without a team gets the shared empty one, so the caller needs no null test. Unlike
    // teamOf, this creates and marks nothing.
    const auto found = _teams.find(ClanWarDefenderId::valueOf(id, type));
    return found == _teams.end() ? *_emptyTeam : *found->second;
}

bool ClanWarNextWarDefence::isUserMember(const UserId& id) const {
    return std::ranges::find(_members, id) != _members.end();
}

// Replaces the whole list and drops duplicates on the way: ids A, B, A become A, B. Only
// membersUpdate is dispatched; the general update is left to dispatchUpdate.
void ClanWarNextWarDefence::setMembers(const std::vector<UserId>& members) {
    _members.clear();
    for (const UserId& id : members)
        if (!isUserMember(id))
            _members.push_back(id);
    membersUpdate.dispatch();
}

void ClanWarNextWarDefence::addMember(const UserId& id) {
    if (isUserMember(id))
        return;
    _members.push_back(id);
    membersUpdate.dispatch();
    update.dispatch();
}

void ClanWarNextWarDefence::removeMember(const UserId& id) {
    if (!isUserMember(id))
        return;
    std::erase(_members, id);
    membersUpdate.dispatch();
    update.dispatch();
}

// Takes a departing member out of both his slots and then out of the list. The slots go first, so
// that by the time the member signals fire no slot names him any more. His team records stay.
void ClanWarNextWarDefence::release(const UserId& id) {
    for (const UnitType& type : {UnitType::HERO, UnitType::TITAN})
        if (ClanWarSlot* slot = getUserSlot(id, type))
            setMemberAtSlot(slot->desc.id, {});
    removeMember(id);
}

// Finds or creates the team, and in either case lists its key in _present, which protects it from
// dropNotExistsTeams. Calling it is therefore more than a read.
ClanWarTeam& ClanWarNextWarDefence::teamOf(const UserId& id, const UnitType& type) {
    const ClanWarDefenderId key = ClanWarDefenderId::valueOf(id, type);
    Ref<ClanWarTeam>& team = _teams[key];
    if (!team) {
        team = make<ClanWarTeam>();
        // A new team gets its unit type and user at once, so it can be identified even while it
        // has no units.
        team->setUnitType(type);
        team->setTeams(std::nullopt, id);
    }
    if (std::ranges::find(_present, key) == _present.end())
        _present.push_back(key);
    return *team;
}

// The silent way to store teams, leaving the slot and listeners alone; updateTeams does the same
// and passes the change on.
void ClanWarNextWarDefence::setTeam(const UserId& id, const UnitType& type,
                                    std::optional<ClanWarTeams> teams) {
    teamOf(id, type).setTeams(std::move(teams), id);
}

void ClanWarNextWarDefence::updateTeams(const UserId& id, const UnitType& type,
                                        std::optional<ClanWarTeams> teams) {
    ClanWarTeam& team = teamOf(id, type);
    // The argument is moved into the team first, so the slot below must be given team.teams() and
    // not the emptied argument.
    team.setTeams(std::move(teams), id);
    // A team may be set without standing in a slot; then only the team itself changes.
    if (team.slotId())
        if (ClanWarSlot* slot = _slots.findSlot(team.slotId()))
            slot->updateTeams(team.teams());
    updateTeam.dispatch(team);
}

// Keeps slot and team pointing at each other, with a user in at most one slot per unit type.
// Moving a user from slot 3 to slot 5 frees the team that stood in 5, fills 5, empties 3 and then
// records 5 on his team. An empty user just clears the slot.
void ClanWarNextWarDefence::setMemberAtSlot(const ClanWarSlotId* slotId, const UserId& userId) {
    ClanWarSlot& slot = getSlot(slotId);
    const UnitType& type = slot.desc.unitType;
    // The previous defender is detached before the slot is overwritten, since his id is known only
    // from the slot. If the same user is placed again, this also clears his slot id, so the step
    // for the old slot is skipped.
    if (slot.defenderId())
        teamOf(slot.defenderId(), type).setSlotId(nullptr);
    if (!userId) {
        slot.updateData({}, std::nullopt, ClanWarSlotState::EMPTY);
        return;
    }
    ClanWarTeam& team = teamOf(userId, type);
    slot.updateData(userId, team.teams(), ClanWarSlotState::READY);
    // Compares with the target slot, so that the one just filled is never emptied. It has to run
    // before setSlotId, which overwrites the only record of the old place.
    if (team.slotId() && team.slotId() != slotId)
        if (ClanWarSlot* old = _slots.findSlot(team.slotId()))
            old->updateData({}, std::nullopt, ClanWarSlotState::EMPTY);
    team.setSlotId(slotId);
}

// Goes from the team to its slot without creating either; null if the user has no team of that
// type or it isn't placed.
ClanWarSlot* ClanWarNextWarDefence::getUserSlot(const UserId& id, const UnitType& type) {
    const auto found = _teams.find(ClanWarDefenderId::valueOf(id, type));
    if (found == _teams.end() || !found->second->slotId())
        return nullptr;
    return _slots.findSlot(found->second->slotId());
}

// Removes the teams whose key is not in _present. Since teamOf lists a key on every access,
// touching a team is enough to keep it.
void ClanWarNextWarDefence::dropNotExistsTeams() {
    std::erase_if(_teams, [this](const auto& entry) {
        return std::ranges::find(_present, entry.first) == _present.end();
    });
}

void ClanWarNextWarDefence::dispatchUpdate() {
    update.dispatch();
    _ready.setReady();
}

// Teams go together with _present and the slots, because each refers to the others: a team kept
// here would still name a slot that no longer exists.
void ClanWarNextWarDefence::reset() {
    _ready.destroy();
    _ready = Expectant();
    _members.clear();
    _teams.clear();
    _present.clear();
    setValid(false);
    _slots.reset();
}

// Battles.

ClanWarBattleResult::ClanWarBattleResult(Json rawBattle, Ref<UserInfo> defender, Ref<UserInfo> attacker)
    : _rawBattle(std::move(rawBattle)),
      _defender(std::move(defender)),
      _attacker(std::move(attacker)),
      _attackers(ClanWarUtils::getAttackersTeam(_rawBattle)),
      _defenders(ClanWarUtils::getDefendersTeam(_rawBattle)),
      _replayId(ClanWarUtils::getReplayId(_rawBattle)) {}

// Works the outcome out on the first request only; later calls share the same latch.
IExpectant ClanWarBattleResult::ready() {
    if (!_ready) {
        // The latch must exist before calcBattle runs, as that may call setResult before it
        // returns. It also stops a second call from starting another calculation.
        _ready.emplace();
        if (_known)
            _ready->setReady();
        else
            ClanWarUtils::calcBattle(*this);
    }
    return *_ready;
}

// A null result also counts as known: the latch opens and waiters find that there is no outcome,
// instead of waiting forever. Calling this before ready() spares the replay.
void ClanWarBattleResult::setResult(Ref<MultiBattleResult> result) {
    _result = std::move(result);
    _known = true;
    if (!_ready)
        _ready.emplace();
    _ready->setReady();
}

void ClanWarCurrentBattle::setPoints(const ClanWarSlotId* slotId, int slotPoints, int fortificationPoints,
                                     int attackerPoints, int defenderPoints) {
    _slotId = slotId;
    _slotPoints = slotPoints;
    _fortificationPoints = fortificationPoints;
    _attackerPoints = attackerPoints;
    _defenderPoints = defenderPoints;
}

// Takes the defender as he is set at this moment, with the player as attacker, so the defender has
// to be in place before results are made.
Ref<ClanWarBattleResult> ClanWarCurrentBattle::resultOf(Json battle) const {
    return make<ClanWarBattleResult>(std::move(battle), _defender, ownUserInfo());
}

void ClanWarCurrentBattle::setPrevBattles(const Json& battles) {
    _prevBattles.clear();
    for (const Json& battle : battles.items())
        _prevBattles.push_back(resultOf(battle.clone()));
}

// Moves the battle from current to fought: the configuration with its result and progress becomes
// the last of the previous battles. Without a configuration it starts from an empty object.
void ClanWarCurrentBattle::saveBattle(const Ref<MultiBattleResult>& outcome) {
    Json battle = _battleConfig.hasValue() ? _battleConfig.clone() : Json::object();
    battle.set("result", outcome->result()).set("progress", outcome->progress().clone());
    const Ref<ClanWarBattleResult> fought = resultOf(std::move(battle));
    // The outcome is already at hand, so the record is ready at once and no replay is calculated
    // for it.
    fought->setResult(outcome);
    _prevBattles.push_back(fought);
    // Cleared so that the battle just recorded is not also taken for one still to be fought.
    _battleConfig = Json();
}

void ClanWarCurrentBattle::clear() {
    _endTime = 0;
    _battleConfig = Json();
    _prevBattles.clear();
    _defender = nullptr;
    setPoints(nullptr, 0, 0, 0, 0);
}

// The brief info.

std::optional<ClanWarBriefInfoData> ClanWarBriefInfoData::parse(const Json& raw) {
    // A missing or empty answer gives no record, which setInfo takes as no war for this player.
    if (!raw.isObject() || raw.empty())
        return std::nullopt;
    ClanWarBriefInfoData record;
    record.myTries = raw["myTries"].asInt();
    // Each time is read only if it is a number; otherwise the record keeps its default, so a
    // missing time is not mistaken for 0.
    if (raw["nextWarTime"].isNumber())
        record.nextWarTime = raw["nextWarTime"].asNumber();
    if (raw["nearestWarEndTime"].isNumber())
        record.nearestWarEndTime = raw["nearestWarEndTime"].asNumber();
    record.hasActiveWar = raw["hasActiveWar"].asBool();
    record.arePointsMax = raw["arePointsMax"].asBool();
    record.hasBothTeams = raw["hasBothTeams"].asBool();
    const Json attack = raw["attack"];
    // The attack part is optional. Without it the battle fields keep their defaults while the rest
    // of the record still counts.
    if (attack.isObject()) {
        record.battleConfig = attack["battle"].clone();
        if (attack["endTime"].isNumber())
            record.endTime = attack["endTime"].asNumber();
        if (attack["defender"].isObject())
            record.defender = make<UserInfo>(attack["defender"]);
        if (attack["prevBattles"].isArray())
            record.prevBattles = attack["prevBattles"].clone();
        if (attack["slotId"].isNumber())
            record.slotId = ClanWarSlotId::valueOf(attack["slotId"].asInt());
        record.slotPoints = attack["slotPoints"].asInt();
        record.fortificationPoints = attack["fortificationPoints"].asInt();
        record.attackerPoints = attack["attackerPoints"].asInt();
        record.defenderPoints = attack["defenderPoints"].asInt();
    }
    return record;
}

// Gives 0 if the defence is already enabled or the time is unknown, which is held as NaN. With the
// next war at 1000, it gives 60 at server time 940 and 0 at 1010, never a negative value.
double ClanWarBriefInfo::getTimeLeftToEnabeNextWarDefence() const {
    if (_nextWarDefenceEnable || std::isnan(_nextWarTime))
        return 0;
    return std::max(_nextWarTime - static_cast<double>(serverNow()), 0.0);
}

// Applies an answer as a whole. The setters dispatch as they go, so their listeners may see a
// half-updated record; infoUpdate comes last, when everything is in place.
void ClanWarBriefInfo::setInfo(const std::optional<ClanWarBriefInfoData>& record) {
    if (record) {
        setMyTries(record->myTries);
        _nextWarTime = record->nextWarTime;
        _nearestWarEndTime = record->nearestWarEndTime;
        setHasCurrentWar(record->hasActiveWar);
        setClanWarEnable(true);
        ClanWarCurrentBattle& battle = *_currentBattle;
        battle.setBattleConfig(record->battleConfig.hasValue() ? record->battleConfig.clone() : Json());
        // The gap is taken off here, so readers of the battle's end time must not subtract it
        // again.
        battle.setEndTime(record->endTime - ClanWarLibs::BATTLE_END_TIME_GAP);
        // Must come before setPrevBattles, which copies the defender into each result it makes.
        battle.setDefender(record->defender);
        battle.setPrevBattles(record->prevBattles);
        battle.setPoints(record->slotId, record->slotPoints, record->fortificationPoints,
                         record->attackerPoints, record->defenderPoints);
        _arePointsMax = record->arePointsMax;
        _defendersSetted = record->hasBothTeams;
    } else {
        setMyTries(0);
        _nextWarTime = _nearestWarEndTime = std::nan("");
        setHasCurrentWar(false);
        setClanWarEnable(false);
    }
    // Opened for a missing record as well, so those who wait learn that there is no war.
    _readyInternal.setReady();
    _ready.setReady();
    infoUpdate.dispatch();
}

void ClanWarBriefInfo::setMyTries(int tries) {
    if (std::exchange(_myTries, tries) != tries)
        myTriesUpdate.dispatch();
}

void ClanWarBriefInfo::setHasCurrentWar(bool has) {
    if (std::exchange(_hasCurrentWar, has) != has)
        hasCurrentWarChange.dispatch();
}

void ClanWarBriefInfo::setNextWarDefenceEnable(bool enable) {
    if (std::exchange(_nextWarDefenceEnable, enable) != enable)
        nextWarDefenceEnableChange.dispatch();
}

// Dispatches on every call, even with the same value, and so does setDefendersSetted; the
// neighbouring setters stay silent without a change.
void ClanWarBriefInfo::setArePointsMax(bool max) {
    _arePointsMax = max;
    arePointsMaxChange.dispatch();
}

void ClanWarBriefInfo::setDefendersSetted(bool setted) {
    _defendersSetted = setted;
    defendersSettedChange.dispatch();
}

void ClanWarBriefInfo::setClanWarEnable(bool enable) {
    if (std::exchange(_clanWarEnable, enable) != enable)
        clanWarEnableChange.dispatch();
}

void ClanWarBriefInfo::reset() {
    // A latch that still waits keeps its callers for the next answer.
    for (Expectant* latch : {&_readyInternal, &_ready})
        if (latch->isReady()) {
            latch->destroy();
            *latch = Expectant();
        }
    setClanWarEnable(false);
    setMyTries(0);
    _nextWarTime = _nearestWarEndTime = std::nan("");
    setHasCurrentWar(false);
}

// The tourney and its history.

void ClanWarReadyPart::setReady() {
    _ready.setReady();
    update.dispatch();
}

// Gives later callers a latch that waits for the next answer; the old one is dropped whether or
// not it was open.
void ClanWarReadyPart::renewReady() {
    _ready.destroy();
    _ready = Expectant();
}

void ClanWarTourneyDayInfo::reset() {
    _valid = false;
    renewReady();
}

void ClanWarTourneyInfo::reset() {
    _valid = false;
    _log.clear();
    renewReady();
}

// Asks for validation on each read and then returns what is held, possibly an empty list; the
// answer arrives through recordsUpdate. A disposed day asks for nothing, so an old window can't
// set off a request.
const std::vector<ClanWarDayBattleRecord>& ClanWarTourneyDay::getRecords() {
    if (!_disposed)
        _validate.dispatch(*this);
    return _records;
}

void ClanWarTourneyDay::setRecords(std::vector<ClanWarDayBattleRecord> records) {
    _records = std::move(records);
    _recordsReady = true;
    recordsUpdate.dispatch();
}

void ClanWarTourneyDay::dispose() {
    _disposed = true;
    _records.clear();
    recordsUpdate.clear();
}

const std::vector<Ref<ClanWarTourneyDay>>&
ClanWarHistory::getTourneyDays(const ClanWarTourneyId* tourneyId) const {
    static const std::vector<Ref<ClanWarTourneyDay>> none;
    const auto found = _tourneys.find(tourneyId);
    return found == _tourneys.end() ? none : found->second;
}

// Keyed by the exact timestamp, so repeated answers about a day update the same object and its
// listeners stay attached.
ClanWarTourneyDay& ClanWarHistory::getOrCreateDay(double timestamp) {
    Ref<ClanWarTourneyDay>& day = _days[timestamp];
    if (!day)
        day = make<ClanWarTourneyDay>(timestamp, validateDayRecords);
    return *day;
}

// Files the day under its tourney, so tourneyId and isCurrent must be filled in first. Filing the
// same object again adds no duplicate.
void ClanWarHistory::updateDay(ClanWarTourneyDay& day) {
    auto [entry, added] = _tourneys.try_emplace(day.tourneyId);
    // _tourneyOrder gets a tourney when its first day is filed, keeping the order of arrival that
    // the map doesn't promise.
    if (added)
        _tourneyOrder.push_back(day.tourneyId);
    if (std::ranges::find(entry->second, &day, &Ref<ClanWarTourneyDay>::get) == entry->second.end())
        entry->second.push_back(Ref<ClanWarTourneyDay>(&day));
    // The latest day flagged as current wins, whatever order they arrive in: with 200 held, a
    // current day at 100 changes nothing and one at 300 replaces it.
    if (day.isCurrent && (!_currentDay || _currentDay->timestamp < day.timestamp))
        _currentDay = Ref<ClanWarTourneyDay>(&day);
}

void ClanWarHistory::dispatchUpdate() {
    update.dispatch();
    _ready.setReady();
}

// A stale history makes the current day's records stale too, as that day can still gain battles.
// Other days keep their own validity.
void ClanWarHistory::setValid(bool valid) {
    ClanWarValidity::setValid(valid);
    if (!valid && _currentDay)
        _currentDay->setRecordsValid(false);
}

void ClanWarHistory::reset() {
    // Calls the base version directly: the days are disposed below, so marking the current one's
    // records is not needed.
    ClanWarValidity::setValid(false);
    _tourneys.clear();
    _tourneyOrder.clear();
    // As with the brief info, a latch still waiting is kept for its callers, and only an open one
    // is replaced.
    if (_ready.isReady()) {
        _ready.destroy();
        _ready = Expectant();
    }
    // Days are disposed before the map lets go of them, since others may hold references that
    // outlive it.
    for (auto& [timestamp, day] : _days)
        day->dispose();
    _days.clear();
    _currentDay = nullptr;
}

// The model.

ClanWarModel::ClanWarModel(const ClanWarType& type, const ClanWarLib* lib)
    : type(type),
      lib(lib),
      history(make<ClanWarHistory>()),
      nextWarDefence(make<ClanWarNextWarDefence>(type)),
      currentWar(make<ClanWarCurrentWar>(type)) {}

// The signal goes out before the return, so a listener can refresh a stale part first. Code that
// reads the nextWarDefence field directly sets off no such request; the same holds for the getters
// below.
ClanWarNextWarDefence& ClanWarModel::getNextWarDefence() {
    validateNextWarDefence.dispatch();
    return *nextWarDefence;
}

ClanWarCurrentWar& ClanWarModel::getCurrentWar() {
    validateCurrentWar.dispatch();
    return *currentWar;
}

ClanWarTourneyDayInfo& ClanWarModel::getTourneyDayInfo() {
    validateTourneyDayInfo.dispatch();
    return *tourneyDayInfo;
}

ClanWarTourneyInfo& ClanWarModel::getTourneyInfo() {
    validateTourneyInfo.dispatch();
    return *tourneyInfo;
}

ClanWarHistory& ClanWarModel::getHistory() {
    validateHistory.dispatch();
    return *history;
}

void ClanWarModel::reset() {
    briefInfo->reset();
    nextWarDefence->reset();
    currentWar->reset();
    tourneyDayInfo->reset();
    tourneyInfo->reset();
    history->reset();
}

namespace ClanWarUtils {

// An unknown fortification counts as defeated, and so does one without slots, for which all_of is
// true. The map is not const because getSlot creates the slots it hasn't met yet.
bool isFortificationDefeated(const ClanWarFortificationId* id, ClanWarMap& map) {
    const ClanWarFortificationDescription* fortification = libOf(map.clanWarType).getFortificationById(id);
    if (!fortification)
        return true;
    return std::ranges::all_of(fortification->getSlots(), [&](const ClanWarSlotDescription* slot) {
        return map.getSlot(slot->id).state() == ClanWarSlotState::DEFEATED;
    });
}

// Replays the battle to get its outcome and hands it over through setResult. Each way out calls
// that, with null for an unknown configuration or an invalid replay, so the latch from ready()
// opens in these cases too.
void calcBattle(ClanWarBattleResult& result) {
    const battle::BattleConfig* config =
        DataStorage::battleConfig().getByName(result.rawBattle()["config"].asString());
    if (!config) {
        logger.warn("a fought battle names no known configuration");
        result.setResult(nullptr);
        return;
    }
    const auto replay =
        make<ArenaInstantReplay>(result.rawBattle(), BattlePresets(true, false, true, *config));
    replay->attackerInfo = result.attacker();
    replay->defenderInfo = result.defender();
    // The handlers share ownership, so the result lives until the replay reports even if its
    // window has closed. It must therefore already be managed by a Ref.
    const Ref<ClanWarBattleResult> held(&result);
    replay->signal_hasResult.add(nullptr, [held](BattleInstantPlay& run) { held->setResult(run.result()); });
    replay->signal_invalidReplay.add(nullptr, [held](ArenaInstantReplay&) { held->setResult(nullptr); });
    // Started only after both handlers are attached, so an outcome reported from within start is
    // not missed.
    replay->start();
}

} // namespace ClanWarUtils

} // namespace velmora::clan_war
