#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(promo_codes, redeem) {
    tap("btn_settings");
    tap("button_promo_codes");
    type("tf_input_name", "welcome2027");
}

// With no code typed there is nothing to activate.
GALLERY(promo_codes, empty) {
    tap("btn_settings");
    tap("button_promo_codes");
}

GALLERY(promo_codes, refused) {
    tap("btn_settings");
    tap("button_promo_codes");
    type("tf_input_name", "nosuchcode");
    tap("button_activate");
    settle();
}

GALLERY(promo_codes, result) {
    showTimeMs = 3000;
    tap("btn_settings");
    tap("button_promo_codes");
    type("tf_input_name", "welcome2027");
    tap("button_activate");
    settle();
}

// A code whose gold and offer fit the window together: the list neither scrolls nor shows its bar.
GALLERY(promo_codes, cards_that_fit) {
    showTimeMs = 3000;
    server().registry().on("freebieCheck", [](sandbox::Call& call) {
        const Json reward = Json::parse(R"({"gold": 2000, "offer": {"106": 1}})");
        sandbox::grant(call, reward);
        sandbox::startOffer(call, 106);
        return Json::object({{"type", "gift"}, {"payload", Json::object({{"reward", reward}})}});
    });
    tap("btn_settings");
    tap("button_promo_codes");
    type("tf_input_name", "twocards");
    tap("button_activate");
    settle();
}

// A code that puts a bundle on sale and starts an offer, besides its gold.
GALLERY(promo_codes, store_cards) {
    showTimeMs = 3000;
    tap("btn_settings");
    tap("button_promo_codes");
    type("tf_input_name", "eveningpass");
    tap("button_activate");
    settle();
}

} // namespace
} // namespace velmora::test
