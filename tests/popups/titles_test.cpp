// Every titled window carries its title on the ribbon across its frame's top edge, as the game's windows do.

#include "features/arena/ui/arena_refills.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class WindowTitles : public GameTest {
protected:
    // This runs before the test's body, so the server already has its special offers on when
    // login() is called.
    WindowTitles() { server().options().specialOffers = true; }

    void openPromoCodes() {
        tap("btn_settings");
        tap("button_promo_codes");
    }
};

TEST_F(WindowTitles, StandOnTheRibbonAcrossTheFramesTopEdge) {
    login();
    arrange([](sandbox::Call& call) { call.player.set("returningPlayer", true); });
    const struct {
        const char* window;
        // The openers capture different things, so each lambda has a type of its own;
        // std::function lets them share one array.
        std::function<void()> open;
    } windows[] = {
        {"the promo codes", [&] { openPromoCodes(); }},
        {"a promo code's gift",
         [&] {
             // The loop closes every popup before each case, so this one opens the promo codes
             // again instead of relying on the case before.
             openPromoCodes();
             type("tf_input_name", "welcome2027");
             tap("button_activate");
         }},
        {"the welcome back",
         [] {
             view().navigator->navigateTo("offer_welcome_back", {},
                                          WeakRef<PlayerSpecialOfferEntry>(
                                              GameModel::player().specialOffer->getSpecialOfferById(120)));
         }},
        {"the arena's wait", [] { make<ArenaCooldownAlertPopupMediator>()->open(); }},
    };
    for (const auto& [window, open] : windows) {
        // Names such as tf_header recur from window to window, so the last window must be gone
        // before the next is measured.
        GamePopupManager::closeAll();
        rest();
        open();
        rest();
        const Rect title = element("tf_header").getBounds(&stage());
        const Rect frame = element("dialog_frame").getBounds(&stage());
        // The title's middle may lie up to 24 above or below the frame's top: a title at y 90, 40
        // tall, has its middle at 110 and passes for a frame at 86 to 134. A miss doesn't stop the
        // loop.
        EXPECT_NEAR(title.y + title.height / 2, frame.y, 24) << window;
    }
}

} // namespace
} // namespace velmora::test
