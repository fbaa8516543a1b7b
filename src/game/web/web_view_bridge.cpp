/*
 * Places a script in the HTML it loads, and from then on carries messages between that page and
 * the game. Calls to the page go out as scripts through `callJS`; the page's messages come in as
 * navigations, which `navigating` recognises, refuses and passes to `_external`. The page sends
 * its next message only after the game has answered the last, so each accepted message must end in
 * a call or a release, which the codec sees to. The view may be null from the start or after
 * `dispose`, and the methods that use it then do nothing.
 */
#include "game/web/web_view_bridge.h"

#include "base/bytes.h"
#include "base/logger.h"
#include "base/strings.h"
#include "game/config/client_config.h"
#include "game/core/error_reports.h"
#include "platform/device_services.h"
#include "platform/platform.h"

namespace velmora {
namespace {

constexpr Logger logger("game.web::WebViewBridge");
constexpr std::string_view DEFAULT_BASE_URL = "https://pages.velmora.local";
constexpr std::string_view HEAD = "<head>";

// The page side. It sends one message at a time: the next leaves only after the game ran doNext or doCall.
constexpr std::string_view PAGE_SCRIPT = R"js(if (!window.Verrin) (function () {
var callbacks = {}, queue = [], busy = false, os = typeof _os == 'undefined' ? '' : _os;
if (!window.console) {
  var quiet = function () {};
  window.console = { error: quiet, warn: quiet, info: quiet, log: quiet };
}
function encode(message) { return btoa(encodeURIComponent(JSON.stringify(message))); }
function decode(text) { return JSON.parse(decodeURIComponent(atob(text))); }
function doNext(command) {
  if (command !== null && command !== undefined) {
    queue.push(command);
    if (busy) return;
  }
  busy = false;
  if (!queue.length) return;
  busy = true;
  window.location.href = 'verrin:' + queue.shift();
}
function call(name, callback) {
  var message = { method: name, arguments: Array.prototype.slice.call(arguments, 2) };
  if (callback) {
    message.callBack = '[SWVMethod]' + name;
    callbacks[message.callBack] = callback;
  }
  try { doNext('[SWVData]' + encode(message)); } catch (e) { console.error(e); }
}
function target(name) {
  if (name.indexOf('[SWVMethod]') >= 0) return callbacks[name];
  var parts = name.split('.'), found = window;
  for (var i = 0; i < parts.length && found; i++) found = found[parts[i]];
  return found;
}
function doCall(encoded) {
  try {
    var message = decode(encoded), found = target(message.method), result = false;
    if (typeof found == 'function') result = found.apply(window, message.arguments || []);
    else console.warn('target function not found:', message.method);
    doNext(null);
    if (message.callBack) call(message.callBack, null, result);
  } catch (e) {
    call('__error', null, String(e));
  }
}
window.onerror = function () {
  console.error.apply(console, arguments);
  call('__error', null, Array.prototype.slice.call(arguments, 0, 3));
  return true;
};
window.Verrin = { doNext: doNext, doCall: doCall, call: call };
})();)js";

} // namespace

std::string WebViewBridge::internalBaseUrl() {
    // A configured address wins; the built-in one stands in only when the configuration gives an
    // empty string.
    const std::string configured = ClientConfig::instance().service("webPagesBaseUrl");
    return configured.empty() ? std::string(DEFAULT_BASE_URL) : configured;
}

const std::string& WebViewBridge::injection() {
    // Built once, on first use. `_os` is declared ahead of the page script, which reads it as it
    // starts. The text begins with the tag itself, because `inject` drops the one it found.
    static const std::string text = concat(HEAD, "<script type=\"text/javascript\">var _os='",
                                           Platform::alias, "';", PAGE_SCRIPT, "</script>");
    return text;
}

std::string WebViewBridge::inject(std::string_view html) {
    std::string out;
    // Room for one tag; a page with more of them simply makes the string grow.
    out.reserve(html.size() + injection().size());
    for (size_t at = 0;;) {
        const size_t head = html.find(HEAD, at);
        // No tag is left, so the rest is copied as it is. A page without any exact tag comes out
        // unchanged and has no bridge in it.
        if (head == std::string_view::npos) {
            out.append(html.substr(at));
            return out;
        }
        out.append(html.substr(at, head - at)).append(injection());
        // The search goes on in the source, behind the tag, so the injected text is never
        // searched. For "a<head>b" the tag is at 1: "a" and the injection are written, and the
        // search resumes at 7. Should a page hold several tags, the script's check for
        // `window.Verrin` lets only the first copy set itself up.
        at = head + HEAD.size();
    }
}

