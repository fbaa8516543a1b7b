#include "platform/application.h"

#include "base/global.h"
#include "base/logger.h"
#include "base/strings.h"
#include "platform/window.h"

#include <SDL.h>
#include <malloc.h>

namespace velmora {
namespace {

constexpr Logger logger("platform::Application");

} // namespace

Application& Application::instance() {
    return global<Application>();
}

void Application::setActive(bool active) {
    if (std::exchange(_active, active) != active)
        (active ? signal_activate : signal_deactivate).dispatch();
}

void Application::invoke(std::vector<std::string> arguments) {
    _arguments = std::move(arguments);
    signal_invoke.dispatch(_arguments);
}

void Application::requestExit(ExitRequest request) {
    // Quitting wins over restarting, whichever is asked for first.
    if (_exitRequest == ExitRequest::None) {
        _exitRequest = request;
        signal_exiting.dispatch();
    } else if (request == ExitRequest::Quit) {
        _exitRequest = request;
    }
}

std::string Application::clipboardText() const {
    if (!Window::isOnScreen())
        return _clipboard;
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Application::setClipboardText(const std::string& text) {
    _clipboard = text;
    if (Window::isOnScreen() && SDL_SetClipboardText(text.c_str()) != 0)
        logger.error(concat("Cannot copy to the clipboard: ", SDL_GetError()));
}

bool Application::openUrl(const std::string& url) {
    // Addresses come from the server, and the desktop would just as readily run a file.
    const std::string lower = toLower(url);
    if (!lower.starts_with("https://") && !lower.starts_with("http://") && !lower.starts_with("mailto:")) {
        logger.error(concat("Refused to open ", url));
        return false;
    }
    if (Window::isOnScreen() && SDL_OpenURL(url.c_str()) != 0) {
        logger.error(concat("Cannot open ", url, ": ", SDL_GetError()));
        return false;
    }
    signal_urlOpened.dispatch(url);
    return true;
}

std::optional<size_t> Application::showAlert(const std::string& title, const std::string& message,
                                             const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> choices;
    for (const std::string& label : buttons)
        choices.push_back({0, int(choices.size()), label.c_str()});
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, nullptr,        title.c_str(), message.c_str(),
                                 int(choices.size()),    choices.data(), nullptr};
    int pressed = -1;
    if (Window::isOnScreen() && SDL_ShowMessageBox(&box, &pressed) != 0)
        logger.error(concat("Cannot show the alert \"", message, "\": ", SDL_GetError()));
    signal_alertShown.dispatch(title, message);
    return pressed < 0 ? std::nullopt : std::optional<size_t>(pressed);
}

void Application::setKeepAwake(bool keepAwake) {
    _keepAwake = keepAwake;
    if (Window::isOnScreen())
        keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

void Application::returnFreeMemory() {
    malloc_trim(0);
}

} // namespace velmora
