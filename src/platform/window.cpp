#include "platform/window.h"

#include "base/logger.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "platform/application.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace velmora {
namespace {

constexpr Logger logger("platform::Window");

Key toKey(SDL_Keysym key) {
    // By place, since many layouts have another character there.
    if (key.scancode == SDL_SCANCODE_GRAVE)
        return Key::Backquote;
    switch (key.sym) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_SPACE: return Key::Space;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    default: break;
    }
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + key.sym - SDLK_F1);
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9)
        return keyOf(char(key.sym));
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return keyOf(char('A' + key.sym - SDLK_a));
    // Shortcuts keep their places in layouts that are not Latin.
    if (key.sym > SDLK_DELETE && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return keyOf(char('A' + key.scancode - SDL_SCANCODE_A));
    return Key::Unknown;
}

void dispatchKey(Signal<KeyEvent&>& signal, SDL_Keysym key) {
    KeyEvent event{toKey(key), (key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_CTRL) != 0};
    signal.dispatch(event);
}

/// How far apart, in pixels, the two clicks of a double click may be.
constexpr int DOUBLE_CLICK_RADIUS = 32;

/// A quick mouse reports far more often than we draw; only the last of a run of moves matters.
bool isSuperseded(const SDL_Event& event) {
    SDL_Event next;
    return event.type == SDL_MOUSEMOTION &&
           SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION;
}

/// Empty when the display tells nothing of it.
SDL_Rect usableBounds(int display) {
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(display, &usable);
    return usable;
}

} // namespace

WindowSize fitToDisplay(WindowSize wanted, WindowSize usable, WindowFrame frame) {
    if (usable.width <= 0 || usable.height <= 0)
        return wanted;
    return {std::min(wanted.width, std::max(1, usable.width - frame.left - frame.right)),
            std::min(wanted.height, std::max(1, usable.height - frame.top - frame.bottom))};
}

WindowSize openingSize(WindowSize wanted, WindowSize usable, WindowFrame frame) {
    const WindowSize fitted = fitToDisplay(wanted, usable, frame);
    if (fitted != wanted)
        return fitted;
    // Three quarters of the screen at most, so that it is still a window beside the rest of the desktop.
    const auto fits = [&](int times) {
        return 4 * (times * wanted.width + frame.left + frame.right) <= 3 * usable.width &&
               4 * (times * wanted.height + frame.top + frame.bottom) <= 3 * usable.height;
    };
    int times = 1;
    while (fits(times + 1))
        ++times;
    return {times * wanted.width, times * wanted.height};
}

struct Window::Native {
    explicit Native(Window& owner) : owner(owner) {}

    ~Native() {
        SDL_FreeCursor(handCursor);
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void startVideo(bool offscreen);
    void open(const WindowOptions& options);
    void handle(const SDL_Event& event);
    void handleWindowEvent(Uint8 event);
    void forgetLeftFullScreen();
    void fit(bool resize);
    void fitToFirstFrame();
    void handleFinger(const SDL_TouchFingerEvent& event, TouchPhase phase);
    void findKeptPicture(bool offscreen);
    void moveMouse(TouchPhase phase, int x, int y);
    void pressMouse(const SDL_MouseButtonEvent& button);
    bool repeatsUnseenClick(const SDL_MouseButtonEvent& button) const;

    Window& owner;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Cursor* handCursor = nullptr;
    /// The size that the window was asked for, and the window manager's frame that it was fitted in.
    WindowSize wanted;
    WindowFrame fittedFrame;
    bool videoStarted = false;
    bool showsHand = false;
    bool lostPicture = true;
    bool mouseDown = false;
    /// The press of the second click of a double click, and its release, are dropped.
    bool droppingClick = false;
    /// Frames shown so far, and how many had been shown when the last click ended, and where.
    uint64_t framesShown = 0;
    /// Set where the window keeps its picture. X11's software renderer copies a part of the back buffer
    /// into the window without a swap, which leaves the back buffer as it was.
    bool keepsPicture = false;
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    CopySubBuffer copySubBuffer = nullptr;
    using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned* value);
    QueryDrawable queryDrawable = nullptr;
    /// The size of the window at the last swap, which is when the renderer learns of it.
    int swappedWidth = 0, swappedHeight = 0;
    void* glxDisplay = nullptr;
    unsigned long glxDrawable = 0;
    std::optional<uint64_t> releaseFrame;
    SDL_Point releasePosition{};
    PointerInput mouse;
    /// The fingers that are down; a finger's touch id is its place here plus one.
    std::vector<std::optional<SDL_FingerID>> fingers;
};

