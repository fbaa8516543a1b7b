#pragma once

// What the fuzzers that speak for a page in the web view share: the scripted web views, and the sending of
// one input through the page's bridge.

#include "game/web/web_view_bridge_external.h"
#include "platform/platform.h"
#include "support/client/scripted_web_view.h"
#include "tools/fuzz/logged_in.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::test {

/// The web views of the fuzzers' client, in place of the device's.
inline Ref<ScriptedWebViews>& webPages() {
    static Ref<ScriptedWebViews> views = make<ScriptedWebViews>();
    return views;
}

/// The logged-in client, whose pages open in `webPages`.
inline PlayerDriver& clientWithWebPages() {
    return loggedIn([](PlayerDriver&) { Platform::instance().webViews = webPages(); });
}

/// Sends the input as the open page would: one that reads as a JSON object as the page's script sends a
/// message, any other as the address it navigates to. Nothing is sent when no page is open.
inline void sendFromPage(PlayerDriver& client, const std::uint8_t* data, std::size_t size) {
    if (!webPages()->last)
        return;
    const std::string_view text = textOf(data, size);
    std::string address;
    if (const Json message = jsonOf(text); message.isObject())
        address = "verrin:[SWVData]" + WebViewBridgeExternal::encode(message);
    else
        address = std::string(text);
    Scheduler::instance().runTurn([&] {
        bool allow = true;
        webPages()->last->signal_navigating.dispatch(address, allow);
    });
    // A call that asks the server, as a playable's win asks for its reward, is answered within its input.
    client.settle();
    digest(client);
}

/// Whether the window of that name is on top with its page open.
inline bool pageOpenIn(std::string_view window) {
    return PlayerDriver::topWindowName() == window && webPages()->last && !webPages()->last->closed;
}

} // namespace velmora::test
