/*
 * Drives the player's tutorial chains from their saved progress. The manager makes a chain for
 * each one that the player has and has not finished; a chain builds its current task through the
 * factory, runs that task's children beside it and moves on when it completes. Tasks with a GUI
 * part are stacked in the manager: when the last one goes, the one beneath it is resumed.
 * Completing a task stores its progress before its message and conditions are withdrawn.
 */
#include "game/tutorial/manager.h"

#include "base/collections.h"
#include "game/data/data_storage.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/executor.h"
#include "game/tutorial/factory.h"
#include "game/tutorial/gui_objects.h"
#include "game/tutorial/overlay.h"
#include "game/tutorial/progress.h"
#include "game/tutorial/tutorial.h"

#include <ranges>

namespace velmora {

TutorialTaskChain::TutorialTaskChain(TutorialTaskManager& manager,
                                     const TutorialTaskChainDescription& description)
    : _manager(manager), _description(description) {}

// A saved place in a child row resumes at that child, as the current task, unless its parent would
// be skipped now; then the chain goes on from the next parent row.
void TutorialTaskChain::initialize(int progressIndex) {
    const TutorialTaskDescription* resume = _description.getTaskByProgressState(progressIndex);
    if (!resume)
        return;
    if (resume->isChild()) {
        // The parent is only built to ask whether it would be skipped now.
        const TutorialTaskDescription* parent = _description.getTaskById(resume->parent);
        if (const Ref<TutorialTask> built =
                parent ? _manager.createTaskFromDescription(this, *parent) : nullptr) {
            const bool skipped = built->skipCondition && built->skipCondition->check(*built);
            built->dispose();
            // With no parent row left, the chain stays without a current task and so locks
            // nothing.
            if (skipped && !(resume = _description.getNextParentTask(parent)))
                return;
        }
    }
    tryStartTask(resume);
}

void TutorialTaskChain::dispose() {
    if (const Ref<TutorialTask> task = std::exchange(_currentTask, nullptr)) {
        // The listener for a held next task goes first, so that a release during disposal cannot
        // start another task.
        task->signal_onNextTaskReleased.removeAll(this);
        task->dispose();
    }
    dropChildren();
}

bool TutorialTaskChain::hasLockOn(std::string_view ident) const {
    if (!_currentTask)
        return false;
    // The current row still counts as locked, and earlier rows do not: at index 2 of 5, rows 2, 3
    // and 4 are searched.
    for (int i = _description.getIndexByTask(&_currentTask->description()); i < _description.length(); ++i)
        if (_description.getTaskByIndex(i)->hasUnlocker(ident))
            return true;
    return false;
}

std::string TutorialTaskChain::toString() const {
    return concat(_description.ident, "(", _description.id, ")");
}

void TutorialTaskChain::tryStartTask(const TutorialTaskDescription* taskDescription,
                                     TutorialTask* previousTask) {
    if (!taskDescription)
        return Tutorial::print("chain without a task", toString());
    _currentTask = _manager.createTaskFromDescription(this, *taskDescription);
    // The chain halts here with no current task: it locks nothing, and completeChain is not
    // reached.
    if (!_currentTask)
        return Tutorial::print("chain stops at a task it cannot make", toString(), taskDescription->id);
    // Both listeners are in place before initiate, so a task that starts or completes inside that
    // call is not missed.
    _currentTask->signal_onStart.addOnce(this, &TutorialTaskChain::startChildren);
    _currentTask->signal_onComplete.addOnce(this, &TutorialTaskChain::onCurrentCompleted);
    _currentTask->initiate(_manager, previousTask);
}

// Children with a start condition are all initiated at once; one without waits for the child
// before it. With A (condition), B (none) and C (condition), A and C begin together and B follows
// A.
void TutorialTaskChain::startChildren(TutorialTask& parent) {
    const auto children = _description.getTasksByParent(&parent.description());
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->startCondition.hasValue())
            tryStartChildTask(children[i],
                              i + 1 < children.size() && !children[i + 1]->startCondition.hasValue());
}

