#include "features/chests/model/town_chest.h"
#include "features/chests/ui/chest_popup_mediator.h"
#include "game/data/data_storage.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(chests, town_chest) {
    tap("button_chest");
}

GALLERY(chests, town_chest_reward) {
    tap("button_chest");
    tap("free_button_single");
}

GALLERY(chests, town_chest_reward_pack) {
    showTimeMs = 3000;
    tap("button_chest");
    tap("cost_button_pack");
}

GALLERY(chests, town_chest_heroes) {
    tap("button_chest");
    tap("button_hero_list");
}

} // namespace
} // namespace velmora::test
