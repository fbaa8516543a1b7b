/*
 * Builds the tower's server requests and applies their answers to the player's model. A command
 * fills its request when it is constructed, and its clientExecute later writes the answer into the
 * tower, the hero or the reward data. TowerCommandList is the way in: it makes a command, sends it
 * and returns it to the caller. Commands tied to the day's climb also carry a deadline at the turn
 * of the day, after which the climb is fetched again. Cost commands that bring a reward parse it
 * before they call the base clientExecute.
 */
#include "features/tower/model/tower_commands.h"

#include "base/collections.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/invalid_battle.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/model/team_resolver.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/model/tower_value_objects.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

namespace {

constexpr const char* START_BATTLE = "towerStartBattle";

// Looks the tower up at each call, so the deadline's callback, which runs later, captures nothing
// and reaches the player's tower of that moment.
PlayerTowerData& tower() {
    return *GameModel::player().tower;
}

// What acts on the day's climb lasts until `dayEnd`, when the server renews it; one that comes later is told
// with `notice`, and the new climb is fetched.
void untilTheDayTurns(RPCCommandBase& command, const char* notice,
                      int64_t dayEnd = GameTimer::instance().nextDayTimestamp()) {
    // A dayEnd of 0 or less sets no deadline. That differs from leaving the argument out, which
    // takes the game timer's next turn of the day.
    if (dayEnd > 0)
        command.setDeadline({dayEnd, notice, {nullptr, [] { tower().initRequest(); }}});
}

Json heroIds(const PlayerHeroList& heroes) {
    return mapped(heroes, [](const Ref<PlayerHeroEntry>& hero) { return hero->id(); });
}

} // namespace

// Shared by the moves to the next floor and to the next chest: the whole body is the tower state,
// whereas a floor skip nests it under "tower".
void CommandTowerStateUpdate::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    player.tower->parseNewState(body());
}

void CommandTowerReset::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    player.tower->init(body());
}

CommandTowerChooseDifficulty::CommandTowerChooseDifficulty(TowerBattleDifficulty difficulty)
    : RPCCommandBase("towerChooseDifficulty", Json::object({{"difficulty", static_cast<int>(difficulty)}})),
      _difficulty(difficulty) {}

// Nothing is read from the answer: the difficulty that was sent is the one applied, which is why
// the command keeps it.
void CommandTowerChooseDifficulty::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    player.tower->chooseDifficulty(_difficulty);
}

// The team is recorded here, when the request is built, so that clientExecute saves the team that
// was sent and not a later selection.
CommandTowerStartBattle::CommandTowerStartBattle(const PlayerHeroList& heroes, int64_t dayEnd)
    : RPCCommandBase(START_BATTLE, Json::object({{"heroes", heroIds(heroes)}})),
      _team(descriptionsOf(heroes)),
      _expectant(make<BattleExpectant>(DataStorage::battleConfig().tower())) {
    untilTheDayTurns(*this, "UI_DIALOG_TOWER_FLOOR_GONE", dayEnd);
    // The battle gets the same expectant that clientExecute fills or an error ends; this shared
    // object is the link between the waiting preloader and the answer.
    tower().startBattle(heroes, _expectant);
    // A refused or failed start closes the preloader instead of leaving it waiting for good.
    onError(_expectant, &BattleExpectant::setError);
    signal_soft_error.add(_expectant, &BattleExpectant::setError);
}

// Must be called before the command is sent, since it replaces the request with one that leads
// with the difficulty and carries the start call under the key START_BATTLE.
void CommandTowerStartBattle::setupDifficulty(TowerBattleDifficulty difficulty) {
    if (_difficulty)
        return;
    RpcRequest request("towerChooseDifficulty", Json::object({{"difficulty", static_cast<int>(difficulty)}}));
    // The start call has to be copied into the new request while rpcRequest still holds it; the
    // next line overwrites it.
    request.writeRequest(rpcRequest, START_BATTLE);
    rpcRequest = std::move(request);
    // Once set, this both blocks a second wrapping and tells clientExecute to apply the choice to
    // the model.
    _difficulty = difficulty;
}

// A plain start is the command's main call, so its answer is the body. After setupDifficulty the
// main call is the choice of difficulty, and the start's answer lies in the result under its own
// key.
Json CommandTowerStartBattle::battleData() const {
    return type() == START_BATTLE ? body() : result().data[START_BATTLE];
}

