#include "base/scheduler.h"
#include "display/image.h"
#include "display/screen.h"
#include "display/stage.h"
#include "platform/event_loop.h"
#include "platform/window.h"
#include "support/display/stage_fixture.h"
#include "support/platform/child_process.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::ElementsAre;

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{.window = {}};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    SDL_PushEvent(&event);
}

/// The count of clicks in a row, as the system counts them: 2 for the second of a double click.
void pushMouseButton(SDL_EventType type, int x, int y, Uint8 clicks = 1) {
    SDL_Event event{.button = {}};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

class OnScreen : public testing::Test {
protected:
    Window& window = offscreenWindow();
    Ref<Stage> stage = make<Stage>();
    Ref<Screen> screen = make<Screen>(window, stage);
    Application& application = Application::instance();
    std::vector<std::string> log;

    // The window outlives each test: two frames shown keep an earlier test's last click from being taken for
    // the second of this one's first.
    OnScreen() {
        window.present();
        window.present();
    }
};

TEST_F(OnScreen, InputAndLifecycleReachTheStageAndTheApplication) {
    stage->setStageSize(568, 320);
    auto* button = stage->add<Quad>(100, 100);
    button->signal_touch.add(button, [&](TouchEvent& event) {
        if (const Touch* touch = event.getTouch(button, TouchPhase::Ended))
            log.push_back("click at " + std::to_string(int(touch->position.x)));
    });
    stage->signal_keyDown.add(stage,
                              [&](KeyEvent& event) { log.push_back(event.key == Key::Back ? "back" : "?"); });
    application.signal_deactivate.add(stage, [&] { log.push_back("deactivate"); });
    application.signal_activate.add(stage, [&] { log.push_back("activate"); });

    pushMouseButton(SDL_MOUSEBUTTONDOWN, 150, 150);
    pushMouseButton(SDL_MOUSEBUTTONUP, 150, 150);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event escape{.key = {}};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window.pumpEvents(0);

    EXPECT_THAT(log, ElementsAre("click at 75", "back", "deactivate", "activate"));
}

TEST_F(OnScreen, TheLoopDrawsRightWayUpAndOutlivesAnException) {
    Scheduler& scheduler = Scheduler::instance();
    scheduler.useRealClock();
    stage->setClipRect(Rect{0, 0, 100, 50});
    stage->add<Quad>(100, 100, 0xFF0000);
    scheduler.signal_uncaughtError.add(stage,
                                       [&](std::exception_ptr error) { log.push_back(messageOf(error)); });
    scheduler.post({stage, [] { throw std::runtime_error("oops"); }});
    int frames = 0;
    stage->signal_enterFrame.add(stage, [&] {
        if (++frames == 3)
            application.restart();
    });

    EXPECT_EQ(runEventLoop(window), ExitRequest::Restart);
    EXPECT_THAT(log, ElementsAre("oops"));
    EXPECT_EQ(stage->renderStats().drawCalls, 1);
    const auto redAt = [&](int y) {
        std::uint8_t rgba[4] = {};
        glReadPixels(10, window.pixelHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0];
    };
    EXPECT_EQ(redAt(49), 255);
    EXPECT_EQ(redAt(50), 0);
}

TEST(Desktop, OnlyWebAndMailAddressesAreOpened) {
    EXPECT_TRUE(Application::instance().openUrl("HTTPS://example.org/help"));
    for (const char* url : {"file:///etc/passwd", "/usr/bin/true", "--help", ""})
        EXPECT_FALSE(Application::instance().openUrl(url)) << url;
}

// The launcher is a real program: one that cannot start fails at once, one that ends badly soon after, and
// one still running (a browser showing the page) is left alone; it has the address once its failure would no
// longer be news, as one that ended well has at once.
TEST(Desktop, ABrowserThatCannotStartIsReported) {
    Application& application = Application::instance();
    Scheduler& scheduler = Scheduler::instance();
    std::vector<std::string> failed;
    std::vector<std::string> launched;
    application.signal_urlFailed.add(nullptr, [&](const std::string& url) { failed.push_back(url); });
    application.signal_urlLaunched.add(nullptr, [&](const std::string& url) { launched.push_back(url); });
    // A launcher that ends is waited for on the real clock, however long a loaded machine takes; the game's
    // clock then moves on far enough for the watch to see it, yet well short of deciding a running one.
    const auto openWith = [&](std::vector<std::string> browser, const std::string& url, bool ends = false) {
        application.setBrowser(std::move(browser));
        const bool started = application.openUrl(url);
        if (ends)
            EXPECT_TRUE(waitForAnEndedChild()) << url;
        scheduler.advance(1500);
        return started;
    };

    EXPECT_FALSE(openWith({"velmora-no-such-browser"}, "https://example.org/a"));
    EXPECT_TRUE(openWith({"false"}, "https://example.org/b", true));
    EXPECT_TRUE(openWith({"true"}, "https://example.org/c", true));
    EXPECT_TRUE(openWith({"sh", "-c", "sleep 2", "sh"}, "https://example.org/d"));
    EXPECT_THAT(launched, ElementsAre("https://example.org/c")) << "the running one is not yet decided";
    scheduler.advance(10'000);
    EXPECT_FALSE(openWith({"true"}, "file:///etc/passwd"));
    EXPECT_THAT(failed, ElementsAre("https://example.org/a", "https://example.org/b", "file:///etc/passwd"));
    EXPECT_THAT(launched, ElementsAre("https://example.org/c", "https://example.org/d"));
    application.setBrowser({});
}

TEST_F(OnScreen, ADoubleClickIsOnePress) {
    stage->setStageSize(568, 320);
    auto* button = stage->add<Quad>(100, 100);
    button->signal_touch.add(button, [&](TouchEvent& event) {
        if (event.getTouch(button, TouchPhase::Began))
            log.push_back("press");
    });
    // The second click is told apart, where a text field selects a word, at the place pressed.
    stage->signal_doubleClick.add(
        button, [&](Point at) { log.push_back(button->bounds().contains(at) ? "double" : "beside"); });
    for (Uint8 clicks : {1, 2, 3, 4, 5}) {
        pushMouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, clicks);
        pushMouseButton(SDL_MOUSEBUTTONUP, 50, 50, clicks);
    }
    window.pumpEvents(0);
    EXPECT_THAT(log, ElementsAre("press", "double", "press", "double", "press"));
}

// The system counts a double click by when it is read, so after a long frame its second click comes as a
// first. On the same place, before a frame has shown what the first did, it is still one press.
TEST_F(OnScreen, ASecondClickReadLateIsOnePressUntilAFrameHasShownTheFirst) {
    stage->setStageSize(568, 320);
    auto* button = stage->add<Quad>(200, 100);
    button->signal_touch.add(button, [&](TouchEvent& event) {
        if (event.getTouch(button, TouchPhase::Began))
            log.push_back("press");
    });
    const auto click = [](int x) {
        pushMouseButton(SDL_MOUSEBUTTONDOWN, x, 50);
        pushMouseButton(SDL_MOUSEBUTTONUP, x, 50);
    };
    click(50);
    click(50);
    window.pumpEvents(0);
    EXPECT_EQ(log.size(), 1u) << "both read in one turn";
    window.present();
    click(50);
    window.pumpEvents(0);
    EXPECT_EQ(log.size(), 1u) << "read after the frame that the first click drew, not yet shown";
    click(150);
    window.pumpEvents(0);
    EXPECT_EQ(log.size(), 2u) << "elsewhere";
    window.present();
    window.present();
    click(150);
    window.pumpEvents(0);
    EXPECT_EQ(log.size(), 3u) << "after a frame has shown the first";
}

// What has just come on show holds the presses a moment: a press then leaves the mouse hovering, and its
// release clicks nothing; a press begun before goes on to its end.
TEST_F(OnScreen, APressWhileTheStageHoldsPressesIsAHoverAndItsReleaseIsUnheard) {
    stage->setStageSize(568, 320);
    auto* button = stage->add<Quad>(100, 100);
    button->signal_touch.add(button, [&](TouchEvent& event) {
        for (const auto& [phase, name] : {std::pair{TouchPhase::Hover, "hover"},
                                          {TouchPhase::Began, "press"},
                                          {TouchPhase::Ended, "end"}})
            if (event.getTouch(button, phase))
                log.push_back(name);
    });
    const auto push = [&](SDL_EventType type) {
        pushMouseButton(type, 50, 50);
        window.pumpEvents(0);
    };
    const auto click = [&] {
        push(SDL_MOUSEBUTTONDOWN);
        push(SDL_MOUSEBUTTONUP);
        window.present();
        window.present();
    };

    stage->holdPresses(250);
    click();
    EXPECT_THAT(log, ElementsAre("hover"));

    Scheduler::instance().advance(250);
    log.clear();
    click();
    EXPECT_THAT(log, ElementsAre("press", "end")) << "once the hold is over";

    log.clear();
    push(SDL_MOUSEBUTTONDOWN);
    stage->holdPresses(250);
    push(SDL_MOUSEBUTTONUP);
    EXPECT_THAT(log, ElementsAre("press", "end")) << "begun before the hold";
}

// On a slow machine what came on show may reach the screen long after it was made: the hold runs from the
// frame that shows it, and a press read before that frame or within the hold after it is a hover.
TEST_F(OnScreen, APressHeldAsSomethingAppearsIsHeldFromTheFrameThatShowsIt) {
    stage->setStageSize(568, 320);
    auto* button = stage->add<Quad>(100, 100);
    button->signal_touch.add(button, [&](TouchEvent& event) {
        if (event.getTouch(button, TouchPhase::Began))
            log.push_back("press");
    });
    const auto click = [] {
        pushMouseButton(SDL_MOUSEBUTTONDOWN, 50, 50);
        pushMouseButton(SDL_MOUSEBUTTONUP, 50, 50);
    };
    Scheduler& scheduler = Scheduler::instance();

    stage->holdPresses(250);
    scheduler.advance(400);
    window.signal_paint.dispatch();
    scheduler.advance(200);
    click();
    window.pumpEvents(0);
    EXPECT_TRUE(log.empty()) << "200 ms after the frame, 600 ms after the hold was asked";

    window.present();
    window.present();
    scheduler.advance(100);
    click();
    window.pumpEvents(0);
    EXPECT_THAT(log, ElementsAre("press")) << "once the hold from the frame is over";

    window.signal_paint.dispatch();
    window.present();
    window.present();
    click();
    window.pumpEvents(0);
    EXPECT_EQ(log.size(), 2u) << "a later frame holds nothing more";
}

TEST_F(OnScreen, TheWindowShrinksNoFurtherThanTheDesignSizeOrTheScreen) {
    SDL_Window* native = SDL_GL_GetCurrentWindow();
    ASSERT_TRUE(native);
    int width = 0, height = 0;
    SDL_GetWindowSize(native, &width, &height);
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(native), &usable);

    SDL_SetWindowSize(native, 320, 180);
    int shrunk = 0, shrunkHeight = 0;
    SDL_GetWindowSize(native, &shrunk, &shrunkHeight);
    EXPECT_EQ(shrunk, std::min(1136, usable.w));
    EXPECT_EQ(shrunkHeight, std::min(640, usable.h));
    SDL_SetWindowSize(native, width, height);
}

