#pragma once

#include "game/tutorial/actions.h"
#include "game/tutorial/conditions.h"
#include "game/tutorial/message_entry.h"

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class RewardData;
class TutorialGuiObjectEntry;
class TutorialTask;
class TutorialTaskChain;
class TutorialTaskDescription;
class TutorialTaskManager;

/// A test of a task that holds when the task is to be skipped.
class TutorialStateCondition {
public:
    using Check = std::function<bool(const TutorialTask&)>;

    explicit TutorialStateCondition(Check check) : _check(std::move(check)) {}
    bool check(const TutorialTask& task) const { return _check(task); }

private:
    Check _check;
};

/// What accompanies the saving of a task, right after its request has left. The server does the work of the
/// method that the task's row names and sends its reward with the answer, so the client only notes it.
class ServerMethodExecutor : public Object {
public:
    virtual void execute(TutorialTask& task) = 0;
};

/// For a row that names no method, or one that the client does not know.
class DefaultServerMethodExecutor : public ServerMethodExecutor {
public:
    void execute(TutorialTask&) override {}
};

/// A row's method that the client knows by name.
class NamedServerMethodExecutor : public ServerMethodExecutor {
public:
    explicit NamedServerMethodExecutor(std::string method) : method(std::move(method)) {}
    void execute(TutorialTask& task) override;

    const std::string method;
};

/// "getFriendGift": the server hands over a friend's gift.
class GetFriendGiftServerMethodExecutor : public NamedServerMethodExecutor {
public:
    GetFriendGiftServerMethodExecutor() : NamedServerMethodExecutor("getFriendGift") {}
};

/// "claimClanJoinReward": the server pays the reward for joining a clan.
class ClaimClanJoinRewardServerMethodExecutor : public NamedServerMethodExecutor {
public:
    ClaimClanJoinRewardServerMethodExecutor() : NamedServerMethodExecutor("claimClanJoinReward") {}
};

/// One step of the tutorial at run time: where it leads, what it shows, and when it starts, skips and ends.
class TutorialTask : public Object, public ITutorialConditionListener {
public:
    Signal<TutorialTask&> signal_onStart;
    Signal<TutorialTask&> signal_onHideMessage;
    Signal<TutorialTask&> signal_onComplete;
    /// Outlives the task: the answer to its save comes later.
    Signal<TutorialTask&> signal_onReward;
    /// Outlives the task: its save has been answered, after `signal_onReward`; at once for a row that saves
    /// nothing.
    Signal<TutorialTask&> signal_onSaved;
    /// Outlives the task: the chain's next task, which `holdNextTask` kept back, may start.
    Signal<TutorialTask&> signal_onNextTaskReleased;
    Signal<TutorialTask&> signal_onDispose;
    /// A condition that the running task keeps, and passes on each time it fires.
    Signal<TutorialCondition&, TutorialTask&> triggeredInterestedIn;

    /// Without a chain the task is one built by hand, and is never saved.
    TutorialTask(const TutorialTaskDescription& description, TutorialTaskChain* chain);
    ~TutorialTask() override;

    // Building, before `initiate`.
    void setGuiTarget(TutorialNode targetScreen, std::initializer_list<TutorialNode> actions = {});
    void setGuiTargetWithArray(TutorialNode targetScreen, std::vector<TutorialNode> actions);
    void doNotLockButtonsOn(TutorialNode node) { _notLockingScreens.push_back(node); }
    /// The message stands aside on that screen, where what it says is done: a message that sends the player
    /// to a window has nothing to say in the window it opens.
    void quietOn(TutorialNode screen) { _quietScreens.push_back(screen); }
    /// The message speaks of the window that it is shown over, and stands aside while another covers it.
    void quietUnderOtherWindows() { _quietUnderOtherWindows = true; }
    TutorialTask& setKeys(TutorialKey keyA, TutorialKey keyB = {}, TutorialKey keyC = {},
                          TutorialKey keyD = {});
    TutorialTask& setKeysWithVector(std::vector<TutorialKey> keys);
    /// The key becomes the complete condition's datum as well; set that condition first.
    void filterNavigationAndCompleteCondition(TutorialKey key, TutorialKey additionKeyForNavigation = {});
    void setContext(Json value) { _context = std::move(value); }
    void setGuiObjectEntry(std::shared_ptr<const TutorialGuiObjectEntry> entry);
    void addInterestedInCondition(Ref<TutorialCondition> condition);
    /// Raises the tutorial-battle counter until the task is disposed, whether it completes or not.
    void holdTutorialBattle();
    /// Keeps the chain's next task back after this one ends, until `releaseNextTask`: for what this one
    /// shows once its save is answered.
    void holdNextTask() { _holdsNextTask = true; }

