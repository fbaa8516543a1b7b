#pragma once

#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_base.h"
#include "game/web/web_view_bridge.h"

namespace velmora {

struct FullScreenPopupParams;
class RawDataFile;
class Stage;
class SpinnerSprite;

/// One page in the embedded web view over the whole screen, with a spinner until it has loaded. The page
/// source is an address (it has a "?") or the name of a file of the asset index.
class WebViewPopup : public PopupBase, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "webView";

    explicit WebViewPopup(std::string source);

    /// Opens the page of the navigation's data. A device without a web view opens an address in the browser
    /// instead, and says that it cannot show any other page.
    static NavigateExecutor getExecutor();
    /// The message for a page that this device cannot show; false when there is a web view.
    static bool refuseUnsupported(const std::string& source);

    void close() override;
    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void load() override;
    void onScreenResize() override;
    /// The page's functions; windows built on this one add theirs after the base's.
    virtual void addCallbacks();
    /// With `useSafe`, the page gets {"success", "data"} or {"success": false, "error"} for an answer.
    void addCallback(const std::string& name, WebViewBridge::AppFunction function, bool useSafe = true);
    virtual void pageFinishedHandler();

    Ref<WebViewBridge> _bridge;

private:
    void openPage(const FullScreenPopupParams& screen);
    void placePage(const FullScreenPopupParams& screen);
    void stopWaiting();
    void followCovers();
    void stopFollowingCovers();
    void onPageFile();

    std::string _source;
    Ref<RawDataFile> _file;
    Ref<SpinnerSprite> _spinner;
    /// The stage whose frames the first page waits for, until the spinner has been drawn.
    WeakRef<Stage> _waitingOn;
    int _framesBeforeEngine = 0;
    /// The stage whose frames tell the page when the game covers its windows.
    WeakRef<Stage> _coveredOn;
    bool _covered = false;
};

} // namespace velmora
