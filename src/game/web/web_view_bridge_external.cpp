/*
 * Turns calls into scripts for the page and the page's messages into calls of registered game
 * functions. An incoming message is decoded, looked up by name in `_callbacks` and run; its result
 * goes back as a call if the page asked for one, and otherwise a release lets the page send its
 * next message. Replies to the game's own calls take the same path, registered under a marked
 * name. `_bridge` is a plain pointer, so the bridge has to dispose this object before it goes away
 * itself.
 */
#include "game/web/web_view_bridge_external.h"

#include "base/bytes.h"
#include "base/codecs.h"
#include "base/strings.h"
#include "game/core/error_reports.h"
#include "game/web/web_view_bridge.h"

#include <cctype>

namespace velmora {
namespace {

// The characters that JavaScript's encodeURIComponent leaves alone. The parameter is unsigned
// because `isalnum` is not defined for negative values.
bool keptAsIs(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string WebViewBridgeExternal::uriComponentEncode(std::string_view text) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Works byte by byte, so a character of several UTF-8 bytes becomes several escapes: bytes
        // C3 A9 give "%C3%A9".
        if (keptAsIs(byte))
            out += c;
        else
            out.append({'%', DIGITS[byte >> 4], DIGITS[byte & 15]});
    }
    return out;
}

std::string WebViewBridgeExternal::uriComponentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie within the text: "%4" fails here, before anything is read past the
        // end. The second digit is read only if the first is valid.
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high < 0 ? -1 : hexValue(text[i + 2]);
        if (low < 0)
            throw DataError(concat("Broken escape in ", text));
        // "%5B" gives 5 * 16 + 11 = 91, which is "[". The loop's own step then passes the second
        // digit.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string WebViewBridgeExternal::encode(const Json& message) {
    // Escaping first leaves plain ASCII, which the page's `atob` and `decodeURIComponent` can turn
    // back into any text.
    return base64Encode(uriComponentEncode(message.dump()));
}

Json WebViewBridgeExternal::decode(std::string_view text) {
    return Json::parse(uriComponentDecode(base64Decode(text)));
}

WebViewBridgeExternal::WebViewBridgeExternal(WebViewBridge& bridge) : _bridge(&bridge) {}

void WebViewBridgeExternal::call(const std::string& functionName, PageCallback callback,
                                 std::vector<Json> arguments) {
    Json message = Json::object({{"method", functionName}, {"arguments", Json(arguments)}});
    if (callback) {
        const std::string replyName = concat(REPLY_MARK, functionName);
        // The page's answer comes back as a message to this name, with the result as its one argument.
        addCallback(replyName, [callback = std::move(callback)](const std::vector<Json>& result) {
            callback(result.empty() ? Json() : result.front());
            return Json();
        });
        message.set("callBack", replyName);
    }
    // Base64 has no quotes or backslashes, so the message can stand in the script's quoted string
    // as it is.
    runScript(concat(CALL_SCRIPT, encode(message), "');"));
}

void WebViewBridgeExternal::addCallback(const std::string& name, AppFunction function) {
    _callbacks[name] = std::move(function);
}

void WebViewBridgeExternal::parseCallBack(std::string_view messageText) {
    // A function may close the window, and with it this codec, before the answer is sent.
    const Ref<WebViewBridgeExternal> self(this);
    try {
        _message = decode(messageText);
    } catch (const std::exception&) {
        // A null message fails the object test below, so broken text and unknown names share one
        // way out.
        _message = Json();
    }
    const auto function =
        _message.isObject() ? _callbacks.find(_message["method"].asString()) : _callbacks.end();
    if (function == _callbacks.end()) {
        reportError(std::string(WebViewBridge::ERROR_KEY), {}, std::string(messageText));
        _message = Json();
        release();
        return;
    }
    // Copies, because the function may replace its own entry, or dispose this codec and so clear
    // both the map and `_message`, while it is still running.
    const AppFunction handler = function->second;
    const Json message = _message;
    const Json result = handler(message["arguments"].items());
    _message = Json();
    // The call needs no release beside it, since the page's `doCall` moves its queue on by itself.
    // If the function disposed the codec, `runScript` finds no bridge and sends nothing.
    if (result.hasValue() && message.has("callBack"))
        call(message["callBack"].asString(), {}, {result});
    else
        release();
}

void WebViewBridgeExternal::runScript(const std::string& script) const {
    if (_bridge)
        _bridge->callJS(script);
}

void WebViewBridgeExternal::release() const {
    runScript(std::string(RELEASE_SCRIPT));
}

void WebViewBridgeExternal::dispose() {
    _bridge = nullptr;
    _callbacks.clear();
    _message = Json();
}

} // namespace velmora
