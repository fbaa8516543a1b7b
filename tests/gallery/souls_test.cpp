#include "game/ui/popups/popup_list.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(souls, sale) {
    PopupList::instance().dialog_soulshop_sell_fragments(false);
}

// The inventory's souls with only titans' stones: the first, Shellback's, say that they evolve him now.
ARRANGED_GALLERY(souls, inventory_titan_stones) {
    arrange([](sandbox::Call& call) { call.player["inventory"].remove("fragmentHero"); });
    tap("btn_inventory");
    tapText("Souls");
}

} // namespace
} // namespace velmora::test
