#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(promo_codes, redeem) {
    tap("btn_settings");
    tap("button_promo_codes");
    type("tf_input_name", "welcome2027");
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