void CommandTowerStartBattle::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    if (_difficulty)
        player.tower->chooseDifficulty(_difficulty);
    // The server keeps the team that an accepted start names, and so does the client.
    player.heroes->teamData->saveTeam(_team, MechanicStorage::TOWER);
    // Handed over last, so that the model already holds the difficulty and the saved team when the
    // battle receives its data.
    _expectant->setData(battleData());
}

CommandTowerEndBattle::CommandTowerEndBattle(Ref<MultiBattleResult> result, int64_t dayEnd)
    : RPCCommandBase("towerEndBattle"), _result(std::move(result)) {
    // Read from the member, because the constructor's argument has already been moved into it.
    rpcRequest.writeParam("result", _result->result());
    rpcRequest.writeParam("progress", _result->progress());
    untilTheDayTurns(*this, "UI_DIALOG_TOWER_BATTLE_GONE", dayEnd);
}

void CommandTowerEndBattle::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // Made before the body is looked at, so callers get a result object for an empty or refused
    // answer too.
    _commandResult = make<TowerBattleResultValueObject>(_result);
    if (!body().hasValue())
        return;
    // A refusal comes as a normal answer with an "error" field. It goes to the invalid battle
    // handler, and neither the hero states nor a reward are applied.
    if (const Json error = body()["error"]; error.hasValue()) {
        InvalidBattleHandler::tower(*_result, body(), error.asString());
        return;
    }
    PlayerTowerData& model = *player.tower;
    // Taken before the new hero states are parsed, since the end message belongs to the battle
    // that kills the last hero. If all were dead before, this is true and the message is not shown
    // again.
    const bool wereAllDead = model.heroes().allDead(player);
    model.heroes().parse(body()["states"]["heroes"]);
    // An accepted battle may bring no reward; _reward then stays empty and _towerPoint stays 0.
    if (const Json reward = body()["reward"]; reward.hasValue()) {
        _reward.emplace(reward);
        _towerPoint = reward["towerPoint"].asInt();
        player.takeReward(*_reward);
    }
    if (!wereAllDead && model.heroes().allDead(player))
        model.towerEndMessage();
}

CommandTowerBuyBuff::CommandTowerBuyBuff(const TowerBuffDescription& buff, int heroId)
    : CostCommand("towerBuyBuff", Json::object({{"buffId", buff.id}})) {
    if (buff.type == TowerBuffDescription::BUFF_TYPE_HERO)
        rpcRequest.writeParam("heroId", heroId);
    _cost = buff.cost;
}

void CommandTowerBuyBuff::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    player.tower->parseNewState(body());
}

// No day end is passed, so the deadline is the first turn of the day after the command is made.
CommandTowerSkipFloor::CommandTowerSkipFloor() : CostCommand("towerSkipFloor") {
    untilTheDayTurns(*this, "UI_DIALOG_TOWER_SKIP_GONE");
}

// A floor that the climb no longer lets skip, such as yesterday's once the day has turned, is not asked for.
CommandRequirement CommandTowerSkipFloor::prerequisiteCheck(Player& player) {
    if (!player.tower->canSkipCurrentFloor())
        return {.invalid = true};
    return CostCommand::prerequisiteCheck(player);
}

void CommandTowerSkipFloor::clientExecute(Player& player) {
    _reward.emplace(body()["reward"]);
    CostCommand::clientExecute(player);
    player.tower->parseNewState(body()["tower"]);
}

// A skip sent just before the day turned meets the new day's climb: a notice, and the climb as it is now.
void CommandTowerSkipFloor::onRpc_errorHandler(const CommandResultError& error) {
    // "NotAvailable" is dealt with entirely here and does not reach the base handler; other errors
    // go there unchanged.
    if (error.name != "NotAvailable")
        return CostCommand::onRpc_errorHandler(error);
    PopupList::instance().message(Translate::translate("UI_DIALOG_TOWER_SKIP_GONE"));
    tower().initRequest();
}

CommandTowerBuySkipFloor::CommandTowerBuySkipFloor(const ResourceListData& cost)
    : CostCommand("towerBuySkip") {
    _cost = cost;
    untilTheDayTurns(*this, "UI_DIALOG_TOWER_SKIP_GONE");
}

// The answer holds no state. Should the skip that follows fail, the floor offers the skip bought, as the
// server does, rather than a purchase that it would refuse.
void CommandTowerBuySkipFloor::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    // The limit is taken from the static rule because the answer has none to give.
    player.tower->takeBoughtSkip(towerRule().maxSkipFloor);
}

