#include "game/tutorial/progress.h"

#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

void PlayerTutorialData::init(const Json& source) {
    _progress.clear();
    if (!source.isObject())
        return;
    for (const auto& [chainId, progress] : source.members())
        _progress[Json(chainId).asInt()] = progress.asInt();
    Tutorial::initializeData(*this);
}

// TODO(tutorial): walk the chains' descriptions here, and add getTutorialChainProgressByIdent
bool PlayerTutorialData::getUnlockerState(std::string_view ident) const {
    return true;
}

CommandTutorialSaveProgress::CommandTutorialSaveProgress(int taskId, Delegate<const RewardData&> onReward)
    : RPCCommandBase("tutorialSaveProgress", Json::object({{"taskId", taskId}})), _onReward(onReward) {}

void CommandTutorialSaveProgress::clientExecute(Player& player) {
    Tutorial::events().triggerEvent_tutorialProgressSaved();
    RPCCommandBase::clientExecute(player);
    if (!body().has("reward"))
        return;
    const RewardData reward(body()["reward"]);
    _onReward(reward);
    player.takeReward(reward);
}

} // namespace velmora
