/*
 * Turns the player's current screen and the active task into the list of buttons that the overlay
 * is given. Windows report themselves as nodes and views hand over their actions, while a new node
 * or task also works out the next node on the way. Most of these calls only mark the result as
 * stale, and the frame handler that `initialize` connects recomputes it once, however many changes
 * came before. Views that arrive while there is no task are parked, because their actions are made
 * for a task's target, and are asked once a task is set.
 */
#include "game/tutorial/navigator.h"

#include "base/collections.h"
#include "base/scheduler.h"
#include "game/tutorial/overlay.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"

#include <algorithm>
#include <ranges>

namespace velmora {

std::span<const TutorialNode> TutorialNavigator::tutorialShouldWaitNodes() {
    // Static storage keeps the returned span valid after the call.
    static constexpr TutorialNode BLOCKING[] = {BLOCK_PRELOADER, REWARD_HERO,   REWARD_MISSION, REWARD_CHEST,
                                                TEAM_LEVEL_UP,   HERO_COLOR_UP, HERO_STAR_UP,   REWARD_QUEST};
    return BLOCKING;
}

bool TutorialNavigator::isBlockingNode(TutorialNode node) {
    return contains(tutorialShouldWaitNodes(), node);
}

void TutorialNavigator::initialize(TutorialOverlay& overlay) {
    _overlay = &overlay;
    Scheduler::instance().signal_frame.add(this, &TutorialNavigator::advanceTime);
}

void TutorialNavigator::setTask(TutorialTask& task) {
    const bool hadTarget = _task != nullptr;
    _task = &task;
    _nextNode = {};
    // `_task` must be set by now, or `addActionsFrom` would park each provider again. The list is
    // emptied before the loop because that call also erases from it.
    if (!hadTarget)
        for (const WeakRef<ITutorialActionProvider>& parked : std::exchange(_passiveProviders, {}))
            if (ITutorialActionProvider* provider = parked.get())
                addActionsFrom(provider);
    reroute();
}

void TutorialNavigator::deprecateTask(const TutorialTask& task) {
    if (_task != &task)
        return;
    _task = nullptr;
    _nextNode = {};
    // Without a task the next recompute hands the overlay an empty list.
    _invalidated = true;
}

void TutorialNavigator::registerNode(const ITutorialNodePresenter& presenter) {
    const TutorialNode previous = std::exchange(_currentNode, presenter.tutorialNode());
    Tutorial::events().triggerEvent_dialogNodeReached(_currentNode);
    reroute();
    // The node being left decides: going from REWARD_HERO to TEAM_LEVEL_UP sets the flag, but
    // `advanceTime` holds the signal back until a node outside the blocking list registers.
    if (isBlockingNode(previous))
        _exitTutorialBlockingState = true;
}

void TutorialNavigator::unregister(const ITutorialNodePresenter& presenter) {
    // The current node stays as it is, so closing a reward window does not by itself end the wait;
    // that takes the registration of another node.
    _closedDialogs.push_back(presenter.tutorialNode());
}

// A window that offers one of the step's actions is as far as the way goes: the summon's window, which opens
// from the list's Summon, offers the summon itself, and closing it would only lead back to that Summon.
bool TutorialNavigator::offersStepAction() const {
    return std::ranges::any_of(_task->availableActions(), [this](TutorialNode action) {
        return states.opensFrom(action, _currentNode);
    });
}

void TutorialNavigator::reroute() {
    // An empty next node means that there is nowhere further to go: the player is on the target
    // screen, or the window here already offers the step's action. A task without a target screen
    // also leaves it empty, since `setTask` cleared it.
    if (_task && _task->targetScreenNode && _currentNode)
        _nextNode = _currentNode == _task->targetScreenNode || offersStepAction()
                        ? TutorialNode()
                        : states.findNextNode(_currentNode, _task->targetScreenNode);
    _invalidated = true;
}

TutorialNavigator::Registration* TutorialNavigator::registrationOf(const ITutorialActionProvider* provider) {
    for (Registration& registration : _registrations)
        if (registration.provider == provider)
            return &registration;
    return nullptr;
}

void TutorialNavigator::park(ITutorialActionProvider* provider) {
    if (!contains(_passiveProviders, provider))
        _passiveProviders.emplace_back(provider);
}

void TutorialNavigator::addActionsFrom(ITutorialActionProvider* provider) {
    // Dropping the old entry first keeps one registration per provider, so adding a provider twice
    // replaces its holder and moves it to the end.
    std::erase_if(_registrations,
                  [&](const Registration& r) { return !r.provider || r.provider == provider; });
    if (!_task)
        return park(provider);
    std::erase_if(_passiveProviders, [&](const auto& parked) { return !parked || parked == provider; });
    _registrations.push_back({provider, provider->registerTutorial(_task->target())});
    _invalidated = true;
}

void TutorialNavigator::removeActionsFrom(ITutorialActionProvider* provider) {
    if (registrationOf(provider)) {
        std::erase_if(_registrations, [&](const Registration& r) { return r.provider == provider; });
        _invalidated = true;
    }
    std::erase_if(_passiveProviders, [&](const auto& parked) { return !parked || parked == provider; });
}

void TutorialNavigator::updateActionsFrom(ITutorialActionProvider* provider) {
    Registration* registration = registrationOf(provider);
    if (!registration)
        return;
    if (_task) {
        registration->holder = provider->registerTutorial(_task->target());
    } else {
        // Removal also clears the provider from the parked list, so it must come before parking,
        // or the next `setTask` would not find it. `registration` no longer points to this entry
        // afterwards.
        removeActionsFrom(provider);
        park(provider);
    }
    _invalidated = true;
}

void TutorialNavigator::updateActions() {
    _invalidated = false;
    recompute();
}

const TutorialActiveAction* TutorialNavigator::getActiveAction(TutorialNode node,
                                                               const TutorialKey& key) const {
    // The result points into a registration's holder, so it must not be kept across a change to
    // the registrations.
    for (const Registration& registration : _registrations)
        for (const TutorialActiveAction& action : registration.holder.actions())
            if (action.node == node && action.key == key)
                return &action;
    return nullptr;
}

void TutorialNavigator::advanceTime() {
    // Closed windows are reported before the recompute, so what the handlers change counts in the
    // same frame. A node is popped before its event goes out, so a handler may close another
    // window, which this loop then reports too.
    while (!_closedDialogs.empty()) {
        const TutorialNode node = _closedDialogs.back();
        _closedDialogs.pop_back();
        Tutorial::events().triggerEvent_dialogClosed(node);
    }
    if (_exitTutorialBlockingState && !tutorialShouldWait())
        tutorialCanGo.dispatch();
    // The flag is cleared before the work, so a change made during the recompute is kept for the
    // next frame.
    if (std::exchange(_invalidated, false))
        recompute();
}

// The way home from a window is its close button, which names no node of its own.
bool TutorialNavigator::closesTowards(const TutorialActiveAction& action, TutorialNode next) const {
    // If the current window opens from the next node, closing it leads back there.
    return action.node == ACTION_CLOSE && next && _currentNode && states.opensFrom(_currentNode, next);
}

void TutorialNavigator::recompute() {
    std::erase_if(_registrations, [](const Registration& r) { return !r.provider; });
    std::vector<WeakRef<ITutorialButton>> allowed;
    TutorialOverlay* overlay = _overlay.get();
    // Reset ahead of the early return, so that a locked or waiting screen does not keep an old
    // answer for the back key.
    _closeLeadsOn = false;
    // A reward or level-up window holds the tour until it closes, so the player must be free to close it: the
    // hero's greeting, which ends a summon's step, offers no button of its own. A step's message also stands
    // aside in a window where what it says is done.
    if (overlay)
        overlay->standAside(tutorialShouldWait() || (_task && _task->isQuietOn(_currentNode)));
    if (!_task || _task->shouldLockScreen(_currentNode) || tutorialShouldWait()) {
        if (overlay)
            overlay->setActiveButtons(allowed);
        return;
    }
    // The early return above leaves this flag alone, so a step that had buttons before a reward
    // window still counts as having had them afterwards.
    const bool hadActiveAction = std::exchange(_hasActiveAction, false);
    for (const Registration& registration : _registrations) {
        if (!registration.holder.isActive())
            continue;
        for (const TutorialActiveAction& action : registration.holder.actions() | std::views::reverse) {
            const bool closes = closesTowards(action, _nextNode);
            _closeLeadsOn |= closes;
            // A close button that leads on is let through without asking the task.
            if (closes || _task->isActionAllowed(action, _nextNode)) {
                allowed.push_back(action.button);
                _hasActiveAction = true;
            }
        }
    }
    // The way has gone from under the player's feet: let him close what stands in it.
    if (hadActiveAction && !_hasActiveAction && _task->hasGuiTask() && !_nextNode)
        for (const Registration& registration : _registrations)
            for (const TutorialActiveAction& action : registration.holder.actions() | std::views::reverse)
                if (action.node == ACTION_CLOSE)
                    allowed.push_back(action.button);
    if (overlay)
        overlay->setActiveButtons(allowed);
}

} // namespace velmora
