#pragma once

#include "base/signal.h"
#include "game/web/web_view_bridge_external.h"

namespace velmora {

class WebView;

/// Shows an HTML page in the embedded web view and lets the page and the game call each other's functions.
///
/// The game runs `Verrin.doCall('<message>');` in the page; the page answers by navigating to an address
/// marked with `MESSAGE_MARK`, which the bridge refuses and hands to its codec (`WebViewBridgeExternal`).
/// One bridge serves one open web window.
class WebViewBridge : public Object {
public:
    using AppFunction = WebViewBridgeExternal::AppFunction;
    using PageCallback = WebViewBridgeExternal::PageCallback;

    static constexpr std::string_view MESSAGE_MARK = "[SWVData]";
    static constexpr std::string_view ERROR_FUNCTION = "__error";
    static constexpr std::string_view ERROR_KEY = "WebViewBridge:: error";

    /// The address a loaded page is placed under: the configuration's service "webPagesBaseUrl", or ours.
    static std::string internalBaseUrl();
    /// What takes the place of every "<head>" of a page: the tag and the page side of the bridge.
    static const std::string& injection();
    /// Every exact "<head>" replaced by `injection`; other spellings are left alone.
    static std::string inject(std::string_view html);

    /// Without a web view (the device has none) the bridge shows nothing and passes nothing.
    explicit WebViewBridge(Ref<WebView> view);
    ~WebViewBridge() override;

    Signal<> signal_pageFinished;
    Signal<const std::string&> signal_error;
    /// The web view was closed from its own side, as by the device's back key.
    Signal<> signal_backClicked;

    /// Loads the page, placed under `internalBaseUrl` + "/" + path when a path is given.
    void openData(std::string_view html, const std::string& path = {});
    /// In window pixels, with the window pixels that a page pixel covers.
    void setViewPort(double x, double y, double width, double height, double zoom = 1);
    void callJS(const std::string& script);
    /// Runs in the page, through the codec.
    void call(const std::string& functionName, PageCallback callback = {}, std::vector<Json> arguments = {});
    void addCallback(const std::string& name, AppFunction function);
    /// Takes the page out of sight and back; it keeps its state meanwhile.
    void setHidden(bool hidden);
    void closeWebView();
    /// Drops the web view and every function; nothing is used after it.
    void dispose() override;

    /// The navigation listener: false when the address was a message, which is then handled.
    bool navigating(const std::string& address);

private:
    void applyViewPort();

    Ref<WebView> _view;
    Ref<WebViewBridgeExternal> _external;
    double _x = 0, _y = 0, _width = 1024, _height = 768, _zoom = 1;
};

} // namespace velmora
