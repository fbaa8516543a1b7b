#include "controls/layout.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/ui/daily_bonus_reward_clip.h"
#include "features/quests/ui/quest_list_popup.h"
#include "features/quests/ui/reward_popup.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/tooltips/tooltip_view.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

/// The daily bonus' reward clip, which no window opens, for a day that a VIP level doubles and for one that
/// none does.
class DailyBonusRewardSheet : public PopupBase {
    void load() override {
        setLayout(Layout::horizontal(24).centered().padded(24));
        setBackgroundSkin(createTooltipBackground());
        for (const int day : {2, 3})
            show(*DataStorage::dailyBonus().getByDay(day));
    }

    void show(const DailyBonusDescription& day) {
        const Ref<DailyBonusRewardPopupClip> clip = create_popup_daily_bonus_reward();
        const Ref<InventoryItem> reward = day.reward();
        clip->tf_caption->setText(Translate::translateArgs("UI_DIALOG_DAILY_BONUS_DAY_N", day.day));
        clip->inventory_item->setData(*reward);
        clip->tf_item_name->setText(reward->name());
        clip->t_vip_info->setText(
            Translate::translateArgs("UI_POPUP_DAILY_BONUS_VIP_NEEDED", day.vipLevelDouble));
        clip->layout_vip_notice->setVisible(day.vipLevelDouble > 0);
        clip->button_farm->initialize(Translate::translate("UI_DIALOG_QUEST_FARM"), {this, [] {}});
        addChild(clip->graphics());
        _clips.push_back(clip);
    }

    std::vector<Ref<DailyBonusRewardPopupClip>> _clips;
};

GALLERY(quests, daily_bonus_reward) {
    openPopup<DailyBonusRewardSheet>({});
}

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

GALLERY(quests, daily_bonus) {
    tap("btn_daily_bonus");
}

GALLERY(quests, event) {
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 1);
}

GALLERY(quests, event_tabs) {
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 2);
}

ARRANGED_GALLERY(quests, event_repeat) {
    // The repeatable chain finished, with its price on the panel.
    arrange([](sandbox::Call& call) {
        for (int id : {20301, 20302, 20303}) {
            call.player.objectAt("questsDone").set(id, true);
            call.player.objectAt("quests").remove(id);
        }
    });
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 1);
    tap("tab_3");
}

// Shown at rest, once the VIP half of the day's reward has flown to its counter.
ARRANGED_GALLERY(quests, vip_needed) {
    showTimeMs = 3000;
    arrange([](sandbox::Call& call) {
        // The veteran's VIP level would take the second reward at once.
        call.player.set("vipPoints", 0);
        call.player["dailyBonus"]
            .set("currentDay", 29)
            .set("availableToday", false)
            .set("availableVip", true);
    });
    // With today's own half taken, the town's button would open on an event with a prize.
    make<SpecialQuestEventPopupMediator>(player(), QuestEventType::DAILY)->open();
    tap("day_29");
}

} // namespace
} // namespace velmora::test
