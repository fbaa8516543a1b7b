#include "features/quests/model/player_quests.h"
#include "features/quests/ui/quest_list_popup.h"
#include "features/quests/ui/reward_popup.h"
#include "game/ui/popups/popup_manager.h"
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

GALLERY(quests, reward) {
    showTimeMs = 3000;
    const Ref<PlayerQuestEntry> quest = player().questData->getByType(QuestType::DAILY).front();
    openPopup<RewardPopup>({}, quest->reward(), quest);
}

GALLERY(quests, reward_one) {
    showTimeMs = 3000;
    openPopup<RewardPopup>({}, RewardData(Json::object({{"starmoney", 50}})), nullptr);
}

} // namespace
} // namespace velmora::test
