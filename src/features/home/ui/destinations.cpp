/*
 * Turns a place's name, mechanic or shop into a Route, and ties buttons to such routes. A Route
 * carries whether the place exists, the team level it needs and the call that opens it.
 * DestinationButtons keeps each button with its destination, shows it locked or open, and repeats
 * that whenever the player's level changes. A click is judged afresh in go, which either opens the
 * route or tells the player why it cannot.
 */
#include "features/home/ui/destinations.h"

#include "base/translate.h"
#include "features/home/ui/home_screen.h"
#include "features/home/ui/town_buttons.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

using Source = PopupStashEventParams;

// Whether a navigator exists is asked once, when the route is made; later only the level is
// compared again. A null mechanic gets level 0.
Route Route::toMechanic(const MechanicDescription* mechanic) {
    return {gameNavigator().mechanicHelper.hasNavigatorForMechanic(mechanic),
            mechanic ? mechanic->teamLevel : 0,
            [mechanic](const Source& source) { gameNavigator().navigateToMechanic(mechanic, source); },
            MechanicNavigator::presentsWhileLocked(mechanic)};
}

// Level 0 means that such a route is locked only when no executor is known for the key, unless the
// caller sets a level afterwards.
Route Route::toKey(const std::string& key) {
    return {view().navigator->hasExecutor(key), 0,
            [key](const Source& source) { view().navigator->navigateTo(key, source); }};
}

Route Route::toShop(const std::string& shopType) {
    const LevelRequirement* requirement = gameNavigator().shopHelper.requirementOf(shopType);
    return {requirement != nullptr, requirement ? requirement->teamLevel : 0,
            [shopType](const Source& source) { gameNavigator().navigateToShop(shopType, source); }};
}

Route Route::toClan() {
    // Level, existence and the behaviour while locked stay those of the clan mechanic; only the
    // opening is replaced.
    Route route = toMechanic(MechanicStorage::CLAN);
    // A member who has not been shown the clan screen yet is led there first.
    route.open = [](const Source& source) {
        if (gameNavigator().mechanicHelper.checkIfInClanAndSearchForClanIfNot(source))
            HomeScreen::toClanScreen(source);
    };
    return route;
}

DestinationButtons::DestinationButtons(Source source) : _source(std::move(source)) {
    GameModel::player().signal_update.level.add(this, &DestinationButtons::refresh);
}

void DestinationButtons::add(HomeScreenGuiClipButton& button, Destination destination, Sprite& labels) {
    button.setLabel(Translate::translate("UI_MAINMENU_" + toUpper(destination.name)));
    button.liftInto(labels);
    // The click handler takes its own copy of the destination, so it must be made before the next
    // line moves the original into the entry.
    button.signal_click.add(this, [this, destination] { go(destination); });
    showState(_entries.emplace_back(Entry{&button, std::move(destination)}));
}

void DestinationButtons::offerTo(TutorialActionsHolder& holder) const {
    for (const Entry& entry : _entries)
        if (entry.destination.node)
            holder.addButton(entry.destination.node, entry.button);
}

std::vector<Rect> DestinationButtons::bounds(const DisplayObject& space) const {
    std::vector<Rect> all;
    for (const Entry& entry : _entries)
        all.push_back(entry.button->graphics()->getBounds(&space));
    return all;
}

void DestinationButtons::dispose() {
    // The list is emptied before the buttons go, so a second dispose or a later refresh finds
    // nothing to touch.
    for (const Entry& entry : std::exchange(_entries, {}))
        entry.button->dispose();
}

void DestinationButtons::showState(const Entry& entry) {
    const Route& route = entry.destination.route;
    // For a route that needs level 10, a player of level 9 sees the lock and one of level 10 does
    // not; a route that does not exist is locked at any level.
    bool locked = !route.exists || GameModel::player().teamLevel() < route.teamLevel;
    entry.button->setLocked(locked);
    // A locked button shows no red marker, even if its marker is set.
    entry.button->setRedMarkerState(locked ? nullptr : entry.destination.marker);
}

void DestinationButtons::refresh() {
    for (const Entry& entry : _entries)
        showState(entry);
}

void DestinationButtons::go(const Destination& destination) const {
    const Route& route = destination.route;
    // Unlike in showState, only the level counts here, so that a missing window and a level too
    // low get different answers.
    const bool locked = GameModel::player().teamLevel() < route.teamLevel;
    // A bare level would not tell which of the town's locked buildings it is about.
    if (locked && !route.presentedWhileLocked)
        return PopupList::instance().message(Translate::translateArgs(
            "UI_MAINMENU_LOCKED", Translate::translate("UI_MAINMENU_" + toUpper(destination.name)),
            route.teamLevel));
    // Below the level the navigator has something to say, whether or not the window exists.
    if (route.exists || locked)
        return route.open(Stash::click(destination.name, _source));
    // Left for a player whose level is high enough while the navigators know no window.
    PopupList::instance().notOpenYet(destination.name);
}

} // namespace velmora
