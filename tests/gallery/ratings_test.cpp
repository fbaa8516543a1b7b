#include "features/league/ui/league_windows.h"
#include "features/ratings/model/ratings.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(ratings, power) {
    tap("button_rating");
    settle();
}

// Three places up since the last look: the change of place shows beside the own row.
ARRANGED_GALLERY(ratings, power_climbed) {
    arrange([](sandbox::Call& call) { call.player.objectAt("ratings").set("power", 30); });
    tap("button_rating");
    settle();
}

GALLERY(ratings, clans) {
    tap("button_rating");
    tapText("Clans");
    settle();
}

// A player without a clan has no row of his own, and the top takes its room.
ARRANGED_GALLERY(ratings, clans_without_a_clan) {
    arrange([](sandbox::Call& call) { call.player.remove("clanId"); });
    tap("button_rating");
    tapText("Clans");
    settle();
}

// A window that asks for one rating alone, as the clan raid does for its own.
GALLERY(ratings, single) {
    PopupList::instance().dialog_rating({}, {"raidBossDamage"}, {});
    settle();
}

// A rating that nobody stands in yet says so in the list's place.
GALLERY(ratings, empty) {
    PopupList::instance().dialog_rating({}, {"power"}, {});
    settle();
    RatingsManager::parse(core().ratings->getRating(RatingType::POWER),
                          Json::object({{"top", Json::array()}}));
    settle();
}

// The league's champion leads to the league's ratings, on the gods.
GALLERY(ratings, league) {
    view().navigator->navigateTo(ArenaMainPopup::WINDOW_NAME);
    settle();
    tap("champion");
    settle();
}

} // namespace
} // namespace velmora::test