void Window::Native::startVideo(bool offscreen) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Clicks slower than this each count, however quickly a player repeats them.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "300");
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(DOUBLE_CLICK_RADIUS).c_str());
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (offscreen)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    // With no screen SDL falls back on drawing nowhere, which is of use only when it was asked for.
    const bool mayBeUnseen = offscreen || SDL_getenv("SDL_VIDEODRIVER");
    if (!videoStarted || (!mayBeUnseen && !isOnScreen()))
        throw WindowError(concat("No display was found: a desktop session (X11 or Wayland) is needed. ",
                                 videoStarted ? "" : SDL_GetError()));
}

void Window::Native::open(const WindowOptions& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);

    wanted = {options.width, options.height};
    // A centred window opens on the first display.
    const SDL_Rect usable = usableBounds(0);
    const WindowSize size = options.offscreen ? wanted : openingSize(wanted, {usable.w, usable.h});
    window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        throw WindowError(
            concat("OpenGL ES 3 is not available: a graphics driver that has it (such as Mesa) is needed. ",
                   SDL_GetError()));
    // A window drawn into memory keeps the size asked for, whatever the display that it has none of.
    fit(!options.offscreen);
    SDL_GL_SetSwapInterval(1);
    handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    findKeptPicture(options.offscreen);
}

// Smaller than it was made for, the game's words and buttons grow too small to read and hit; a smaller screen
// gets all it has, and the window opens no larger than that, as the desktop may leave it reaching past the
// screen. The window manager's title bar and edges take their share of it. A large screen opens it at a whole
// multiple of that size (openingSize).
void Window::Native::fit(bool resize) {
    const SDL_Rect usable = usableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)));
    const WindowFrame& frame = fittedFrame;
    const WindowSize least = fitToDisplay(wanted, {usable.w, usable.h}, frame);
    SDL_SetWindowMinimumSize(window, least.width, least.height);
    const WindowSize opening = openingSize(wanted, {usable.w, usable.h}, frame);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (!resize || (width <= opening.width && height <= opening.height))
        return;
    SDL_SetWindowSize(window, opening.width, opening.height);
    // Centred in the usable area, frame and all; SDL places the window inside its frame.
    SDL_SetWindowPosition(window,
                          usable.x + frame.left + (usable.w - frame.left - frame.right - opening.width) / 2,
                          usable.y + frame.top + (usable.h - frame.top - frame.bottom - opening.height) / 2);
}

