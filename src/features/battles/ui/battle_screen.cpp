/*
 * Keeps one screen in a global holder, made on first request, and lends it to one battle thread at
 * a time. `start` clears away the previous thread before it builds the scene and HUD for the new
 * one. `close` tears the same things down and empties the holder, so that the next `instance()`
 * makes a fresh screen. While a thread is set, activating the window plays its controller, and
 * deactivating it pauses an unfinished battle.
 */
#include "features/battles/ui/battle_screen.h"

#include "base/global.h"
#include "clip/display/clip_display_node.h"
#include "display/filters.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/hud/battle_gui_view.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_scene.h"
#include "features/battles/ui/scene/battle_sounds.h"
#include "features/battles/ui/scene/battleground.h"
#include "game/assets/typed_assets.h"
#include "game/ui/popups/popup_manager.h"

namespace velmora {
namespace {

struct TheScreen {
    Ref<BattleScreen> screen;
};

Ref<BattleGuiViewBase> createGui(BattleHudKind kind) {
    switch (kind) {
    case BattleHudKind::Replay: return make<BattleReplayGuiView>();
    case BattleHudKind::WithUsers: return make<BattleGuiViewWithUsers>();
    default: return make<BattleGuiView>();
    }
}

} // namespace

void closeBattleScreen() {
    BattleScreen::instance().close();
}

bool isBattleShown() {
    // Asking creates the screen if there is none; a fresh one has no scene, so the answer is still
    // false.
    return BattleScreen::instance().scene() != nullptr;
}

BattleScreen& BattleScreen::instance() {
    Ref<BattleScreen>& screen = global<TheScreen>().screen;
    if (!screen)
        screen = make<BattleScreen>();
    return *screen;
}

BattleMediatorObjects* BattleScreen::objects() const {
    return _thread ? _thread->objects() : nullptr;
}

void BattleScreen::open() {
    GamePopupManager::instance().addPopUp(this);
    animationClock().join(this);
}

void BattleScreen::start(BattleThread& thread) {
    clear();
    _thread = &thread;
    _scene = make<BattleScene>(thread.controller()->soundConfig.get());
    _gui = createGui(thread.hudKind());
    addChild(_scene->graphics());
    addChild(_gui->graphics);
    _gui->graphics->setFilter(make<RegroupFilter>());
    _gui->subscribeSceneGraphics(*_scene->graphics());
}

void BattleScreen::clear() {
    // The battle's figures leave their spare colour filters behind, which no window after it needs.
    ClipDisplayNode::clearFilterCache();
    // The member is emptied before anything is disposed, so a `clear` that is reached again
    // meanwhile finds null and returns.
    const Ref<BattleThread> thread = std::exchange(_thread, nullptr);
    if (!thread)
        return;
    // Gathered before the thread is disposed, because that disposes its waves too. The drop itself
    // comes last, once the scene and HUD that used the assets are disposed.
    AssetList assets;
    for (const Ref<BattleAsset>& wave : thread->getBattles()) {
        assets.push_back(wave->getSceneAsset());
        for (const Ref<RequestableAsset>& figure : wave->heroAssets())
            assets.push_back(figure);
    }
    thread->dispose();
    std::exchange(_gui, nullptr)->dispose();
    std::exchange(_scene, nullptr)->dispose();
    AssetStorage::dropUnusedAssets(assets);
}

void BattleScreen::close() {
    animationClock().leave(this);
    clear();
    // The holder is emptied only if it still holds this screen, so closing an older one leaves its
    // successor in place.
    if (Ref<BattleScreen>& current = global<TheScreen>().screen; current == this)
        current.reset();
    GamePopupManager::instance().removePopUp(this, true);
}

bool BattleScreen::hidesStage() const {
    return _scene && _scene->battlegroundController->coversScreen();
}

void BattleScreen::onActivate() {
    if (_thread)
        _thread->controller()->play(this);
}

void BattleScreen::onDeactivate() {
    if (_thread && !_thread->completed())
        _thread->controller()->pause(this, false);
}

void BattleScreen::onBackAction() {
    if (_gui)
        _gui->onBackKey();
}

BattleScreen* battleWithScene() {
    BattleScreen* screen = isBattleShown() ? &BattleScreen::instance() : nullptr;
    return screen && screen->scene() && screen->gui() ? screen : nullptr;
}

void showOverBattle(BattleScreen& screen, PopupBase& window) {
    screen.gui()->lockAndHideControlls();
    screen.gui()->addBattlePopup(window);
    screen.scene()->setBlur();
}

} // namespace velmora
