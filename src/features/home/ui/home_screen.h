#pragma once

#include "base/scheduler.h"
#include "game/tutorial/actions.h"
#include "game/ui/screens/screen_manager.h"

namespace velmora {

class BlockPreloader;
class DestinationButtons;
class GUILayer;
class HomeScreenScene;
class PopupStashEventParams;
class RsxGameAsset;
struct KeyEvent;

/// The town, to which the player returns between windows. It is built anew at each return, behind a cover.
class HomeScreen : public GameScreen, public ITutorialNodePresenter, public ITutorialActionProvider {
public:
    /// The least time for which the cover stays, and the least between two looks at it.
    static constexpr int BLOCK_DELAY = 200;
    static constexpr int MIN_TIMEOUT_DELAY = 16;

    HomeScreen();

    /// Null while a window is open, and until the cover has gone.
    HomeScreenScene* scene() const { return _scene; }
    /// The one way to the clan's town: the clan button of a member, and a join or a founding.
    static void toClanScreen(const PopupStashEventParams& source);

    TutorialNode tutorialNode() const override { return TutorialNodes::HOME_SCREEN; }
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;
    void dispose() override;

private:
    IExpectant show() override;
    IExpectant hide() override;
    void onActivate() override { show(); }
    void onDeactivate() override;

    void build();
    void releaseBlock();
    void showContent();
    void clear();
    void releaseAsset();
    void moveClouds();
    void onOutOfMemory(const Object* owner);
    void onKeyDown(KeyEvent& event);

    Expectant _screenReady;
    Ref<BlockPreloader> _blockPreloader;
    Ref<RsxGameAsset> _asset;
    Ref<DestinationButtons> _buttons;
    Ref<HomeScreenScene> _scene;
    Ref<GUILayer> _guiLayer;
    int64_t _blockStartTime = 0;
    Timer _timer;
};

} // namespace velmora
