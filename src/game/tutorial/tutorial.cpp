#include "game/tutorial/tutorial.h"

#include "base/global.h"
#include "base/logger.h"
#include "display/stage.h"
#include "game/tutorial/progress.h"

namespace velmora {

namespace {

constexpr Logger logger("game.tutorial::Tutorial");

} // namespace

// TODO(tutorial): the overlay, the GUI objects, the task executor, factory and manager, and startCustomTask
struct Tutorial::State {
    Ref<TutorialNavigator> navigator = make<TutorialNavigator>();
    Ref<TutorialEvents> events = make<TutorialEvents>();
    TutorialFlags flags;
    WeakRef<PlayerTutorialData> progress;
    bool viewIsReady = false;
};

TutorialEvents& Tutorial::events() {
    return *global<State>().events;
}

TutorialFlags& Tutorial::flags() {
    return global<State>().flags;
}

TutorialNavigator& Tutorial::navigator() {
    return *global<State>().navigator;
}

bool Tutorial::inputIsBlocked() {
    // TODO(tutorial): also while the overlay locks the input
    return Stage::current() && !Stage::current()->touchable();
}

void Tutorial::initializeView(Sprite* container, Sprite* guiObjectsBottomLayer, Sprite* guiObjectsTopLayer) {
    // TODO(tutorial): put the overlay and the GUI objects on the three layers
    navigator().initialize();
}

void Tutorial::start() {
    global<State>().viewIsReady = true;
    startChainsIfReady();
}

void Tutorial::initializeData(PlayerTutorialData& playerTutorialData) {
    events().subscribeAll();
    global<State>().progress = &playerTutorialData;
    startChainsIfReady();
}

void Tutorial::startChainsIfReady() {
    const State& state = global<State>();
    if (!state.viewIsReady || !state.progress)
        return;
    print("start", state.progress->tutorialProgress().size());
    // TODO(tutorial): initialise the task manager with the progress
}

void Tutorial::reset() {
    global<State>().progress.reset();
    // TODO(tutorial): reset the task manager
    events().reset();
}

void Tutorial::writeLine(const std::string& line) {
    logger.debug("[Tutorial]", line);
}

} // namespace velmora