CommandTowerFullSkip::CommandTowerFullSkip(const std::optional<ResourceListData>& cost)
    : CostCommand("towerFullSkip") {
    _cost = cost;
    // Only yesterday's climb, done in full, allows it: the turn of the day ends that.
    untilTheDayTurns(*this, "UI_DIALOG_TOWER_FULL_SKIP_GONE");
}

void CommandTowerFullSkip::clientExecute(Player& player) {
    RewardData merged;
    // Here "reward" is a list, unlike in the single floor skip. Its entries are added into one
    // RewardData, so that _reward covers the whole skip.
    for (const Json& reward : body()["reward"].items())
        merged.add(RewardData(reward));
    _reward = std::move(merged);
    CostCommand::clientExecute(player);
    player.tower->parseRewards(body());
    player.tower->parseNewState(body());
}

CommandTowerOpenChest::CommandTowerOpenChest(const TowerChestValueObject& chest)
    : CostCommand("towerOpenChest", Json::object({{"num", chest.entry().num}})), _num(chest.entry().num) {
    _cost = chest.cost();
}

void CommandTowerOpenChest::clientExecute(Player& player) {
    const Json chest = body()["chest"];
    _reward.emplace(chest["reward"]);
    CostCommand::clientExecute(player);
    player.tower->parseEffects(body()["effects"]);
    // The requested number and a multiplier of 1 stand in for fields that the answer omits: if
    // chest 2 was asked for and "num" is absent, chest 2 is updated.
    player.tower->updateChestReward(chest["num"].asInt(_num), *_reward, chest["opened"].asBool(),
                                    chest["critMultiplier"].asNumber(1));
}

Ref<RPCCommandBase> TowerCommandList::towerGetInfo() {
    return sendCommand("towerGetInfo");
}

Ref<RPCCommandBase> TowerCommandList::towerNextFloor() {
    return sendCommand<CommandTowerNextFloor>();
}

Ref<RPCCommandBase> TowerCommandList::towerNextChest() {
    return sendCommand<CommandTowerNextChest>();
}

Ref<CommandTowerChooseDifficulty> TowerCommandList::towerChooseDifficulty(TowerBattleDifficulty difficulty) {
    return sendCommand<CommandTowerChooseDifficulty>(difficulty);
}

Ref<CommandTowerStartBattle> TowerCommandList::towerStartBattle(const PlayerHeroList& heroes,
                                                                int64_t dayEnd) {
    return sendCommand<CommandTowerStartBattle>(heroes, dayEnd);
}

Ref<CommandTowerStartBattle>
TowerCommandList::towerStartBattleWithDifficulty(const PlayerHeroList& heroes,
                                                 TowerBattleDifficulty difficulty, int64_t dayEnd) {
    // Made and sent in separate steps, because the request must be rewrapped with the difficulty
    // before it goes out.
    const Ref<CommandTowerStartBattle> command = make<CommandTowerStartBattle>(heroes, dayEnd);
    command->setupDifficulty(difficulty);
    executeRPCCommand(command);
    return command;
}

Ref<CommandTowerEndBattle> TowerCommandList::towerEndBattle(Ref<MultiBattleResult> result, int64_t dayEnd) {
    return sendCommand<CommandTowerEndBattle>(std::move(result), dayEnd);
}

Ref<CommandTowerBuyBuff> TowerCommandList::towerBuyBuff(const TowerBuffDescription& buff, int heroId) {
    return sendCommand<CommandTowerBuyBuff>(buff, heroId);
}

Ref<CommandTowerSkipFloor> TowerCommandList::towerSkipFloor() {
    return sendCommand<CommandTowerSkipFloor>();
}

Ref<CommandTowerBuySkipFloor> TowerCommandList::towerBuySkipFloor(const ResourceListData& cost) {
    return sendCommand<CommandTowerBuySkipFloor>(cost);
}

Ref<CommandTowerFullSkip> TowerCommandList::towerFullSkip(const std::optional<ResourceListData>& cost) {
    return sendCommand<CommandTowerFullSkip>(cost);
}

Ref<CommandTowerOpenChest> TowerCommandList::towerOpenChest(const TowerChestValueObject& chest) {
    return sendCommand<CommandTowerOpenChest>(chest);
}

Ref<CommandTowerReset> TowerCommandList::towerReset() {
    return sendCommand<CommandTowerReset>();
}

// Can be called only once the core has its command manager.
TowerCommandList& towerCommands() {
    return *core().commandManager->tower;
}

} // namespace velmora
