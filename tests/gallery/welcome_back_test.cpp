/*
 * Shows the windows of the welcome-back offer in the gallery: each shot first marks the player as
 * returning on the sandbox's side, then opens a window by its name through the navigator. The
 * arranging has to come first, because openWelcomeBack looks the offer up in the player's model at
 * the moment it is called.
 */
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/shell/lock_screen.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

constexpr int WELCOME_BACK = 120;

void returning(sandbox::Call& call) {
    call.player.set("returningPlayer", true);
}

void openWelcomeBack() {
    view().navigator->navigateTo("offer_welcome_back", {},
                                 WeakRef<PlayerSpecialOfferEntry>(
                                     GameModel::player().specialOffer->getSpecialOfferById(WELCOME_BACK)));
}

ARRANGED_GALLERY(welcome_back, gift) {
    arrange(returning);
    openWelcomeBack();
}

ARRANGED_GALLERY(welcome_back, sale) {
    arrange([](sandbox::Call& call) {
        returning(call);
        // The flag goes into the offer's own record, kept under the same id that openWelcomeBack
        // looks up.
        call.player.objectAt("specialOffers").objectAt(WELCOME_BACK).set("freeRewardObtained", true);
    });
    openWelcomeBack();
}

// The sale whose price the store has not told yet waits under the spinner.
ARRANGED_GALLERY(welcome_back, sale_waiting) {
    arrange([](sandbox::Call& call) {
        returning(call);
        call.player.objectAt("specialOffers").objectAt(WELCOME_BACK).set("freeRewardObtained", true);
    });
    openWelcomeBack();
    rest();
    // The shot takes the lock itself, once the window has come to rest.
    view().lockScreen->spiner->lock(this, false);
}

ARRANGED_GALLERY(welcome_back, bonuses) {
    arrange([](sandbox::Call& call) {
        returning(call);
        call.player.objectAt("specialOffers")
            .objectAt(WELCOME_BACK)
            .set("boughtAt", call.now)
            .set("ended", true);
    });
    // This window takes a list of ids, not the offer's entry.
    view().navigator->navigateTo("offer_welcome_back_bonuses", {}, std::vector<int>{121, 122});
}

} // namespace
} // namespace velmora::test
