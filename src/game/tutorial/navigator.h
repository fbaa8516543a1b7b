#pragma once

#include "game/tutorial/actions.h"

#include <span>

namespace velmora {

class TutorialOverlay;
class TutorialTask;

/// Follows which screen the player is on, where the active task leads him, and which buttons go there.
class TutorialNavigator : public Object, public TutorialNodes {
public:
    /// Every frame outside a blocking window, once the player has left one.
    Signal<> tutorialCanGo;
    const TutorialStateMachineResolver states;

    /// The windows during which a completed task waits: rewards, level-ups and the like.
    static std::span<const TutorialNode> tutorialShouldWaitNodes();
    static bool isBlockingNode(TutorialNode node);

    /// Starts the work of each frame; the allowed buttons go to the overlay.
    void initialize(TutorialOverlay& overlay);

    /// The node that registered last, even if its window has closed since.
    TutorialNode currentNode() const { return _currentNode; }
    bool tutorialShouldWait() const { return isBlockingNode(_currentNode); }
    bool hasTask() const { return _task != nullptr; }
    /// Whether the way on is to close the top window, which the back key does as well as its button.
    bool closeLeadsOn() const { return _closeLeadsOn; }
    TutorialTask* task() const { return _task; }
    /// The neighbour of the current node on the way to the task's target.
    TutorialNode nextNode() const { return _nextNode; }

    void setTask(TutorialTask& task);
    /// Only the active task is dropped.
    void deprecateTask(const TutorialTask& task);

    void registerNode(const ITutorialNodePresenter& presenter);
    /// "dialogClose" follows on the next frame.
    void unregister(const ITutorialNodePresenter& presenter);

    void addActionsFrom(ITutorialActionProvider* provider);
    void removeActionsFrom(ITutorialActionProvider* provider);
    /// The provider's buttons or their keys have changed.
    void updateActionsFrom(ITutorialActionProvider* provider);
    /// Works out the allowed buttons at once.
    void updateActions();
    /// The action of exactly that node and key, among every view's buttons.
    const TutorialActiveAction* getActiveAction(TutorialNode node, const TutorialKey& key) const;

private:
    struct Registration {
        WeakRef<ITutorialActionProvider> provider;
        TutorialActionsHolder holder;
    };

    void advanceTime();
    void reroute();
    void recompute();
    bool closesTowards(const TutorialActiveAction& action, TutorialNode next) const;
    bool offersStepAction() const;
    Registration* registrationOf(const ITutorialActionProvider* provider);
    void park(ITutorialActionProvider* provider);

    WeakRef<TutorialOverlay> _overlay;
    TutorialNode _currentNode;
    Ref<TutorialTask> _task;
    TutorialNode _nextNode;
    bool _hasActiveAction = false;
    bool _closeLeadsOn = false;
    bool _invalidated = false;
    bool _exitTutorialBlockingState = false;
    std::vector<Registration> _registrations;
    std::vector<WeakRef<ITutorialActionProvider>> _passiveProviders;
    std::vector<TutorialNode> _closedDialogs;
};

} // namespace velmora
