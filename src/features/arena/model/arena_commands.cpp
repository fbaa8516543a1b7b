/*
 * Sends the arena and grand arena requests and folds the server's answers into the player's model.
 * A command's constructor writes the request parameters, successHandler turns the answer into
 * result objects, and clientExecute updates enemies, place, tries and teams. An arena attack is
 * one battle, while a grand attack is a series that GrandBattleResult sums up from the player's
 * side. The log commands join replay records with a separate user list, and the grand log also
 * regroups single records into series.
 */
#include "features/arena/model/arena_commands.h"

#include "base/logger.h"
#include "features/arena/model/arena_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/tutorial/tutorial.h"

#include <algorithm>
#include <map>

namespace velmora {

namespace {

Json idsOf(const UnitList& units) {
    Json ids = Json::array();
    for (const UnitDescription* unit : units)
        ids.push(unit->id);
    return ids;
}

Json teamsOf(const std::vector<UnitList>& teams) {
    Json list = Json::array();
    for (const UnitList& team : teams)
        list.push(idsOf(team));
    return list;
}

/// Ids travel as numbers.
Json numericId(const UserInfo& user) {
    // The inner Json wraps the id so that asInt64 can convert it; the outer one makes the number a
    // value to send.
    return Json(Json(user.id()).asInt64());
}

// One attack costs a unit of two refillables, the battle count and the cooldown. Both ids come
// from the description passed in, so arena and grand spend their own.
void spendTry(Player& player, const ArenaDescription& arena) {
    player.refillable->spend(player.refillable->getById(arena.refillableBattleId), 1);
    player.refillable->spend(player.refillable->getById(arena.refillableCooldownId), 1);
}

} // namespace

void CommandArenaFindEnemies::clientExecute(Player& player) {
    player.arena->setEnemies(PlayerArenaEnemy::parseRawEnemies(body()));
}

CommandArenaAttack::CommandArenaAttack(Ref<PlayerArenaEnemy> enemy, const UnitList& heroes)
    : RPCCommandBase("arenaAttack"), _enemy(std::move(enemy)), _team(heroes) {
    // Only the request gets the reversed order: heroes A, B, C go out as C, B, A. _team keeps the
    // caller's order, and that is what clientExecute saves.
    UnitList backToFront(heroes.rbegin(), heroes.rend());
    // The enemy parameter has been moved from by now, so the id must be read through _enemy.
    rpcRequest.writeParam("userId", numericId(*_enemy));
    rpcRequest.writeParam("heroes", idsOf(backToFront));
}

// Parses the battle only when the answer carries no error. An unset _battleResult is what later
// tells clientExecute to leave the player untouched.
void CommandArenaAttack::successHandler() {
    if (!body()["error"].hasValue())
        _battleResult = ArenaBattleResultValueObject::parseArenaCommandResult(body());
    RPCCommandBase::successHandler();
}

void CommandArenaAttack::clientExecute(Player& player) {
    if (!_battleResult)
        return;
    PlayerArenaData& arena = *player.arena;
    // The old place has to be read before setPlace below overwrites it with the one from the
    // answer.
    _battleResult->oldPlace = arena.getPlace();
    arena.setEnemies(PlayerArenaEnemy::parseRawEnemies(body()["enemies"]));
    spendTry(player, arena.description());
    Tutorial::events().triggerEvent_arenaStart();
    arena.setPlace(body()["state"]["arenaPlace"].asInt());
    if (body()["reward"].hasValue())
        player.takeReward(RewardData(body()["reward"]));
    _battleResult->attacker = player.getUserInfo();
    _battleResult->defender = _enemy;
    // The server keeps the team that an attack names, and so does the client.
    player.heroes->teamData->saveTeam(_team, MechanicStorage::ARENA);
}

CommandArenaSetHeroes::CommandArenaSetHeroes(const UnitList& heroes) : RPCCommandBase("arenaSetHeroes") {
    rpcRequest.writeParam("heroes", idsOf(heroes));
}

void CommandArenaSetHeroes::clientExecute(Player& player) {
    if (body().hasValue())
        player.arena->update(body());
}

// Picks the battle counter, the same description field that spendTry draws on; the cooldown
// command below differs only in the id it picks.
PlayerRefillableEntry* CommandArenaBuyBattles::getPlayerRefillable(Player& player) const {
    return player.refillable->getById(DataStorage::arena().arena.refillableBattleId);
}

PlayerRefillableEntry* CommandArenaSkipCooldown::getPlayerRefillable(Player& player) const {
    return player.refillable->getById(DataStorage::arena().arena.refillableCooldownId);
}

CommandArenaGetLog::CommandArenaGetLog()
    : RPCCommandBase("battleGetByType", Json::object({{"type", "arena"}, {"limit", LIMIT}, {"offset", 0}})) {}

// Indexes the answer's users by id so that replay records can look them up. If an id appears
// twice, the later user replaces the earlier one.
std::map<std::string, Ref<UserInfo>> readLogUsers(const Json& users) {
    std::map<std::string, Ref<UserInfo>> byId;
    for (const Json& user : users.items()) {
        auto info = make<UserInfo>(user);
        byId[info->id()] = info;
    }
    return byId;
}

namespace {

// An id that the user list lacks gives null, so the attacker or defender of a log entry can be
// null.
Ref<UserInfo> userOf(const std::map<std::string, Ref<UserInfo>>& users, const std::string& id) {
    const auto found = users.find(id);
    return found == users.end() ? nullptr : found->second;
}

} // namespace

void CommandArenaGetLog::successHandler() {
    const auto users = readLogUsers(body()["users"]);
    for (const Json& replay : body()["replays"].items()) {
        Ref<ArenaBattleResultValueObject> entry = ArenaBattleResultValueObject::parseArenaLogEntry(replay);
        // In a log record userId is the side that attacked and typeId the side that was attacked.
        entry->attacker = userOf(users, entry->userId);
        entry->defender = userOf(users, entry->typeId);
        _resultLog.push_back(std::move(entry));
    }
    RPCCommandBase::successHandler();
}

GrandBattleResult::GrandBattleResult(const Player& player, Ref<UserInfo> attacker, Ref<UserInfo> defender,
                                     const std::vector<Json>& records)
    : _attacker(std::move(attacker)), _defender(std::move(defender)) {
    // The constructor reads records.back() below, which needs at least one element.
    ensure(!records.empty(), "an attack has at least one battle");
    // The defender decides whose side the player was on; the attacker is asked only when the
    // defender is unknown. With neither known, _isDefensiveBattle keeps its initial value.
    if (_defender)
        _isDefensiveBattle = player.id() == _defender->id();
    else if (_attacker)
        _isDefensiveBattle = player.id() != _attacker->id();
    const Json last = records.back();
    // The record's win is the attacker's, so it flips when the player defended: win true in a
    // defensive battle gives true != true, a loss for the player. The last battle stands for the
    // whole series, in places and end time too.
    _win = last["result"]["win"].asBool() != _isDefensiveBattle;
    _oldPlace = last["result"]["oldPlace"].asInt();
    _newPlace = last["result"]["newPlace"].asInt();
    _endTime = last["endTime"].asInt64();
    for (const Json& record : records) {
        Ref<ArenaBattleResultValueObject> battle = ArenaBattleResultValueObject::parseArenaLogEntry(record);
        battle->attacker = _attacker;
        battle->defender = _defender;
        _battles.push_back(std::move(battle));
    }
}

// Gives 1 for a won attack, -1 for a lost defence and 0 for a lost attack or a held defence.
int GrandBattleResult::placeDirection() const {
    if (_win && !_isDefensiveBattle)
        return 1;
    return !_win && _isDefensiveBattle ? -1 : 0;
}

void GrandBattleResult::applyPlaceFix(int place) {
    _oldPlace = place;
    _newPlace = place;
}

void CommandGrandFindEnemies::clientExecute(Player& player) {
    player.grand->setEnemies(PlayerArenaEnemy::parseRawEnemies(body()));
}

CommandGrandSetHeroes::CommandGrandSetHeroes(const std::vector<UnitList>& teams)
    : RPCCommandBase("grandSetHeroes") {
    rpcRequest.writeParam("heroes", teamsOf(teams));
}

void CommandGrandSetHeroes::clientExecute(Player& player) {
    if (body().hasValue())
        player.grand->update(body());
}

CommandGrandAttack::CommandGrandAttack(Ref<PlayerArenaEnemy> enemy, const std::vector<UnitList>& teams)
    : RPCCommandBase("grandAttack"), _enemy(std::move(enemy)), _teams(teams) {
    rpcRequest.writeParam("userId", numericId(*_enemy));
    rpcRequest.writeParam("heroes", teamsOf(teams));
}

// True only for an answer that arrived without an error and yet lists no battles; a missing answer
// or an error gives false.
bool CommandGrandAttack::hasNoBattles() const {
    return body().hasValue() && !body()["error"] && body()["battles"].empty();
}

void CommandGrandAttack::clientExecute(Player& player) {
    if (!body().hasValue() || body()["error"])
        return;
    PlayerGrandData& grand = *player.grand;
    grand.setEnemies(PlayerArenaEnemy::parseRawEnemies(body()["enemies"]));
    grand.setPlace(body()["state"]["grandPlace"].asInt());
    spendTry(player, grand.description());
    player.heroes->teamData->setGrandTeams(_teams);
    // A series needs a battle; an answer without one still moves the model, but there is nothing to show.
    if (body()["battles"].empty())
        return;
    const auto result =
        make<GrandBattleResult>(player, player.getUserInfo(), _enemy, body()["battles"].items());
    signal_battleReady.dispatch(*result);
}

PlayerRefillableEntry* CommandGrandBuyBattles::getPlayerRefillable(Player& player) const {
    return player.refillable->getById(DataStorage::arena().grand.refillableBattleId);
}

PlayerRefillableEntry* CommandGrandSkipCooldown::getPlayerRefillable(Player& player) const {
    return player.refillable->getById(DataStorage::arena().grand.refillableCooldownId);
}

// The reward is stored before the base handler runs, so it is already there for whatever that
// handler sets off.
void CommandGrandFarmCoins::successHandler() {
    if (body().hasValue())
        _reward.emplace(body()["reward"]);
    CostCommand::successHandler();
}

void CommandGrandFarmCoins::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    if (body().hasValue())
        player.grand->updateCoins(body()["grandCoin"].asNumber(), body()["grandCoinTime"].asInt64());
}

