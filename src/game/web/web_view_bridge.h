#pragma once

#include "base/json.h"
#include "base/object.h"
#include "base/signal.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class WebView;

/// Shows an HTML page in the embedded web view and lets the page and the game call each other's functions.
///
/// The game runs `Verrin.doCall('<message>');` in the page; the page answers by navigating to an address
/// marked with `MESSAGE_MARK`, which the bridge refuses and decodes. A message is JSON, URI-component
/// encoded, then Base64 (see `encode`). One bridge serves one open web window.
class WebViewBridge : public Object {
public:
    /// Given the page's arguments; an absent result answers nothing, so the page only gets its queue back.
    using AppFunction = std::function<Json(const std::vector<Json>& arguments)>;
    using PageCallback = std::function<void(const Json& result)>;

    static constexpr std::string_view MESSAGE_MARK = "[SWVData]";
    static constexpr std::string_view REPLY_MARK = "[SWVMethod]";
    static constexpr std::string_view ERROR_FUNCTION = "__error";
    static constexpr std::string_view ERROR_KEY = "WebViewBridge:: error";
    static constexpr std::string_view RELEASE_SCRIPT = "Verrin.doNext(null);";

    /// The address a loaded page is placed under: the configuration's service "webPagesBaseUrl", or ours.
    static std::string internalBaseUrl();
    /// What takes the place of every "<head>" of a page: the tag and the page side of the bridge.
    static const std::string& injection();
    /// Every exact "<head>" replaced by `injection`; other spellings are left alone.
    static std::string inject(std::string_view html);

    /// JSON text, URI-component encoded, then standard Base64.
    static std::string encode(const Json& message);
    /// Throws `DataError` or `JsonError` for text that is not a message.
    static Json decode(std::string_view text);
    /// As the page's decodeURIComponent; throws `DataError` for a broken escape.
    static std::string uriComponentDecode(std::string_view text);
    static std::string uriComponentEncode(std::string_view text);

    /// Without a web view (the device has none) the bridge shows nothing and passes nothing.
    explicit WebViewBridge(Ref<WebView> view);
    ~WebViewBridge() override;

    Signal<> signal_pageFinished;
    Signal<const std::string&> signal_error;
    /// The web view was closed from its own side, as by the device's back key.
    Signal<> signal_backClicked;

    /// Loads the page, placed under `internalBaseUrl` + "/" + path when a path is given.
    void openData(std::string_view html, const std::string& path = {});
    /// In window pixels.
    void setViewPort(double x, double y, double width, double height);
    void callJS(const std::string& script);
    /// Calls a page function; a callback receives its result (a later call of the same name takes over).
    void call(const std::string& functionName, PageCallback callback = {}, std::vector<Json> arguments = {});
    /// Makes a function callable by the page, replacing one of the same name.
    void addCallback(const std::string& name, AppFunction function);
    void closeWebView();
    /// Drops the web view and every function; nothing is used after it.
    void dispose() override;

    /// The navigation listener: false when the address was a message, which is then handled.
    bool navigating(const std::string& address);

private:
    void receive(std::string_view encoded);
    void applyViewPort();

    Ref<WebView> _view;
    std::map<std::string, AppFunction, std::less<>> _functions;
    std::map<std::string, PageCallback, std::less<>> _replies;
    double _x = 0, _y = 0, _width = 1024, _height = 768;
};

} // namespace velmora
