#include "base/game_timer.h"
#include "display/stage.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/offers/ui/side_bar.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_description.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/offers/player_offers.h"
#include "game/offers/presentations.h"
#include "game/offers/side_bar_util.h"
#include "game/player/level_data.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/text/clip_label.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <cmath>
#include <set>

namespace velmora::test {
namespace {

class OfferSideBarTest : public GameTest {
protected:
    OfferSideBarTest() { server().options().specialOffers = true; }

    /// A player far enough on for every sample offer on the side bar.
    void loginWithEveryOffer() {
        loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 22); });
    }

    /// A timed offer for an hour, as the server hands it over, with the side-bar icon given.
    Json timedOffer(int id, const char* icon) const {
        Json record = Json::parse(std::string(R"({"offerType": "timer", "clientData": {"sideBarIcon": )") +
                                  icon + "}}");
        record.set("id", id);
        record.set("endTime", serverNow() + 3600);
        return record;
    }

    /// The named buttons in the order in which the bar holds them.
    static std::vector<std::string> barOrder(const std::set<std::string>& names) {
        std::vector<std::string> order;
        const auto& bar = dynamic_cast<const Sprite&>(element("offer_side_bar"));
        for (int index = 0; index < bar.numChildren(); ++index)
            if (const std::string& name = bar.getChildAt(index)->name(); names.contains(name))
                order.push_back(name);
        return order;
    }
};

TEST_F(OfferSideBarTest, TheButtonsStandByPriorityCountDownAndATapOpensTheirWindow) {
    loginWithEveryOffer();
    const std::string before = text("offer_101/tf_time");
    // The next-payment offer shows itself first, once the town has been clear for a second.
    wait(1500);
    ASSERT_EQ(topWindowName(), "specialOffer:102");
    // Its two rewards stand in the middle of their row, under its caption.
    const Rect first = element("item$0").getBounds(nullptr);
    const Rect second = element("item$1").getBounds(nullptr);
    EXPECT_FALSE(isShown("item$2"));
    EXPECT_NEAR((first.x + second.right()) / 2, centerOf(&element("tf_label_reward")).x, 2);
    pressBack();
    waitUntil([] { return isShown("offer_101"); });
    // Down the column at the right edge, clear of the bottom row; what doesn't fit waits behind the more
    // button.
    std::vector<double> tops;
    for (const char* name : {"offer_101", "offer_103", "offer_side_more"}) {
        tops.push_back(element(name).y());
        EXPECT_LT(element(name).y() + element(name).height(), stage().stageHeight() - 100) << name;
    }
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
    EXPECT_EQ(text("offer_side_more/tf_label"), "+3");
    EXPECT_FALSE(isShown("offer_105"));
    EXPECT_FALSE(isShown("side_bar_backdrop"));
    tap("offer_side_more");
    EXPECT_LT(element("offer_105").x(), element("offer_101").x());
    EXPECT_LT(element("offer_105").y(), element("offer_107").y());
    // A dim plate lies between the shown rest and the town's buildings.
    for (const char* name : {"offer_105", "offer_107"})
        EXPECT_TRUE(element("side_bar_backdrop").getBounds(nullptr).contains(centerOf(&element(name))))
            << name;
    tap("offer_side_more");
    EXPECT_FALSE(isShown("side_bar_backdrop"));
    EXPECT_FALSE(isShown("offer_105"));
    EXPECT_FALSE(isShown("offer_102"));
    EXPECT_NE(text("offer_101/tf_time"), before);

    tap("offer_side_more");
    tap("offer_105");
    EXPECT_EQ(topWindowName(), "bank_gems");
}

// The back key closes the shown rest as it would a window, and asks to leave the game only after.
TEST_F(OfferSideBarTest, TheBackKeyFoldsTheShownRestBeforeItAsksToLeave) {
    loginWithEveryOffer();
    GamePopupManager::closeAll();
    tap("offer_side_more");
    ASSERT_TRUE(isShown("offer_105"));
    pressBack();
    EXPECT_FALSE(isShown("offer_105"));
    EXPECT_FALSE(isShown("side_bar_backdrop"));
    EXPECT_EQ(text("offer_side_more/tf_label"), "+3");
    EXPECT_EQ(topWindowName(), "");
    pressBack();
    EXPECT_TRUE(showsText("Do you want to leave the game?"));
}