TEST_F(OnScreen, FullScreenCanBeAskedForAgainAfterTheWindowManagerLeftIt) {
    stage->setFullScreen(true);
    window.signal_paint.dispatch();
    ASSERT_TRUE(window.isFullScreen());

    // As the window manager's own key does it.
    SDL_SetWindowFullscreen(SDL_GL_GetCurrentWindow(), 0);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    window.pumpEvents(0);
    EXPECT_FALSE(stage->fullScreen());

    stage->setFullScreen(true);
    window.signal_paint.dispatch();
    EXPECT_TRUE(window.isFullScreen());
    window.setFullScreen(false);
}

TEST_F(OnScreen, OnlyAFullScreenThatTheWindowManagerKeptComesBackWithTheWindowFromItsIcon) {
    SDL_Window* native = SDL_GL_GetCurrentWindow();
    SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window.pumpEvents(0);
    EXPECT_TRUE(window.isFullScreen());
    SDL_SetWindowFullscreen(native, 0);

    // SDL keeps its flag, as after a window manager's own key, for a hidden window whose full screen had
    // changed the display's mode: the display is back in its own mode, larger than the window.
    SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN);
    SDL_HideWindow(native);
    ASSERT_TRUE(SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN);
    ASSERT_FALSE(window.isFullScreen());

    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window.pumpEvents(0);
    SDL_ShowWindow(native);
    EXPECT_FALSE(SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN);
    SDL_SetWindowFullscreen(native, 0);
    application.setActive(true);
}

TEST(DesktopDeathTest, TheUserIsToldWhatIsMissing) {
    // In a fresh process, since this one may have opened its window already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto openWith = [](const char* driver) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
            unsetenv(name);
        if (driver)
            setenv("SDL_VIDEODRIVER", driver, 1);
        try {
            const Window window({});
        } catch (const WindowError& error) {
            std::fputs(error.what(), stderr);
        }
        std::_Exit(1);
    };
    EXPECT_DEATH(openWith(nullptr), "No display was found");
    EXPECT_DEATH(openWith("dummy"), "OpenGL ES 3 is not available");
}

} // namespace
} // namespace velmora::test
