#include "features/home/ui/home_screen.h"

#include "base/game_timer.h"
#include "base/global.h"
#include "base/logger.h"
#include "base/progress.h"
#include "display/stage.h"
#include "display/tween.h"
#include "features/home/ui/clan_screen.h"
#include "features/home/ui/gui_layer.h"
#include "features/home/ui/home_scene.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/player/game_model.h"
#include "game/server/stash.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/shell/exit_popup.h"
#include "game/ui/shell/startup_dialogs.h"
#include "game/ui/view_services.h"

namespace velmora {

/// What covers the screen while the town is built: the picture that stands behind every window, so that
/// closing one window and opening the next does not flicker.
class BlockPreloader : public PopupBg {
public:
    /// Each time the cover goes up, so that the picture is placed for the screen of the moment.
    void reset() { setBgData({&popupTheme(), "city_back"}); }
};

HomeScreen::HomeScreen() : GameScreen(GameScreenType::Home), _blockPreloader(make<BlockPreloader>()) {
    global<ProgressPackEvent>().withExpectant.dispatch(_screenReady);
    view().memory->outOfMemory.add(this, &HomeScreen::onOutOfMemory);
    clock().signal_advance.add(this, &HomeScreen::moveClouds);
}

void HomeScreen::toClanScreen(const PopupStashEventParams& source) {
    openPopup<ClanScreen>(source);
}

TutorialActionsHolder HomeScreen::registerTutorial(const TutorialTarget&) {
    TutorialActionsHolder holder = TutorialActionsHolder::create(this);
    if (_scene) {
        _buttons->offerTo(holder);
        _guiLayer->offerTo(holder);
    }
    return holder;
}

void HomeScreen::dispose() {
    clear();
    releaseAsset();
    _blockPreloader->dispose();
    GameScreen::dispose();
}

IExpectant HomeScreen::show() {
    addChild(_blockPreloader->graphics());
    _blockPreloader->reset();
    GameTimer::instance().oneFrameTimer.add(this, &HomeScreen::build);
    return Expectant::COMPLETED;
}

IExpectant HomeScreen::hide() {
    onDeactivate();
    releaseAsset();
    return Expectant::COMPLETED;
}

void HomeScreen::onDeactivate() {
    Tutorial::unregister(this);
    Tutorial::removeActionsFrom(this);
    clear();
    // The start-up must not wait for a town that a window covered before it was ever shown.
    _screenReady.setReady();
}

void HomeScreen::build() {
    if (!GameModel::instance().ready().isReady())
        return;
    GameTimer::instance().oneFrameTimer.remove(this, &HomeScreen::build);
    view().memory->dispatchOutOfMemory(this);
    view().stage->signal_keyDown.add(this, &HomeScreen::onKeyDown);
    _blockStartTime = Scheduler::instance().now();

    // The season may have changed the town since the last visit.
    Ref<RsxGameAsset> asset = AssetStorage::rsx().main_screen();
    ensure(asset, "the index lacks main_screen.rsx");
    if (asset != _asset)
        releaseAsset();
    _asset = asset;
    _asset->addUsage(this);
    AssetStorage::instance().globalLoader->requestAssetWithCallback(*_asset,
                                                                    {this, &HomeScreen::releaseBlock});
}

void HomeScreen::releaseBlock() {
    int64_t elapsed = Scheduler::instance().now() - _blockStartTime;
    if (elapsed < BLOCK_DELAY)
        return _timer.start(std::max<int64_t>(elapsed, MIN_TIMEOUT_DELAY), {this, &HomeScreen::releaseBlock});

    showContent();
    _blockPreloader->graphics()->removeFromParent();
    // Armed before the tour hears of the town: a step that it ends there may open a window at once, and that
    // clears the town and stops this timer.
    _timer.start(2 * MIN_TIMEOUT_DELAY, {this, [this] { _scene->graphics()->setTouchable(true); }});
    Tutorial::registerNode(this);
    Tutorial::addActionsFrom(this);
    _screenReady.setReady();
    Tutorial::events().triggerEqualDataCondition("homeScreenShowed");
    view().startupDialogs->showNext();
}

void HomeScreen::showContent() {
    PopupStashEventParams source("main_screen");
    _buttons = make<DestinationButtons>(source);
    _scene = _asset->create<HomeScreenScene>("home_scene");
    _scene->connect(*_buttons);
    _scene->graphics()->setTouchable(false);
    moveClouds();
    addChild(_scene->graphics());
    _guiLayer = add<GUILayer>(*_buttons, source);
}

void HomeScreen::clear() {
    _timer.stop();
    GameTimer::instance().oneFrameTimer.remove(this, &HomeScreen::build);
    view().stage->signal_keyDown.remove(this, &HomeScreen::onKeyDown);
    AssetStorage::instance().globalLoader->cancelCallback({this, &HomeScreen::releaseBlock});
    if (!_scene)
        return;
    std::exchange(_buttons, nullptr)->dispose();
    removeChild(std::exchange(_scene, nullptr)->graphics(), true);
    removeChild(std::exchange(_guiLayer, nullptr), true);
}

void HomeScreen::releaseAsset() {
    if (Ref<RsxGameAsset> asset = std::exchange(_asset, nullptr)) {
        asset->dropUsage(this);
        asset->dropData();
    }
}

void HomeScreen::moveClouds() {
    if (_scene)
        _scene->setTime(clock().elapsedTime());
}

void HomeScreen::onOutOfMemory(const Object* owner) {
    // Not `active`, which is still false while the town is on display for the first time.
    if (owner != this && !parent())
        hide();
}

void HomeScreen::onKeyDown(KeyEvent& event) {
    if (event.consumed || (event.key != Key::Back && event.key != Key::F1))
        return;
    event.consume();
    // The side bar's shown rest is closed first, as a window would be.
    if (_guiLayer && _guiLayer->foldSideBar())
        return;
    if (!Tutorial::inputIsBlocked())
        openPopup<ExitPopup>({});
}

} // namespace velmora
