// The desktop's embedded web view: a borderless window of the system's web engine, kept over the game
// window's view port. Its main loop is turned from the scheduler, so its events arrive between frames like
// any other. Without a display, or when the engine cannot start, the device has no web view.

#include "base/logger.h"
#include "base/scheduler.h"
#include "platform/device_services.h"

#include <SDL.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdlib>

namespace velmora {
namespace {

constexpr Logger logger("platform::DesktopWebView");

constexpr int PUMP_PERIOD_MS = 10;
/// Events taken from the engine's loop in one turn, so that a busy page cannot stall the game.
constexpr int PUMP_BATCH = 64;

bool isWebAddress(std::string_view address) {
    return address.starts_with("https://") || address.starts_with("http://") || address == "about:blank";
}

/// Runs a handler of the engine's events; nothing may be thrown through the engine's C frames.
template <class F>
void guarded(F&& handler) {
    try {
        handler();
    } catch (...) {
        logger.error("A web view event failed: ", messageOf(std::current_exception()));
    }
}

/// Where the game window's top left corner stands on the screen.
SDL_Point gameWindowOrigin() {
    SDL_Point origin{0, 0};
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_GetWindowPosition(window, &origin.x, &origin.y);
    return origin;
}

class DesktopWebView : public WebView {
public:
    DesktopWebView() {
        WebKitSettings* settings = webkit_settings_new();
        g_object_set(settings, "enable-javascript", TRUE, "allow-file-access-from-file-urls", FALSE,
                     "allow-universal-access-from-file-urls", FALSE,
                     "javascript-can-open-windows-automatically", FALSE, "enable-developer-extras", FALSE,
                     nullptr);
        _view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_settings(settings));
        g_object_unref(settings);
        _window = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_window_set_decorated(GTK_WINDOW(_window), FALSE);
        gtk_container_add(GTK_CONTAINER(_window), GTK_WIDGET(_view));
        g_signal_connect(_view, "decide-policy", G_CALLBACK(&DesktopWebView::onPolicy), this);
        g_signal_connect(_view, "load-changed", G_CALLBACK(&DesktopWebView::onLoadChanged), this);
        g_signal_connect(_view, "load-failed", G_CALLBACK(&DesktopWebView::onLoadFailed), this);
        g_signal_connect(_view, "key-press-event", G_CALLBACK(&DesktopWebView::onKey), this);
    }

    ~DesktopWebView() override { destroy(); }

    void setViewPort(double x, double y, double width, double height) override {
        if (!_window)
            return;
        const SDL_Point origin = gameWindowOrigin();
        gtk_window_move(GTK_WINDOW(_window), origin.x + static_cast<int>(std::lround(x)),
                        origin.y + static_cast<int>(std::lround(y)));
        gtk_window_resize(GTK_WINDOW(_window), std::max(1, static_cast<int>(std::lround(width))),
                          std::max(1, static_cast<int>(std::lround(height))));
    }

    void setBackgroundColor(std::uint32_t argb) override {
        if (!_view)
            return;
        const GdkRGBA color{((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                            ((argb >> 24) & 255) / 255.0};
        webkit_web_view_set_background_color(_view, &color);
    }

    void loadHtml(const std::string& html, const std::string& baseUrl) override {
        if (_view)
            webkit_web_view_load_html(_view, html.c_str(), baseUrl.empty() ? nullptr : baseUrl.c_str());
    }

    void runScript(const std::string& script) override {
        if (_view)
            webkit_web_view_evaluate_javascript(_view, script.c_str(), static_cast<gssize>(script.size()),
                                                nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    void show() override {
        if (_window)
            gtk_widget_show_all(_window);
    }

    void close() override { destroy(); }

private:
    void destroy() {
        if (!_window)
            return;
        g_signal_handlers_disconnect_by_data(_view, this);
        gtk_widget_destroy(std::exchange(_window, nullptr));
        _view = nullptr;
    }

    /// A marked address goes to the bridge; ordinary web addresses load, and everything else is refused.
    static gboolean onPolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                             DesktopWebView* self) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const std::string address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        bool allow = true;
        guarded([&] { self->signal_navigating.dispatch(address, allow); });
        if (allow && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && isWebAddress(address))
            webkit_policy_decision_use(decision);
        else
            webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, DesktopWebView* self) {
        if (event == WEBKIT_LOAD_FINISHED)
            guarded([self] { self->signal_loaded.dispatch(); });
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* address, GError* error,
                                 DesktopWebView* self) {
        const std::string what = std::string(address ? address : "") + ": " + (error ? error->message : "");
        guarded([&] { self->signal_error.dispatch(what); });
        return FALSE;
    }

    /// Escape is the desktop's back key.
    static gboolean onKey(GtkWidget*, GdkEventKey* key, DesktopWebView* self) {
        if (key->keyval != GDK_KEY_Escape)
            return FALSE;
        guarded([self] { self->signal_closed.dispatch(); });
        return TRUE;
    }

    GtkWidget* _window = nullptr;
    WebKitWebView* _view = nullptr;
};

class DesktopWebViews : public WebViewService {
public:
    DesktopWebViews() { _pump.startRepeating(PUMP_PERIOD_MS, {this, &DesktopWebViews::pump}); }

    bool isSupported() const override { return true; }
    Ref<WebView> create() override { return make<DesktopWebView>(); }

private:
    static void pump() {
        for (int n = 0; n < PUMP_BATCH && g_main_context_iteration(nullptr, FALSE); ++n) {
        }
    }

    Timer _pump;
};

} // namespace

Ref<WebViewService> makeDesktopWebViews() {
    // The engine needs a display; a headless run has no web view rather than a failing one.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return make<WebViewService>();
    if (!gtk_init_check(nullptr, nullptr)) {
        logger.warn("The web engine could not start; pages open in the browser");
        return make<WebViewService>();
    }
    return make<DesktopWebViews>();
}

} // namespace velmora
