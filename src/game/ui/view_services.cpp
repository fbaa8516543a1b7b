/*
 * Gives access to the shared game view, runs the controllers' common initialisation, keeps display
 * objects under aliases and shows native alerts. Controllers enter a global list as they are
 * constructed, and initAll later walks it in that order.
 */
#include "game/ui/view_services.h"

#include "base/collections.h"
#include "base/global.h"
#include "display/display_object.h"
#include "game/core/app_activity.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "platform/application.h"

namespace velmora {

namespace {

// Weak entries, so the list keeps no controller alive; initAll skips those that are gone.
struct ViewControllers {
    std::vector<WeakRef<ViewController>> list;
};

} // namespace

GameView& view() {
    return global<GameView>();
}

IExpectant GameView::available() const {
    return core().activity->available();
}

// Only registers: `init` has to wait for initAll, as a virtual call from here would not reach the
// derived class.
ViewController::ViewController() {
    global<ViewControllers>().list.emplace_back(this);
}

void ViewController::initAll() {
    // By index, since a controller that is made during the pass is part of it.
    const auto& controllers = global<ViewControllers>().list;
    for (size_t i = 0; i < controllers.size(); ++i)
        if (ViewController* controller = controllers[i])
            controller->init();
}

void GraphicsiItemsLinker::link(const std::string& alias, DisplayObject* value) {
    if (value)
        _items[alias] = value;
    else
        unlink(alias);
}

DisplayObject* GraphicsiItemsLinker::getItem(const std::string& alias) const {
    const auto* item = findValue(_items, alias);
    return item ? item->get() : nullptr;
}

void DialogManager::nativeWindow(const std::string& title, const std::string& message,
                                 const std::vector<NativeButton>& buttons) {
    const auto labels = mapped(buttons, [](const NativeButton& button) { return button.label; });
    // The labels are in the order of the buttons, so the returned index fits both lists. No
    // result, or a button without an action, ends the call quietly.
    const auto pressed = Application::instance().showAlert(title, message, labels);
    if (pressed && buttons[*pressed].action)
        buttons[*pressed].action();
}

} // namespace velmora
