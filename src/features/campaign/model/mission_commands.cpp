/*
 * Carries out the campaign's commands: starting and ending a mission battle, raiding, and buying
 * heroic tries and raid tickets. A constructor fills the request and the cost from the model as it
 * stands, and `clientExecute` applies the server's answer, with `_cost` and `_reward` settled
 * before it calls `CostCommand::clientExecute`. A battle takes two commands: the start registers
 * the current mission, and the end reads it back and cannot be built without it.
 * `MissionCommandList` sends the commands and returns the one to watch.
 */
#include "features/campaign/model/mission_commands.h"

#include "base/collections.h"
#include "base/logger.h"
#include "base/translate.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/invalid_battle.h"
#include "features/battles/model/replay_commands.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/playables/model/playables.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/model/team_resolver.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

namespace {

bool isInClan(const Player& player) {
    return player.clan && player.clan->clan();
}

Json raidTicketsRule() {
    return core().config->lib().getRule("raidTickets");
}

} // namespace

CommandMissionStart::CommandMissionStart(const MissionDescription& mission, const PlayerHeroList& heroes)
    : CostCommand("missionStart",
                  Json::object({{"id", mission.id},
                                {"heroes", mapped(heroes, [](const auto& hero) { return hero->id(); })}})),
      _mission(&mission),
      _team(descriptionsOf(heroes)),
      _expectant(make<BattleExpectant>(DataStorage::battleConfig().pve())) {
    // Only the price of trying is set here; the mission's `cost` is left to a won
    // `CommandMissionEnd`.
    _cost = mission.tryCost;
    Tutorial::events().triggerEvent_missionStart(&mission);
    // The mission gets the expectant before the request is answered, so the battle can be prepared
    // meanwhile. `setData` or `setError` on this same object brings the outcome.
    GameModel::player().missions->missionStart(mission, heroes, _expectant);
    // A refusal before sending comes here as well, so the preloader never waits for nothing.
    onError(_expectant, &BattleExpectant::setError);
}

void CommandMissionStart::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    player.heroes->teamData->saveTeam(_team, MechanicStorage::MISSION);
    _expectant->setData(body());
}

CommandMissionEnd::CommandMissionEnd(Ref<MultiBattleResult> result)
    : CostCommand("missionEnd"),
      _battle(GameModel::player().missions->currentMission()),
      _result(std::move(result)) {
    // Has to come before the uses of `_battle` below, which would otherwise go through an empty
    // reference.
    ensure(_battle, "a mission ends that has not started");
    // A defeat leaves `_cost` unset, so ending a lost battle adds no price to that of the try.
    if (_result->victory())
        _cost = _battle->desc->cost;
    rpcRequest.writeParam("id", _battle->id);
    rpcRequest.writeParam("result", _result->result());
    rpcRequest.writeParam("progress", _result->progress());
}

void CommandMissionEnd::clientExecute(Player& player) {
    const MissionDescription& mission = *_battle->desc;
    if (rejected()) {
        // The server keeps no trace of a battle that it refuses, so the client keeps none either.
        _cost.reset();
        const std::string error = body()["error"].asString();
        // Matched by its text, so a change in the server's wording would bypass the handler.
        if (error.find("Invalid battle") != std::string::npos)
            InvalidBattleHandler::missionWithMessage(*_result, body(), error);
    } else {
        _battleResult = make<MissionBattleResultValueObject>(_result);
        _battleResult->source = body();
        _battleResult->reward = RewardData(body());
        // An accepted battle may still carry a verdict against it. The handler is told, but reward
        // and progress are applied as usual; no verdict, or one without `valid`, counts as valid.
        if (const Json verdict = body()["battleResult"]; verdict && !verdict["valid"].asBool(true))
            InvalidBattleHandler::mission(*_result, verdict, verdict["error"].asString());
        if (isInClan(player) && !_battleResult->reward.isEmpty())
            _battleResult->reward.clanActivity = mission.totalCost.stamina;
        _reward = _battleResult->reward;
    }
    closeBattleScreen();
    CostCommand::clientExecute(player);
    // A refused battle still closes the screen and runs the base step, with neither cost nor
    // reward, but it leaves the mission's progress untouched.
    if (rejected())
        return;
    player.missions->updateMissionProgress(mission, _result->result());
    if (_result->victory())
        Tutorial::events().triggerEvent_missionComplete(&mission);
}

ResourceListData CommandMissionRaid::raidCost(const MissionDescription& mission, int times,
                                              const Player& player) {
    // The clones matter: adding tickets must not alter the mission's description, and adding `one`
    // to itself would double it each round. Three runs are one plus two additions; a count below 1
    // still gives the price of one.
    ResourceListData one = mission.totalCost.clone();
    if (!player.vipLevel() || player.vipLevel()->level <= 0)
        one.add(ResourceListData(raidTicketsRule()["raidCost"]));
    ResourceListData all = one.clone();
    for (int run = 1; run < times; ++run)
        all.add(one);
    return all;
}

