#include "base/translate.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/new_year_gifts.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/gift_info_popup.h"
#include "features/new_year/ui/gifts_popup.h"
#include "features/new_year/ui/reward_popup.h"
#include "features/new_year/ui/select_friend_popup.h"
#include "features/new_year/ui/welcome_popup.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/tooltips/tooltip.h"
#include "sandbox/adventure.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

constexpr AdventureId NEW_YEAR = 2;

AdventureModel& newYear() {
    return *core().events->adventure->model->byId(NEW_YEAR);
}

void showGiftInfo(int box) {
    make<NYGiftInfoPopupMediator>(GameModel::player(), *DataStorage::nyGifts().getNYGifyById(box))->open();
}

} // namespace

ARRANGED_GALLERY(new_year, tree) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR, {}, NEW_YEAR);
}

// A step's reward, over the tree: it stands on the square at night, not on the town.
ARRANGED_GALLERY(new_year, tree_step_reward) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR, {}, NEW_YEAR);
    waitUntil([] { return topWindowName() == "new_year_adventure"; });
    rest();
    tap("button_upgrade");
    waitUntil([] { return topWindowName() == "quest_completed"; });
}

// Before any place: no prize to take.
// In December the adventure and the season run together.
ARRANGED_GALLERY(new_year, town) {
    arrange([](sandbox::Call& call) {
        sandbox::startAdventureRun(call, "new_year");
        startSeason(call);
    });
    wait(1500);
    GamePopupManager::closeAll();
}

ARRANGED_GALLERY(new_year, rating) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&newYear()));
}

ARRANGED_GALLERY(new_year, rating_longest_names) {
    arrange([](sandbox::Call& call) {
        sandbox::startAdventureRun(call, "new_year");
        longestNames(call);
    });
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&newYear()));
}

// Once the place's prize was taken, its items are ticked.
ARRANGED_GALLERY(new_year, rating_taken) {
    arrange([](sandbox::Call& call) {
        sandbox::startAdventureRun(call, "new_year");
        call.player.objectAt("adventure").set("bestPlace", 7);
    });
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&newYear()));
    tap("button_take");
    // Once the prize has flown to its panels.
    showTimeMs = 4000;
}

ARRANGED_GALLERY(new_year, gifts) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GIFT, {}, Ref<AdventureModel>(&newYear()));
}

// Ten presents, opened.
ARRANGED_GALLERY(new_year, gift_reward) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    showTimeMs = 3000;
    std::vector<RewardData> rewards;
    for (int n = 0; n < 10; ++n)
        rewards.emplace_back(Json::parse(n % 2 ? R"({"gold": 10000})" : R"({"fragmentSkin": {"1050": 1}})"));
    view().navigator->navigateTo(
        AdventureWindowKeys::NEW_YEAR_GIFT_REWARD, {},
        NewYearGiftRewards{&newYear(), rewards, newYear().getAction("gift_starmoney")});
}

// Ten presents of as many kinds, flying to their counters, which take two rows. They are opened over the
// presents' window, as when bought.
ARRANGED_GALLERY(new_year, gift_reward_flying) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GIFT, {}, Ref<AdventureModel>(&newYear()));
    wait(1000);
    std::vector<RewardData> rewards;
    for (const char* reward :
         {R"({"gold": 10000})", R"({"starmoney": 50})", R"({"coin": {"13": 40}})", R"({"coin": {"14": 40}})",
          R"({"coin": {"15": 40}})", R"({"coin": {"42": 5}})", R"({"adventurePoint": {"2": 10}})",
          R"({"coin": {"1": 40}})", R"({"coin": {"3": 40}})", R"({"coin": {"9": 40}})"})
        rewards.emplace_back(Json::parse(reward));
    view().navigator->navigateTo(
        AdventureWindowKeys::NEW_YEAR_GIFT_REWARD, {},
        NewYearGiftRewards{&newYear(), rewards, newYear().getAction("gift_normaMultiply")});
    showTimeMs = 2300;
}

ARRANGED_GALLERY(new_year, clan_gift) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GUILD_GIFT, {},
                                 Ref<AdventureModel>(&newYear()));
}

ARRANGED_GALLERY(new_year, clan_gift_sent) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GUILD_REWARD, {},
                                 Ref<AdventureModel>(&newYear()));
}

// What grow leads to when the snowflakes run short.
ARRANGED_GALLERY(new_year, snowflakes_not_enough) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(WindowKey::notEnough(DataStorage::coin().getCoinById(42)), {});
}

// The same at the fair, when the tree has stopped growing: the text holds in both phases.
ARRANGED_GALLERY(new_year, snowflakes_not_enough_at_the_fair) {
    arrange([](sandbox::Call& call) {
        sandbox::startAdventureRun(call, "new_year");
        call.player.objectAt("adventure").set("cycleStart", call.now - 5 * 24 * 3600 - 3600);
    });
    view().navigator->navigateTo(WindowKey::notEnough(DataStorage::coin().getCoinById(42)), {});
}

// The square, where Grandfather Frost's cart stands, with the mentor talking about it.
ARRANGED_GALLERY(new_year, square) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, NEW_YEAR);
    waitUntil([] { return topWindowName() == "adventure_map"; });
    rest();
    tap("adventure_splash/button");
    tap("adventure_splash/button");
    tap("sector$0/shop$0");
}

