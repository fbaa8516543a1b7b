#pragma once

#include "base/expectant.h"
#include "base/scheduler.h"
#include "controls/layout_group.h"
#include "game/server/stash_params.h"

#include <functional>

namespace velmora {

struct FullScreenPopupParams;
class PopupBg;
class PopupMediator;
class ResourcePanelValueObjectGroup;
class RewardAnimations;
class RsxGameAsset;
class Texture;

/// Marks a popup that a tap beside it closes.
class IEscClosable {
public:
    virtual ~IEscClosable() = default;
};

/// The clip that covers the screen behind a popup. Its origin is the middle of its top edge.
struct PopupBgData {
    /// Null for no background.
    Ref<RsxGameAsset> asset;
    std::string clipName;
    bool mirror = false;
};

/// Where a window of that size, in the stage's units, stands: in the middle of the UI area.
Point windowPlace(double width, double height);

/// The base of every window: its name, its life on the popup manager's stack and its place on the screen.
class PopupBase : public LayoutGroup {
public:
    static constexpr int DEFAULT_DELAY_MS = 1000;

    Signal<PopupBase&> closeSignal;
    /// The content is built, or on its way.
    Signal<> signal_initialize;
    /// The click that led here, for the statistics. Set it before opening.
    PopupStashEventParams stashSourceClick;

    /// Without a name it takes `getWindowName()`, or else its class's name. An empty one sends no statistics.
    explicit PopupBase(std::optional<std::string> windowName = {});

    virtual void open();
    void open(const PopupStashEventParams& source);
    /// Opens once no other window has been shown for that long.
    void openDelayed(int delayMs = DEFAULT_DELAY_MS);
    virtual void close();
    void dispose() override;
    /// What the back key does to the topmost popup.
    void backAction();
    /// Scales the popup and centres it in the UI area.
    virtual void onScreenResize();
    /// Gives a window that covers the screen the base frame's size; call it after `setupClip`, which sizes
    /// the popup to its clip's frame. Returns the screen's edges in the popup's coordinates.
    FullScreenPopupParams takeFullScreen();

    /// Null once the popup has closed.
    PopupMediator* popupMediator() const { return _popupMediator; }
    /// The source to give to clicks in this window.
    const PopupStashEventParams& stashParams() const { return _stashParams; }
    /// Logs a click in this window; the result is the source of whatever the click opens.
    PopupStashEventParams stashClick(const std::string& buttonName) const;
    /// Ready when the content is in.
    virtual IExpectant loaded() { return Expectant::COMPLETED; }
    bool isInitialized() const { return _initializationCompleted; }
    /// Whether it is the window that the player is using.
    bool active() const { return _active; }
    bool disposed() const { return _isDisposing; }
    /// A new group each time, or null.
    virtual Ref<ResourcePanelValueObjectGroup> resourcePanelList();

    /// Null without background data.
    DisplayObject* bg();
    /// What the windows opened over this one stand on, when it is a town of its own; null for the theme's
    /// home town.
    virtual Texture* backdrop() const { return nullptr; }
    void setBgData(PopupBgData data);

protected:
    /// A screen's own `backdrop`: its picture `clip` from its asset, once the asset is in; null before, so
    /// that the town stands behind a window that comes first.
    static Texture* backdropFrom(const RsxGameAsset* asset, std::string_view clip);
    void construct() override;
    /// The statistics' name when the constructor gives none, and the window that an adventure's finds look
    /// for in an `AsyncClipBasedPopup`. A window names itself in one of the two places, here if finds may
    /// show in it.
    virtual std::optional<std::string> getWindowName() const { return {}; }

    /// Runs once. Overrides call the base first, which calls `load`.
    void initialize() override;
    /// Builds or requests the content; it runs again at the first activation after an `unload`.
    virtual void load() {}
    /// Frees the content of a popup that is not active.
    void unload();
    /// Overrides call the base last.
    virtual void onUnload();
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onBackAction();
    virtual void onBackActionWhileLoading() {}

    /// Through the mediator, when there is one.
    void closeWithMediator();
    /// Builds part of the window; a build that throws closes the window, so that no half-built window or
    /// overlay stays over the screen, and the error goes on to be reported.
    void buildOrClose(const std::function<void()>& build);
    void sendTimeLog(const char* type, int64_t startTime) const;

    Ref<PopupMediator> _popupMediator;
    /// Sends the icons of the rewards that `_rewardAnimations` holds locked on their way `delayMs` from now,
    /// by `fly`. Leaving the window lands them at once, and closing it ends the wait.
    void flyRewardsLater(int delayMs, const Delegate<>& fly);

    /// A window in which rewards fly makes its own.
    Ref<RewardAnimations> _rewardAnimations;

private:
    friend class GamePopupManager;

    void runInitialization() final;
    void activate();
    void deactivate();

    Timer _rewardFlight;
    std::optional<std::string> _givenName;
    PopupStashEventParams _stashParams;
    PopupBgData _bgData;
    Ref<PopupBg> _bg;
    bool _isDisposing = false;
    bool _active = false;
    bool _unloaded = false;
    bool _initializationCompleted = false;
};

/// Makes a window that has no mediator, and opens it.
template <class T, class... Args>
Ref<T> openPopup(const PopupStashEventParams& source, Args&&... args) {
    Ref<T> popup = make<T>(std::forward<Args>(args)...);
    popup->stashSourceClick = source;
    popup->open();
    return popup;
}

} // namespace velmora
