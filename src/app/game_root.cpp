/*
 * Builds the root of the running game in steps that wait for what they need: construct waits for
 * the player's data, initialize for a place on the stage, and onStage then connects input,
 * tooltips, tutorial and the first screen. The layers made in initialize are handed on in onStage,
 * so that order must hold. A weak global points at the game; current may give null, while instance
 * insists that there is one.
 */
#include "base/game_timer.h"
#include "base/global.h"
#include "base/logger.h"
#include "features/debug/ui/global_keyboard.h"
#include "features/debug/ui/log_view.h"
#include "features/home/ui/home_screen.h"
#include "game/assets/sound_player.h"
#include "game/config/game_context.h"
#include "game/debug/click_loger.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/tooltips/tooltip_layer.h"

namespace velmora {

Game::Game() : screen(make<GameScreenManager>()) {
    // Set in the constructor, so that what the later steps build can already find the game. The
    // reference is weak and does not keep it alive.
    global<WeakRef<Game>>() = this;
}

Game* Game::current() {
    return global<WeakRef<Game>>();
}

Game& Game::instance() {
    ensure(current(), "the game has not started yet");
    return *current();
}

void Game::construct() {
    Player& player = GameModel::player();
    soundPlayer = make<GameSoundPlayer>(player.settings);
    if (player.isInited())
        initialize();
    else
        player.signal_update.initSignal.addOnce(this, &Game::initialize);
}

void Game::initialize() {
    navigator = make<GameNavigator>(GameModel::player());

    // The order of these calls is the drawing order, later above earlier: screens lie at the
    // bottom, the tutorial between the two interface layers, and tooltips on top.
    _screenLayer = add<Sprite>();
    resourcePanelsLayer = add<ResourcePanelsLayer>();
    _guiBottomLayer = add<Sprite>();
    _tutorialLayer = add<Sprite>();
    _guiTopLayer = add<Sprite>();
    addChild(TooltipLayerMediator::instance().tooltipLayer());

    if (stage())
        onStage();
    else
        signal_addedToStage.addOnce(this, &Game::onStage);
}

void Game::onStage() {
    Tutorial::initializeView(_tutorialLayer, _guiBottomLayer, _guiTopLayer);
    TooltipLayerMediator::instance().init(*stage());
    const Ref<GlobalKeyboardController> keyboard = make<GlobalKeyboardController>();
    keyboard->init(*stage());
    attach(keyboard);
    attach(make<ClickLoger>(*stage()));
    if (GameContext::instance().consoleEnabled)
        attach(make<LogView>(*stage()));
    screen->initialize(_screenLayer, make<HomeScreen>());
    // This is ahead of the start-up dialogs, so a tutorial that starts holds them back.
    view().viewReady().isReady(this, [] { Tutorial::start(); });
    signal_enterFrame.add(this, [] { GameTimer::instance().nextFrame(); });
}

void Game::dispose() {
    // The screen manager and the sound player are members, not children in the display tree, so
    // they are disposed by hand before the base class takes the layers down.
    screen->dispose();
    soundPlayer->dispose();
    Sprite::dispose();
}

} // namespace velmora
