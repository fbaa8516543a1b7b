#include "features/campaign/model/trials.h"

#include "base/translate.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/mode_threads.h"
#include "game/data/data_storage.h"
#include "game/data/refillable_storage.h"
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
    id = data["id"].asInt();
    readWaves(data["waves"]);
}

void TrialStorage::init(const Json& data) {
    for (const Json& row : tableRows(data["type"]))
        _types.insert_or_assign(row["type"].asString(), TrialTypeDescription(row));
    for (const Json& row : tableRows(data["battle"]))
        add(std::make_unique<TrialDescription>(row, getType(row["type"].asString())));
}

std::vector<const TrialDescription*> TrialStorage::getByGroup(int group) const {
    return filter(
        [&](const TrialDescription& trial) { return trial.type && trial.type->questType == group; });
}

CommandTrialEnd::CommandTrialEnd(const TrialDescription& trial, const Json& result, const Json& progress)
    : CostCommand("trialEnd", Json::object({{"id", trial.id}, {"result", result}, {"progress", progress}})) {}

void CommandTrialEnd::clientExecute(Player& player) {
    _reward.emplace(body());
    CostCommand::clientExecute(player);
    closeBattleScreen();
    if (body()["error"])
        PopupList::instance().message(
            body()["message"].asString(Translate::translate("UI_DIALOG_MISSION_VALIDATION_ERROR_DEFAULT")),
            Translate::translate("UI_DIALOG_MISSION_VALIDATION_ERROR_TITLE"));
}

Ref<RPCCommandBase> trialStart(const TrialDescription& trial, const std::vector<int>& heroIds) {
    const auto expectant = make<BattleExpectant>(DataStorage::battleConfig().pve());
    make<TrialBattleThread>(&trial, expectant)->onComplete.addOnce(nullptr, [&trial](BattleThread& battle) {
        sendCommand<CommandTrialEnd>(trial, battle.battleResult()->result(),
                                     battle.battleResult()->progress());
    });
    return sendCommand("trialStart", Json::object({{"id", trial.id}, {"heroes", heroIds}}))
        ->onComplete(expectant,
                     [waiting = expectant.get()](RPCCommandBase& start) { waiting->setData(start.body()); })
        ->onError(expectant, &BattleExpectant::setError);
}

} // namespace velmora