// The plate lies only behind the shown rest of a full bar: not behind a bar that fits in its column from the
// start, nor once the offers that filled it have ended.
TEST_F(OfferSideBarTest, NoDimPlateStaysWhenTheButtonsFitTheColumn) {
    login();
    EXPECT_FALSE(isShown("offer_side_more"));
    EXPECT_FALSE(isShown("side_bar_backdrop"));

    arrange([](sandbox::Call& call) { call.player.set("level", 22); });
    tap("offer_side_more");
    ASSERT_TRUE(isShown("side_bar_backdrop"));
    std::vector<int> ended;
    const auto& bar = dynamic_cast<const Sprite&>(element("offer_side_bar"));
    for (int index = 0; index < bar.numChildren(); ++index)
        if (const std::string& name = bar.getChildAt(index)->name();
            name.starts_with("offer_") && name != "offer_side_more" && name != "offer_101")
            ended.push_back(std::stoi(name.substr(6)));
    player().specialOffer->applyUpdates({{}, ended});
    EXPECT_TRUE(isShown("offer_101"));
    EXPECT_FALSE(isShown("offer_side_more"));
    EXPECT_FALSE(isShown("side_bar_backdrop"));
}

// Where the sky leaves room above the buildings, at 4:3 and in tall windows, the folded column ends above
// them; on a wide screen it goes down to the bottom row as before.
TEST_F(OfferSideBarTest, TheFoldedColumnLeavesEveryBuildingClearWhereTheSkyHasRoom) {
    loginWithEveryOffer();
    GamePopupManager::closeAll();
    const auto& bar = dynamic_cast<const Sprite&>(element("offer_side_bar"));
    for (const auto [width, height] : {std::pair(1024, 768), std::pair(720, 800), std::pair(1136, 852)}) {
        resizeScreen(width, height);
        ASSERT_TRUE(isShown("offer_side_more")) << width << "x" << height;
        for (const char* building : {"button_campaign", "button_chest", "button_shop", "button_arena",
                                     "button_grand", "button_tower", "button_boss", "button_clan",
                                     "button_rating", "button_expeditions", "button_robbers"}) {
            const Rect clickable = element(building).getBounds(nullptr);
            for (int index = 0; index < bar.numChildren(); ++index)
                if (const DisplayObject& button = *bar.getChildAt(index); button.visible())
                    EXPECT_FALSE(button.getBounds(nullptr).intersects(clickable))
                        << button.name() << " covers " << building << " at " << width << "x" << height;
        }
    }
    resizeScreen(1136, 640);
    EXPECT_GT(element("offer_side_more").y(), element("button_boss").getBounds(nullptr).bottom());
}

TEST_F(OfferSideBarTest, TheDoubledPacksCarryTheGainAndTheTimeLeft) {
    loginWithEveryOffer();
    tap("button_plus");
    ASSERT_EQ(topWindowName(), "bank_gems");
    EXPECT_TRUE(showsText("x2"));
    // A glow stands behind their pictures.
    EXPECT_TRUE(isShown("special_offer_energyspent_reward_background"));
}

TEST_F(OfferSideBarTest, ADoubledPackGrantsTheDoubledGemsAsTheServerGrantsThem) {
    loginWithEveryOffer();
    wait(1500);
    pressBack();
    tap("button_plus");
    ASSERT_EQ(topWindowName(), "bank_gems");
    const int gems = player().starmoney();
    // The third slot holds the sack of gems, doubled.
    tap("billings_item$2");
    tap("test_store_dialog/button_buy");
    ASSERT_EQ(topWindowName(), "billing_success");
    EXPECT_EQ(player().starmoney(), gems + 600 + 150);
    expectModelMatchesFreshLogin();
}

