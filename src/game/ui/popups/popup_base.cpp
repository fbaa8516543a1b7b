/*
 * Carries a window through its life: it is named, handed to the popup manager, built once,
 * activated and deactivated, and finally closed and disposed of. The content can be unloaded in
 * between, and the _unloaded flag makes the next activation load it again. Builds go through
 * buildOrClose, so a failure closes the window before the error travels on. Placing relies on
 * windowPlace, which FullScreenPopupParams shares, so that edges and window agree.
 */
#include "game/ui/popups/popup_base.h"

#include "base/logger.h"
#include "base/numbers.h"
#include "game/assets/rsx_game_asset.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/screen_data.h"
#include "game/ui/view_services.h"

#include <cmath>

namespace velmora {

PopupBase::PopupBase(std::optional<std::string> windowName) : _givenName(std::move(windowName)) {
    _stashParams.setActionType("open");
}

void PopupBase::construct() {
    LayoutGroup::construct();
    // Done here and not in the constructor, where a virtual call would not reach a derived class's
    // getWindowName(). A given name that is empty still counts as given and gets no fallback.
    _stashParams.setWindowName(_givenName ? *_givenName : getWindowName().value_or(typeName()));
}

FullScreenPopupParams PopupBase::takeFullScreen() {
    const FullScreenPopupParams screen;
    setSize(screen.baseWidth, screen.baseHeight);
    return screen;
}

void PopupBase::open() {
    GamePopupManager::instance().addPopUp(this);
    // Checked after adding, so that a popup that ended while it was being added is not announced
    // as open.
    if (view().dialogManager && !disposed())
        view().dialogManager->popupOpen.dispatch(*this);
}

void PopupBase::open(const PopupStashEventParams& source) {
    stashSourceClick = source;
    open();
}

void PopupBase::openDelayed(int delayMs) {
    GamePopupManager::queuePopup(this, delayMs);
}

void PopupBase::close() {
    // One that still waits in the queue ends here too, so that it never shows without its mediator.
    if (!GamePopupManager::instance().removePopUp(this, true) && !disposed())
        dispose();
    closeSignal.dispatch(*this);
    if (view().dialogManager)
        view().dialogManager->popupClose.dispatch(*this);
}

void PopupBase::closeWithMediator() {
    if (_popupMediator)
        _popupMediator->close();
    else
        close();
}

void PopupBase::buildOrClose(const std::function<void()>& build) {
    try {
        build();
    } catch (...) {
        closeWithMediator();
        throw;
    }
}

void PopupBase::dispose() {
    // The flag is set before anything is torn down, so a call that comes back here during the
    // teardown returns at once, and disposed() is already true for the overrides that run below.
    if (std::exchange(_isDisposing, true))
        return;
    unload();
    if (_bg)
        _bg->dispose();
    _rewardFlight.stop();
    if (_rewardAnimations)
        _rewardAnimations->dispose();
    LayoutGroup::dispose();
}

void PopupBase::flyRewardsLater(int delayMs, const Delegate<>& fly) {
    _rewardFlight.start(delayMs, fly);
}

void PopupBase::runInitialization() {
    const int64_t start = Scheduler::instance().now();
    // If this throws, the rest is skipped: the popup stays uninitialised and signal_initialize is
    // not sent. Otherwise the flag is set before the signal, so listeners see isInitialized() as
    // true, and their time counts in the log.
    buildOrClose([this] { initialize(); });
    invalidate();
    _initializationCompleted = true;
    signal_initialize.dispatch();
    sendTimeLog("initializeTime", start);
}

void PopupBase::initialize() {
    LayoutGroup::initialize();
    // Without this, content unloaded before the first build would be loaded here and once more by
    // activate().
    _unloaded = false;
    load();
}

void PopupBase::unload() {
    onUnload();
    ensure(_unloaded, "an override of onUnload must call the base");
}

void PopupBase::onUnload() {
    removeChildren(true);
    _unloaded = true;
}

void PopupBase::activate() {
    _active = true;
    // The flag is cleared before loading, so each unload leads to one reload. onActivate() follows
    // the request for content, which may still be on its way.
    if (std::exchange(_unloaded, false))
        buildOrClose([this] { load(); });
    onActivate();
}

void PopupBase::deactivate() {
    _active = false;
    _rewardFlight.stop();
    if (_rewardAnimations) {
        _rewardAnimations->complete();
        _rewardAnimations->clearPanels();
    }
    onDeactivate();
}

void PopupBase::backAction() {
    if (!_initializationCompleted)
        return;
    if (loaded().isReady())
        onBackAction();
    else
        onBackActionWhileLoading();
}

void PopupBase::onBackAction() {
    closeWithMediator();
}

// Halves round upwards, also below zero: a window 3 units wider than the area gives -1.5 and
// stands at -1, where std::round would give -2.
Point windowPlace(double width, double height) {
    const UiScreenArea& area = screenData().uiArea();
    // A window is centred by floor(v + 0.5), as it always was.
    const auto centre = [](double v) { return std::floor(v + 0.5); };
    return {area.left + centre((area.width - width) / 2), area.top + centre((area.height - height) / 2)};
}

void PopupBase::onScreenResize() {
    // The scale comes first because width() and height() must be in stage units when the place is
    // worked out.
    setScale(screenData().uiArea().scale);
    const Point place = windowPlace(width(), height());
    setPosition(place.x, place.y);
}

PopupStashEventParams PopupBase::stashClick(const std::string& buttonName) const {
    return Stash::click(buttonName, _stashParams);
}

void PopupBase::sendTimeLog(const char* type, int64_t startTime) const {
    Stash::sendClientStat("timeLog",
                          Json::object({{"type", type},
                                        {"param", _stashParams.windowName()},
                                        {"milliseconds", Scheduler::instance().now() - startTime}}));
}

Ref<ResourcePanelValueObjectGroup> PopupBase::resourcePanelList() {
    return _popupMediator ? _popupMediator->resourcePanelList() : nullptr;
}

DisplayObject* PopupBase::bg() {
    // The background is made, and its asset requested, only when someone first asks for it; until
    // then setBgData() just stores the data.
    if (!_bg && _bgData.asset) {
        _bg = make<PopupBg>();
        _bg->setBgData(_bgData);
    }
    return _bg ? _bg->graphics() : nullptr;
}

Texture* PopupBase::backdropFrom(const RsxGameAsset* asset, std::string_view clip) {
    return asset && asset->completed() ? asset->getTexture(clip) : nullptr;
}

void PopupBase::setBgData(PopupBgData data) {
    _bgData = std::move(data);
    if (_bg)
        _bg->setBgData(_bgData);
}

} // namespace velmora
