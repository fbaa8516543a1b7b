/*
 * Stands between the game and the desktop: activation, arguments, exit requests, clipboard, links,
 * alerts, the screen saver and free memory. Without a window on screen, the clipboard is kept in
 * memory and alerts are only signalled. Opening a link has two stages: `openUrl` starts the
 * launcher process, then a timer polls it in `watchLaunches` until the launch counts as done or
 * failed. A link that cannot be opened ends in `failUrl`, whichever stage it fails in.
 */
#include "platform/application.h"

#include "base/global.h"
#include "base/logger.h"
#include "base/strings.h"
#include "platform/window.h"

#include <SDL.h>
#include <cerrno>
#include <cstring>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace velmora {
namespace {

constexpr Logger logger("platform::Application");

/// A launcher that is still running after this long has found a browser, which keeps it for as long as it
/// shows the page; its failure after that is no longer news of the link.
constexpr int64_t LAUNCH_REPORT_MS = 10'000;
// How often running launchers are polled, and so about how late their end can be noticed.
constexpr int64_t LAUNCH_POLL_MS = 100;

/// A link's query may carry the player's credentials, as the support desk's token: the log names the page
/// alone.
std::string_view pageOf(std::string_view url) {
    // Without either character the search gives npos, and the whole address is returned.
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

Application& Application::instance() {
    return global<Application>();
}

void Application::setActive(bool active) {
    // Repeated reports of the same state are dropped, so the two signals alternate.
    if (std::exchange(_active, active) != active)
        (active ? signal_activate : signal_deactivate).dispatch();
}

void Application::invoke(std::vector<std::string> arguments) {
    _arguments = std::move(arguments);
    signal_invoke.dispatch(_arguments);
}

void Application::requestExit(ExitRequest request) {
    // Quitting wins over restarting, whichever is asked for first.
    if (_exitRequest == ExitRequest::None || request == ExitRequest::Quit)
        _exitRequest = request;
}

std::string Application::clipboardText() const {
    if (!Window::isOnScreen())
        return _clipboard;
    // SDL allocates the text and wants it back through `SDL_free`; the returned string is a copy
    // made before that.
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Application::setClipboardText(const std::string& text) {
    // Kept even when SDL takes the text too, so there is something to return once no window is on
    // screen.
    _clipboard = text;
    if (Window::isOnScreen() && SDL_SetClipboardText(text.c_str()) != 0)
        logger.error(concat("Cannot copy to the clipboard: ", SDL_GetError()));
}

bool Application::openUrl(const std::string& url) {
    // Addresses come from the server, and the desktop would just as readily run a file.
    const std::string lower = toLower(url);
    if (!lower.starts_with("https://") && !lower.starts_with("http://") && !lower.starts_with("mailto:")) {
        failUrl(url, "it is not a web or mail address");
        return false;
    }
    // With no browser command set no process is started, and the link counts as opened and
    // launched at once.
    if (_browser.empty()) {
        signal_urlOpened.dispatch(url);
        signal_urlLaunched.dispatch(url);
        return true;
    }
    // The failure has been logged and signalled by then.
    if (!launchBrowser(url))
        return false;
    // Says only that the launcher has started; `signal_urlLaunched` or `signal_urlFailed` follows
    // from `watchLaunches`.
    signal_urlOpened.dispatch(url);
    return true;
}

bool Application::launchBrowser(const std::string& url) {
    std::vector<std::string> words = _browser;
    // The address is one argument of its own and passes through no shell, so characters such as
    // "&" or spaces in it have no special meaning.
    words.push_back(url);
    std::vector<char*> argv;
    // These pointers lead into `words`, which must not change until the process has been started.
    for (std::string& word : words)
        argv.push_back(word.data());
    // `posix_spawnp` finds the end of the arguments by this null.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value here, not `errno`.
    if (const int error = posix_spawnp(&pid, argv.front(), nullptr, nullptr, argv.data(), environ)) {
        failUrl(url, concat("cannot start ", _browser.front(), ": ", std::strerror(error)));
        return false;
    }
    _launches.push_back({pid, url, Scheduler::instance().now() + LAUNCH_REPORT_MS});
    // One timer serves all launches and runs only while there are any.
    if (!_launchWatch.running())
        _launchWatch.startRepeating(LAUNCH_POLL_MS, {nullptr, [this] { watchLaunches(); }});
    return true;
}

void Application::watchLaunches() {
    const int64_t now = Scheduler::instance().now();
    std::vector<std::pair<std::string, std::string>> failures;
    std::vector<std::string> launched;
    std::erase_if(_launches, [&](Launch& launch) {
        int status = 0;
        // Does not block: 0 means still running, the process id that it has ended, and a negative
        // value that the wait failed. Collecting the ended process here also keeps it from
        // remaining as a zombie.
        const pid_t ended = waitpid(launch.pid, &status, WNOHANG);
        if (ended == 0) {
            // Still running once its failure is no longer news: a browser showing the page.
            if (!launch.decided && now > launch.reportUntil) {
                launch.decided = true;
                launched.push_back(launch.url);
            }
            return false;
        }
        const bool undecided = !launch.decided;
        // Only a normal exit with status 0 is a success. A launcher that hands the page to a
        // running browser and exits with 0 at once therefore counts as launched.
        const bool failed = ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        if (failed && undecided) {
            const std::string how = ended < 0           ? std::string(std::strerror(errno))
                                    : WIFEXITED(status) ? concat("status ", WEXITSTATUS(status))
                                                        : concat("signal ", WTERMSIG(status));
            failures.emplace_back(launch.url, concat(_browser.front(), " ended with ", how));
        } else if (undecided) {
            launched.push_back(launch.url);
        }
        return true;
    });
    // Stopped before the listeners are told: if one of them opens a link, `launchBrowser` finds
    // the timer idle and starts it again.
    if (_launches.empty())
        _launchWatch.stop();
    // Told only now, since a listener may well open another address.
    for (const auto& [url, reason] : failures)
        failUrl(url, reason);
    for (const std::string& url : launched)
        signal_urlLaunched.dispatch(url);
}

void Application::failUrl(const std::string& url, const std::string& reason) {
    // The log gets the shortened address, the listeners the full one.
    logger.error(concat("Cannot open ", pageOf(url), ": ", reason));
    signal_urlFailed.dispatch(url);
}

std::optional<size_t> Application::showAlert(const std::string& title, const std::string& message,
                                             const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> choices;
    for (const std::string& label : buttons)
        choices.push_back({0, int(choices.size()), label.c_str()});
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, nullptr,        title.c_str(), message.c_str(),
                                 int(choices.size()),    choices.data(), nullptr};
    // Stays -1 when no box is shown, and SDL also reports -1 for a box closed without a button;
    // both return no choice.
    int pressed = -1;
    if (Window::isOnScreen() && SDL_ShowMessageBox(&box, &pressed) != 0)
        logger.error(concat("Cannot show the alert \"", message, "\": ", SDL_GetError()));
    // Sent after the box has closed, and also when there was no screen to show it on.
    signal_alertShown.dispatch(title, message);
    return pressed < 0 ? std::nullopt : std::optional<size_t>(pressed);
}

void Application::setKeepAwake(bool keepAwake) {
    _keepAwake = keepAwake;
    if (Window::isOnScreen())
        keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

void Application::returnFreeMemory() {
    // Asks the C library to hand unused heap memory back to the system, keeping no spare room at
    // the top of the heap.
    malloc_trim(0);
}

} // namespace velmora
