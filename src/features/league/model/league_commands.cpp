/*
 * Builds the arena league's requests and carries their answers into the ArenaModel that the
 * commands share. Constructors write the parameters and, for fights and bought tries, a deadline;
 * clientExecute later reads the answer from body(). A shown battle takes two commands: the start
 * spends a try and hands the battle to the waiting thread, the end sends the outcome and settles
 * points and place. An instant battle does both with one answer and then replays the battle for
 * its result. Both ways meet in applyLeagueBattle and resultOf.
 */
#include "features/league/model/league_commands.h"

#include "base/game_timer.h"
#include "base/logger.h"
#include "base/translate.h"
#include "features/arena/model/arena_commands.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/instant_battle.h"
#include "features/battles/model/invalid_battle.h"
#include "features/heroes/model/hero_description.h"
#include "features/league/model/league_lib.h"
#include "features/teams/model/teams_manager.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/popups/popup_list.h"

#include <algorithm>

namespace velmora {

namespace {

using Translate::translate;

constexpr const char* INVALID_REPORT = "PVP:ArenaLeague";

Json idsOf(const UnitList& heroes) {
    return Json(TeamsUtils::toIds(heroes));
}

// Joins a battle that the client has played or replayed with what the server counted for it:
// reward, points, their change and the place come from the answer alone.
Ref<ArenaLeagueBattleResultDTO> resultOf(Ref<MultiBattleResult> battle, const Json& answer) {
    RewardData reward(answer["reward"]);
    // The battle gets its copy first, because the next statement moves both the battle and the
    // reward away.
    battle->setReward(reward);
    return make<ArenaLeagueBattleResultDTO>(std::move(battle), std::move(reward), answer["points"].asInt(),
                                            answer["pointsDelta"].asInt(), answer["place"].asInt());
}

/// Fights and tries are for the running period: a command made between periods is told so unsent, and one
/// that reaches the server after the period's end is told so too. While the times are not known yet it goes
/// without a deadline.
void endWithThePeriod(RPCCommandBase& command, const Ref<ArenaModel>& model, std::string notice) {
    int64_t end = 0;
    // With a server time of 1000 and 300 left, the end is 1300.
    if (model->getIsActive())
        end = serverNow() + model->getTimeLeft();
    else if (model->getTimeToStart() > 0)
        end = CommandDeadline::LONG_PAST;
    else
        return;
    // The callback holds its own reference to the model, so it does not need the command to exist
    // when it runs.
    command.setDeadline(
        {end, std::move(notice), {nullptr, [model] { sendCommand<CommandArenaLeagueGetInfo>(model); }}});
}

} // namespace

CommandArenaLeagueGetInfo::CommandArenaLeagueGetInfo(Ref<ArenaModel> model, bool repeated)
    : RPCCommandBase(REQUEST), _model(std::move(model)), _repeated(repeated) {}

void CommandArenaLeagueGetInfo::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // The result tells whether the answer held a defence. Ready is set only then, so whoever waits
    // on it does not start with a league that still lacks one.
    if (_model->applyInfo(body())) {
        _model->ready().setReady();
        return;
    }
    if (_repeated) {
        // The set-up did not take; asking again would not end.
        Logger("ArenaLeague").error("the league answered without a defence after it was set");
        return;
    }
    // Queued together: the repeated answer already carries the new defence.
    sendCommand<CommandArenaLeagueSetDefence>(_model, TeamsUtils::getStrongerTeam());
    sendCommand<CommandArenaLeagueFindEnemies>(_model);
    sendCommand<CommandArenaLeagueGetInfo>(_model, true);
}

void CommandArenaLeagueFindEnemies::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ArenaLeagueEnemies enemies;
    // The list is collected first and handed over in one call, so the model is not given half an
    // answer.
    for (const Json& entry : body().items())
        enemies.push_back(ArenaLeagueEnemyData::createFromRaw(entry));
    _model->setEnemies(std::move(enemies));
}

CommandArenaLeagueSetDefence::CommandArenaLeagueSetDefence(Ref<ArenaModel> model, const UnitList& heroes)
    : RPCCommandBase(REQUEST), _model(std::move(model)) {
    // The request carries the ids of all the heroes passed in, while _defence keeps just those
    // that the hero storage finds, so the two can differ in length. This keeps null pointers out
    // of the list that the model gets.
    rpcRequest.writeParam("heroes", idsOf(heroes));
    for (const UnitDescription* hero : heroes)
        if (const UnitDescription* found = DataStorage::hero().getUnitById(hero->id))
            _defence.push_back(found);
}

