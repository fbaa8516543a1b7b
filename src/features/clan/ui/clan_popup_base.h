#pragma once

#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// The mediator of a window that makes sense only inside a clan: it closes once the player has none.
class ClanPopupMediatorBase : public PopupMediator {
public:
    explicit ClanPopupMediatorBase(Player& player);

private:
    void onClanUpdate();
};

} // namespace velmora
