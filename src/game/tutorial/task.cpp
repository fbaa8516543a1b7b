/*
 * Runs one tutorial step from waiting to disposal. initiate skips the task, starts it or leaves it
 * waiting for its start condition; start registers the other conditions with the manager, and
 * their firings come back through triggerCondition. That method starts, completes or skips the
 * task, and finish, skip and complete all end in dispose, which withdraws the conditions.
 * _started, _completing and _disposed keep a stage from running twice, since listeners may end the
 * task in the middle of a call.
 */
#include "game/tutorial/task.h"

#include "base/collections.h"
#include "game/data/reward.h"
#include "game/debug/click_loger.h"
#include "game/server/stash.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/gui_objects.h"
#include "game/tutorial/manager.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

namespace {

constexpr std::string_view START = "start";

// Compares by ident and data, so the fired condition need not be the same object as the expected
// one.
bool matches(const TutorialCondition& fired, const TutorialCondition* expected) {
    return expected && fired.ident == expected->ident && fired.data == expected->data;
}

} // namespace

void NamedServerMethodExecutor::execute(TutorialTask& task) {
    Tutorial::print("serverMethod", method, task.toString());
}

TutorialTask::TutorialTask(const TutorialTaskDescription& description, TutorialTaskChain* chain)
    : _description(&description), _chain(chain) {}

TutorialTask::~TutorialTask() {
    releaseTutorialBattle();
}

void TutorialTask::setGuiTarget(TutorialNode targetScreen, std::initializer_list<TutorialNode> actions) {
    setGuiTargetWithArray(targetScreen, actions);
}

void TutorialTask::setGuiTargetWithArray(TutorialNode targetScreen, std::vector<TutorialNode> actions) {
    targetScreenNode = targetScreen;
    if (!actions.empty())
        _actions = std::move(actions);
}

TutorialTask& TutorialTask::setKeys(TutorialKey keyA, TutorialKey keyB, TutorialKey keyC, TutorialKey keyD) {
    _target.setKeys(keyA, keyB, keyC, keyD);
    return *this;
}

TutorialTask& TutorialTask::setKeysWithVector(std::vector<TutorialKey> keys) {
    // An empty list is ignored here, because passing it on would make the target reject every key
    // but the empty one.
    if (!keys.empty())
        _target.setKeysWithVector(std::move(keys));
    return *this;
}

void TutorialTask::filterNavigationAndCompleteCondition(TutorialKey key,
                                                        TutorialKey additionKeyForNavigation) {
    // Both keys may be navigated to, but only the first completes the task: with mission 5 and a
    // hero, the condition waits for mission 5.
    setKeys(key, additionKeyForNavigation);
    completeCondition->data = key;
}

void TutorialTask::setGuiObjectEntry(std::shared_ptr<const TutorialGuiObjectEntry> entry) {
    _guiObjectEntry = std::move(entry);
    addInterestedInCondition(_guiObjectEntry->showCondition);
    addInterestedInCondition(_guiObjectEntry->hideCondition);
}

void TutorialTask::addInterestedInCondition(Ref<TutorialCondition> condition) {
    // start hands the interests to the manager once, so one added after that would never be
    // registered; it is dropped instead.
    if (condition && !_started && !contains(_interests, condition))
        _interests.push_back(std::move(condition));
}

void TutorialTask::holdTutorialBattle() {
    // However often this is called, the task raises the shared counter once, to match its single
    // release.
    if (std::exchange(_holdsTutorialBattle, true))
        return;
    Tutorial::flags().toggle_tutorialBattle(true);
}

void TutorialTask::releaseTutorialBattle() {
    // The destructor comes here too, possibly when the tutorial's state is already gone; hence
    // hasState.
    if (std::exchange(_holdsTutorialBattle, false) && Tutorial::hasState())
        Tutorial::flags().toggle_tutorialBattle(false);
}

bool TutorialTask::needConfirmButton() const {
    return completeCondition && completeCondition->ident == TutorialEvents::TUTORIAL_OK;
}

bool TutorialTask::isActionAllowed(const TutorialActiveAction& action, TutorialNode nextNode) const {
    const bool leads = action.node == targetScreenNode || (nextNode && action.node == nextNode) ||
                       contains(_actions, action.node);
    return leads && _target.resolves(action.key);
}

bool TutorialTask::shouldLockScreen(TutorialNode screen) const {
    return contains(_notLockingScreens, screen);
}

bool TutorialTask::isQuietOn(TutorialNode screen) const {
    return screen && contains(_quietScreens, screen);
}

std::string TutorialTask::toString() const {
    std::string text = "{" + _description->name.value_or("");
    // Parameters 5 and 2 give "{goMission 5,2}".
    for (size_t i = 0; i < _description->params.size(); ++i)
        text += (i == 0 ? " " : ",") + _description->params[i].toString();
    return text + "}";
}

void TutorialTask::initiate(TutorialTaskManager& manager, TutorialTask* previousTask) {
    _manager = &manager;
    _previousTask = previousTask;
    if (previousTask)
        previousTask->_previousTask = nullptr; // only the step before counts, so the chain of steps ends here
    if (skipCondition && skipCondition->check(*this))
        return skip();
    const bool waits =
        startCondition && startCondition->ident != START && !Tutorial::events().checkState(*startCondition);
    if (!waits)
        return start();
    manager.addCondition(startCondition, this);
    if (skipCondition && skipConditionEvent)
        manager.addCondition(skipConditionEvent, this);
}

