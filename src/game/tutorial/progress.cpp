/*
 * Keeps the saved progress of each tutorial chain and reports completed tasks to the server. The
 * server's data fills the map in init, which then hands it to the tutorial; the queries read that
 * map against the static chain descriptions. The save command holds on to its task, so that the
 * answer can still reach it through setReward and saved after the tour has moved on.
 */
#include "game/tutorial/progress.h"

#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

void PlayerTutorialData::init(const Json& source) {
    // Clearing comes first, so an answer that is not an object leaves no old chains behind.
    _progress.clear();
    if (!source.isObject())
        return;
    for (const auto& [chainId, progress] : source.members())
        _progress[Json(chainId).asInt()] = progress.asInt();
    Tutorial::initializeData(*this);
}

int PlayerTutorialData::getTutorialChainProgressByIdent(std::string_view ident) const {
    const TutorialTaskChainDescription* chain = DataStorage::tutorial().getChainByIdent(ident);
    return chain ? getChainProgress(chain->id) : 0;
}

// By the saved progress: the task at which a chain resumes does not count, only those after it.
bool PlayerTutorialData::getUnlockerState(std::string_view ident) const {
    for (const auto& [chainId, progress] : _progress) {
        const TutorialTaskChainDescription* chain = DataStorage::tutorial().getChainById(chainId);
        const TutorialTaskDescription* resume = chain ? chain->getTaskByProgressState(progress) : nullptr;
        if (!resume)
            continue;
        // If a chain of 5 tasks resumes at index 2, indexes 3 and 4 are searched; a chain that
        // resumes at its last task blocks nothing.
        for (int i = chain->getIndexByTask(resume) + 1; i < chain->length(); ++i)
            if (chain->getTaskByIndex(i)->hasUnlocker(ident))
                return false;
    }
    return true;
}

CommandTutorialSaveProgress::CommandTutorialSaveProgress(int taskId)
    : RPCCommandBase("tutorialSaveProgress", Json::object({{"taskId", taskId}})) {}

CommandTutorialSaveProgress::CommandTutorialSaveProgress(TutorialTask& task)
    : CommandTutorialSaveProgress(task.description().id) {
    _task = &task;
}

void CommandTutorialSaveProgress::clientExecute(Player& player) {
    Tutorial::events().triggerEvent_tutorialProgressSaved();
    RPCCommandBase::clientExecute(player);
    if (body().has("reward")) {
        const RewardData reward(body()["reward"]);
        if (_task)
            _task->setReward(reward);
        player.takeReward(reward);
    }
    // Comes last, so that listeners of signal_onSaved already find the reward on the task.
    if (_task)
        _task->saved();
}

} // namespace velmora
