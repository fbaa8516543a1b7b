/*
 * Loads the trial tables and carries a trial from the player's request to its settled result.
 * Starting sends a command whose constructor hands a fresh expectant to a battle thread; the
 * server's answer then fills that expectant. When the thread completes, its result goes out in the
 * end command, whose answer becomes the reward. Tries and cooldown are spent locally only after a
 * victory that the answer did not mark as an error.
 */
#include "features/campaign/model/trials.h"

#include "base/translate.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/mode_threads.h"
#include "features/battles/model/multi_battle_result.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/refillable_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

TrialTypeDescription::TrialTypeDescription(const Json& data)
    : type(data["type"].asString()),
      day(data["day"]),
      perk(data["perk"].asInt()),
      questType(data["questType"].asInt()),
      tries(DataStorage::refillable().getById(data["tries"].asInt())),
      cooldown(DataStorage::refillable().getById(data["cooldown"].asInt())) {}

TrialDescription::TrialDescription(const Json& data, const TrialTypeDescription* trialType)
    : type(trialType),
      index(data["index"].asInt()),
      teamLevel(data["teamLevel"].asInt()),
      attackersEffects(data["effects"]["attackers"].asStrings()),
      defendersEffects(data["effects"]["defenders"].asStrings()) {
    // The id comes from the base class, and a base's member cannot be set in this initializer
    // list.
    id = data["id"].asInt();
    readWaves(data["waves"]);
}

void TrialStorage::init(const Json& data) {
    // Types must be read before battles, because each battle looks up its type here and keeps a
    // pointer into the map. Map nodes do not move, so those pointers stay good while further rows
    // are added.
    for (const Json& row : tableRows(data["type"]))
        _types.insert_or_assign(row["type"].asString(), TrialTypeDescription(row));
    for (const Json& row : tableRows(data["battle"]))
        add(std::make_unique<TrialDescription>(row, getType(row["type"].asString())));
}

std::vector<const TrialDescription*> TrialStorage::getByGroup(int group) const {
    return filter(
        [&](const TrialDescription& trial) { return trial.type && trial.type->questType == group; });
}

// The callback holds the trial by reference until the battle completes, so the description must
// outlive the battle.
void PlayerTrialData::trialStart(const TrialDescription& trial, Ref<BattleExpectant> expectant) {
    make<TrialBattleThread>(&trial, std::move(expectant))
        ->onComplete.addOnce(nullptr, [&trial](BattleThread& battle) {
            core().commandManager->trial->trialEnd(trial, *battle.battleResult());
        });
}

CommandTrialStart::CommandTrialStart(const TrialDescription& trial, const std::vector<int>& heroIds)
    : CostCommand("trialStart", Json::object({{"id", trial.id}, {"heroes", heroIds}})),
      _expectant(make<BattleExpectant>(DataStorage::battleConfig().pve())) {
    // The thread gets the expectant before any answer exists; clientExecute later fills this same
    // object, so both sides must share the one reference.
    GameModel::player().trials->trialStart(trial, _expectant);
    // A refused start closes the preloader instead of leaving it waiting for good.
    onError(_expectant, &BattleExpectant::setError);
}

void CommandTrialStart::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    _expectant->setData(body());
}

CommandTrialEnd::CommandTrialEnd(const TrialDescription& trial, const MultiBattleResult& result)
    : CostCommand(
          "trialEnd",
          Json::object({{"id", trial.id}, {"result", result.result()}, {"progress", result.progress()}})),
      _trial(trial),
      _victory(result.victory()) {}

void CommandTrialEnd::clientExecute(Player& player) {
    _reward.emplace(body());
    CostCommand::clientExecute(player);
    closeBattleScreen();
    // An answer with an error shows a message and spends nothing, even when the battle was won.
    if (body()["error"])
        PopupList::instance().message(
            body()["message"].asString(Translate::translate("UI_DIALOG_MISSION_VALIDATION_ERROR_DEFAULT")),
            Translate::translate("UI_DIALOG_MISSION_VALIDATION_ERROR_TITLE"));
    else if (_victory)
        spendTry(player);
}

void CommandTrialEnd::spendTry(Player& player) const {
    if (!_trial.type)
        return;
    // Either refillable may be null and is then skipped. With both set, one victory takes 1 from
    // tries and 1 from cooldown.
    for (const RefillableDescription* refillable : {_trial.type->tries, _trial.type->cooldown})
        if (refillable)
            player.refillable->spend(player.refillable->getById(refillable->id), 1);
}

void TrialCommandList::trialStart(const TrialDescription& trial, const std::vector<int>& heroIds) {
    sendCommand<CommandTrialStart>(trial, heroIds);
}

Ref<CommandTrialEnd> TrialCommandList::trialEnd(const TrialDescription& trial,
                                                const MultiBattleResult& result) {
    return sendCommand<CommandTrialEnd>(trial, result);
}

} // namespace velmora
