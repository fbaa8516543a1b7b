#pragma once

#include "base/scheduler.h"
#include "base/signal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class ExitRequest { None, Quit, Restart };

/// The program's life in the operating system, and the small services that it asks of the desktop.
/// With no window on a screen (in tests) the services only dispatch their signals.
class Application {
public:
    /// Back from being minimised. Merely gaining or losing the focus is neither this nor the next.
    Signal<> signal_activate;
    Signal<> signal_deactivate;
    /// The window has the keyboard focus again, as when the player comes back from a browser.
    Signal<> signal_focusGained;
    /// Launched with these arguments.
    Signal<const std::vector<std::string>&> signal_invoke;
    /// An address handed to the browser's launcher, or, without one, taken as opened.
    Signal<const std::string&> signal_urlOpened;
    /// The browser has an address: its launcher ended well, or still ran once its failure was no longer news
    /// of the link; at once without a launcher. Each address opened gets either this or `signal_urlFailed`.
    Signal<const std::string&> signal_urlLaunched;
    /// An address that was refused, or that no browser could be started for. The log tells why.
    Signal<const std::string&> signal_urlFailed;
    /// Title and message.
    Signal<const std::string&, const std::string&> signal_alertShown;

    static Application& instance();

    bool isActive() const { return _active; }
    void setActive(bool active);

    const std::vector<std::string>& arguments() const { return _arguments; }
    void invoke(std::vector<std::string> arguments);

    /// Ends the event loop after this turn.
    void exit() { requestExit(ExitRequest::Quit); }
    /// Ends the event loop after this turn, asking for the client to be started afresh.
    void restart() { requestExit(ExitRequest::Restart); }
    ExitRequest exitRequest() const { return _exitRequest; }

    std::string clipboardText() const;
    void setClipboardText(const std::string& text);

    /// Hands an http, https or mailto address to the browser. Anything else is logged and refused. True once
    /// the browser's launcher has started; if it then fails, `signal_urlFailed` follows.
    bool openUrl(const std::string& url);
    /// The program that starts the browser, given the address as its last argument. With none (tests) an
    /// address only dispatches `signal_urlOpened`.
    void setBrowser(std::vector<std::string> command) { _browser = std::move(command); }
    /// Shows a system message box, waits until it is closed, and tells which button did that, if any.
    std::optional<size_t> showAlert(const std::string& title, const std::string& message,
                                    const std::vector<std::string>& buttons = {"OK"});

    bool keepAwake() const { return _keepAwake; }
    void setKeepAwake(bool keepAwake);

    /// Gives the system back the memory that the allocator holds free, as after loading, whose parsing
    /// leaves much of the heap unused.
    void returnFreeMemory();

private:
    /// A launcher that has not yet ended, and until when its failure is still the player's news.
    struct Launch {
        int pid;
        std::string url;
        int64_t reportUntil;
        bool decided = false;
    };

    void requestExit(ExitRequest request);
    bool launchBrowser(const std::string& url);
    void watchLaunches();
    void failUrl(const std::string& url, const std::string& reason);

    std::vector<std::string> _arguments;
    std::string _clipboard;
    std::vector<std::string> _browser;
    std::vector<Launch> _launches;
    Timer _launchWatch;
    ExitRequest _exitRequest = ExitRequest::None;
    bool _active = true;
    bool _keepAwake = false;
};

} // namespace velmora
