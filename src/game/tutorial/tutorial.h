#pragma once

#include "base/strings.h"
#include "game/tutorial/events.h"
#include "game/tutorial/flags.h"
#include "game/tutorial/navigator.h"

namespace velmora {

class PlayerTutorialData;
class Sprite;
class TutorialBridge;
class TutorialOverlay;
class TutorialTask;
class TutorialTaskManager;

/// The tutorial as the rest of the game sees it. Every operation is safe at any time.
class Tutorial {
public:
    static TutorialEvents& events();
    static TutorialFlags& flags();
    /// False while the globals are being reset, after the tutorial's state has gone.
    static bool hasState();
    static TutorialTaskManager& taskManager();
    static TutorialOverlay& overlay();
    /// What the tutorial needs of windows and battles; does nothing until the tutorial feature sets it.
    static TutorialBridge& bridge();
    static void setBridge(Ref<TutorialBridge> bridge);

    /// The tutorial holds the input, or the stage takes no touches yet.
    static bool inputIsBlocked();
    /// Input is blocked or the player is being led somewhere, so nothing else should open by itself.
    static bool tutorialInProgress() { return inputIsBlocked() || navigator().hasTask(); }
    /// Whether the back key may close the top window: nothing is locked, or closing it is the way on.
    static bool backIsAllowed() { return !inputIsBlocked() || navigator().closeLeadsOn(); }

    // For screens; the popup manager does this for windows.
    static void registerNode(const ITutorialNodePresenter* presenter) {
        navigator().registerNode(*presenter);
    }
    static void unregister(const ITutorialNodePresenter* presenter) { navigator().unregister(*presenter); }
    static TutorialNode currentNode() { return navigator().currentNode(); }
    static bool isCurrentNode(TutorialNode node) { return currentNode() == node; }
    /// Such a window registers at once, without waiting for its asset.
    static bool isTutorialShouldWaitNode(TutorialNode node) {
        return TutorialNavigator::isBlockingNode(node);
    }

    // For screens and list rows; the popup manager adds and removes windows.
    static void addActionsFrom(ITutorialActionProvider* provider) { navigator().addActionsFrom(provider); }
    static void removeActionsFrom(ITutorialActionProvider* provider) {
        navigator().removeActionsFrom(provider);
    }
    /// The provider's buttons or their keys have changed.
    static void updateActionsFrom(ITutorialActionProvider* provider) {
        navigator().updateActionsFrom(provider);
    }
    static void updateActions() { navigator().updateActions(); }
    static TutorialNavigator& navigator();

    /// Runs a task built by hand, which belongs to no chain and is never saved.
    static void startCustomTask(Ref<TutorialTask> task);

    // Start-up. The chains run once both the view and the player's progress are there.
    static void initializeView(Sprite* container, Sprite* guiObjectsBottomLayer, Sprite* guiObjectsTopLayer);
    static void start();
    static void initializeData(PlayerTutorialData& playerTutorialData);
    /// Forgets the previous login's chains and conditions.
    static void reset();

    template <class... Values>
    static void print(std::string_view action, const Values&... values) {
        writeLine(concat(action, concat(' ', values)...));
    }

private:
    struct State;

    static void startChainsIfReady();
    static void writeLine(const std::string& line);
};

} // namespace velmora
