#include "game/ui/popups/popup_list.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(souls, sale) {
    PopupList::instance().dialog_soulshop_sell_fragments(false);
}

} // namespace
} // namespace velmora::test