void TutorialTask::start() {
    signal_onStart.dispatch(*this);
    if (_disposed)
        return;
    sendStat("tutor.task.start");
    // Tested again because the state may have changed since initiate. The start has been reported
    // by now, so the task is saved through finish and not just dropped through skip.
    if (skipCondition && skipCondition->check(*this))
        return finish("skip");
    if (!completeCondition)
        return finish("auto");
    // A step that leads where the player already stands, as one resumed in the town after a restart, is done:
    // its navigation has come before it, and would never come again while he stays.
    if (completeCondition->ident == TutorialEvents::NAVIGATION_COMPLETE &&
        Tutorial::events().checkState(*completeCondition)) {
        sendStat("tutor.task.complete", "regular");
        _manager->completeTask(*this);
        return complete();
    }
    // Set before the manager is called, because triggerCondition ignores the complete condition
    // until then.
    _started = true;
    _manager->execute(*this);
    // Iterates over a copy, since dispose clears _interests if a call in the loop ends the task.
    for (const Ref<TutorialCondition>& interest : std::vector(_interests))
        _manager->addCondition(interest, this);
    _manager->addCondition(completeCondition, this);
}

// Unlike complete, this leaves _wasCompleted false; nor does it ask tutorialShouldWait.
void TutorialTask::finish(std::string_view reason) {
    sendStat("tutor.task.complete", reason);
    _manager->completeTask(*this);
    signal_onComplete.dispatch(*this);
    dispose();
}

void TutorialTask::skip() {
    signal_onComplete.dispatch(*this);
    dispose();
}

void TutorialTask::triggerCondition(TutorialCondition& condition) {
    if (_disposed || _completing)
        return;
    // Keeps the task alive to the end of this method, even if a listener or the manager lets go of
    // it.
    const Ref<TutorialTask> self = this;
    const bool interested = isInterestedIn(condition);
    // An interest stays registered so that it can fire again; any other condition is withdrawn
    // once it has fired.
    if (!interested)
        _manager->removeCondition(&condition);
    // The branches exclude each other: an event that starts the task is not compared with the
    // complete condition in the same call.
    if (!_started && matches(condition, startCondition.get())) {
        startCondition = nullptr;
        start();
        if (interested && !_disposed)
            triggeredInterestedIn.dispatch(condition, *this);
    } else {
        if (interested)
            triggeredInterestedIn.dispatch(condition, *this);
        if (!_disposed && _started && matches(condition, completeCondition.get())) {
            sendStat("tutor.task.complete", "regular");
            // The save goes out at once; only complete may wait for signal_tutorialCanGo. Until
            // then this flag stops another firing from saving the task again.
            _completing = true;
            _manager->completeTask(*this);
            if (_manager->tutorialShouldWait())
                _manager->signal_tutorialCanGo().addOnce(this, &TutorialTask::complete);
            else
                complete();
        }
    }
    // Concerns only a task still waiting to start: skipConditionEvent is the occasion to test
    // skipCondition anew, and does not skip by itself.
    if (!_disposed && !_started && matches(condition, skipConditionEvent.get()) && skipCondition &&
        skipCondition->check(*this))
        skip();
    ClickLoger::trigger_tutorialCondition();
}

void TutorialTask::complete() {
    // The task may have been disposed while it waited for signal_tutorialCanGo.
    if (_disposed)
        return;
    _wasCompleted = true;
    signal_onComplete.dispatch(*this);
    dispose();
}

void TutorialTask::dispose() {
    if (std::exchange(_disposed, true))
        return;
    // Dispatched first, while listeners can still read the task's interests and message signals
    // are still connected.
    signal_onDispose.dispatch(*this);
    signal_onDispose.clear();
    if (_manager) {
        for (const Ref<TutorialCondition>& interest : _interests)
            _manager->removeCondition(interest.get());
        for (const TutorialCondition* condition :
             {startCondition.get(), completeCondition.get(), skipConditionEvent.get()})
            if (condition)
                _manager->removeCondition(condition);
    }
    // signal_onReward, signal_onSaved and signal_onNextTaskReleased are not cleared below, because
    // they are dispatched after the task has ended.
    _interests.clear();
    triggeredInterestedIn.clear();
    signal_onStart.clear();
    signal_onHideMessage.clear();
    signal_onComplete.clear();
    releaseTutorialBattle();
    Object::dispose();
}

void TutorialTask::setReward(const RewardData& reward) {
    // Stored before the dispatch, so that listeners can read it through reward().
    _reward = std::make_shared<const RewardData>(reward);
    signal_onReward.dispatch(*this);
}

void TutorialTask::releaseNextTask() {
    // Dispatches once per hold; a call without a hold does nothing.
    if (std::exchange(_holdsNextTask, false))
        signal_onNextTaskReleased.dispatch(*this);
}

bool TutorialTask::isInterestedIn(const TutorialCondition& condition) const {
    return std::any_of(_interests.begin(), _interests.end(), [&](const Ref<TutorialCondition>& interest) {
        return matches(condition, interest.get());
    });
}

void TutorialTask::sendStat(std::string_view type, std::string_view reason) const {
    Json data = Json::object({{"taskId", _description->id}});
    if (!reason.empty())
        data.set("reason", reason);
    Stash::sendClientStat(std::string(type), data);
}

} // namespace velmora