CommandGrandGetLogs::CommandGrandGetLogs()
    : RPCCommandBase("battleGetByType",
                     Json::object({{"type", "grand"}, {"limit", MAX_LOGS_PER_REQUEST}, {"offset", 0}})) {}

namespace {

/// The battles of one attack, kept at their place in the series. A map, since the order comes from outside
/// and may be any number.
struct LogPack {
    std::map<int, Json> records;

    // Compares with the record added last, so only neighbouring records join: the same start time,
    // attacker and defender. An empty pack takes any record.
    bool takes(const Json& record) const {
        if (records.empty())
            return true;
        const Json& previous = last;
        return previous["startTime"].asInt64() == record["startTime"].asInt64() &&
               previous["userId"].asString() == record["userId"].asString() &&
               previous["typeId"].asString() == record["typeId"].asString();
    }

    void add(const Json& record) {
        // Negative orders land on 0, and a record with an order already present replaces the
        // earlier one. Records arriving as 2, 0, 1 come out of battles() as 0, 1, 2.
        records[std::max(0, record["result"]["battleOrder"].asInt())] = record;
        last = record;
    }

    std::vector<Json> battles() const {
        std::vector<Json> stored;
        for (const auto& [order, record] : records)
            if (record.hasValue())
                stored.push_back(record);
        return stored;
    }