// The window manager tells of its frame only once it has taken the window, after the window has opened, and
// the window is fitted anew in it. A frame of nothing is a window in full screen, or one that the manager
// does not frame; a window in full screen or maximised is the manager's to size. Only the first frame counts:
// SDL sets a least size by resizing the window to the size it knows, which would hold a window that is
// leaving its maximised frame at the maximised size.
void Window::Native::fitToFirstFrame() {
    WindowFrame frame;
    if (fittedFrame != WindowFrame{} ||
        SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
        frame == WindowFrame{} ||
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
        return;
    fittedFrame = frame;
    fit(true);
}

// A software renderer spends as much on copying a whole frame into the window, and that into the display, as
// on drawing what changed in an idle town. Where the window keeps what is drawn into it, neither is needed.
void Window::Native::findKeptPicture(bool offscreen) {
    // The offscreen window draws into a buffer of EGL's, whose pixels no swap ever changes.
    if (offscreen) {
        keepsPicture = true;
        return;
    }
    int red = 0, green = 0, blue = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11" || red != 8 || green != 8 || blue != 8)
        return;
    const auto find = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    const auto currentContext = reinterpret_cast<void* (*)()>(find("glXGetCurrentContext"));
    const auto currentDisplay = reinterpret_cast<void* (*)()>(find("glXGetCurrentDisplay"));
    const auto currentDrawable = reinterpret_cast<unsigned long (*)()>(find("glXGetCurrentDrawable"));
    const auto queryContext = reinterpret_cast<int (*)(void*, void*, int, int*)>(find("glXQueryContext"));
    const auto extensions = reinterpret_cast<const char* (*)(void*, int)>(find("glXQueryExtensionsString"));
    // Through EGL, as on Wayland, there is no current GLX context.
    if (!currentContext || !currentDisplay || !currentDrawable || !queryContext || !extensions ||
        !currentContext())
        return;
    constexpr int GLX_SCREEN = 0x800C;
    int screen = 0;
    if (queryContext(currentDisplay(), currentContext(), GLX_SCREEN, &screen) != 0)
        return;
    const char* names = extensions(currentDisplay(), screen);
    const std::string list = concat(" ", names ? names : "", " ");
    if (list.find(" GLX_MESA_copy_sub_buffer ") == std::string::npos ||
        list.find(" GLX_MESA_query_renderer ") == std::string::npos)
        return;
    // A graphics card copies a whole frame in no time, and shows it in step with the screen only at a swap.
    constexpr int GLX_RENDERER_ACCELERATED_MESA = 0x8186;
    const auto queryRenderer =
        reinterpret_cast<int (*)(int, unsigned*)>(find("glXQueryCurrentRendererIntegerMESA"));
    unsigned accelerated = 1;
    if (!queryRenderer || !queryRenderer(GLX_RENDERER_ACCELERATED_MESA, &accelerated) || accelerated)
        return;
    copySubBuffer = reinterpret_cast<CopySubBuffer>(find("glXCopySubBufferMESA"));
    queryDrawable = reinterpret_cast<QueryDrawable>(find("glXQueryDrawable"));
    glxDisplay = currentDisplay();
    glxDrawable = currentDrawable();
    keepsPicture = copySubBuffer && queryDrawable && glxDisplay && glxDrawable;
}

void Window::Native::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return Application::instance().exit();
    case SDL_WINDOWEVENT: return handleWindowEvent(event.window.event);
    case SDL_MOUSEMOTION:
        return moveMouse(mouseDown ? TouchPhase::Moved : TouchPhase::Hover, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            pressMouse(event.button);
        return;
    case SDL_MOUSEWHEEL:
        return owner.signal_wheel.dispatch({mouse.x, mouse.y, event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN: return handleFinger(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION: return handleFinger(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP: return handleFinger(event.tfinger, TouchPhase::Ended);
    case SDL_KEYDOWN:
        // Holding Escape would close every window in turn.
        if (!event.key.repeat || toKey(event.key.keysym) != Key::Back)
            dispatchKey(owner.signal_keyDown, event.key.keysym);
        return;
    case SDL_KEYUP: return dispatchKey(owner.signal_keyUp, event.key.keysym);
    case SDL_TEXTINPUT: return owner.signal_text.dispatch(event.text.text);
    default: return;
    }
}

// The second click of a double click asks for what the first did: it would otherwise close the window that
// the first opened, or buy a second time. Every button takes it as one press.
void Window::Native::pressMouse(const SDL_MouseButtonEvent& button) {
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (down)
        droppingClick = button.clicks % 2 == 0 || (button.clicks == 1 && repeatsUnseenClick(button));
    if (droppingClick) {
        if (down)
            owner.signal_doubleClick.dispatch(
                {MOUSE_TOUCH_ID, TouchPhase::Began, double(button.x), double(button.y)});
        return;
    }
    mouseDown = down;
    if (!down) {
        releaseFrame = framesShown;
        releasePosition = {button.x, button.y};
    }
    moveMouse(down ? TouchPhase::Began : TouchPhase::Ended, button.x, button.y);
}

// The system counts a double click by the time at which we read its clicks, so a first click whose window
// took long to build leaves its second to be read late, and counted as a first. A click on the same place
// that comes before a frame could show what the last one did was made without seeing it: it is that click's
// second.
bool Window::Native::repeatsUnseenClick(const SDL_MouseButtonEvent& button) const {
    return releaseFrame && framesShown <= *releaseFrame + 1 &&
           std::abs(button.x - releasePosition.x) <= DOUBLE_CLICK_RADIUS &&
           std::abs(button.y - releasePosition.y) <= DOUBLE_CLICK_RADIUS;
}

void Window::Native::handleWindowEvent(Uint8 event) {
    fitToFirstFrame();
    if (event == SDL_WINDOWEVENT_SHOWN || event == SDL_WINDOWEVENT_EXPOSED ||
        event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_MAXIMIZED ||
        event == SDL_WINDOWEVENT_SIZE_CHANGED)
        lostPicture = true;
    switch (event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: return owner.signal_resize.dispatch();
    case SDL_WINDOWEVENT_LEAVE: return owner.signal_pointerLeft.dispatch();
    case SDL_WINDOWEVENT_MINIMIZED:
        mouseDown = false;
        forgetLeftFullScreen();
        return Application::instance().setActive(false);
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Application::instance().signal_focusGained.dispatch();
        // Wayland never says that a window was restored.
        [[fallthrough]];
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: return Application::instance().setActive(true);
    default: return;
    }
}

// A window manager that leaves full screen by its own key leaves SDL's flag set, and SDL takes the window
// back to full screen when it is restored from an icon. A window that filled its display keeps the flag, to
// be restored as it was. Cleared only now: clearing it tells the window manager whether the window is
// maximised, which SDL no longer knows after full screen, and SDL tells it so itself as the window is
// minimised.
void Window::Native::forgetLeftFullScreen() {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) && !owner.coversItsDisplay() &&
        SDL_SetWindowFullscreen(window, 0) != 0)
        logger.error(concat("Cannot leave the full screen: ", SDL_GetError()));
}

void Window::Native::handleFinger(const SDL_TouchFingerEvent& event, TouchPhase phase) {
    auto slot = std::ranges::find(fingers, event.fingerId);
    if (slot == fingers.end())
        slot = std::ranges::find(fingers, std::optional<SDL_FingerID>());
    if (slot == fingers.end())
        slot = fingers.emplace(fingers.end());
    *slot = phase == TouchPhase::Ended ? std::nullopt : std::optional(event.fingerId);
    owner.signal_pointer.dispatch({int(slot - fingers.begin()) + 1, phase,
                                   double(event.x) * owner.pixelWidth(),
                                   double(event.y) * owner.pixelHeight()});
}

void Window::Native::moveMouse(TouchPhase phase, int x, int y) {
    // On a high-density screen the mouse counts points, which are larger than pixels.
    int width = 1, height = 1;
    SDL_GetWindowSize(window, &width, &height);
    mouse = {MOUSE_TOUCH_ID, phase, double(x) * owner.pixelWidth() / width,
             double(y) * owner.pixelHeight() / height};
    owner.signal_pointer.dispatch(mouse);
}

Window::Window(const WindowOptions& options) : _native(std::make_unique<Native>(*this)) {
    // Pictures pass through large buffers on their way to the GPU, which the allocator would otherwise keep.
    constexpr int RETURNED_FROM_BYTES = 2 << 20;
    mallopt(M_MMAP_THRESHOLD, RETURNED_FROM_BYTES);

    _native->startVideo(options.offscreen);
    _native->open(options);
}

Window::~Window() = default;

bool Window::isOnScreen() {
    const char* name = SDL_GetCurrentVideoDriver();
    const std::string_view driver = name ? name : "dummy";
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

int Window::pixelWidth() const {
    int width = 0;
    SDL_GL_GetDrawableSize(_native->window, &width, nullptr);
    return width;
}

int Window::pixelHeight() const {
    int height = 0;
    SDL_GL_GetDrawableSize(_native->window, nullptr, &height);
    return height;
}

bool Window::isFullScreen() const {
    return (SDL_GetWindowFlags(_native->window) & SDL_WINDOW_FULLSCREEN) && coversItsDisplay();
}

void Window::setFullScreen(bool fullScreen) {
    // SDL skips a request for the state that its flag holds, and a window manager that leaves full screen by
    // its own key leaves that flag set.
    if (fullScreen && (SDL_GetWindowFlags(_native->window) & SDL_WINDOW_FULLSCREEN) && !coversItsDisplay())
        SDL_SetWindowFullscreen(_native->window, 0);
    if (SDL_SetWindowFullscreen(_native->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logger.error(concat("Cannot switch the full screen: ", SDL_GetError()));
}

bool Window::coversItsDisplay() const {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_native->window)), &display) != 0)
        return true;
    int width = 0, height = 0;
    SDL_GetWindowSize(_native->window, &width, &height);
    return width >= display.w && height >= display.h;
}

void Window::setHandCursor(bool hand) {
    if (std::exchange(_native->showsHand, hand) != hand)
        SDL_SetCursor(hand ? _native->handCursor : SDL_GetDefaultCursor());
}

void Window::pumpEvents(int waitMilliseconds) {
    SDL_Event event;
    for (bool more = SDL_WaitEventTimeout(&event, waitMilliseconds); more; more = SDL_PollEvent(&event))
        if (!isSuperseded(event))
            Scheduler::instance().runTurn([&] { _native->handle(event); });
}

void Window::present() {
    SDL_GL_SwapWindow(_native->window);
    SDL_GL_GetDrawableSize(_native->window, &_native->swappedWidth, &_native->swappedHeight);
    ++_native->framesShown;
}

bool Window::keepsPicture() const {
    if (!_native->keepsPicture || !_native->queryDrawable)
        return _native->keepsPicture;
    // The software renderer sizes its back buffer anew only at a swap, and Xlib ends the program for a copy
    // that reaches past the buffer. So a window that was resized since, even where the system has not told
    // us yet, is drawn whole and swapped until the sizes agree again.
    constexpr int GLX_WIDTH = 0x801D, GLX_HEIGHT = 0x801E;
    unsigned width = 0, height = 0;
    _native->queryDrawable(_native->glxDisplay, _native->glxDrawable, GLX_WIDTH, &width);
    _native->queryDrawable(_native->glxDisplay, _native->glxDrawable, GLX_HEIGHT, &height);
    const int known = pixelWidth(), knownHeight = pixelHeight();
    return int(width) == known && int(height) == knownHeight && known == _native->swappedWidth &&
           knownHeight == _native->swappedHeight;
}

void Window::presentParts(std::span<const PixelArea> parts) {
    // The offscreen window has nowhere to show them. A copy that reaches past the window is refused, and
    // Xlib ends the program for it.
    const int width = pixelWidth(), height = pixelHeight();
    if (_native->copySubBuffer) {
        for (const PixelArea& part : parts) {
            const int left = std::max(part.x, 0), bottom = std::max(part.y, 0);
            const int right = std::min(part.x + part.width, width);
            const int top = std::min(part.y + part.height, height);
            if (left < right && bottom < top)
                _native->copySubBuffer(_native->glxDisplay, _native->glxDrawable, left, bottom, right - left,
                                       top - bottom);
        }
    }
    ++_native->framesShown;
}

void Window::keepPicture() {
    ++_native->framesShown;
}

bool Window::takeLostPicture() {
    return std::exchange(_native->lostPicture, false);
}

} // namespace velmora
