// The desktop's embedded web view: a borderless window of the system's web engine, kept over the game
// window's view port and stacked just over that window: it moves with the game window and hides while that
// is minimised. Its main loop is turned from the scheduler, so its events arrive between frames like any
// other. Without a display, or when the engine cannot start, the device has no web view.
//
// The engine is loaded when the first page is asked for: linked, its libraries would stay mapped in every
// run, some 30 MB of the home screen's memory. Only its headers are used here, for the types.

#include "base/logger.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "platform/application.h"
#include "platform/device_services.h"
#include "platform/files.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <gdk/gdkx.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace velmora {
namespace {

constexpr Logger logger("platform::DesktopWebView");

constexpr int PUMP_PERIOD_MS = 10;
/// Events taken from the engine's loop in one turn, so that a busy page cannot stall the game.
constexpr int PUMP_BATCH = 64;
/// How far beyond the screen's top left corner a page waits, drawn, until it has loaded.
constexpr int HIDDEN_MARGIN = 64;
/// A page whose frames do not come this long after it loaded is shown as it stands. The page cannot stop
/// the frames that are awaited, so only an engine that never reports them meets this; a busy machine's
/// engine may take several seconds to draw a page, and its player sees the spinner until it has.
constexpr int DRAW_WAIT_MS = 20000;
/// The script world in which the game waits for a page's frames, apart from the page's own scripts.
constexpr const char* GAME_WORLD = "velmora";

constexpr const char* ENGINE_LIBRARY = "libwebkit2gtk-4.1.so.0";
/// The name of the engine's windows.
constexpr const char* WINDOWS_NAME = "Velmora web view";

/// The engine's functions that are called here, under their own names; the toolkit's come with it.
struct Engine {
    explicit Engine(void* library) {
#define VELMORA_FIND(name) find(library, name, #name)
        VELMORA_FIND(g_main_context_iteration);
        VELMORA_FIND(g_object_set);
        VELMORA_FIND(g_object_unref);
        VELMORA_FIND(g_set_application_name);
        VELMORA_FIND(g_signal_connect_data);
        VELMORA_FIND(g_signal_handlers_disconnect_matched);
        VELMORA_FIND(g_type_check_instance_is_a);
        VELMORA_FIND(gdk_display_get_default);
        VELMORA_FIND(gtk_container_add);
        VELMORA_FIND(gtk_css_provider_load_from_data);
        VELMORA_FIND(gtk_css_provider_new);
        VELMORA_FIND(gtk_init_check);
        VELMORA_FIND(gtk_style_context_add_provider);
        VELMORA_FIND(gtk_widget_destroy);
        VELMORA_FIND(gtk_widget_get_style_context);
        VELMORA_FIND(gtk_widget_get_window);
        VELMORA_FIND(gtk_widget_show_all);
        VELMORA_FIND(gtk_window_move);
        VELMORA_FIND(gtk_window_new);
        VELMORA_FIND(gtk_window_resize);
        VELMORA_FIND(gtk_window_set_decorated);
        VELMORA_FIND(webkit_navigation_action_get_request);
        VELMORA_FIND(webkit_navigation_policy_decision_get_navigation_action);
        VELMORA_FIND(webkit_policy_decision_ignore);
        VELMORA_FIND(webkit_policy_decision_use);
        VELMORA_FIND(webkit_settings_new);
        VELMORA_FIND(webkit_uri_request_get_uri);
        VELMORA_FIND(webkit_web_context_new_with_website_data_manager);
        VELMORA_FIND(g_error_free);
        VELMORA_FIND(webkit_web_view_call_async_javascript_function);
        VELMORA_FIND(webkit_web_view_call_async_javascript_function_finish);
        VELMORA_FIND(webkit_web_view_evaluate_javascript);
        VELMORA_FIND(webkit_web_view_get_uri);
        VELMORA_FIND(webkit_web_view_load_html);
        VELMORA_FIND(webkit_web_view_new_with_context);
        VELMORA_FIND(webkit_web_view_set_background_color);
        VELMORA_FIND(webkit_web_view_set_settings);
        VELMORA_FIND(webkit_web_view_set_zoom_level);
        VELMORA_FIND(webkit_website_data_manager_new);
#undef VELMORA_FIND
        // Only a toolkit built for X11 brings these.
#define VELMORA_FIND_X11(name) name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name))
        VELMORA_FIND_X11(XConfigureWindow);
        VELMORA_FIND_X11(XFree);
        VELMORA_FIND_X11(XQueryTree);
        VELMORA_FIND_X11(XTranslateCoordinates);
        VELMORA_FIND_X11(gdk_x11_display_error_trap_pop_ignored);
        VELMORA_FIND_X11(gdk_x11_display_error_trap_push);
        VELMORA_FIND_X11(gdk_x11_display_get_type);
        VELMORA_FIND_X11(gdk_x11_display_get_xdisplay);
        VELMORA_FIND_X11(gdk_x11_window_get_xid);
#undef VELMORA_FIND_X11
    }