void TutorialTaskChain::tryStartChildTask(const TutorialTaskDescription* childTask, bool hasNextTask) {
    const Ref<TutorialTask> child = _manager.createTaskFromDescription(this, *childTask);
    if (!child)
        return Tutorial::print("chain leaves out a child it cannot make", toString(), childTask->id);
    // Without a follower nobody listens for the completion, and the child stays listed until
    // dropChildren.
    if (hasNextTask)
        child->signal_onComplete.add(this, &TutorialTaskChain::onChildCompleted);
    // Listed before initiate, so that onChildCompleted finds it to remove even if it completes
    // inside that call.
    _childTasks.push_back(child);
    child->initiate(_manager);
}

void TutorialTaskChain::onChildCompleted(TutorialTask& child) {
    removeFirst(_childTasks, &child);
    const TutorialTaskDescription* next = _description.getNextChildTask(&child.description());
    if (next)
        tryStartChildTask(next, _description.getNextChildTask(next) != nullptr);
}

void TutorialTaskChain::onCurrentCompleted(TutorialTask& task) {
    dropChildren();
    const TutorialTaskDescription* next = _description.getNextParentTask(&task.description());
    if (!next)
        return completeChain();
    // While the next task is held back, the finished one remains the current task, and its row's
    // unlockers stay locked.
    if (task.holdsNextTask())
        return task.signal_onNextTaskReleased.addOnce(
            this, [this, next](TutorialTask& held) { tryStartTask(next, &held); });
    tryStartTask(next, &task);
}

void TutorialTaskChain::dropChildren() {
    // The list is emptied before the walk, so a completion raised on the way cannot change what is
    // being walked. The newest child goes first.
    for (const Ref<TutorialTask>& child : std::exchange(_childTasks, {}) | std::views::reverse) {
        _manager.deprecateTask(*child);
        child->dispose();
    }
}

void TutorialTaskChain::completeChain() {
    _currentTask = nullptr;
    // Set before the event, so that a listener asking checkChainComplete in answer to it already
    // gets true.
    _complete = true;
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::CHAIN_COMPLETE, _description.ident);
}

TutorialTaskManager::TutorialTaskManager(TutorialEvents& events, TutorialTaskExecutor& executor,
                                         TutorialNavigator& navigator, TutorialOverlay& overlay,
                                         TutorialGuiObjectsManager& guiObjects, TutorialTaskFactory& factory)
    : _events(events),
      _executor(executor),
      _navigator(navigator),
      _overlay(overlay),
      _guiObjects(guiObjects),
      _factory(factory) {}

void TutorialTaskManager::initialize(PlayerTutorialData& playerTutorial) {
    _progress = &playerTutorial;
    for (const TutorialDescription* group : DataStorage::tutorial().getList())
        for (const TutorialTaskChainDescription* chain : group->chains)
            if (playerTutorial.hasChain(chain->id) &&
                playerTutorial.getChainProgress(chain->id) < chain->length())
                _chains.push_back(make<TutorialTaskChain>(*this, *chain));
    // Chains start only when all are listed, because checkChainComplete takes an unlisted chain
    // for complete. The walk is over a copy, which stays valid if starting one alters the list.
    for (const Ref<TutorialTaskChain>& chain : std::vector(_chains))
        chain->initialize(playerTutorial.getChainProgress(chain->description().id));
}

void TutorialTaskManager::reset() {
    // Tasks are popped here rather than through deprecateTask, which would resume each one beneath
    // just to drop it next.
    while (!_activeGuiTasks.empty()) {
        const Ref<TutorialTask> top = _activeGuiTasks.back();
        _activeGuiTasks.pop_back();
        _executor.deprecate(*top);
    }
    // Let go before the chains are disposed of, so that nothing on the way can write into this
    // player's progress.
    _progress.reset();
    for (const Ref<TutorialTaskChain>& chain : std::exchange(_chains, {}))
        chain->dispose();
}

void TutorialTaskManager::addCondition(const Ref<TutorialCondition>& condition,
                                       ITutorialConditionListener* listener) {
    condition->listener = listener;
    _events.addCondition(condition);
}

