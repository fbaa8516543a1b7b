/*
 * Keeps the tutorial's services in one global State and forwards the static calls of Tutorial to
 * them. Start-up has two halves that may come in either order: start marks the view as ready, and
 * initializeData brings the player's progress. Each half ends in startChainsIfReady, which hands
 * the progress to the task manager once both are there. A reset drops the progress but leaves the
 * view marked, so the next login needs just initializeData.
 */
#include "game/tutorial/tutorial.h"

#include "base/global.h"
#include "base/logger.h"
#include "display/stage.h"
#include "game/tutorial/bridge.h"
#include "game/tutorial/executor.h"
#include "game/tutorial/factory.h"
#include "game/tutorial/gui_objects.h"
#include "game/tutorial/manager.h"
#include "game/tutorial/overlay.h"
#include "game/tutorial/progress.h"

namespace velmora {

namespace {

constexpr Logger logger("game.tutorial::Tutorial");

} // namespace

namespace {
/// Whether the tutorial's state exists: tasks that a reset frees after it must not reach for its flags.
bool stateExists = false;
} // namespace

// Members are built in the order written here, and that order matters: guiObjects, executor and
// factory take the navigator, and the manager takes the services above it. Moving one above
// something it is given would pass on a Ref that is not built yet.
struct Tutorial::State {
    State() { stateExists = true; }
    // This body runs before the members are destroyed, so hasState is already false while they are
    // being torn down.
    ~State() { stateExists = false; }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    Ref<TutorialOverlay> overlay = make<TutorialOverlay>();
    Ref<TutorialNavigator> navigator = make<TutorialNavigator>();
    Ref<TutorialGuiObjectsManager> guiObjects = make<TutorialGuiObjectsManager>(*navigator);
    Ref<TutorialEvents> events = make<TutorialEvents>();
    TutorialFlags flags;
    Ref<TutorialTaskExecutor> executor = make<TutorialTaskExecutor>(*navigator);
    Ref<TutorialTaskFactory> factory = make<TutorialTaskFactory>(navigator->states, *executor);
    Ref<TutorialTaskManager> manager =
        make<TutorialTaskManager>(*events, *executor, *navigator, *overlay, *guiObjects, *factory);
    Ref<TutorialBridge> bridge = make<TutorialBridge>();
    // Weak, because the player model owns its progress; once that data is gone the chains count as
    // not ready.
    WeakRef<PlayerTutorialData> progress;
    bool viewIsReady = false;
};

TutorialEvents& Tutorial::events() {
    return *global<State>().events;
}

TutorialFlags& Tutorial::flags() {
    return global<State>().flags;
}

bool Tutorial::hasState() {
    return stateExists;
}

TutorialNavigator& Tutorial::navigator() {
    return *global<State>().navigator;
}

TutorialTaskManager& Tutorial::taskManager() {
    return *global<State>().manager;
}

TutorialOverlay& Tutorial::overlay() {
    return *global<State>().overlay;
}

TutorialBridge& Tutorial::bridge() {
    return *global<State>().bridge;
}

void Tutorial::setBridge(Ref<TutorialBridge> bridge) {
    // A reference taken from bridge() earlier belongs to the replaced bridge, so fetch it anew at
    // each use.
    global<State>().bridge = std::move(bridge);
}

bool Tutorial::inputIsBlocked() {
    return overlay().inputIsBlocked() || (Stage::current() && !Stage::current()->touchable());
}

void Tutorial::initializeView(Sprite* container, Sprite* guiObjectsBottomLayer, Sprite* guiObjectsTopLayer) {
    State& state = global<State>();
    state.overlay->initialize(container, guiObjectsTopLayer);
    state.guiObjects->initialize(guiObjectsBottomLayer, guiObjectsTopLayer);
    state.navigator->initialize(*state.overlay);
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
    State& state = global<State>();
    // Nothing here records that the chains have started: each call that finds both halves present
    // initializes the manager again.
    if (!state.viewIsReady || !state.progress)
        return;
    print("start", state.progress->tutorialProgress().size());
    state.manager->initialize(*state.progress);
}

void Tutorial::startCustomTask(Ref<TutorialTask> task) {
    if (task)
        task->initiate(taskManager());
}

// No condition outlives the reset, so neither does a reason to fight the next mission as the tutorial's.
void Tutorial::reset() {
    State& state = global<State>();
    state.progress.reset();
    state.manager->reset();
    events().reset();
    state.flags.resetTutorialBattle();
}

void Tutorial::writeLine(const std::string& line) {
    logger.debug("[Tutorial]", line);
}

} // namespace velmora