    bool onX11() const {
        return XConfigureWindow && XFree && XQueryTree && XTranslateCoordinates &&
               gdk_x11_display_error_trap_pop_ignored && gdk_x11_display_error_trap_push &&
               gdk_x11_display_get_type && gdk_x11_display_get_xdisplay && gdk_x11_window_get_xid;
    }

    decltype(&::g_main_context_iteration) g_main_context_iteration;
    decltype(&::g_object_set) g_object_set;
    decltype(&::g_object_unref) g_object_unref;
    decltype(&::g_set_application_name) g_set_application_name;
    decltype(&::g_signal_connect_data) g_signal_connect_data;
    decltype(&::g_signal_handlers_disconnect_matched) g_signal_handlers_disconnect_matched;
    decltype(&::g_type_check_instance_is_a) g_type_check_instance_is_a;
    decltype(&::gdk_display_get_default) gdk_display_get_default;
    decltype(&::gtk_container_add) gtk_container_add;
    decltype(&::gtk_css_provider_load_from_data) gtk_css_provider_load_from_data;
    decltype(&::gtk_css_provider_new) gtk_css_provider_new;
    decltype(&::gtk_init_check) gtk_init_check;
    decltype(&::gtk_style_context_add_provider) gtk_style_context_add_provider;
    decltype(&::gtk_widget_destroy) gtk_widget_destroy;
    decltype(&::gtk_widget_get_style_context) gtk_widget_get_style_context;
    decltype(&::gtk_widget_get_window) gtk_widget_get_window;
    decltype(&::gtk_widget_show_all) gtk_widget_show_all;
    decltype(&::gtk_window_move) gtk_window_move;
    decltype(&::gtk_window_new) gtk_window_new;
    decltype(&::gtk_window_resize) gtk_window_resize;
    decltype(&::gtk_window_set_decorated) gtk_window_set_decorated;
    decltype(&::webkit_navigation_action_get_request) webkit_navigation_action_get_request;
    decltype(&::webkit_navigation_policy_decision_get_navigation_action)
        webkit_navigation_policy_decision_get_navigation_action;
    decltype(&::webkit_policy_decision_ignore) webkit_policy_decision_ignore;
    decltype(&::webkit_policy_decision_use) webkit_policy_decision_use;
    decltype(&::webkit_settings_new) webkit_settings_new;
    decltype(&::webkit_uri_request_get_uri) webkit_uri_request_get_uri;
    decltype(&::webkit_web_context_new_with_website_data_manager)
        webkit_web_context_new_with_website_data_manager;
    decltype(&::g_error_free) g_error_free;
    decltype(&::webkit_web_view_call_async_javascript_function)
        webkit_web_view_call_async_javascript_function;
    decltype(&::webkit_web_view_call_async_javascript_function_finish)
        webkit_web_view_call_async_javascript_function_finish;
    decltype(&::webkit_web_view_evaluate_javascript) webkit_web_view_evaluate_javascript;
    decltype(&::webkit_web_view_get_uri) webkit_web_view_get_uri;
    decltype(&::webkit_web_view_load_html) webkit_web_view_load_html;
    decltype(&::webkit_web_view_new_with_context) webkit_web_view_new_with_context;
    decltype(&::webkit_web_view_set_background_color) webkit_web_view_set_background_color;
    decltype(&::webkit_web_view_set_settings) webkit_web_view_set_settings;
    decltype(&::webkit_web_view_set_zoom_level) webkit_web_view_set_zoom_level;
    decltype(&::webkit_website_data_manager_new) webkit_website_data_manager_new;
    decltype(&::XConfigureWindow) XConfigureWindow;
    decltype(&::XFree) XFree;
    decltype(&::XQueryTree) XQueryTree;
    decltype(&::XTranslateCoordinates) XTranslateCoordinates;
    decltype(&::gdk_x11_display_error_trap_pop_ignored) gdk_x11_display_error_trap_pop_ignored;
    decltype(&::gdk_x11_display_error_trap_push) gdk_x11_display_error_trap_push;
    decltype(&::gdk_x11_display_get_type) gdk_x11_display_get_type;
    decltype(&::gdk_x11_display_get_xdisplay) gdk_x11_display_get_xdisplay;
    decltype(&::gdk_x11_window_get_xid) gdk_x11_window_get_xid;

private:
    template <class Function>
    static void find(void* library, Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(dlsym(library, name));
        if (!function)
            throw std::runtime_error(std::string("the web engine lacks ") + name);
    }
};

long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

/// Null until the engine has started. The library stays loaded to the end, as the toolkit expects.
std::unique_ptr<const Engine> engine;

/// Whether the engine has been loaded and started, or has failed to.
bool engineTried = false;

/// Loads and starts the engine once; says whether it runs.
bool startEngine() {
    static const bool started = [] {
        engineTried = true;
        const auto start = std::chrono::steady_clock::now();
        void* library = dlopen(ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        try {
            if (!library)
                throw std::runtime_error(dlerror());
            auto loaded = std::make_unique<const Engine>(library);
            // The toolkit names its windows (the pages' and a hidden one of its own) after the program; a
            // name of their own leaves the game's name to the game's window, where scripts look for the game.
            loaded->g_set_application_name(WINDOWS_NAME);
            if (!loaded->gtk_init_check(nullptr, nullptr))
                throw std::runtime_error("its toolkit found no display");
            engine = std::move(loaded);
            logger.debug(concat("The web engine started in ", millisecondsSince(start), " ms"));
            return true;
        } catch (const std::runtime_error& error) {
            logger.warn("The web engine could not start (", error.what(), "); pages open in the browser");
            return false;
        }
    }();
    return started;
}

template <class To, class From>
To* engineCast(From* object) {
    return reinterpret_cast<To*>(object);
}

bool isWebAddress(std::string_view address) {
    return address.starts_with("https://") || address.starts_with("http://") || address == "about:blank";
}

/// The scheme, host and port of an address; an address without a host is its own origin.
std::string_view originOf(std::string_view address) {
    const size_t host = address.find("://");
    if (host == std::string_view::npos)
        return address;
    return address.substr(0, address.find('/', host + 3));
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

/// The game window as the X server knows it; none for a window of another system.
std::optional<SDL_SysWMinfo> onXServer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !engine->onX11() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return info;
}

/// Where the X server has the window's top left corner; none for a window of another system.
std::optional<SDL_Point> originOnXServer(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = onXServer(window);
    if (!info)
        return std::nullopt;
    Display* display = info->info.x11.display;
    SDL_Point origin{0, 0};
    ::Window child = 0;
    if (!engine->XTranslateCoordinates(display, info->info.x11.window, DefaultRootWindow(display), 0, 0,
                                       &origin.x, &origin.y, &child))
        return std::nullopt;
    return origin;
}

/// The screen's window that holds the given one: the window manager's frame round it, or itself.
std::optional<::Window> screensWindowOf(Display* display, ::Window window) {
    for (;;) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!engine->XQueryTree(display, window, &root, &parent, &children, &count))
            return std::nullopt;
        if (children)
            engine->XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

/// Where the game window's top left corner stands on the screen. SDL's own answer misses a move that a
/// resize follows at once, and is its display's corner for as long as it takes the window to be in full
/// screen, which it may after the window manager has left it; the X server knows.
SDL_Point gameWindowOrigin() {
    SDL_Point origin{0, 0};
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window)
        return origin;
    if (const std::optional<SDL_Point> onScreen = originOnXServer(window))
        return *onScreen;
    SDL_GetWindowPosition(window, &origin.x, &origin.y);
    return origin;
}

class DesktopWebView : public WebView {
public:
    explicit DesktopWebView(WebKitWebContext* context) {
        WebKitSettings* settings = engine->webkit_settings_new();
        engine->g_object_set(settings, "enable-javascript", TRUE, "allow-file-access-from-file-urls", FALSE,
                             "allow-universal-access-from-file-urls", FALSE,
                             "javascript-can-open-windows-automatically", FALSE, "enable-developer-extras",
                             FALSE, nullptr);
        _view = engineCast<WebKitWebView>(engine->webkit_web_view_new_with_context(context));
        engine->webkit_web_view_set_settings(_view, settings);
        engine->g_object_unref(settings);
        _window = engine->gtk_window_new(GTK_WINDOW_POPUP);
        engine->gtk_window_set_decorated(engineCast<GtkWindow>(_window), FALSE);
        paintWindowDark();
        engine->gtk_container_add(engineCast<GtkContainer>(_window), engineCast<GtkWidget>(_view));
        connect("decide-policy", G_CALLBACK(&DesktopWebView::onPolicy));
        connect("load-changed", G_CALLBACK(&DesktopWebView::onLoadChanged));
        connect("load-failed", G_CALLBACK(&DesktopWebView::onLoadFailed));
        connect("key-press-event", G_CALLBACK(&DesktopWebView::onKey));
        SDL_AddEventWatch(&DesktopWebView::onGameWindowEvent, this);
        Application::instance().signal_deactivate.add(this, [this] { keepOutOfSight(_minimised, true); });
        Application::instance().signal_activate.add(this, [this] { keepOutOfSight(_minimised, false); });
    }

