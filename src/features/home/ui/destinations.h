#pragma once

#include "display/geometry.h"
#include "game/server/stash_params.h"
#include "game/tutorial/actions.h"

#include <functional>

namespace velmora {

class DisplayObject;
class HomeScreenGuiClipButton;
class MechanicDescription;
class RedMarkerState;
class Sprite;

/// How a place is reached, through one of the navigators.
struct Route {
    static Route toMechanic(const MechanicDescription* mechanic);
    static Route toKey(const std::string& key);
    static Route toShop(const std::string& shopType);
    /// The clan's town for a member, and the way to a clan for anyone else.
    static Route toClan();

    /// False while the navigators know no window for it.
    bool exists = true;
    int teamLevel = 0;
    std::function<void(const PopupStashEventParams&)> open;
    /// Whether a window of its own says what it is while the player is below its level; else the button names
    /// it.
    bool presentedWhileLocked = false;
};

/// What a building or a menu button stands for.
struct Destination {
    /// The name of its click, and the end of its text's key: "arena" is UI_MAINMENU_ARENA.
    std::string name;
    Route route;
    TutorialNode node = {};
    const RedMarkerState* marker = nullptr;
};

/// Makes buttons lead to their destinations, and keeps them locked for as long as those are closed.
class DestinationButtons : public Object {
public:
    explicit DestinationButtons(PopupStashEventParams source);

    /// The button must be in its place, since its name goes into `labels`.
    void add(HomeScreenGuiClipButton& button, Destination destination, Sprite& labels);
    void offerTo(TutorialActionsHolder& holder) const;
    /// Where the buttons take clicks, in the space given: what must stay clear of what lies over the town.
    std::vector<Rect> bounds(const DisplayObject& space) const;
    /// Disposes the buttons.
    void dispose() override;

private:
    struct Entry {
        Ref<HomeScreenGuiClipButton> button;
        Destination destination;
    };

    static void showState(const Entry& entry);
    void refresh();
    void go(const Destination& destination) const;

    PopupStashEventParams _source;
    std::vector<Entry> _entries;
};

} // namespace velmora
