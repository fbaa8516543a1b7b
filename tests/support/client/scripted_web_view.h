#pragma once

#include "game/web/web_view_bridge.h"
#include "platform/device_services.h"

#include <string>
#include <vector>

namespace velmora::test {

/// A web view whose page is the test: it keeps the scripts that the game runs and sends the page's calls.
class ScriptedWebView : public WebView {
public:
    std::vector<std::string> scripts;
    std::string html;
    bool closed = false;

    void setViewPort(double, double, double, double) override {}
    void setZoom(double) override {}
    void setBackgroundColor(std::uint32_t) override {}
    void loadHtml(const std::string& page, const std::string&) override { html = page; }
    bool showsGivenPage() const override { return true; }
    void runScript(const std::string& script) override { scripts.push_back(script); }
    void show() override {}
    void setHidden(bool) override {}
    void close() override { closed = true; }

    /// The page's `Verrin.call(method, null, arguments...)`.
    void pageCalls(const std::string& method, Json arguments = Json::array()) {
        bool allow = true;
        const Json message = Json::object({{"method", method}, {"arguments", std::move(arguments)}});
        signal_navigating.dispatch("verrin:[SWVData]" + WebViewBridgeExternal::encode(message), allow);
    }
    void finishLoading() { signal_loaded.dispatch(); }
    /// The messages of the game's `Verrin.doCall`s, in order.
    std::vector<Json> calls() const {
        constexpr std::string_view PREFIX = "Verrin.doCall('";
        std::vector<Json> messages;
        for (const std::string& script : scripts)
            if (script.starts_with(PREFIX))
                messages.push_back(WebViewBridgeExternal::decode(
                    script.substr(PREFIX.size(), script.size() - PREFIX.size() - 3)));
        return messages;
    }
};

/// Makes scripted web views, and keeps the last.
class ScriptedWebViews : public WebViewService {
public:
    Ref<ScriptedWebView> last;

    bool isSupported() const override { return true; }
    Ref<WebView> create() override { return last = make<ScriptedWebView>(); }
};

} // namespace velmora::test
