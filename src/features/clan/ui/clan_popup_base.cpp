/*
 * Watches the player's clan for its window: any clan update that finds the player without a clan
 * closes the window.
 */
#include "features/clan/ui/clan_popup_base.h"

#include "features/clan/model/player_clan.h"
#include "game/player/player.h"

namespace velmora {

ClanPopupMediatorBase::ClanPopupMediatorBase(Player& player) : PopupMediator(player) {
    player.clan->signal_clanUpdate.add(this, &ClanPopupMediatorBase::onClanUpdate);
}

void ClanPopupMediatorBase::onClanUpdate() {
    if (!player.clan->clan())
        close();
}

} // namespace velmora
