#include "game/tutorial/navigator.h"

#include "base/collections.h"
#include "base/scheduler.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

bool TutorialNavigator::isBlockingNode(TutorialNode node) {
    static constexpr TutorialNode BLOCKING[] = {BLOCK_PRELOADER, REWARD_HERO,   REWARD_MISSION, REWARD_CHEST,
                                                TEAM_LEVEL_UP,   HERO_COLOR_UP, HERO_STAR_UP,   REWARD_QUEST};
    return contains(BLOCKING, node);
}

void TutorialNavigator::initialize() {
    Scheduler::instance().signal_frame.add(this, &TutorialNavigator::advanceTime);
}

void TutorialNavigator::registerNode(const ITutorialNodePresenter& presenter) {
    const TutorialNode previous = std::exchange(_currentNode, presenter.tutorialNode());
    Tutorial::events().triggerEvent_dialogNodeReached(_currentNode);
    if (isBlockingNode(previous))
        _exitTutorialBlockingState = true;
}

void TutorialNavigator::unregister(const ITutorialNodePresenter& presenter) {
    _closedDialogs.push_back(presenter.tutorialNode());
}

void TutorialNavigator::addActionsFrom(ITutorialActionProvider* provider) {
    removeActionsFrom(provider);
    _passiveProviders.emplace_back(provider);
}

void TutorialNavigator::removeActionsFrom(ITutorialActionProvider* provider) {
    std::erase_if(_passiveProviders,
                  [&](ITutorialActionProvider* parked) { return !parked || parked == provider; });
}

void TutorialNavigator::advanceTime() {
    while (!_closedDialogs.empty()) {
        const TutorialNode node = _closedDialogs.back();
        _closedDialogs.pop_back();
        Tutorial::events().triggerEvent_dialogClosed(node);
    }
    if (_exitTutorialBlockingState && !tutorialShouldWait())
        tutorialCanGo.dispatch();
}

} // namespace velmora
