/*
 * Switches between full-screen views through a queue of add and remove requests that are carried
 * out one at a time. `request` starts `next` only when no change is running, and each change ends
 * by calling `next` again, directly or once the screen's latch is ready. The back of `_presented`
 * is the current screen, the only one in the container and the only one whose clock runs.
 */
#include "game/ui/screens/screen_manager.h"

#include "display/tween.h"
#include "game/ui/popups/popup_manager.h"

#include <algorithm>

namespace velmora {

GameScreen::GameScreen(GameScreenType type, bool requiresComplete)
    : _type(type), _requiresComplete(requiresComplete), _clock(make<AnimationClock>()) {}

void GameScreen::activate() {
    _active = true;
    onActivate();
}

void GameScreen::deactivate() {
    _active = false;
    onDeactivate();
}

IExpectant DialogScreen::show() {
    GamePopupManager::instance().activate();
    return GameScreen::show();
}

IExpectant DialogScreen::hide() {
    GamePopupManager::instance().deactivate();
    return GameScreen::hide();
}

void GameScreenManager::initialize(Ref<Sprite> container, Ref<GameScreen> home) {
    using enum GameScreenType;
    _container = std::move(container);
    _screens[Home] = std::move(home);
    // Both screens must be registered before the first request, which runs at once and looks its
    // screen up in the map.
    _screens[Dialog] = make<DialogScreen>();
    addScreen(Home);
    animationClock().join(this);
    GamePopupManager::instance().init(_screens[Dialog], {this, [this] { addScreen(Dialog); }},
                                      {this, [this] { removeScreen(Dialog); }});
}

void GameScreenManager::advanceTime(double seconds) {
    if (GameScreen* screen = currentScreen())
        screen->clock().advanceTime(seconds);
}

void GameScreenManager::dispose() {
    // With the queue and stack emptied first, nothing is current while the screens are disposed.
    _queue.clear();
    _presented.clear();
    for (auto& [type, screen] : _screens)
        screen->dispose();
}

void GameScreenManager::request(ScreenShowData data) {
    _queue.push_back(data);
    if (!_isChanging)
        next();
}

void GameScreenManager::next() {
    _isChanging = !_queue.empty();
    if (!_isChanging)
        return;
    ScreenShowData data = _queue.front();
    _queue.pop_front();
    try {
        data.addScreen ? showScreen(*getScreen(data.type)) : hideScreen(*getScreen(data.type));
    } catch (...) {
        // One window that fails to build must not freeze every later change of screen.
        _isChanging = false;
        throw;
    }
}

void GameScreenManager::showScreen(GameScreen& screen) {
    GameScreen* covered = currentScreen();
    // Every early exit must still call `next`, or `_isChanging` would stay set and block all later
    // requests.
    if (covered == &screen)
        return next();
    if (covered) {
        covered->deactivate();
        covered->removeFromParent();
    }
    // A screen that lies lower in the stack moves to the top instead of being listed twice.
    std::erase(_presented, &screen);
    _presented.push_back(&screen);
    _container->addChild(&screen);
    screenChangeSignal.dispatch(&screen);

    IExpectant shown = screen.show();
    if (screen.requiresComplete())
        shown.isReady(this, &GameScreenManager::next);
    else
        next();
}

void GameScreenManager::hideScreen(GameScreen& screen) {
    if (std::ranges::count(_presented, &screen) == 0)
        return next();
    IExpectant hidden = screen.hide();
    // Only the current screen's hiding is waited for; a covered one is not on display.
    if (&screen == currentScreen() && screen.requiresComplete())
        hidden.isReady(this, [this, &screen] { completeHide(screen); });
    else
        completeHide(screen);
}

void GameScreenManager::completeHide(GameScreen& screen) {
    // Must be read before the erase, which changes what is current. Removing a covered screen must
    // not activate the top one again.
    bool wasCurrent = &screen == currentScreen();
    std::erase(_presented, &screen);
    screen.removeFromParent();
    if (GameScreen* uncovered = currentScreen(); uncovered && wasCurrent) {
        _container->addChild(uncovered);
        uncovered->activate();
    }
    screenChangeSignal.dispatch(currentScreen());
    next();
}

} // namespace velmora