    ~DesktopWebView() override { destroy(); }

    void setViewPort(double x, double y, double width, double height) override {
        _x = static_cast<int>(std::lround(x)), _y = static_cast<int>(std::lround(y));
        _width = std::max(1, static_cast<int>(std::lround(width)));
        _height = std::max(1, static_cast<int>(std::lround(height)));
        place();
    }

    void setZoom(double zoom) override {
        if (_view)
            engine->webkit_web_view_set_zoom_level(_view, zoom);
    }

    void setBackgroundColor(std::uint32_t argb) override {
        if (!_view)
            return;
        const GdkRGBA color{((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                            ((argb >> 24) & 255) / 255.0};
        engine->webkit_web_view_set_background_color(_view, &color);
    }

    void loadHtml(const std::string& html, const std::string& baseUrl) override {
        if (!_view)
            return;
        _asked = std::chrono::steady_clock::now();
        // The engine names a page given without a base address so.
        _givenAddress = baseUrl.empty() ? "about:blank" : baseUrl;
        engine->webkit_web_view_load_html(_view, html.c_str(), baseUrl.empty() ? nullptr : baseUrl.c_str());
        // Mapped beside the screen, the engine lays the page out and draws it while the game's dimmed screen
        // and spinner stay in sight; `show` then only moves the drawn page into place.
        if (!_mapped) {
            _mapped = true;
            place();
            engine->gtk_widget_show_all(_window);
        }
    }

    /// By the origin, so that the page's own anchors and history entries stay its own.
    bool showsGivenPage() const override {
        const char* address = _view ? engine->webkit_web_view_get_uri(_view) : nullptr;
        return address && originOf(address) == originOf(_givenAddress);
    }

    void runScript(const std::string& script) override {
        if (_view)
            engine->webkit_web_view_evaluate_javascript(_view, script.c_str(),
                                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                                        nullptr, nullptr, nullptr);
    }

    void show() override {
        if (!_window || _shown)
            return;
        _shown = true;
        if (!_mapped) {
            _mapped = true;
            engine->gtk_widget_show_all(_window);
        }
        place();
        logger.debug(
            concat("The page showed ", millisecondsSince(_asked), " ms after it was given to the view"));
    }

    void setHidden(bool hidden) override { keepOutOfSight(_hidden, hidden); }

    void close() override { destroy(); }

private:
    /// Should the window ever be in sight before the engine has drawn into it, it is dark rather than the
    /// toolkit's light sheet flashing over the game's dimmed screen.
    void paintWindowDark() {
        GtkCssProvider* provider = engine->gtk_css_provider_new();
        engine->gtk_css_provider_load_from_data(provider, "window { background-color: #000000; }", -1,
                                                nullptr);
        engine->gtk_style_context_add_provider(engine->gtk_widget_get_style_context(_window),
                                               engineCast<GtkStyleProvider>(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        engine->g_object_unref(provider);
    }

    /// In the view port once shown and while in sight; else wholly beside the game window, off the screen.
    void place() {
        if (!_window)
            return;
        const bool inPlace = _shown && !outOfSight();
        const SDL_Point origin = gameWindowOrigin();
        const int x = inPlace ? origin.x + _x : -_width - HIDDEN_MARGIN;
        const int y = inPlace ? origin.y + _y : -_height - HIDDEN_MARGIN;
        engine->gtk_window_move(engineCast<GtkWindow>(_window), x, y);
        engine->gtk_window_resize(engineCast<GtkWindow>(_window), _width, _height);
        if (inPlace)
            stackOverGameWindow();
    }

    /// Just over the game window, which the window manager raises over the page as it restores it or the
    /// player clicks it, and under the windows of other programs over the game's. The window manager does
    /// not stack the page, which otherwise stood over every window of the screen. The game window's frame
    /// may go meanwhile, and the X server's error would end the program.
    void stackOverGameWindow() {
        const std::optional<SDL_SysWMinfo> game = onXServer(SDL_GL_GetCurrentWindow());
        GdkWindow* page = engine->gtk_widget_get_window(_window);
        GdkDisplay* gdkDisplay = engine->gdk_display_get_default();
        // The toolkit may speak to another system than the game does.
        if (!game || !page ||
            !engine->g_type_check_instance_is_a(engineCast<GTypeInstance>(gdkDisplay),
                                                engine->gdk_x11_display_get_type()))
            return;
        Display* display = engine->gdk_x11_display_get_xdisplay(gdkDisplay);
        engine->gdk_x11_display_error_trap_push(gdkDisplay);
        if (const std::optional<::Window> below = screensWindowOf(display, game->info.x11.window)) {
            XWindowChanges changes{};
            changes.sibling = *below;
            changes.stack_mode = Above;
            engine->XConfigureWindow(display, engine->gdk_x11_window_get_xid(page), CWSibling | CWStackMode,
                                     &changes);
        }
        engine->gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    }

    /// The page is a window of its own, which the window manager neither moves nor minimises with the game's.
    /// A move that SDL misses comes with a resize, which is reported. A window manager that draws the game
    /// window growing out of its icon says it is restored as the growing begins, and moves it into place
    /// unreported: the page, placed then, stood below the screen; the game window is in place once it is
    /// drawn again.
    static int onGameWindowEvent(void* data, SDL_Event* event) {
        if (event->type != SDL_WINDOWEVENT)
            return 0;
        switch (event->window.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED: guarded([view = static_cast<DesktopWebView*>(data)] { view->place(); });
        }
        return 0;
    }

    /// Out of sight while the game window is minimised or the game hides the page; back once neither holds.
    /// The window steps beside the screen and stays mapped: unmapped, the engine counts the page hidden and
    /// lets go of what it drew, and the window came back black until the engine had drawn it anew.
    void keepOutOfSight(bool& reason, bool value) {
        const bool before = outOfSight();
        reason = value;
        if (outOfSight() != before)
            place();
    }

    bool outOfSight() const { return _minimised || _hidden; }

    void connect(const char* signal, GCallback handler) {
        engine->g_signal_connect_data(_view, signal, handler, this, nullptr, GConnectFlags(0));
    }

    void destroy() {
        if (!_window)
            return;
        SDL_DelEventWatch(&DesktopWebView::onGameWindowEvent, this);
        Application::instance().signal_deactivate.removeAll(this);
        Application::instance().signal_activate.removeAll(this);
        _drawWait.stop();
        if (_frameWait)
            std::exchange(_frameWait, nullptr)->view = nullptr;
        engine->g_signal_handlers_disconnect_matched(_view, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                                     this);
        engine->gtk_widget_destroy(std::exchange(_window, nullptr));
        _view = nullptr;
    }

    /// A marked address goes to the bridge; ordinary web addresses load, and everything else is refused.
    static gboolean onPolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                             DesktopWebView* self) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        WebKitNavigationAction* action = engine->webkit_navigation_policy_decision_get_navigation_action(
            engineCast<WebKitNavigationPolicyDecision>(decision));
        const std::string address =
            engine->webkit_uri_request_get_uri(engine->webkit_navigation_action_get_request(action));
        bool allow = true;
        guarded([&] { self->signal_navigating.dispatch(address, allow); });
        if (allow && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && isWebAddress(address))
            engine->webkit_policy_decision_use(decision);
        else
            engine->webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    /// The view that waits for a page's first frame; forgotten when the view goes first.
    struct FrameWait {
        DesktopWebView* view;
    };

    /// A loaded page is reported once the engine has drawn it, two animation frames on: shown earlier, the
    /// view would be an empty black sheet until the engine catches up. The frames are asked for in a world
    /// of the game's own, where a page that replaces or stops its `requestAnimationFrame` cannot reach.
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, DesktopWebView* self) {
        if (event != WEBKIT_LOAD_FINISHED)
            return;
        if (self->_frameWait)
            self->_frameWait->view = nullptr;
        self->_frameWait = new FrameWait{self};
        self->_drawWait.start(DRAW_WAIT_MS, {self, &DesktopWebView::reportUndrawn});
        static constexpr std::string_view body =
            "return new Promise(drawn => requestAnimationFrame(() => requestAnimationFrame(drawn)));";
        engine->webkit_web_view_call_async_javascript_function(
            self->_view, body.data(), static_cast<gssize>(body.size()), nullptr, GAME_WORLD, nullptr, nullptr,
            &DesktopWebView::onFrameDrawn, self->_frameWait);
    }

    static void onFrameDrawn(GObject* view, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<FrameWait> wait(static_cast<FrameWait*>(data));
        GError* error = nullptr;
        if (JSCValue* value = engine->webkit_web_view_call_async_javascript_function_finish(
                engineCast<WebKitWebView>(view), result, &error))
            engine->g_object_unref(value);
        if (error) { // a page whose frames cannot be awaited is shown as it stands
            logger.debug("The web engine could not wait for a page's frames: ", error->message);
            engine->g_error_free(error);
        }
        if (DesktopWebView* self = wait->view)
            self->reportLoaded();
    }

    void reportUndrawn() {
        logger.warn(concat("The web engine drew no frame of a page ", DRAW_WAIT_MS / 1000,
                           " s after it loaded; it is shown as it stands"));
        reportLoaded();
    }

    void reportLoaded() {
        _drawWait.stop();
        if (_frameWait)
            std::exchange(_frameWait, nullptr)->view = nullptr;
        guarded([this] { signal_loaded.dispatch(); });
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
    int _x = 0, _y = 0, _width = 1, _height = 1;
    bool _mapped = false, _shown = false, _hidden = false, _minimised = !Application::instance().isActive();
    FrameWait* _frameWait = nullptr;
    Timer _drawWait;
    std::chrono::steady_clock::time_point _asked;
    std::string _givenAddress;
};

/// Starts the engine when a page is first asked for, which is when `isSupported` is. Its pages keep what
/// they store with the player's files rather than in the engine's own folders, so that a data folder holds
/// all of its account's and two profiles share no cookie.
class DesktopWebViews : public WebViewService {
public:
    DesktopWebViews(std::string dataFolder, std::string cacheFolder)
        : _dataFolder(std::move(dataFolder)), _cacheFolder(std::move(cacheFolder)) {}
    ~DesktopWebViews() override {
        if (_context)
            engine->g_object_unref(_context);
    }

    bool isSupported() const override {
        if (!startEngine())
            return false;
        if (!_pump.running())
            _pump.startRepeating(PUMP_PERIOD_MS, {nullptr, &DesktopWebViews::pump});
        return true;
    }
    bool answersAtOnce() const override { return engineTried; }
    Ref<WebView> create() override { return isSupported() ? make<DesktopWebView>(context()) : nullptr; }

private:
    WebKitWebContext* context() {
        if (!_context) {
            WebKitWebsiteDataManager* data = engine->webkit_website_data_manager_new(
                "base-data-directory", _dataFolder.c_str(), "base-cache-directory", _cacheFolder.c_str(),
                nullptr);
            _context = engine->webkit_web_context_new_with_website_data_manager(data);
            engine->g_object_unref(data);
        }
        return _context;
    }

    static void pump() {
        for (int n = 0; n < PUMP_BATCH && engine->g_main_context_iteration(nullptr, FALSE); ++n) {
        }
    }

    mutable Timer _pump;
    std::string _dataFolder, _cacheFolder;
    WebKitWebContext* _context = nullptr;
};

} // namespace

Ref<WebViewService> makeDesktopWebViews(const Directories& directories) {
    // The engine needs a display; a headless run has no web view rather than a failing one.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return make<WebViewService>();
    return make<DesktopWebViews>(directories.data.root() + "/web", directories.cache.root() + "/web");
}

} // namespace velmora