void CommandArenaLeagueSetDefence::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // The answer is not read for the heroes: the model takes the list kept since construction, and
    // only once the server has answered.
    _model->setNewDefence(_defence);
}

void CommandArenaLeagueGetTables::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // A day that the answer leaves out is skipped, and nothing is created for it.
    for (const ArenaLeagueDay* day : {ArenaLeagueDay::YESTERDAY(), ArenaLeagueDay::TODAY()}) {
        if (!body().has(day->alias))
            continue;
        ArenaLeagueTables& tables = *_model->getTable(day);
        // The keys are league ids written as text and the values are group counts: "3": 12 makes a
        // table of 12 groups for league 3. Wrapping the key in Json turns the text into a number.
        for (const JsonMember& entry : body()[day->alias].members())
            tables.createLeagueTable(ArenaLeagueId::valueOf(Json(entry.key).asInt()), entry.value.asInt());
    }
    // Both signals wait until the days are filled, since a listener may look up a table at once.
    // The internal one is set before the public one.
    _model->tablesReadyInternal().setReady();
    _model->tablesReady().setReady();
}

CommandArenaGetTablePage::CommandArenaGetTablePage(Ref<ArenaModel> model, const ArenaLeagueDay* day,
                                                   int groupNum, const ArenaLeagueId* leagueId)
    : RPCCommandBase(REQUEST), _model(std::move(model)), _day(day), _groupNum(groupNum), _leagueId(leagueId) {
    // The same three values stay in members, because clientExecute needs them to find the table
    // and group that the answer belongs to.
    rpcRequest.writeParam("leagueId", leagueId->alias);
    rpcRequest.writeParam("groupNum", groupNum);
    rpcRequest.writeParam("dayName", day->alias);
}

void CommandArenaGetTablePage::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // A reset or a second metadata answer may have taken the table away meanwhile.
    ArenaLeagueTable* table = _model->getTable(_day)->getLeagueTable(_leagueId);
    if (!table)
        return;
    const Json users = body()["users"];
    std::vector<ArenaLeagueTableData> rows;
    // The answer gives no places; a row's position is its place. The third row finds two rows
    // stored and gets place 3, so the server's order must be kept, and leaving a row out would
    // shift all the places after it.
    for (const Json& row : body()["group"].items()) {
        const std::string userId = row["userId"].asString();
        const Json user = users[userId];
        ArenaLeagueTableData data{make<UserInfo>(), static_cast<int>(rows.size()) + 1, row["points"].asInt(),
                                  row["defencePower"].asInt(), leagueTeamOf(row["defence"])};
        // A row whose user is not in the list keeps the blank UserInfo and still takes up its
        // place.
        if (user.hasValue())
            data.user = make<UserInfo>(user);
        // Only today's table may move the player's current place. Days can be compared by address
        // because there is one instance per alias, and the test for a value keeps a blank user
        // from being matched with the player.
        if (_day == ArenaLeagueDay::TODAY() && user.hasValue() && data.user->id() == player.id())
            _model->setPlace(data.place);
        rows.push_back(std::move(data));
    }
    table->setGroupData(_groupNum, std::move(rows));
}

// Day results and battles have no common order in the answer, so each is paired with its time, the
// pairs are sorted, and the times are then dropped.
std::vector<Ref<Object>> CommandArenaLeagueGetLog::parseHistory(const Json& body) {
    std::vector<std::pair<int64_t, Ref<Object>>> entries;
    for (const Json& day : body["history"].items()) {
        auto result = make<ArenaLegueLogDayResult>();
        result->ctime = day["ctime"].asInt64();
        result->points = day["points"].asInt();
        result->place = day["place"].asInt();
        result->oldLeague = ArenaLeagueId::valueOf(day["oldLeague"].asInt());
        result->newLeague = ArenaLeagueId::valueOf(day["newLeague"].asInt());
        entries.emplace_back(result->time(), result);
    }
    const auto users = readLogUsers(body["users"]);
    // An unknown id gives a blank user, so both sides of a battle are filled in.
    auto userOf = [&](const std::string& id) {
        const auto found = users.find(id);
        return found == users.end() ? make<UserInfo>() : found->second;
    };
    for (const Json& replay : body["replays"].items()) {
        Ref<ArenaBattleResultValueObject> battle = ArenaBattleResultValueObject::parseArenaLogEntry(replay);
        // In a log entry typeId holds the defender's user id, despite its name.
        battle->attacker = userOf(battle->userId);
        battle->defender = userOf(battle->typeId);
        entries.emplace_back(battle->time(), battle);
    }
    // The sort is stable and the days were added first, so a day result and a battle that both
    // have time 200 stay in that order.
    std::ranges::stable_sort(entries, {}, &std::pair<int64_t, Ref<Object>>::first);
    std::vector<Ref<Object>> log;
    for (auto& [time, entry] : entries)
        log.push_back(std::move(entry));
    return log;
}

