/*
 * Builds the requests of the clan war and turns their answers into objects the windows can read. A
 * method of the command list makes a command, whose constructor writes the parameters, and sends
 * it at once; the caller keeps the returned command and reads its getters after the answer.
 * Handlers that parse an answer fill their own fields before they call the base handler, while the
 * one for warriors updates the player's shared war data. Requests that change warriors or slots,
 * and the one that takes empty slots, can carry a deadline after which they are not sent.
 */
#include "features/clan_war/model/clan_war_commands.h"

#include "base/strings.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/heroes/model/unit_description.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"

namespace velmora {

namespace {

/// The plan locks shortly before the war, and the server then takes no change of it until the war begins. Its
/// windows may stand open across the lock: a change made after it is told so unsent, and the plan is asked
/// for again, so that they hide what no longer acts.
void endWithThePlansLock(RPCCommandBase& command) {
    // Read while the command is being built, so the player's clan and its war data must exist by
    // then. The deadline is fixed at that moment and does not follow later changes of the plan.
    const PlayerClanWarData& war = *GameModel::player().clan->clanWarData;
    // A plan already locked gets a deadline long past, so the command is late from the start;
    // `time_nextLock()` is used only while the plan is open.
    command.setDeadline({war.defenseLocked() ? CommandDeadline::LONG_PAST : war.time_nextLock(),
                         "UI_CLAN_WAR_START_VIEW_TF_LOCK_TOOLTIP",
                         {nullptr, [] { GameModel::player().clan->clanWarData->action_getStatus(); }}});
}

} // namespace

CommandClanWarGetStatus::CommandClanWarGetStatus() : RPCCommandBase("clanWarGetDefence") {
    // The same constant names the added call here and is the key under which `warInfo()` finds its
    // answer, so the two must stay one.
    rpcRequest.writeRequest(RpcRequest(GET_INFO));
}

CommandClanWarEnableWarrior::CommandClanWarEnableWarrior(const std::vector<std::string>& warriors,
                                                         const std::vector<std::string>& nonWarriors)
    : RPCCommandBase("clanWarEnableWarrior"), _warriors(warriors), _nonWarriors(nonWarriors) {
    Json users = Json::object();
    for (const std::string& id : warriors)
        users.set(id, true);
    // Written second so that a refusal wins: warriors 7 and 8 with non-warriors 8 send 7 as true
    // and 8 as false. Swapping the loops would turn that round.
    for (const std::string& id : nonWarriors)
        users.set(id, false);
    rpcRequest.writeParam("users", users);
    endWithThePlansLock(*this);
}

void CommandClanWarEnableWarrior::successHandler() {
    RPCCommandBase::successHandler();
    // The new state comes from the lists kept since construction, not from the answer. It is
    // applied only on success, so a refused change leaves the local data as it was.
    GameModel::player().clan->clanWarData->setWarriorsStatus(_warriors, _nonWarriors);
}

CommandClanWarSetDefenceTeam::CommandClanWarSetDefenceTeam(const std::vector<const UnitDescription*>& team,
                                                           bool isTitanTeam)
    : RPCCommandBase("clanWarSetDefenceTeam") {
    // Units go by id, in the order of the given team.
    Json ids = Json::array();
    for (const UnitDescription* unit : team)
        ids.push(unit->id);
    rpcRequest.writeParam("team", ids);
    // `clanWarTeamType` takes the flag in the opposite sense, hence the negation; passing
    // `isTitanTeam` straight would swap the two types.
    rpcRequest.writeParam("type", std::string(clanWarTeamType(!isTitanTeam)));
}

CommandClanWarFillFortification::CommandClanWarFillFortification(ClanWarPlanSlotValueObject& slot,
                                                                 ClanWarDefenderValueObject* defender)
    : RPCCommandBase("clanWarFillFortification"), _slot(&slot), _defender(defender) {
    // One entry maps the slot's id, as text, to the defender's user id. A null defender empties
    // the slot: slot 12 is then sent as "12" with null, not left out.
    rpcRequest.writeParam(
        "slots", Json::object({{toText(slot.id()), defender ? Json(defender->userId()) : Json(nullptr)}}));
    endWithThePlansLock(*this);
}

// The request names a single slot, so the last member of the result is taken as its verdict. An
// empty result counts as not filled.
bool CommandClanWarFillFortification::isSuccessful() const {
    const std::vector<JsonMember> results = body()["result"].members();
    return !results.empty() && results.back().value.asBool();
}

void CommandClanWarGetAvailableHistory::successHandler() {
    _lastSeasonResult = ClanWarLogSeasonEntry(body()["results"]["previous"]);
    // Entries keep the order of the answer.
    for (const Json& entry : body()["history"].items())
        _logs.push_back(make<ClanWarLogEntry>(entry));
    RPCCommandBase::successHandler();
}

CommandClanWarGetDayHistory::CommandClanWarGetDayHistory(const ClanWarDayValueObject& day,
                                                         Ref<ClanWarParticipantValueObject> attacker,
                                                         Ref<ClanWarParticipantValueObject> defender)
    : RPCCommandBase("clanWarGetDayHistory"),
      _day(day),
      _attacker(std::move(attacker)),
      _defender(std::move(defender)) {
    rpcRequest.writeParam("season", Json(day.season()).asInt());
    rpcRequest.writeParam("day", day.day());
}

void CommandClanWarGetDayHistory::successHandler() {
    // Both indexes have to be complete before `records` runs, because each battle entry is built
    // from them. A user is found by the key of the answer's object.
    std::map<std::string, Ref<UserInfo>> users;
    for (const JsonMember& entry : body()["users"].members())
        users[entry.key] = make<UserInfo>(entry.value);
    std::map<std::string, Json> replays;
    // Replays come as a list and are keyed here by their id as text; if an id came twice, the
    // later replay would replace the earlier.
    for (const Json& replay : body()["replays"].items())
        replays[replay["id"].asString()] = replay;
    // Attacks and defences have the same shape, so one function reads both. It captures the local
    // maps by reference and must not outlive this handler.
    const auto records = [&](std::string_view key) {
        ClanWarLogBattles battles;
        for (const Json& raw : body()[key].items())
            battles.push_back(make<ClanWarLogBattleEntry>(raw, users, replays));
        return battles;
    };
    // The day and both participants were kept from the request, since the entry needs them beside
    // what the answer brings.
    _log = make<ClanWarLogWarEntry>(_day, records("attack"), records("defence"), _attacker, _defender);
    RPCCommandBase::successHandler();
}

CommandClanWarLeagueTop::CommandClanWarLeagueTop(int leagueId, bool currentWeek)
    : RPCCommandBase("clanWarGetLeagueTop") {
    rpcRequest.writeParam("league", leagueId);
    rpcRequest.writeParam("current", currentWeek);
}

void CommandClanWarLeagueTop::successHandler() {
    // Parsed before the base handler, so that whatever that sets off already finds the rating
    // filled.
    _raiting = ClanWarRaitingData(body());
    RPCCommandBase::successHandler();
}

void CommandClanWarLeagueInfo::successHandler() {
    _info = ClanWarLeagueInfoValueObject(body());
    RPCCommandBase::successHandler();
}

Ref<CommandClanWarGetStatus> ClanWarCommandList::clanWarGetStatus() {
    return sendCommand<CommandClanWarGetStatus>();
}

// Asks for the plan alone, without the war's info that `clanWarGetStatus` adds. It has no handler
// of its own, so the caller reads the raw answer.
Ref<RPCCommandBase> ClanWarCommandList::clanWarGetDefence() {
    return sendCommand("clanWarGetDefence");
}

Ref<CommandClanWarEnableWarrior>
ClanWarCommandList::clanWarEnableWarrior(const std::vector<std::string>& warriors,
                                         const std::vector<std::string>& nonWarriors) {
    return sendCommand<CommandClanWarEnableWarrior>(warriors, nonWarriors);
}

Ref<CommandClanWarSetDefenceTeam>
ClanWarCommandList::clanWarSetDefenceTeam(const std::vector<const UnitDescription*>& team, bool isTitanTeam) {
    return sendCommand<CommandClanWarSetDefenceTeam>(team, isTitanTeam);
}

Ref<CommandClanWarFillFortification>
ClanWarCommandList::clanWarFillFortification(ClanWarPlanSlotValueObject& slot,
                                             ClanWarDefenderValueObject* defender) {
    return sendCommand<CommandClanWarFillFortification>(slot, defender);
}

// The war ends at its hour, and the server then takes nothing of its slots.
Ref<RPCCommandBase> ClanWarCommandList::clanWarTakeEmptySlots() {
    // Made and sent in separate steps, because the deadline has to be set before the command goes
    // out.
    const auto command = make<RPCCommandBase>("clanWarTakeEmptySlots");
    // With no current war there is no end time to take, and the command is sent without a
    // deadline.
    if (const PlayerClanWarCurrentInfo* war = GameModel::player().clan->clanWarData->currentWar())
        command->setDeadline(
            {war->endTime(), "UI_CLAN_WAR_ENDED_GONE", {nullptr, [] { core().clanWar->reloadLocalWar(); }}});
    executeRPCCommand(command);
    return command;
}

Ref<RPCCommandBase> ClanWarCommandList::clanWarTestStart(int attackerId, int defenderId) {
    // Each side falls back on its own: 0 and 300 send 261 as attackers and 300 as defenders.
    return sendCommand("testClanWarMakeWar",
                       Json::object({{"attackers", attackerId ? attackerId : TEST_ATTACKERS},
                                     {"defenders", defenderId ? defenderId : TEST_DEFENDERS}}));
}

Ref<CommandClanWarGetAvailableHistory> ClanWarCommandList::clanWarGetAvailableHistory() {
    return sendCommand<CommandClanWarGetAvailableHistory>();
}

Ref<CommandClanWarGetDayHistory>
ClanWarCommandList::clanWarGetDayHistory(const ClanWarDayValueObject& day,
                                         Ref<ClanWarParticipantValueObject> attacker,
                                         Ref<ClanWarParticipantValueObject> defender) {
    return sendCommand<CommandClanWarGetDayHistory>(day, std::move(attacker), std::move(defender));
}

// Until the answer lands, `raiting()` on the returned command gives a default, unfilled value; the
// same goes for `info()` of the league's info request.
Ref<CommandClanWarLeagueTop> ClanWarCommandList::clanWarLeagueTop(int leagueId, bool currentWeek) {
    return sendCommand<CommandClanWarLeagueTop>(leagueId, currentWeek);
}

Ref<CommandClanWarLeagueInfo> ClanWarCommandList::clanWarLeagueInfo() {
    return sendCommand<CommandClanWarLeagueInfo>();
}

ClanWarCommandList& clanWarCommands() {
    return *core().commandManager->clanWar;
}

} // namespace velmora