// The square's story, on the first visit.
ARRANGED_GALLERY(new_year, square_story) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, NEW_YEAR);
    waitUntil([] { return topWindowName() == "adventure_map"; });
    rest();
}

ARRANGED_GALLERY(new_year, fair) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::SHOP, {}, NEW_YEAR);
}

ARRANGED_GALLERY(new_year, special_shop) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::SPECIAL_SHOP, {},
                                 Ref<AdventureAction>(newYear().getAction("shop_new_year_special")));
}

// One of each: a good bought stands marked so in its tile's row.
ARRANGED_GALLERY(new_year, special_shop_bought) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::SPECIAL_SHOP, {},
                                 Ref<AdventureAction>(newYear().getAction("shop_new_year_special")));
    rest();
    tap("button_buy#1");
    showTimeMs = 4000;
}

// The season's front page, while its offer runs.
ARRANGED_GALLERY(new_year, welcome) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    view().navigator->navigateTo(NYWelcomePopupMediator::WINDOW_NAME, {});
}

// The season's tasks, which its front page leads to.
ARRANGED_GALLERY(new_year, festive_tasks) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 3);
}

// A box of few things, of many, and of skins.
ARRANGED_GALLERY(new_year, gift_info) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    showGiftInfo(1);
}

ARRANGED_GALLERY(new_year, gift_info_long) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    showGiftInfo(2);
}

ARRANGED_GALLERY(new_year, gift_info_skins) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    showGiftInfo(3);
}

GALLERY(new_year, gift_send_reward) {
    const RewardData reward(Json::parse(R"({"fragmentHero": {"50": 10, "51": 4}})"));
    openPopup<NYRewardPopup>({}, Translate::translate("UI_DIALOG_SEND_NY_GIFT_REWARD_TITLE"),
                             reward.outputDisplay());
}

// Who receives a box: the veteran and the clan.
ARRANGED_GALLERY(new_year, select_friend) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    openPopup<SelectFriendToSendNYGiftPopup>({}, *DataStorage::nyGifts().getNYGifyById(2));
}

// Two cards side by side: a long name ends in an ellipsis.
ARRANGED_GALLERY(new_year, select_friend_longest_names) {
    allowTruncation("tf_nickname");
    arrange([](sandbox::Call& call) {
        startSeason(call);
        longestNames(call);
    });
    openPopup<SelectFriendToSendNYGiftPopup>({}, *DataStorage::nyGifts().getNYGifyById(2));
}

// The friends' tab, which a desktop leaves empty: the words stand in the list's place.
ARRANGED_GALLERY(new_year, select_friend_no_friends) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    openPopup<SelectFriendToSendNYGiftPopup>({}, *DataStorage::nyGifts().getNYGifyById(2));
    tapText("Friends");
}

// A friend chosen: the selection frame goes round his card.
ARRANGED_GALLERY(new_year, select_friend_chosen) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    openPopup<SelectFriendToSendNYGiftPopup>({}, *DataStorage::nyGifts().getNYGifyById(2));
    tapText("Ironward");
}

// The gifts window on each of its tabs, while the season runs, and after.
ARRANGED_GALLERY(new_year, gifts_send) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    view().navigator->navigateTo(NYGiftsPopupMediator::WINDOW_NAME, {});
}

ARRANGED_GALLERY(new_year, gifts_received) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    view().navigator->navigateTo(NYGiftsPopupMediator::WINDOW_NAME, {});
    rest();
    tapText("Received");
    rest();
    tap("btn_open");
}

// A mate's clan, its title typed with carets, in the hint of his gift: the carets show and colour nothing.
ARRANGED_GALLERY(new_year, gifts_received_hint) {
    arrange([](sandbox::Call& call) {
        startSeason(call);
        for (const Json& gift : call.documents("nyGift"))
            if (gift["to"].asString() == call.userId() && gift["from"].asString() != "-1")
                call.user(gift["from"].asString()).set("clanTitle", "^{255 0 0}^Red Owl");
    });
    view().navigator->navigateTo(NYGiftsPopupMediator::WINDOW_NAME, {});
    rest();
    tapText("Received");
    rest();
    for (DisplayObject* object : shownObjects(element("list_container")))
        if (object->name() == "tf_title" && TooltipHelper::getTooltipData(object))
            return press(centerOf(object));
}

ARRANGED_GALLERY(new_year, gifts_received_longest_names) {
    arrange([](sandbox::Call& call) {
        startSeason(call);
        longestNames(call);
    });
    view().navigator->navigateTo(NYGiftsPopupMediator::WINDOW_NAME, {});
    rest();
    tapText("Received");
}

ARRANGED_GALLERY(new_year, gifts_sent_longest_names) {
    arrange([](sandbox::Call& call) {
        startSeason(call);
        longestNames(call);
    });
    view().navigator->navigateTo(NYGiftsPopupMediator::WINDOW_NAME, {});
    rest();
    tapText("Sent");
}

ARRANGED_GALLERY(new_year, gifts_sent) {
    arrange([](sandbox::Call& call) { startSeason(call); });
    view().navigator->navigateTo(NYGiftsPopupMediator::WINDOW_NAME, {});
    rest();
    tapText("Sent");
}

GALLERY(new_year, gifts_after_season) {
    view().navigator->navigateTo(NYGiftsPopupMediator::WINDOW_NAME, {});
}

} // namespace velmora::test