void CommandArenaLeagueGetLog::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    _model->log().setLog(parseHistory(body()));
}

CommandArenaLeagueBuyTries::CommandArenaLeagueBuyTries(Ref<ArenaModel> model, const ResourceListData& cost)
    : CostCommand(REQUEST), _model(std::move(model)) {
    _cost = cost;
    // The reward is present but empty: the purchase brings tries, which clientExecute takes from
    // the answer.
    _reward = RewardData();
    endWithThePeriod(*this, _model, "ARENA_LEAGUE_TRIES_GONE");
}

void CommandArenaLeagueBuyTries::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    // The number is the new total, not an amount to add. A field that the answer lacks leaves the
    // model's value as it was.
    if (body().has("tries"))
        _model->setTries(body()["tries"].asInt());
    if (body().has("bought"))
        _model->setBought(body()["bought"].asBool());
}

CommandArenaLeagueBattleStart::CommandArenaLeagueBattleStart(const UserId& id, const std::vector<int>& team,
                                                             Ref<BattleExpectant> battleExpectant,
                                                             Ref<ArenaModel> model)
    : RPCCommandBase("arenaLeagueAttack"), _expectant(std::move(battleExpectant)), _model(std::move(model)) {
    rpcRequest.writeParam("userId", id.alias());
    rpcRequest.writeParam("heroes", Json(team));
    // Whatever becomes of a failed start, the waiting thread closes its preloader.
    onError(_expectant, &BattleExpectant::setError);
    // Soft errors come through a signal of their own, so the expectant has to be tied to both.
    signal_soft_error.add(_expectant, &BattleExpectant::setError);
    endWithThePeriod(*this, _model, "ARENA_LEAGUE_SESSION_END");
}

void CommandArenaLeagueBattleStart::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // The try is spent when the battle opens. applyLeagueBattle leaves tries alone, so the end of
    // the battle does not take a second one. The expectant gets its data last, when the model is
    // up to date.
    _model->setTries(_model->tries() - 1);
    _expectant->setData(body()["battle"]);
}

void applyLeagueBattle(ArenaModel& model, const Json& answer) {
    // The points are a new total, but the battles are counted up here by one, so this must run
    // just once for an accepted battle.
    model.setPoints(answer["points"].asInt());
    model.setBattlesPassed(model.battlesPassed() + 1);
    // The log and the player's group of today are out of date after a battle. They are marked
    // invalid, not removed.
    model.log().setValid(false);
    // A place of 0 is no standing, so the one known before is kept.
    if (const int place = answer["place"].asInt(); place > 0)
        model.setPlace(place);
    // The table or the group may not be there yet; then there is nothing to mark.
    if (ArenaLeagueTable* table = model.getTable(ArenaLeagueDay::TODAY())->getLeagueTable(model.leagueId()))
        if (ArenaLeagueTableGroup* group = table->getGroupData(model.groupNum()))
            group->setValid(false);
}

CommandArenaLeagueBattleEnd::CommandArenaLeagueBattleEnd(Ref<BattleThread> thread, Ref<ArenaModel> model)
    : CostCommand("arenaLeagueEndBattle"), _thread(std::move(thread)), _model(std::move(model)) {
    // Progress and result are read at construction, so the thread must already have its battle
    // result.
    rpcRequest.writeParam("progress", _thread->battleResult()->progress());
    rpcRequest.writeParam("result", _thread->battleResult()->result());
}

