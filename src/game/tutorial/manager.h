#pragma once

#include "game/tutorial/task.h"

namespace velmora {

class PlayerTutorialData;
class TutorialEvents;
class TutorialGuiObjectsManager;
class TutorialNavigator;
class TutorialOverlay;
class TutorialTaskChainDescription;
class TutorialTaskExecutor;
class TutorialTaskFactory;

/// One chain that the player has open: its top-level tasks one after the other, each with its children.
class TutorialTaskChain : public Object {
public:
    TutorialTaskChain(TutorialTaskManager& manager, const TutorialTaskChainDescription& description);

    const TutorialTaskChainDescription& description() const { return _description; }
    bool complete() const { return _complete; }

    /// Resumes after the task that saved this progress.
    void initialize(int progressIndex);
    void dispose() override;
    /// Whether the current task or one after it lists the unlocker.
    bool hasLockOn(std::string_view ident) const;
    void tryStartChildTask(const TutorialTaskDescription* childTask, bool hasNextTask);
    std::string toString() const;

private:
    void tryStartTask(const TutorialTaskDescription* taskDescription, TutorialTask* previousTask = nullptr);
    void startChildren(TutorialTask& parent);
    void onChildCompleted(TutorialTask& child);
    void onCurrentCompleted(TutorialTask& task);
    void dropChildren();
    void completeChain();

    TutorialTaskManager& _manager;
    const TutorialTaskChainDescription& _description;
    Ref<TutorialTask> _currentTask;
    std::vector<Ref<TutorialTask>> _childTasks;
    bool _complete = false;
};

/// Runs the chains that the player has open, and shows what their running tasks guide to.
class TutorialTaskManager : public Object {
public:
    TutorialTaskManager(TutorialEvents& events, TutorialTaskExecutor& executor, TutorialNavigator& navigator,
                        TutorialOverlay& overlay, TutorialGuiObjectsManager& guiObjects,
                        TutorialTaskFactory& factory);

    void initialize(PlayerTutorialData& playerTutorial);
    void reset();

    void addCondition(const Ref<TutorialCondition>& condition, ITutorialConditionListener* listener);
    void removeCondition(const TutorialCondition* condition);
    Ref<TutorialTask> createTaskFromDescription(TutorialTaskChain* chain,
                                                const TutorialTaskDescription& taskDescription);

    /// Shows a task that starts waiting for its complete condition.
    void execute(TutorialTask& task);
    /// Saves the task, then takes its guidance away.
    void completeTask(TutorialTask& task);
    void deprecateTask(TutorialTask& task);
    void checkTutorialProgress(TutorialTask& task);

    /// A chain that does not run counts as complete.
    bool checkChainComplete(std::string_view ident) const;
    bool getUnlockerState(std::string_view ident) const;
    bool tutorialShouldWait() const;
    Signal<>& signal_tutorialCanGo();
    const std::vector<Ref<TutorialTaskChain>>& chains() const { return _chains; }

private:
    /// Guides to the task again, after the task above it has gone.
    void resume(TutorialTask& task);

    TutorialEvents& _events;
    TutorialTaskExecutor& _executor;
    TutorialNavigator& _navigator;
    TutorialOverlay& _overlay;
    TutorialGuiObjectsManager& _guiObjects;
    TutorialTaskFactory& _factory;
    WeakRef<PlayerTutorialData> _progress;
    std::vector<Ref<TutorialTaskChain>> _chains;
    std::vector<Ref<TutorialTask>> _activeGuiTasks;
};

} // namespace velmora