    // The record added most recently, not the one with the highest order; it serves the comparison
    // in takes() and gives close() the two user ids.
    Json last;
};

} // namespace

std::vector<Ref<GrandBattleResult>> CommandGrandGetLogs::parseLogs(const Player& player, const Json& body) {
    const auto users = readLogUsers(body["users"]);
    std::vector<Ref<GrandBattleResult>> entries;
    LogPack pack;
    auto close = [&] {
        // Records that hold nothing make no attack.
        if (const std::vector<Json> battles = pack.battles(); !battles.empty())
            entries.push_back(make<GrandBattleResult>(player, userOf(users, pack.last["userId"].asString()),
                                                      userOf(users, pack.last["typeId"].asString()),
                                                      battles));
        // Resetting comes after the entry is built, because the lookups above still read
        // pack.last.
        pack = {};
    };
    for (const Json& record : body["replays"].items()) {
        if (!pack.takes(record))
            close();
        pack.add(record);
    }
    // The loop closes a pack only when a different attack follows, so the final one is closed
    // here. With no replays the pack is empty and nothing is added.
    close();

    // Walks from the last entry to the first, carrying a place into lost defences whose old and
    // new place are equal. If the last entry gives place 40 and the one before it is such a
    // defence at 52, that one becomes 40 to 40 and 40 is carried on. Zero means no place has been
    // met yet, and the entry then stays as it is.
    int carried = 0;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        GrandBattleResult& battle = **entry;
        const bool lostDefence = battle.isDefensiveBattle() && !battle.win();
        if (lostDefence && battle.oldPlace() == battle.newPlace()) {
            if (carried != 0)
                battle.applyPlaceFix(carried);
        } else {
            carried = battle.place();
        }
    }
    return entries;
}

void CommandGrandGetLogs::successHandler() {
    const std::vector<Ref<GrandBattleResult>> logs = parseLogs(GameModel::player(), body());
    // Listeners get the logs only after the base handler has finished.
    RPCCommandBase::successHandler();
    signal_resultLogs.dispatch(logs);
}

Ref<CommandArenaBuyBattles> refillableArenaBattlesBuy() {
    return sendCommand<CommandArenaBuyBattles>();
}

Ref<CommandArenaSkipCooldown> refillableArenaSkipCooldown() {
    return sendCommand<CommandArenaSkipCooldown>();
}

Ref<CommandGrandBuyBattles> refillableGrandBattlesBuy() {
    return sendCommand<CommandGrandBuyBattles>();
}

Ref<CommandGrandSkipCooldown> refillableGrandSkipCooldown() {
    return sendCommand<CommandGrandSkipCooldown>();
}

} // namespace velmora