void CommandArenaLeagueBattleEnd::successHandler() {
    // The reward has to be in place before the base handler runs. An answer with an error leaves
    // it unset.
    if (!body()["error"].hasValue())
        _reward.emplace(body()["reward"]);
    CostCommand::successHandler();
}

void CommandArenaLeagueBattleEnd::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    const Ref<MultiBattleResult> battle = _thread->battleResult();
    // A rejected battle leaves here before the model is touched: no points, no counted battle and
    // no result.
    if (const Json error = body()["error"]; error.hasValue()) {
        InvalidBattleHandler::testCorrectVersion(body());
        closeBattleScreen();
        PopupList::instance().message(translate("UI_ARENA_LEAGUE_VALIDATION_ERROR"));
        InvalidBattleHandler::logInvalidation(*battle, INVALID_REPORT, error.asString());
        return;
    }
    applyLeagueBattle(*_model, body());
    const Ref<ArenaLeagueBattleResultDTO> result = resultOf(battle, body());
    // The screen goes first, so that the result window opens over the town.
    closeBattleScreen();
    _model->setBattleResult(*result);
}

void CommandArenaLeagueBattleEnd::onRpc_errorHandler(const CommandResultError& error) {
    // No result will follow a failed request, so the battle screen is closed before the base class
    // deals with the error.
    closeBattleScreen();
    CostCommand::onRpc_errorHandler(error);
}

CommandArenaLeagueBattleInstant::CommandArenaLeagueBattleInstant(const UserId& id,
                                                                 const std::vector<int>& team,
                                                                 Ref<ArenaModel> model)
    : CostCommand("arenaLeagueInstantBattle"), _model(std::move(model)) {
    rpcRequest.writeParam("userId", id.alias());
    rpcRequest.writeParam("heroes", Json(team));
    endWithThePeriod(*this, _model, "ARENA_LEAGUE_SESSION_END");
}

void CommandArenaLeagueBattleInstant::successHandler() {
    if (!body()["error"])
        _reward.emplace(body()["reward"]);
    CostCommand::successHandler();
}

void CommandArenaLeagueBattleInstant::clientExecute(Player& player) {
    // A refused battle stops before the base class's part, so no try is spent and no replay
    // starts.
    if (body()["error"]) {
        PopupList::instance().message(translate("UI_ARENA_LEAGUE_VALIDATION_ERROR"));
        return;
    }
    CostCommand::clientExecute(player);
    // The server has counted the battle whatever the replay finds, so the model follows it at once.
    _model->setTries(_model->tries() - 1);
    applyLeagueBattle(*_model, body());
    ArenaLeagueEnemies enemies;
    for (const Json& entry : body()["enemies"].items())
        enemies.push_back(ArenaLeagueEnemyData::createFromRaw(entry));
    _model->setEnemies(std::move(enemies));
    _replay = make<ArenaInstantReplay>(body()["battle"], BattlePresetsFactory::arena());
    // The replay is kept in a member because it may finish after this call. Both handlers are
    // attached before start(), so that an outcome which comes at once is not missed.
    _replay->signal_hasResult.addOnce(this, [this](BattleInstantPlay&) { onReplay(*_replay); });
    _replay->signal_invalidReplay.addOnce(this, &CommandArenaLeagueBattleInstant::onInvalidReplay);
    _replay->start();
}

void CommandArenaLeagueBattleInstant::onReplay(ArenaInstantReplay& replay) {
    // The replay supplies the battle, while the reward and points still come from the server's
    // answer in body().
    const Ref<ArenaLeagueBattleResultDTO> result = resultOf(replay.result(), body());
    _model->setBattleResult(*result);
}

void CommandArenaLeagueBattleInstant::onInvalidReplay(ArenaInstantReplay& replay) {
    // Nothing is rolled back, as the model already holds the counted battle; the player just sees
    // no result. This text stands when neither version test applies.
    std::string message = "UI_ARENA_LEAGUE_BATTLE_NOT_SHOWN";
    if (replay.incorrectVersionHigh())
        message = "UI_ARENA_INCORRECT_VERSION_HIGH";
    else if (replay.incorrectVersionLow())
        message = "UI_ARENA_INCORRECT_VERSION_LOW";
    PopupList::instance().message(translate(message));
}

void CommandArenaLeagueBattleInstant::onRpc_errorHandler(const CommandResultError& error) {
    closeBattleScreen();
    CostCommand::onRpc_errorHandler(error);
}

} // namespace velmora
