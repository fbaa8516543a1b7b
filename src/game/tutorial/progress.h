#pragma once

#include "game/server/command.h"

#include <map>

namespace velmora {

class TutorialTask;

/// How far the player has come in each tutorial chain. Only the chains that it lists are run.
class PlayerTutorialData : public Object {
public:
    /// Takes the answer of "tutorialGetInfo" and, if that is an object, hands itself to the tutorial.
    void init(const Json& source);

    bool hasChain(int chainId) const { return _progress.contains(chainId); }
    int getChainProgress(int chainId) const { return hasChain(chainId) ? _progress.at(chainId) : 0; }
    int setChainProgress(int chainId, int progress) { return _progress[chainId] = progress; }
    const std::map<int, int>& tutorialProgress() const { return _progress; }
    /// 0 for a chain that the static data or the player lacks.
    int getTutorialChainProgressByIdent(std::string_view ident) const;
    /// Whether no task that is still ahead of the saved progress lists the unlocker.
    bool getUnlockerState(std::string_view ident) const;

private:
    std::map<int, int> _progress;
};

/// Reports a completed task. Nothing waits for the answer, which may bring a reward.
class CommandTutorialSaveProgress : public RPCCommandBase {
public:
    explicit CommandTutorialSaveProgress(int taskId);
    /// The task gets the reward before the player does, though it has as a rule ended by then.
    explicit CommandTutorialSaveProgress(TutorialTask& task);

    void clientExecute(Player& player) override;

private:
    Ref<TutorialTask> _task;
};

} // namespace velmora
