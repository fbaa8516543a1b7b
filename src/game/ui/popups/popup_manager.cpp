#include "game/ui/popups/popup_manager.h"

#include "base/global.h"
#include "base/logger.h"
#include "controls/text_input.h"
#include "display/image.h"
#include "display/stage.h"
#include "game/assets/popup_theme.h"
#include "game/debug/click_loger.h"
#include "game/server/stash.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/popups/stackable_popup.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/screen_data.h"
#include "game/ui/shell/lock_screen.h"
#include "game/ui/view_services.h"

#include <algorithm>

namespace velmora {

namespace {

void sendWindowStat(const char* type, const PopupBase& popup) {
    if (!popup.stashParams().windowName().empty())
        Stash::queue({type, popup.stashParams()});
}

void showToTutorial(DisplayObject& popup) {
    if (const auto* presenter = as<ITutorialNodePresenter>(&popup))
        Tutorial::registerNode(presenter);
    else
        Tutorial::updateActions();
}

void hideFromTutorial(DisplayObject& popup) {
    if (const auto* presenter = as<ITutorialNodePresenter>(&popup))
        Tutorial::unregister(presenter);
}

/// A window has no buttons to point at until it has loaded.
void enterTutorial(DisplayObject& popup) {
    auto* window = as<PopupBase>(&popup);
    const IExpectant loaded = window ? window->loaded() : Expectant::COMPLETED;
    if (auto* provider = as<ITutorialActionProvider>(&popup))
        loaded.isReady(&popup, [provider] { Tutorial::addActionsFrom(provider); });

    const auto showUnlessCovered = [&popup] {
        if (popup.parent())
            showToTutorial(popup);
    };
    const auto* presenter = as<ITutorialNodePresenter>(&popup);
    if (presenter && !Tutorial::isTutorialShouldWaitNode(presenter->tutorialNode()))
        loaded.isReady(&popup, showUnlessCovered);
    else
        showUnlessCovered();
}

// A press that comes as a window appears was aimed at what stood there before: the button that opened it, the
// window that it covers, a hero's portrait as a battle ends. A window whose parts load later appears again
// when they are built.
void holdPressesAsItAppears(DisplayObject& popup) {
    const auto hold = [] {
        if (Stage* stage = Stage::current())
            stage->holdPresses();
    };
    hold();
    if (auto* window = as<PopupBase>(&popup))
        window->loaded().isReady(&popup, hold);
}

void leaveTutorial(DisplayObject& popup) {
    if (auto* provider = as<ITutorialActionProvider>(&popup))
        Tutorial::removeActionsFrom(provider);
    else
        Tutorial::updateActions();
    hideFromTutorial(popup);
}

} // namespace

void PopupQueueManager::queuePopup(Ref<PopupBase> popup, int delayMs) {
    _entries.push_back({std::move(popup), delayMs});
    if (GamePopupManager::instance().popupCount() == 0)
        delayedQueueStartTimer();
}

void PopupQueueManager::delayedQueueStartTimer() {
    std::erase_if(_entries, [](const PopupQueueEntry& entry) { return entry.popup->disposed(); });
    if (_entries.empty())
        return;
    if (_entries.front().delay == 0)
        showNext();
    else
        _timer.start(_entries.front().delay, {this, &PopupQueueManager::onTimer});
}

void PopupQueueManager::onTimer() {
    if (!_entries.empty() && GamePopupManager::instance().popupCount() == 0)
        showNext();
}

void PopupQueueManager::showNext() {
    const Ref<PopupBase> popup = _entries.front().popup;
    _entries.pop_front();
    if (popup->disposed())
        delayedQueueStartTimer();
    else
        GamePopupManager::instance().addPopUp(popup);
}

GamePopupManager& GamePopupManager::instance() {
    return global<GamePopupManager>();
}

void GamePopupManager::construct() {
    _queue = make<PopupQueueManager>();
    signal_popupAdded.add(_queue, &PopupQueueManager::delayedQueueStopTimer);
    signal_popupRemoved.add(_queue, &PopupQueueManager::delayedQueueStartTimer);
}

void GamePopupManager::init(Ref<Sprite> screen, const Delegate<>& show, const Delegate<>& hide) {
    const Ref<Sprite> early = std::exchange(_screen, std::move(screen));
    _showScreen = show;
    _hideScreen = hide;
    screenData().resize.add(this, &GamePopupManager::onResize);
    Stage::current()->signal_keyDown.add(this, &GamePopupManager::onKeyDown);
    if (early)
        takeWindowsFrom(*early);
}

// The start may open a window before the game has made its window screen: the message of a call answered with
// a soft error while the assets still load. Left on the stage, it would stand above the lock screen's dim and
// message for good.
void GamePopupManager::takeWindowsFrom(Sprite& early) {
    while (early.numChildren() > 0)
        _screen->addChild(early.getChildAt(0));
    early.removeFromParent();
    if (_active) {
        deactivate();
        _showScreen();
    }
}

void GamePopupManager::useStage() {
    const auto show = [this] {
        if (!_active) {
            Stage::current()->addChild(_screen);
            activate();
        }
    };
    init(make<Sprite>(), {this, show}, {this, &GamePopupManager::deactivate});
}

void GamePopupManager::closeAll() {
    closeAllAbove(nullptr);
}

void GamePopupManager::closeAllAbove(const DisplayObject* base) {
    GamePopupManager& manager = instance();
    std::vector<Ref<DisplayObject>> above = manager._popups;
    const auto found = std::find_if(above.begin(), above.end(),
                                    [base](const Ref<DisplayObject>& popup) { return popup.get() == base; });
    if (found != above.end())
        above.erase(above.begin(), found + 1);
    for (const Ref<DisplayObject>& popup : above) {
        if (!manager.isPopUp(popup))
            continue;
        // A window is closed rather than merely removed, since somebody may be waiting for that.
        if (auto* window = as<PopupBase>(popup))
            window->closeWithMediator();
        manager.removePopUp(popup, true);
    }
}

DisplayObject* GamePopupManager::getTopPopup() {
    const auto& stack = instance()._modalStack;
    return stack.empty() ? nullptr : stack.back().get();
}

void GamePopupManager::add(PopupMediator& mediator) {
    instance().addPopUp(mediator.createPopup());
}

void GamePopupManager::queuePopup(Ref<PopupBase> popup, int delayMs) {
    instance()._queue->queuePopup(std::move(popup), delayMs);
}

void GamePopupManager::activate() {
    _active = true;
    if (auto* top = as<PopupBase>(getTopPopup()); top && top->isInitialized())
        top->activate();
}

void GamePopupManager::deactivate() {
    _active = false;
    if (auto* top = as<PopupBase>(getTopPopup()))
        top->deactivate();
}

bool GamePopupManager::isPopUp(const DisplayObject* popup) const {
    return std::ranges::any_of(_popups, [popup](const auto& open) { return open.get() == popup; });
}

void GamePopupManager::addPopUp(Ref<DisplayObject> popup, bool isModal, bool isCentered) {
    auto* window = as<PopupBase>(popup);
    ensure(window || !isCentered, "only a PopupBase can be centred");
    if (!_screen)
        useStage();
    _showScreen();
    if (!_popups.empty() && _popups.back() == popup)
        return;
    // One that is open further down comes to the top, and is not listed twice.
    std::erase(_popups, popup);
    std::erase(_modalStack, popup);
    std::erase(_centered, popup);

    if (isModal)
        pushModal(*popup);
    else if (auto* last = _popups.empty() ? nullptr : as<PopupBase>(_popups.back()))
        last->deactivate();
    removeResourcePanel();
    _popups.push_back(popup);
    if (window && !as<IStackablePopup>(window))
        closeOthersOfClass(*window);

    display(*popup);
    if (window)
        window->validate();
    // A window may close itself as it is built.
    if (!isPopUp(popup))
        return;
    if (isCentered) {
        _centered.push_back(window);
        window->signal_resize.add(this, [this, window] { centerPopUp(*window); });
        centerPopUp(*window);
    }
    announce(*popup);
}

void GamePopupManager::announce(DisplayObject& popup) {
    auto* window = as<PopupBase>(&popup);
    signal_popupAdded.dispatch(popup);
    if (window && view().dialogManager)
        view().dialogManager->popupOpen.dispatch(*window);
    if (!isPopUp(&popup))
        return;

    // The window, or a listener, may have opened another over it by now.
    if (_popups.back() == &popup) {
        resourcePanel().setPopup(window, *_screen);
        if (window && _active)
            window->activate();
    }
    enterTutorial(popup);
    if (window) {
        if (!window->stashSourceClick.windowName().empty() || !window->stashSourceClick.buttonName().empty())
            window->_stashParams.setPrevious(window->stashSourceClick);
        sendWindowStat(StashEventDescription::WINDOW_OPEN, *window);
    }
    ClickLoger::trigger_guiState();
}

void GamePopupManager::pushModal(DisplayObject& popup) {
    if (!_modalStack.empty())
        cover(*_modalStack.back());
    _modalStack.push_back(&popup);
    if (!_overlay) {
        _overlay = make<Image>(popupTheme().getTexture("city_bg"));
        TouchClickController::attachTo(*_overlay).onClick.add(this, &GamePopupManager::onOverlayTap);
    }
    _overlay->setSize(screenData().appArea().width, screenData().appArea().height);
    showBackdrop();
    _screen->addChild(_overlay);
}

// The town that the top window stands on: the nearest one beneath it, else the home town.
void GamePopupManager::showBackdrop() {
    Texture* town = nullptr;
    for (auto below = _modalStack.rbegin() + 1; !town && below < _modalStack.rend(); ++below)
        if (auto* window = as<PopupBase>(below->get()))
            town = window->backdrop();
    _overlay->setTexture(town ? town : popupTheme().getTexture("city_bg"));
}

void GamePopupManager::closeOthersOfClass(const PopupBase& popup) {
    for (const Ref<DisplayObject>& open : std::vector(_popups)) {
        auto* other = as<PopupBase>(open);
        if (other && other != &popup && typeid(*other) == typeid(popup) && removePopUp(other, true))
            other->close();
    }
}

void GamePopupManager::display(DisplayObject& popup) {
    if (auto* window = as<PopupBase>(&popup); window && window->bg())
        _screen->addChild(window->bg());
    _screen->addChild(&popup);
    holdPressesAsItAppears(popup);
}

void GamePopupManager::cover(DisplayObject& popup) {
    popup.removeFromParent();
    hideFromTutorial(popup);
    if (auto* window = as<PopupBase>(&popup)) {
        window->deactivate();
        if (window->_bg)
            window->_bg->graphics()->removeFromParent();
    }
}

void GamePopupManager::uncover(DisplayObject& popup) {
    display(popup);
    // A window opened over it without modality stayed on show under the one that covered it, and comes back
    // above it, still the one that takes the touches and the back key.
    for (auto above = std::ranges::find(_popups, &popup, &Ref<DisplayObject>::get); above != _popups.end();
         ++above)
        if (above->get() != &popup && (*above)->parent())
            display(**above);
    auto* top = as<PopupBase>(topMostPopup());
    resourcePanel().setPopup(top, *_screen);
    if (top && _active)
        top->activate();
    showToTutorial(popup);
}

DisplayObject* GamePopupManager::removePopUp(DisplayObject* popup, bool dispose) {
    if (!isPopUp(popup))
        return nullptr;
    const bool wasTop = popup == getTopPopup();
    if (wasTop)
        removeResourcePanel();
    unregister(*popup);
    popup->removeFromParent();
    if (dispose)
        popup->dispose();

    if (wasTop && !_modalStack.empty()) {
        showBackdrop();
        // The disposal may have opened a new top, which is shown already.
        if (!_modalStack.back()->parent())
            uncover(*_modalStack.back());
    } else if (_popups.empty()) {
        removeResourcePanel();
        _hideScreen();
    } else if (auto* last = as<PopupBase>(_popups.back()); last && last->isInitialized()) {
        last->activate();
    }
    signal_popupRemoved.dispatch(*popup);
    return popup;
}

void GamePopupManager::unregister(DisplayObject& popup) {
    std::erase(_popups, &popup);
    std::erase(_modalStack, &popup);
    std::erase(_centered, &popup);
    leaveTutorial(popup);
    if (auto* window = as<PopupBase>(&popup)) {
        window->signal_resize.removeAll(this);
        window->deactivate();
        if (const Ref<PopupBg> bg = std::exchange(window->_bg, nullptr)) {
            bg->graphics()->removeFromParent();
            bg->dispose();
        }
        sendWindowStat(StashEventDescription::WINDOW_CLOSE, *window);
    }
    if (_modalStack.empty() && _overlay)
        _overlay->removeFromParent();
}

void GamePopupManager::shiftModalPopupToBottom(DisplayObject* popup) {
    const auto place = std::ranges::find(_modalStack, popup, &Ref<DisplayObject>::get);
    if (place == _modalStack.end() || place == _modalStack.begin())
        return;
    const bool wasTop = popup == getTopPopup();
    std::rotate(_modalStack.begin(), place, place + 1);
    if (wasTop) {
        removeResourcePanel();
        cover(*popup);
        uncover(*_modalStack.back());
    }
}

void GamePopupManager::centerPopUp(PopupBase& popup) {
    popup.validate();
    popup.onScreenResize();
}

void GamePopupManager::topMostPopupBackAction() {
    if (auto* top = as<PopupBase>(topMostPopup()))
        top->backAction();
}

DisplayObject* GamePopupManager::topMostPopup() const {
    // After a shift to the bottom, the newest popup is not the one that the player sees.
    for (auto popup = _popups.rbegin(); popup != _popups.rend(); ++popup)
        if ((*popup)->parent())
            return *popup;
    return nullptr;
}

void GamePopupManager::onOverlayTap() {
    auto* top = as<PopupBase>(topMostPopup());
    if (as<IEscClosable>(top))
        top->closeWithMediator();
}

void GamePopupManager::onKeyDown(KeyEvent& event) {
    if (event.key != Key::Back || event.consumed)
        return;
    if (_sheetBack) {
        event.consume();
        return _sheetBack();
    }
    // The game goes on by itself once the lock lifts, and a call's answer may bring a window that the player
    // must see, as a paid chest's rewards. Stopped here, the key reaches neither a window nor the town, which
    // listens after the manager. The platform's sheet stands over the lock, and takes the key first.
    if (view().lockScreen->holdsKeys())
        return event.consume();
    // A field being typed in takes the key first, as a phone's back key puts its keyboard away: the field
    // is left, and the window with what was typed in it stays until the key comes again.
    if (TextInput* input = TextInput::focused()) {
        event.consume();
        return input->leaveFocus();
    }
    if (!_active)
        return;
    event.consume();
    if (Tutorial::backIsAllowed())
        topMostPopupBackAction();
}

void GamePopupManager::onResize() {
    if (_overlay)
        _overlay->setSize(screenData().appArea().width, screenData().appArea().height);
    for (const Ref<PopupBase>& popup : std::vector(_centered))
        centerPopUp(*popup);
}

PopupResourcePanelMediator& GamePopupManager::resourcePanel() {
    if (!_resourcePanel)
        _resourcePanel = make<PopupResourcePanelMediator>();
    return *_resourcePanel;
}

void GamePopupManager::removeResourcePanel() {
    if (_resourcePanel && _resourcePanel->panel()->parent()) {
        _resourcePanel->panel()->removeFromParent();
        _resourcePanel->panel()->clear();
    }
}

} // namespace velmora
