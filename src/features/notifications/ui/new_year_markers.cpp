/*
 * Shows the prize icon while there are New Year gifts to open, recomputing it at each change of
 * their number and once at construction.
 */
#include "features/notifications/ui/new_year_markers.h"

#include "features/new_year/model/new_year_data.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

NewYearGiftsNotifyIconController::NewYearGiftsNotifyIconController() {
    GameModel::player().ny->signal_giftsToOpenChange.add(this, &NewYearGiftsNotifyIconController::evaluate);
    evaluate();
}

void NewYearGiftsNotifyIconController::evaluate() {
    const NotifyIcon wanted =
        GameModel::player().ny->giftsToOpen() > 0 ? NotifyIcon::PRIZE_ICON : NotifyIcon::EMPTY_ICON;
    // Stores the new icon before the signal, so listeners read the current one; going from 2 gifts
    // to 1 raises nothing.
    if (std::exchange(_icon, wanted) != wanted)
        updateIcon.dispatch();
}

void NewYearGiftsNotifyIconController::dispose() {
    GameModel::player().ny->signal_giftsToOpenChange.removeAll(this);
    updateIcon.clear();
    INotifyIconController::dispose();
}

} // namespace velmora
