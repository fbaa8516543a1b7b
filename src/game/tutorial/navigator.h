#pragma once

#include "game/tutorial/actions.h"

namespace velmora {

/// Follows which screen the player is on and which views offer tutorial buttons.
// TODO(tutorial): the active task, and working out the allowed buttons from the parked providers
class TutorialNavigator : public Object, public TutorialNodes {
public:
    /// Every frame outside a blocking window, once the player has left one.
    Signal<> tutorialCanGo;
    const TutorialStateMachineResolver states;

    /// The windows during which a completed task waits: rewards, level-ups and the like.
    static bool isBlockingNode(TutorialNode node);

    /// Starts the work of each frame.
    void initialize();

    /// The node that registered last, even if its window has closed since.
    TutorialNode currentNode() const { return _currentNode; }
    bool tutorialShouldWait() const { return isBlockingNode(_currentNode); }
    bool hasTask() const { return false; }

    void registerNode(const ITutorialNodePresenter& presenter);
    /// "dialogClose" follows on the next frame.
    void unregister(const ITutorialNodePresenter& presenter);

    void addActionsFrom(ITutorialActionProvider* provider);
    void removeActionsFrom(ITutorialActionProvider* provider);
    // Without a task every provider is parked, and there is nothing to renew or to work out.
    void updateActionsFrom(ITutorialActionProvider*) {}
    void updateActions() {}

private:
    void advanceTime();

    TutorialNode _currentNode;
    bool _exitTutorialBlockingState = false;
    std::vector<TutorialNode> _closedDialogs;
    std::vector<WeakRef<ITutorialActionProvider>> _passiveProviders;
};

} // namespace velmora