CommandMissionRaid::CommandMissionRaid(const MissionDescription& mission, int times)
    : CostCommand("missionRaid", Json::object({{"id", mission.id}, {"times", times}})),
      _mission(&mission),
      _times(times) {
    _cost = raidCost(mission, times, GameModel::player());
}

CommandRequirement CommandMissionRaid::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    if (_mission->isHeroic) {
        const PlayerEliteMissionEntry* entry = player.missions->eliteMissionGetById(_mission->id);
        // With 2 tries left, 3 runs are refused, and so is a heroic mission that the player has no
        // entry for.
        requirement.invalid = !entry || entry->eliteTries->value() < _times;
    }
    return requirement;
}

void CommandMissionRaid::clientExecute(Player& player) {
    player.missions->missionRaid(_mission, _times);
    RewardData sum;
    for (const JsonMember& run : body().members()) {
        const RewardData reward(run.value);
        // The sum takes each member, `raid` included, while `_rewardList` gets just the runs: two
        // runs and a `raid` give a list of two and a sum of three.
        sum.add(reward);
        if (run.key != "raid") {
            _rewardList.push_back(reward);
            continue;
        }
        _raidReward = reward;
        // `_cost` covers all the runs, so this is the stamina of the whole raid. `sum` took the
        // reward before this share was set, hence the addition after the loop.
        if (isInClan(player))
            _raidReward.clanActivity = _cost ? _cost->stamina : 0;
    }
    // Taken with the rest, the clan's share makes the clan fetch its new figure, as a won battle's does.
    sum.clanActivity += _raidReward.clanActivity;
    _reward = std::move(sum);
    CostCommand::clientExecute(player);
    Tutorial::events().triggerEvent_raidCompleted();
}

CommandMissionBuyTries::CommandMissionBuyTries(PlayerEliteMissionEntry& entry)
    : CostCommand("missionBuyTries", Json::object({{"id", entry.id()}})), _entry(&entry) {
    _cost = entry.eliteTries->refillCost();
}

CommandRequirement CommandMissionBuyTries::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    // Buying sets the tries back to the day's number, which changes nothing while all of them are left.
    const PlayerRefillableEntry& tries = *_entry->eliteTries;
    // With 3 tries of 3 the purchase is refused; with 1 of 3 it goes on, provided the mission can
    // be refilled.
    requirement.invalid =
        !player.missions->eliteMissionCanRefill(_entry->id()) || tries.value() >= tries.maxValue();
    return requirement;
}

void CommandMissionBuyTries::clientExecute(Player& player) {
    player.missions->missionEliteRefill(_entry->id());
    CostCommand::clientExecute(player);
}

CommandMissionBuyRaidTickets::CommandMissionBuyRaidTickets() : CostCommand(CMD_NAME) {
    _cost = ResourceListData(raidTicketsRule()["buy"]["cost"]);
}

void CommandMissionBuyRaidTickets::clientExecute(Player& player) {
    // The whole answer is the reward, and it has to be in place before the base step runs.
    _reward.emplace(body());
    CostCommand::clientExecute(player);
}

Ref<CommandMissionStart> MissionCommandList::missionStart(const MissionDescription& mission,
                                                          const PlayerHeroList& heroes) {
    return sendCommand<CommandMissionStart>(mission, heroes);
}

Ref<CommandMissionEnd> MissionCommandList::missionEnd(Ref<MultiBattleResult> result) {
    // Kept in a variable because the caller needs this command, not the request for playables that
    // follows it.
    const Ref<CommandMissionEnd> end = sendCommand<CommandMissionEnd>(std::move(result));
    sendCommand<CommandPlayableGetAvailable>(core().playable->model());
    return end;
}

Ref<CommandMissionRaid> MissionCommandList::missionRaid(const MissionDescription& mission, int times) {
    sendCommand<CommandPlayableGetAvailable>(core().playable->model());
    return sendCommand<CommandMissionRaid>(mission, times);
}

Ref<CommandMissionBuyTries> MissionCommandList::missionBuyEliteTries(PlayerEliteMissionEntry& entry) {
    return sendCommand<CommandMissionBuyTries>(entry);
}

Ref<CommandMissionBuyRaidTickets> MissionCommandList::buyRaidTickets() {
    return sendCommand<CommandMissionBuyRaidTickets>();
}

Ref<CommandBattleGetReplay> MissionCommandList::battleGetReplay(const std::string& replayId,
                                                                const std::string& playerId) {
    const Ref<CommandBattleGetReplay> replay = sendCommand<CommandBattleGetReplay>(replayId, playerId);
    // This only tells the player. On an empty answer the caller still holds the command and has to
    // check its body itself.
    replay->onComplete(nullptr, [](RPCCommandBase& command) {
        if (!command.body().hasValue())
            PopupList::instance().message(Translate::translate("UI_DIALOG_REPLAY_ERROR"));
    });
    return replay;
}

} // namespace velmora