// The festival's button opens the event window on the festival's own event, not on its first entry.
TEST_F(OfferSideBarTest, TheFestivalOpensTheEventWindowOnItsEvent) {
    loginWithEveryOffer();
    GamePopupManager::closeAll();
    tapOnSideBar("offer_107");
    ASSERT_EQ(topWindowName(), "special_quest");
    auto* events = dynamic_cast<SpecialQuestEventPopupMediator*>(topWindow()->popupMediator());
    ASSERT_TRUE(events);
    EXPECT_EQ(events->selectQuest(), 2);
}

// The fair runs from Friday to Monday noon: met on a Monday evening, the festival's button waits for it, and
// does not stand over the closed fair to open the events window on the daily bonus.
TEST_F(OfferSideBarTest, TheFestivalsButtonStandsOnlyWhileItsFairRuns) {
    skipTo(int64_t{1800295200} * 1000); // 2027-01-18 18:00 UTC, a Monday
    loginWithEveryOffer();
    GamePopupManager::closeAll();
    ASSERT_FALSE(player().questData->hasEvent(2));
    EXPECT_FALSE(player().specialOffer->getSpecialOfferById(107));

    const auto opens = DataStorage::specialQuestEvent().eventTypes().at(2).nextChangeAfter(serverNow());
    ASSERT_TRUE(opens);
    skipToServerTime(static_cast<double>(*opens) + 31);
    settle();
    ASSERT_TRUE(player().questData->hasEvent(2));
    tapOnSideBar("offer_107");
    ASSERT_EQ(topWindowName(), "special_quest");
    EXPECT_TRUE(isShown("event_quest_2"));
}

TEST_F(OfferSideBarTest, AnOffersButtonLeavesWithTheOffer) {
    loginWithEveryOffer();
    player().specialOffer->applyUpdates({{}, {105}});
    EXPECT_FALSE(isShown("offer_105"));
    EXPECT_TRUE(isShown("offer_101"));
}

// An offer whose team level the player reaches in play takes its place on the bar with the next answer.
TEST_F(OfferSideBarTest, AnOfferReachedInPlayTakesItsButton) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.set("level", 12);
        call.player.set("experience", 133);
        call.player.set("vipPoints", 10);
        call.player.objectAt("missions").set(1, Json::parse(R"({"id": 1, "stars": 3})"));
    });
    complete(core().commandManager->mission->missionRaid(*DataStorage::mission().getMissionById(1), 1));
    rest();
    ASSERT_EQ(player().levelData().level()->level, 13);
    ASSERT_TRUE(player().specialOffer->getSpecialOfferById(180));
    pressBack();
    waitUntil([] { return isShown("offer_side_bar"); });
    EXPECT_EQ(barOrder({"offer_180"}), std::vector<std::string>{"offer_180"});
}

// Buttons of one priority stand by offer id, whatever order their offers arrived in: a resync after a lost
// connection hands an offer over again after the others, and the bar must stay as a fresh login shows it.
TEST_F(OfferSideBarTest, ButtonsOfOnePriorityStandByOfferIdWhateverTheirArrival) {
    login();
    const char* icon =
        R"({"icon": "offer_icon_quiz", "iconLabelLocaleId": "LIB_SPECIALOFFER_180_ICON", "priority": 5})";
    const std::vector<std::string> byId{"offer_901", "offer_902"};
    player().specialOffer->applyUpdates({{timedOffer(902, icon)}, {}});
    player().specialOffer->applyUpdates({{timedOffer(901, icon)}, {}});
    EXPECT_EQ(barOrder({byId.begin(), byId.end()}), byId);
    // Ended and handed over again, the first comes last in the offers' list, and keeps its place on the bar.
    player().specialOffer->applyUpdates({{}, {901}});
    player().specialOffer->applyUpdates({{timedOffer(901, icon)}, {}});
    EXPECT_EQ(barOrder({byId.begin(), byId.end()}), byId);
}

