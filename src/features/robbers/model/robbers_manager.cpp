/*
 * Carries the robbers' fights between the player, the server and the shared model. After login the
 * service asks for the progress and sees to it that a team exists. Starting a fight makes one
 * expectant that the battle thread and the start command share, so the server's answer reaches the
 * waiting battle. When the thread completes, an end command submits the result, and its answer
 * updates wins, stars and refillables before listeners hear of it. A raid takes a shorter path:
 * one command, no thread and no cooldown.
 */
#include "features/robbers/model/robbers_manager.h"

#include "base/collections.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/invalid_battle.h"
#include "features/battles/model/multi_battle_result.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/model/teams_manager.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/account/account_manager.h"

#include <stdexcept>

namespace velmora {

namespace {

RobbersModel& model() {
    return core().robbers->model();
}

// The same key finds the team, suggests a new one and saves it after a start, so the three must
// keep using it to meet the same team.
MechanicId mechanicId() {
    return {std::string(RobbersLib::MECHANIC_ID)};
}

UnitList robbersTeam() {
    return core().teams->model.getTeam(mechanicId());
}

// The refillables are null before the login; spending is skipped then.
void spendOne(Player& player, PlayerRefillableEntry* entry) {
    if (entry)
        player.refillable->spend(entry, 1);
}

} // namespace

// Falls back to the base class's ground for an unknown robber as well as for an asset id of 0, the
// value a description starts with.
int RobbersBattleThread::battlegroundId() const {
    const RobberDesc* robber = core().robbers->lib().getDesc(id);
    return robber && robber->battleGroundAssetId > 0 ? robber->battleGroundAssetId
                                                     : BattleThread::battlegroundId();
}

void CommandRobberGetAll::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // Cleared first, because a robber that the answer leaves out would otherwise keep the wins of
    // the player before.
    model().resetWinsCount();
    for (const Json& robber : body()["robbers"].items())
        model().setWinsCount(RobberId::valueOf(robber["id"].asInt()), robber["winsCount"].asInt(),
                             robber["stars"].asInt());
}

CommandRobberStart::CommandRobberStart(const RobberId* id, const UnitList& team,
                                       Ref<BattleExpectant> expectant)
    : RPCCommandBase(
          "robberStart",
          Json::object({{"id", id->id()}, {"heroes", TeamsUtils::toIds(team)}, {"useMercenary", false}})),
      _expectant(std::move(expectant)) {
    // A refused start closes the preloader instead of leaving it waiting for good.
    // Before the error's own handling, which may end the flow for good.
    signal_error.add(_expectant, &BattleExpectant::setError);
    signal_soft_error.add(_expectant, &BattleExpectant::setError);
}

void CommandRobberStart::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // The thread was built with this same expectant, so this is where the waiting battle gets its
    // data.
    _expectant->setData(body());
}

// The command holds a Ref to the thread, since clientExecute still reads the robber and the result
// from it when the answer arrives.
CommandRobberEnd::CommandRobberEnd(RobbersBattleThread& thread)
    : CostCommand("robberEnd", Json::object({{"id", thread.id->id()}})), _thread(&thread) {
    rpcRequest.writeParam("result", thread.battleResult()->result());
    rpcRequest.writeParam("progress", thread.battleResult()->progress());
}

void CommandRobberEnd::clientExecute(Player& player) {
    MultiBattleResult& result = *_thread->battleResult();
    const bool counted = result.victory() && !rejected();
    // A rejected battle gives nothing, whatever else its answer holds.
    if (!rejected())
        _reward.emplace(body());
    // A lost battle that was accepted also takes its reward from the answer; a rejected one gets
    // an empty reward, so the result holds one either way.
    result.setReward(_reward.value_or(RewardData()));
    if (counted) {
        model().setWinsCount(_thread->id, model().getWinsCount(_thread->id) + 1, result.stars());
        spendOne(player, model().tries());
        spendOne(player, model().cooldown());
    }
    if (rejected())
        InvalidBattleHandler::robber(result, body(), body()["error"].asString());
    CostCommand::clientExecute(player);
    // Comes last, so that listeners to battleComplete find the new wins, the spent fight and the
    // reward already in place.
    model().setBattleResult({_thread->id, _thread->battleResult()});
}

CommandRobberRaid::CommandRobberRaid(const RobberId* id)
    : CostCommand("robberRaid", Json::object({{"id", id->id()}, {"times", 1}})), _id(id) {}

void CommandRobberRaid::clientExecute(Player& player) {
    const bool granted = body().hasValue() && !body()["error"].hasValue();
    // The command asks for one raid, so the answer's first element is the whole reward.
    if (granted)
        _reward.emplace(body()[0]);
    CostCommand::clientExecute(player);
    if (!granted)
        return;
    // A raid counts as a win with three stars, the result that it repeats.
    model().setWinsCount(_id, model().getWinsCount(_id) + 1, 3);
    spendOne(player, model().tries());
    model().raidResult(_id);
}

void RobbersService::init() {
    sendCommand<CommandRobberGetAll>();
    core().teams->model.ready().isReady(this, &RobbersService::ensureTeam);
}

void RobbersService::ensureTeam() const {
    // Fills in a team just where none is saved, so the player's own choice is never replaced here.
    if (robbersTeam().empty())
        setTeam(TeamsUtils::getStrongerTeam());
}

// The server keeps the team with the next fight.
void RobbersService::setTeam(const UnitList& team) const {
    GameModel::player().heroes->teamData->suggestTeam(team, core().mechanics->getById(mechanicId()));
}

void RobbersService::startBattle(const RobberId* id) const {
    const UnitList team = robbersTeam();
    if (team.empty())
        throw std::logic_error("team is empty");
    const auto expectant = make<BattleExpectant>(core().robbers->lib().battleConfig());
    const auto thread = make<RobbersBattleThread>(id, expectant);
    // A retreat ends the thread without completing it: nothing is sent and nothing spent.
    thread->onComplete.addOnce(thread, [](BattleThread& done) {
        // The cast holds because this handler is added to the RobbersBattleThread made above and
        // to no other.
        sendCommand<CommandRobberEnd>(static_cast<RobbersBattleThread&>(done));
    });
    // The team is captured by value and saved once the start is executed, so what is saved is what
    // went into this fight, even if the choice changes meanwhile.
    sendCommand<CommandRobberStart>(id, team, expectant)->onClientExecute(this, [team] {
        core().teams->service.saveTeam(mechanicId(), team);
    });
}

Ref<CommandRobberRaid> RobbersService::raid(const RobberId* id) const {
    return sendCommand<CommandRobberRaid>(id);
}

RobbersManager::RobbersManager() {
    core().requirements->registerType(RequirementRobberComplete::REQUIRE_TYPE,
                                      &RequirementRobberComplete::parse);
}

void RobbersManager::init(const Json& libData) {
    _lib.init(libData);
    // The library is filled first, so that whatever the login sets off finds the robbers loaded.
    core().account->model().loginComplete().isReady(this, &RobbersManager::onLogin);
}

void RobbersManager::onLogin() {
    // A change of user runs the same init again, which replaces the progress and looks for a team
    // anew.
    core().account->model().userChangeComplete.add(_service, &RobbersService::init);
    _service->init();
}

} // namespace velmora