void TutorialTaskManager::removeCondition(const TutorialCondition* condition) {
    _events.removeCondition(condition);
}

Ref<TutorialTask>
TutorialTaskManager::createTaskFromDescription(TutorialTaskChain* chain,
                                               const TutorialTaskDescription& taskDescription) {
    return _factory.createFromDescription(chain, taskDescription);
}

void TutorialTaskManager::execute(TutorialTask& task) {
    if (task.hasGuiTask()) {
        // Stacked before it is executed, so that deprecateTask can find it if it finishes at once.
        // A task with only a message or a GUI object is never stacked, and so never resumed.
        _activeGuiTasks.push_back(&task);
        _executor.execute(task);
    }
    if (task.guiObjectEntry())
        _guiObjects.createObjectFromTask(task);
    if (task.message)
        _overlay.showMessageFromTask(task);
    _overlay.setupSoundButton();
}

void TutorialTaskManager::completeTask(TutorialTask& task) {
    checkTutorialProgress(task);
    deprecateTask(task);
}

// Only the top of the stack touches the executor. With A, B, C stacked, removing C resumes B,
// while removing A leaves C running. A task that is not stacked just loses its message and
// conditions.
void TutorialTaskManager::deprecateTask(TutorialTask& task) {
    if (const int index = indexOf(_activeGuiTasks, &task); index >= 0) {
        _overlay.removeSoundButton();
        const bool onTop = index + 1 == static_cast<int>(_activeGuiTasks.size());
        const Ref<TutorialTask> keep = &task;
        _activeGuiTasks.erase(_activeGuiTasks.begin() + index);
        if (onTop) {
            _executor.deprecate(task);
            if (!_activeGuiTasks.empty())
                resume(*_activeGuiTasks.back());
        }
    }
    task.triggerHideMessage();
    _events.removeConditionByListener(&task);
}

// The task is still on the stack, so it is not pushed again, and its GUI object is not made again
// because that lasts until the task is disposed of.
void TutorialTaskManager::resume(TutorialTask& task) {
    _executor.execute(task);
    if (!task.message)
        return;
    _overlay.showMessageFromTask(task);
    _overlay.setupSoundButton();
}

void TutorialTaskManager::checkTutorialProgress(TutorialTask& task) {
    const TutorialTaskDescription& row = task.description();
    TutorialTaskChain* chain = task.chain();
    // The local progress moves at once, without waiting for the command sent below.
    if (row.saveState > 0 && chain)
        if (PlayerTutorialData* progress = _progress.get())
            progress->setChainProgress(chain->description().id, row.saveState);
    // With nothing to send, the task counts as saved immediately. A row with saveState 0 but
    // tutorialStep 5 still sends the command, though the local progress stays as it was.
    if (!chain || (row.saveState <= 0 && row.tutorialStep <= 0 && !row.serverMethod))
        return task.saved();
    sendCommand<CommandTutorialSaveProgress>(task);
    if (task.serverMethodExecutor)
        task.serverMethodExecutor->execute(task);
}

bool TutorialTaskManager::checkChainComplete(std::string_view ident) const {
    for (const Ref<TutorialTaskChain>& chain : _chains | std::views::reverse)
        if (chain->description().ident == ident)
            return chain->complete();
    // A chain that is not listed counts as complete: it was finished at login, or the player does
    // not have it.
    return true;
}

bool TutorialTaskManager::getUnlockerState(std::string_view ident) const {
    // One chain with the name still ahead is enough to keep it locked, even if another has passed
    // it.
    return std::none_of(_chains.begin(), _chains.end(),
                        [&](const Ref<TutorialTaskChain>& chain) { return chain->hasLockOn(ident); });
}

bool TutorialTaskManager::tutorialShouldWait() const {
    return _navigator.tutorialShouldWait();
}

Signal<>& TutorialTaskManager::signal_tutorialCanGo() {
    return _navigator.tutorialCanGo;
}

} // namespace velmora
