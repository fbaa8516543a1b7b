/*
 * Builds a window through the subclass's `createPopup`, ties it to this mediator and opens it, at
 * once or after a delay. Both ways go through `preparePopup`, so the popup, its stash parameters
 * and the click that led to it are set before it opens. On closing, the popup goes first; then the
 * mediator is disposed, which tells its listeners and drops them.
 */
#include "game/ui/popups/popup_mediator.h"

#include "base/logger.h"
#include "game/player/game_model.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/resources/resource_panel_model.h"

namespace velmora {

PopupMediator::PopupMediator() : player(GameModel::player()) {}

Ref<PopupBase> PopupMediator::open(const PopupStashEventParams& source) {
    const Ref<PopupBase> popup = preparePopup(source);
    popup->open();
    return popup;
}

void PopupMediator::openDelayed(const PopupStashEventParams& source, int delayMs) {
    preparePopup(source)->openDelayed(delayMs);
}

Ref<PopupBase> PopupMediator::preparePopup(const PopupStashEventParams& source) {
    const Ref<PopupBase> popup = createPopup();
    ensure(popup, "a mediator needs a popup to open");
    setPopup(*popup);
    popup->stashSourceClick = source;
    return popup;
}

void PopupMediator::setPopup(PopupBase& popup) {
    _popup = &popup;
    _stashParams = popup.stashParams();
}

void PopupMediator::close() {
    // The pointer is emptied before the popup closes, so a `close()` that comes back from the
    // popup finds null and does not close it again.
    if (PopupBase* popup = std::exchange(_popup, nullptr))
        popup->close();
    if (!_disposed)
        dispose();
}

void PopupMediator::dispose() {
    // Set before the dispatch, so a listener that calls `close()` does not dispose the mediator a
    // second time.
    _disposed = true;
    signal_dispose.dispatch();
    signal_dispose.clear();
}

PopupStashEventParams PopupMediator::stashClick(const std::string& buttonName) const {
    return Stash::click(buttonName, _stashParams);
}

Ref<ResourcePanelValueObjectGroup> PopupMediator::resourcePanels(std::initializer_list<Panel> panels) const {
    const auto group = make<ResourcePanelValueObjectGroup>(player);
    for (const Panel panel : panels) {
        if (panel == Panel::Starmoney)
            group->require_starmoney();
        else if (panel == Panel::Gold)
            group->require_gold();
        else
            group->require_stamina();
    }
    return group;
}

} // namespace velmora
