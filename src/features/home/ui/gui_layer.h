#pragma once

#include "display/sprite.h"
#include "features/home/ui/destinations.h"

namespace velmora {

class ClanButtonMarker;
class ClipButton;
class EventsButtonMarker;
class OfferSideBar;
class Player;
class PlayerSummaryClip;
class PopupResourceList;

/// What lies around the home town: the player and their resources on top, and the menus in the bottom
/// corners.
class GUILayer : public Sprite {
public:
    GUILayer(DestinationButtons& buttons, const PopupStashEventParams& source);

    /// Adds the buttons that are no destinations.
    void offerTo(TutorialActionsHolder& holder) const;
    /// Closes the side bar's shown rest; false when it was not open.
    bool foldSideBar();

private:
    void addPlayerPanel();
    void addResources();
    void addMenus(DestinationButtons& buttons);
    void place();

    Player& _player;
    PopupStashEventParams _source;
    Ref<PlayerSummaryClip> _playerPanel;
    /// Over the panel's VIP plate, which leads to the bank.
    Ref<ClipButton> _vipButton;
    Ref<PopupResourceList> _resources;
    Ref<ClanButtonMarker> _clanMarker;
    Ref<EventsButtonMarker> _eventsMarker;
    Ref<OfferSideBar> _sideBar;
};

} // namespace velmora