WebViewBridge::WebViewBridge(Ref<WebView> view)
    : _view(std::move(view)), _external(make<WebViewBridgeExternal>(*this)) {
    // Receives the errors that the page script catches. The null result means there is nothing to
    // send back, so the page is only released.
    addCallback(std::string(ERROR_FUNCTION), [](const std::vector<Json>& arguments) {
        reportError(std::string(ERROR_KEY), {}, Json(arguments).dump());
        return Json();
    });
    // The codec exists by now, so functions can be added and the bridge disposed even without a
    // view.
    if (!_view)
        return;
    _view->signal_navigating.add(
        this, [this](const std::string& address, bool& allow) { allow = navigating(address); });
    // Shown only once the page has loaded and been drawn: until then the game's dimmed screen and the
    // window's spinner stay in sight.
    _view->signal_loaded.add(this, [this] {
        if (_view)
            _view->show();
        signal_pageFinished.dispatch();
    });
    _view->signal_error.add(this, [this](const std::string& error) { signal_error.dispatch(error); });
    _view->signal_closed.add(this, [this] { signal_backClicked.dispatch(); });
    // Gives the view the default area until `setViewPort` sets another.
    applyViewPort();
}

WebViewBridge::~WebViewBridge() {
    dispose();
}

void WebViewBridge::openData(std::string_view html, const std::string& path) {
    if (!_view)
        return;
    applyViewPort();
    _view->setBackgroundColor(0x00000000);
    // A path "help/a.html" gives the base address followed by "/help/a.html"; without a path the
    // page gets an empty address.
    _view->loadHtml(inject(html), path.empty() ? std::string() : concat(internalBaseUrl(), "/", path));
    applyViewPort();
}

void WebViewBridge::setViewPort(double x, double y, double width, double height, double zoom) {
    // Kept even when there is no view to apply it to; `openData` applies the stored values again
    // around each load.
    _x = x, _y = y, _width = width, _height = height, _zoom = zoom;
    applyViewPort();
}

void WebViewBridge::applyViewPort() {
    if (!_view)
        return;
    _view->setViewPort(_x, _y, _width, _height);
    _view->setZoom(_zoom);
}

void WebViewBridge::callJS(const std::string& script) {
    // Without a view the script is dropped silently, so a callback given to `call` is registered
    // but gets no answer.
    if (_view)
        _view->runScript(script);
}

void WebViewBridge::call(const std::string& functionName, PageCallback callback,
                         std::vector<Json> arguments) {
    _external->call(functionName, std::move(callback), std::move(arguments));
}

void WebViewBridge::addCallback(const std::string& name, AppFunction function) {
    _external->addCallback(name, std::move(function));
}

bool WebViewBridge::navigating(const std::string& address) {
    std::string decoded;
    try {
        // Decoded before the search, because the mark may arrive escaped: "%5BSWVData%5D" is found
        // as "[SWVData]". An escaped "=" at the end of the Base64 text is restored as well.
        decoded = WebViewBridgeExternal::uriComponentDecode(address);
    } catch (const DataError&) {
        decoded = address; // an ordinary address with a stray "%" still loads; a message never has one
    }
    const size_t mark = decoded.find(MESSAGE_MARK);
    if (mark == std::string::npos)
        return true;
    // A page that the view has navigated to, an outside site among them, is not ours: it may neither read
    // the player's data nor act for the player.
    if (!_view || !_view->showsGivenPage()) {
        logger.warn("A message from a page that the game did not give is refused");
        return false;
    }
    // Takes the text from behind the first mark up to the next mark or the end. In
    // "verrin:[SWVData]QUJD" the mark is at 7 and 9 characters long, so the message starts at 16
    // and is "QUJD". Anything from a second mark on is ignored.
    const size_t start = mark + MESSAGE_MARK.size();
    const size_t next = decoded.find(MESSAGE_MARK, start);
    // The view points into `decoded`, which lives until this call returns. The function that the
    // message names may dispose this bridge, so no member is used afterwards.
    _external->parseCallBack(std::string_view(decoded).substr(
        start, next == std::string::npos ? std::string::npos : next - start));
    // A message is never a place to go to: refusing the navigation keeps the current page open.
    return false;
}

void WebViewBridge::setHidden(bool hidden) {
    if (_view)
        _view->setHidden(hidden);
}

void WebViewBridge::closeWebView() {
    if (_view)
        _view->close();
}

void WebViewBridge::dispose() {
    // The listeners capture this bridge, and the web view may outlive it through other references,
    // so they are removed before the reference is dropped. A second call, as from the destructor,
    // finds no view and skips this.
    if (_view) {
        for (const SignalBase* signal :
             std::initializer_list<const SignalBase*>{&_view->signal_navigating, &_view->signal_loaded,
                                                      &_view->signal_error, &_view->signal_closed})
            signal->removeAll(this);
        _view = nullptr;
    }
    // Also clears the codec's plain pointer to this bridge. A codec that is still handling a
    // message then outlives the bridge without calling into it.
    _external->dispose();
}

} // namespace velmora
