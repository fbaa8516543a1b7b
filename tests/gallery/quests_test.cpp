#include "features/quests/ui/quest_list_popup.h"
#include "game/player/player.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(quests, daily) {
    tap("btn_daily_quests");
}

GALLERY(quests, normal) {
    make<QuestListPopupMediator>(player(), QuestListPopupMediator::TAB_NORMAL)->open();
}

} // namespace
} // namespace velmora::test