// The static data ranks the kinds of offer ("sideBarPriority": the timed ones at 6); an icon that gives no
// priority of its own stands there, and one that gives its own keeps it.
TEST_F(OfferSideBarTest, AnIconWithoutAPriorityStandsWhereTheStaticDataPutsItsKind) {
    login();
    ASSERT_EQ(view().sideBar->getPriority("timer"), 6);
    ASSERT_EQ(view().sideBar->getPriority("noSuchKind"), 0);
    player().specialOffer->applyUpdates({{timedOffer(901, R"({"icon": "offer_icon_quiz", "priority": 7})"),
                                          timedOffer(902, R"({"icon": "offer_icon_quiz"})"),
                                          timedOffer(903, R"({"icon": "offer_icon_quiz", "priority": 5})")},
                                         {}});
    EXPECT_EQ(barOrder({"offer_901", "offer_902", "offer_903"}),
              (std::vector<std::string>{"offer_903", "offer_902", "offer_901"}));
}

TEST_F(OfferSideBarTest, TheGemPanelCarriesTheDoubledGemsBadgeUntilTheOfferEnds) {
    loginWithEveryOffer();
    EXPECT_EQ(text("offer_payment_repeat_on_panel/tf_sale_value"), "x2");
    EXPECT_EQ(text("offer_payment_repeat_on_panel/tf_sale_label"), "3 days left");
    // It hangs under the gem plate, and leaves the plate's edge in sight.
    const DisplayObject& badge = element("offer_payment_repeat_on_panel");
    const DisplayObject& plate = *badge.parent()->findByName("scalePlate");
    EXPECT_GE(badge.getBounds(badge.stage()).y, plate.getBounds(badge.stage()).bottom() - 1);
    // Its background ends a little after the time, and it is centred under the plate at that width.
    const auto& time = dynamic_cast<const ClipLabel&>(element("offer_payment_repeat_on_panel/tf_sale_label"));
    const DisplayObject& background = element("offer_payment_repeat_on_panel/bg_panel");
    EXPECT_EQ(background.getBounds(&badge).right(), time.x() + std::ceil(time.textSize().x) + 12);
    EXPECT_LT(background.width(), 140);
    EXPECT_NEAR(badge.getBounds(badge.stage()).center().x, plate.getBounds(badge.stage()).center().x, 1);
    player().specialOffer->applyUpdates({{}, {101}});
    EXPECT_FALSE(isShown("offer_payment_repeat_on_panel"));
    EXPECT_FALSE(isShown("offer_101"));
}

TEST_F(OfferSideBarTest, EverySampleOffersButtonOpensAWindow) {
    server().options().timedPacks = true;
    login(Profile::Veteran);
    wait(1500);
    GamePopupManager::closeAll();
    waitUntil([] { return isShown("offer_101"); });
    std::vector<std::string> buttons;
    const auto& bar = dynamic_cast<const Sprite&>(element("offer_side_bar"));
    for (int index = 0; index < bar.numChildren(); ++index)
        if (const std::string& name = bar.getChildAt(index)->name();
            name.starts_with("offer_") && name != "offer_side_more")
            buttons.push_back(name);
    ASSERT_GT(buttons.size(), 3);
    for (const std::string& name : buttons) {
        tapOnSideBar(name);
        EXPECT_NE(topWindowName(), "") << name;
        GamePopupManager::closeAll();
    }
}

// The start-up shows an offer's presentation once a day: the day it was shown stays on the device across
// restarts.
TEST_F(OfferSideBarTest, AShownPresentationKeepsItsTimeAcrossARestart) {
    loginWithEveryOffer();
    const auto shown = [] { return view().events->specialOffers; };
    EXPECT_EQ(shown()->getShownTime(999), 0);
    EXPECT_FALSE(shown()->shownToday(999));
    shown()->setShown(999);
    const int64_t at = serverNow();
    arrange([](sandbox::Call&) {});
    EXPECT_EQ(shown()->getShownTime(999), at);
    EXPECT_TRUE(shown()->shownToday(999));
}

} // namespace
} // namespace velmora::test
