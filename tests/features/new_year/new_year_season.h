#pragma once

#include "features/new_year/ui/gifts_popup.h"
#include "features/new_year/ui/welcome_popup.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "sandbox/call.h"
#include "support/client/player_driver.h"

#include <functional>

namespace velmora::test {

/// The season's coin.
inline constexpr int SNOWFLAKE = 42;

/// The snowflakes that the client believes the player holds.
inline int snowflakes() {
    return GameModel::player().inventory->getItemCount(DataStorage::coin().getCoinById(SNOWFLAKE));
}

/// The season's offer runs for a week from the moment that the player met its level; this player met it at
/// his registration, so long ago.
inline void startSeason(sandbox::Call& call, int64_t registeredAgo = 0) {
    call.player.objectAt("specialOffers").set(190, Json::object({{"openedAfter", 0}}));
    call.player.set("specialOffersScheduled", true);
    call.player.set("registrationTime", call.now - registeredAgo);
}

/// Logs in as a veteran whom the login registers in the season, `startSeason` begun at his registration, with
/// what `more` gives him: a login and an `arrange` would start the client twice.
inline void loginInTheSeason(TestClient& client, int64_t registeredAgo,
                             const std::function<void(sandbox::Call&)>& more = {}) {
    client.loginArranged(Profile::Veteran, [=](sandbox::Call& call) {
        startSeason(call, registeredAgo);
        if (more)
            more(call);
    });
}

/// Opens the season's gifts window by its welcome's button.
inline void openTheSeasonsGifts(PlayerDriver& player) {
    view().navigator->navigateTo(NYWelcomePopupMediator::WINDOW_NAME, {});
    player.waitUntil([] { return PlayerDriver::isShown("tf_timout"); });
    player.rest();
    player.tap("btn$2");
    player.waitUntil([] { return PlayerDriver::topWindowName() == NYGiftsPopupMediator::WINDOW_NAME; });
    player.rest();
}

} // namespace velmora::test
