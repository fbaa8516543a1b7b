#include "features/rate_us/model/rate_us.h"
#include "game/core/game_core.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

void askToRate() {
    core().rateUs->model->startChain();
}

GALLERY(rate_us, start) {
    askToRate();
}

GALLERY(rate_us, stars) {
    askToRate();
    tap("button_confirm");
    tap("star_button_4");
}

GALLERY(rate_us, feedback) {
    askToRate();
    tap("button_confirm");
    tap("star_button_2");
    tap("button_confirm");
    // Long enough to show that an opinion reads whole as it is written.
    type("tf_message_input",
         "The tower could give more chests, and the arena's tries come back too slowly for a player who "
         "has only an evening or two a week. I would also like to see the clan war's log from the map, "
         "and a way to compare two heroes side by side.");
}

// Before anything is typed: what the window sends, and when.
GALLERY(rate_us, feedback_empty) {
    askToRate();
    tap("button_confirm");
    tap("star_button_2");
    tap("button_confirm");
}

/// The town, with the entry of the side-bar flows.
GALLERY(rate_us, side_button) {
    core().rateUs->model->showIcon();
}

GALLERY(rate_us, gift) {
    core().rateUs->model->newReward(RewardData(Json::object({{"stamina", 30}})));
}

} // namespace
} // namespace velmora::test