    Ref<TutorialCondition> startCondition;
    Ref<TutorialCondition> completeCondition;
    std::optional<TutorialStateCondition> skipCondition;
    Ref<TutorialCondition> skipConditionEvent;
    std::optional<TutorialMessageEntry> message;
    TutorialNode targetScreenNode;
    Ref<ServerMethodExecutor> serverMethodExecutor;

    // Questions.
    const TutorialTaskDescription& description() const { return *_description; }
    TutorialTaskChain* chain() const { return _chain; }
    const TutorialTarget& target() const { return _target; }
    const std::vector<TutorialNode>& availableActions() const { return _actions; }
    bool hasGuiTask() const { return targetScreenNode || !_actions.empty(); }
    bool needConfirmButton() const;
    bool isActionAllowed(const TutorialActiveAction& action, TutorialNode nextNode) const;
    /// Whether the task leaves the buttons on that screen free.
    bool shouldLockScreen(TutorialNode screen) const;
    bool isQuietUnderOtherWindows() const { return _quietUnderOtherWindows; }
    bool isQuietOn(TutorialNode screen) const;
    const std::shared_ptr<const TutorialGuiObjectEntry>& guiObjectEntry() const { return _guiObjectEntry; }
    const Json& context() const { return _context; }
    const RewardData* reward() const { return _reward.get(); }
    TutorialTask* previousTask() const { return _previousTask; }
    bool wasCompleted() const { return _wasCompleted; }
    bool holdsNextTask() const { return _holdsNextTask; }
    bool isDisposed() const { return _disposed; }
    /// "{goMission 5}".
    std::string toString() const;

    // Life.
    void initiate(TutorialTaskManager& manager, TutorialTask* previousTask = nullptr);
    void triggerCondition(TutorialCondition& condition) override;
    void complete();
    void dispose() override;
    void setReward(const RewardData& reward);
    void saved() { signal_onSaved.dispatch(*this); }
    void releaseNextTask();
    void triggerHideMessage() { signal_onHideMessage.dispatch(*this); }

private:
    void start();
    /// Ends a task that does not run, or no longer waits: the chain goes on, nothing is saved.
    void skip();
    /// Saved and done without waiting for its complete condition.
    void finish(std::string_view reason);
    bool isInterestedIn(const TutorialCondition& condition) const;
    void sendStat(std::string_view type, std::string_view reason = {}) const;
    void releaseTutorialBattle();

    const TutorialTaskDescription* _description;
    TutorialTaskChain* _chain;
    TutorialTaskManager* _manager = nullptr;
    Ref<TutorialTask> _previousTask;
    TutorialTarget _target;
    std::vector<TutorialNode> _actions;
    std::vector<TutorialNode> _notLockingScreens;
    std::vector<TutorialNode> _quietScreens;
    std::vector<Ref<TutorialCondition>> _interests;
    std::shared_ptr<const TutorialGuiObjectEntry> _guiObjectEntry;
    std::shared_ptr<const RewardData> _reward;
    Json _context;
    bool _started = false;
    bool _completing = false;
    bool _quietUnderOtherWindows = false;
    bool _wasCompleted = false;
    bool _disposed = false;
    bool _holdsTutorialBattle = false;
    bool _holdsNextTask = false;
};

} // namespace velmora
