#pragma once

#include "base/json.h"
#include "base/object.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class WebViewBridge;

/// The game's half of the bridge's wire format: it writes calls into the page, reads the page's messages,
/// keeps the game functions that the page may call, and answers every message with one call or one release.
///
/// A message is a JSON object {"method", "arguments", "callBack"}, URI-component encoded, then Base64.
class WebViewBridgeExternal : public Object {
public:
    /// Given the page's arguments; an absent or null result answers nothing, so the page only gets its
    /// queue back.
    using AppFunction = std::function<Json(const std::vector<Json>& arguments)>;
    using PageCallback = std::function<void(const Json& result)>;

    /// Stands before the name of the function whose result a message carries.
    static constexpr std::string_view REPLY_MARK = "[SWVMethod]";
    static constexpr std::string_view CALL_SCRIPT = "Verrin.doCall('";
    static constexpr std::string_view RELEASE_SCRIPT = "Verrin.doNext(null);";

    /// JSON text, URI-component encoded, then standard Base64.
    static std::string encode(const Json& message);
    /// Throws `DataError` or `JsonError` for text that is not a message.
    static Json decode(std::string_view text);
    /// As the page's decodeURIComponent; throws `DataError` for a broken escape.
    static std::string uriComponentDecode(std::string_view text);
    static std::string uriComponentEncode(std::string_view text);

    /// The bridge runs the scripts that carry calls and releases into the page.
    explicit WebViewBridgeExternal(WebViewBridge& bridge);

    /// Calls a page function; a callback receives its result (a later call of the same name takes over).
    void call(const std::string& functionName, PageCallback callback = {}, std::vector<Json> arguments = {});
    /// Makes a function callable by the page, replacing one of the same name.
    void addCallback(const std::string& name, AppFunction function);
    /// Handles one message of the page. One that does not decode, or names no function, is reported and
    /// released, so that the page's queue moves on.
    void parseCallBack(std::string_view messageText);
    /// Drops the bridge, the functions and the message in hand; nothing is used after it.
    void dispose() override;

private:
    void runScript(const std::string& script) const;
    void release() const;

    WebViewBridge* _bridge;
    std::map<std::string, AppFunction, std::less<>> _callbacks;
    Json _message;
};

} // namespace velmora
