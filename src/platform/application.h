#pragma once

#include "base/signal.h"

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
    /// The last chance to save before the event loop ends.
    Signal<> signal_exiting;
    Signal<const std::string&> signal_urlOpened;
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

    /// Hands an http, https or mailto address to the desktop. Anything else is logged and refused.
    bool openUrl(const std::string& url);
    /// Shows a system message box, waits until it is closed, and tells which button did that, if any.
    std::optional<size_t> showAlert(const std::string& title, const std::string& message,
                                    const std::vector<std::string>& buttons = {"OK"});

    bool keepAwake() const { return _keepAwake; }
    void setKeepAwake(bool keepAwake);

    /// Gives the system back the memory that the allocator holds free, as after loading, whose parsing
    /// leaves much of the heap unused.
    void returnFreeMemory();

private:
    void requestExit(ExitRequest request);

    std::vector<std::string> _arguments;
    std::string _clipboard;
    ExitRequest _exitRequest = ExitRequest::None;
    bool _active = true;
    bool _keepAwake = false;
};

} // namespace velmora
