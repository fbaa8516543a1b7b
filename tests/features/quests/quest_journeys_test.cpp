// The quest windows played by taps against the sandbox.

#include "base/game_timer.h"
#include "controls/list.h"
#include "display/image.h"
#include "display/stage.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/chests/model/town_chest.h"
#include "features/home/ui/town_buttons.h"
#include "features/inventory/ui/item_info_popup.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <chrono>
#include <cmath>
#include <set>

namespace velmora::test {
namespace {

class QuestJourney : public GameTest {
protected:
    QuestJourney() { BattleGuiMediator::enableTestSpeedUp().setValue(true); }

    PlayerQuestData& quests() const { return *player().questData; }
    static std::string row(int questId, std::string_view part) {
        return concat("quest_", questId, "/", part);
    }

    void backToTown() {
        GamePopupManager::closeAll();
        rest();
    }
    /// The list that holds a row's part, or null.
    static const DisplayObject* listOf(const std::string& path) {
        const DisplayObject* list = find(path);
        while (list && !dynamic_cast<const List*>(list))
            list = list->parent();
        return list;
    }
    /// Drags the list that holds a row's part up until the part is inside the list.
    void scrollTo(const std::string& path) {
        const DisplayObject* list = listOf(path);
        ASSERT_TRUE(list) << path;
        const Point middle = centerOf(list);
        for (int n = 0; n < 20 && centerOf(find(path)).y > middle.y + list->height() / 2 - 40; ++n) {
            swipe(middle, {middle.x, middle.y - 120});
            wait(1500);
        }
    }
    /// Wins the campaign's next mission from the map.
    void winMission(int index) {
        backToTown();
        tap("button_campaign");
        waitUntil([] { return topWindowName() == "campaign"; });
        rest();
        tap(concat("world_1/minor$", index));
        tap("button_start");
        playTheBattleOnAuto(*this);
        wait(3000);
        tap("button_finish");
    }
    /// Moves the clock to the next time that the player's day is at that second.
    void skipToLocal(int secondOfDay) {
        const int64_t local = serverNow() + player().timeZone() * GameTimer::HOUR;
        Scheduler::instance().skip((GameTimer::ONE_DAY + secondOfDay - local % GameTimer::ONE_DAY) %
                                   GameTimer::ONE_DAY * 1000);
        wait(1000);
        rest();
    }
};

TEST_F(QuestJourney, WonMissionsFinishADailyQuestWhoseCollectionFliesAndBringsTheNextOfAChain) {
    login();
    for (int n = 0; n < 3; ++n)
        winMission(n);
    backToTown();
    tap("btn_daily_quests");
    EXPECT_EQ(topWindowName(), "quests_daily");
    EXPECT_EQ(text(row(10001, "label_questProgress")), "3/3");
    ASSERT_TRUE(isShown(row(10001, "button_finish")));
    EXPECT_EQ(text(row(10001, "button_finish")), "Collect");
    const int experience = player().experience();

    // Two quick taps send one request.
    tap(&element(row(10001, "button_finish")));
    tap(&element(row(10001, "button_finish")));
    rest();
    EXPECT_EQ(network().calls("questFarm").size(), 1u);
    EXPECT_FALSE(isShown(concat("quest_", 10001)));
    EXPECT_EQ(quests().getQuest(10001), nullptr);
    EXPECT_NE(player().experience(), experience);

    // The story chain: the first mission's quest leads to the second's, which is won already, and on.
    backToTown();
    tap("btn_quests");
    EXPECT_EQ(topWindowName(), "quests_normal");
    tap(row(201, "button_finish"));
    tap(row(202, "button_finish"));
    // The second mission's quest brings the fifth team level, whose window stands over the list, and the
    // quest of that level, ready now, goes to the list's top.
    EXPECT_EQ(topWindowName(), "player_level_up:5");
    tap("okButton");
    tap(row(203, "button_finish"));
    scrollTo(concat("quest_", 204));
    EXPECT_TRUE(isShown(concat("quest_", 204)));
    EXPECT_FALSE(isShown(row(204, "button_finish")));
    expectModelMatchesFreshLogin();
}

TEST_F(QuestJourney, EachRewardChipFollowsTheLastOneWhateverTheLengthOfItsAmount) {
    login(Profile::Veteran);
    tap("btn_quests");
    ASSERT_EQ(topWindowName(), "quests_normal");
    // The gap from the end of the first chip's plate to the second chip, for every row with two rewards.
    std::set<long> gaps;
    for (const Ref<PlayerQuestEntry>& quest : quests().getList()) {
        const std::string second = row(quest->id(), "reward_items$1");
        if (!find(second) || !isShown(second))
            continue;
        const DisplayObject& plate = element(row(quest->id(), "reward_items$0/bg"));
        const Rect first = plate.getBounds(element(second).parent());
        gaps.insert(std::lround(element(second).x() - (first.x + first.width)));
    }
    ASSERT_FALSE(gaps.empty());
    EXPECT_EQ(gaps.size(), 1u) << "the chips stand in columns";
}

// A quest for a hero's soul stones, or for an item, leads to that item's window, which tells where it is
// found.
TEST_F(QuestJourney, GoOfAQuestForAnItemOpensTheItemsWindow) {
    login(Profile::Veteran);
    const std::pair<int, const DescriptionBase*> asked[] = {{801, DataStorage::hero().getById(12)},
                                                            {901, DataStorage::consumable().getById(1)}};
    for (const auto& [questId, item] : asked) {
        backToTown();
        tap("btn_quests");
        // The list makes the rows that it shows: the last chains' lie below the first row's.
        const std::vector<DisplayObject*> shown = shownObjects(*topWindow());
        const auto list = std::ranges::find_if(shown, [](DisplayObject* object) { return as<List>(object); });
        ASSERT_NE(list, shown.end());
        const Point middle = centerOf(*list);
        for (int n = 0; n < 10 && !isShown(row(questId, "button_go")); ++n) {
            swipe(middle, {middle.x, middle.y - 200});
            wait(1500);
        }
        scrollTo(row(questId, "button_go"));
        tap(row(questId, "button_go"));
        ASSERT_TRUE(topWindow<ItemInfoPopup>()) << questId;
        EXPECT_TRUE(showsText(item->name())) << questId;
    }
}

// A quest to collect items counts those that come in after it is given, not those that the player holds.
TEST_F(QuestJourney, AQuestToCollectItemsCountsWhatComesInNotWhatIsHeld) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["mail"].set("letters", Json::object());
        sandbox::postLetter(call, "arena", Json::object(),
                            Json::parse(R"({"consumable": {"1": 7}, "fragmentHero": {"12": 5}})"));
    });
    ASSERT_GT(serverPlayer()["inventory"]["consumable"]["1"].asInt(), 7);
    const std::pair<int, int> counted[] = {{901, 7}, {801, 5}};
    for (const auto& [questId, collected] : counted)
        ASSERT_EQ(quests().getQuest(questId)->state().progress, 0) << questId;
    tap("btn_mail");
    tap("button_farm_all");
    settle();
    for (const auto& [questId, collected] : counted)
        EXPECT_EQ(quests().getQuest(questId)->state().progress, collected) << questId;
}

TEST_F(QuestJourney, GoLeadsToTheMissionAndADayTimeQuestOpensWithinItsHours) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.objectAt("missions").set(1, Json::object({{"id", 1}, {"stars", 3}}));
        call.player.objectAt("questsDone").set(201, true);
    });
    tap("btn_quests");
    tap(row(202, "button_go"));
    EXPECT_EQ(topWindowName(), "campaign");

    // The daily bonus's quest leads to its calendar.
    backToTown();
    tap("btn_daily_quests");
    tap(row(10006, "button_go"));
    EXPECT_EQ(topWindowName(), "special_quest");
    EXPECT_TRUE(isShown("day_1"));

    backToTown();
    skipToLocal(11 * GameTimer::HOUR);
    tap("btn_daily_quests");
    EXPECT_FALSE(isShown(row(10011, "button_finish")));
    // The reminder needs a push service, which the desktop lacks.
    EXPECT_FALSE(isShown(row(10011, "button_go")));
    skipToLocal(12 * GameTimer::HOUR + 10);
    EXPECT_TRUE(isShown(row(10011, "button_finish")));
    tap(row(10011, "button_finish"));
    EXPECT_FALSE(isShown(concat("quest_", 10011)));
    expectModelMatchesFreshLogin();
}

// A quest done while its Go led away moves up to the top of the list, out of sight of a list scrolled down to
// that Go: coming back, the player finds the list shown from its top.
TEST_F(QuestJourney, BackFromAGoTheListShowsItsTopWhereTheQuestDoneNowStands) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        sandbox::grant(call, sandbox::resource("fragmentHero", 4, 10));
        call.player.set("gold", 100'000);
    });
    tap("btn_quests");
    const DisplayObject* list = listOf(row(301, "button_go"));
    ASSERT_TRUE(list);
    const Point middle = centerOf(list);
    swipe(middle, {middle.x, middle.y - 300});
    wait(1500);
    tap(row(301, "button_go"));
    ASSERT_EQ(topWindowName(), "heroes");
    tap("hero_4/button_summon");
    tap("button_ok");
    tap("okButton");
    pressBack();
    ASSERT_EQ(topWindowName(), "quests_normal");
    const Rect shown = list->getBounds(nullptr);
    const Rect collect = element(row(301, "button_finish")).getBounds(nullptr);
    EXPECT_GE(collect.y, shown.y) << "the quest done stands above the part of the list in view";
    EXPECT_LE(collect.y + collect.height, shown.y + shown.height);
}

// Its hours are noon to two; the collection is lost on its way, and its retry goes an hour after them. It is
// tapped within the hours, or in the seconds after two that the client, whose hour turns a little after the
// server's, still shows it open.
TEST_F(QuestJourney, ADayTimeQuestWhoseCollectionReachesTheServerAfterItsHoursIsToldPlainly) {
    for (const int tapped : {12 * GameTimer::HOUR + 10, 14 * GameTimer::HOUR}) {
        SCOPED_TRACE(tapped);
        login();
        skipToLocal(tapped);
        PlayerQuestEntry* quest = quests().getQuest(10011);
        ASSERT_TRUE(quest && quest->canFarm());

        network().inject("questFarm", Fault::DropRequest);
        const Ref<RPCCommandBase> farm = core().commandManager->quest->questFarm(*quest);
        wait(500);
        sleepFor(int64_t{3} * 3600 * 1000);
        settle();

        EXPECT_TRUE(farm->error());
        EXPECT_TRUE(showsText("The quest's hours ended before your reward was collected. Nothing was lost."));
        EXPECT_FALSE(serverPlayer()["questsDone"][10011].hasValue());
        expectModelMatchesFreshLogin();
    }
}

// The collection is lost on its way, the phone sleeps past the turn of the day, and the retry goes with the
// new day's calls: the server has renewed the daily quests, and an event's daily chain, by then.
TEST_F(QuestJourney, ADailyQuestWhoseCollectionReachesTheServerAfterTheDayIsToldPlainly) {
    for (const auto& [id, amount] : {std::pair{10001, 3}, {20202, 1}}) {
        SCOPED_TRACE(id);
        login(Profile::Veteran);
        arrange([id, amount](sandbox::Call& call) {
            call.player.objectAt("quests").set(
                id, Json::object({{"id", id}, {"progress", amount}, {"state", 2}}));
        });
        complete(core().commandManager->quest->questGetAll());
        PlayerQuestEntry* quest = quests().getQuest(id);
        ASSERT_TRUE(quest && quest->canFarm());
        const int gold = player().gold();

        network().inject("questFarm", Fault::DropRequest);
        const Ref<RPCCommandBase> farm = core().commandManager->quest->questFarm(*quest);
        wait(500);
        sleepFor((GameTimer::instance().nextDayTimestamp() - serverNow() + 3600) * 1000);
        settle();

        EXPECT_TRUE(farm->error());
        EXPECT_TRUE(showsText("The day ended before your reward was collected. Nothing was lost."));
        EXPECT_EQ(player().gold(), gold);
        EXPECT_FALSE(serverPlayer()["questsDone"][id].hasValue());
        expectModelMatchesFreshLogin();
    }
}

// The town's events button is marked while its window has something to take: the day's bonus, then the event
// quest that taking it finished, and nothing once both are collected.
TEST_F(QuestJourney, TheEventsButtonIsMarkedWhileItsWindowHasSomethingToTake) {
    login();
    const auto marked = [this] {
        waitUntil([] { return isShown("btn_daily_bonus"); });
        return bound<HomeScreenGuiClipButton>("btn_daily_bonus").red_dot->container()->visible();
    };
    ASSERT_TRUE(player().dailyBonus->canFarm());
    EXPECT_TRUE(marked());

    tap("btn_daily_bonus");
    tap("day_1/bg_current_day");
    backToTown();
    ASSERT_FALSE(player().dailyBonus->canFarm());
    PlayerQuestList ready = quests().getReadyToFarm(QuestType::SPECIAL);
    ASSERT_FALSE(ready.empty()) << "taking the bonus finishes a quest of the week's daily chain";
    EXPECT_TRUE(marked());

    for (const Ref<PlayerQuestEntry>& quest : ready)
        complete(core().commandManager->quest->questFarm(*quest));
    ASSERT_TRUE(quests().getReadyToFarm(QuestType::SPECIAL).empty());
    EXPECT_FALSE(marked());
}

// Two taps on an event quest's Collect that land in one frame, before the collection has left and locked the
// screen, collect it once, where the second was refused onto the error screen.
TEST_F(QuestJourney, AnEventQuestTappedTwiceInOneFrameIsCollectedOnce) {
    login();
    tap("btn_daily_bonus");
    tap("day_1/bg_current_day");
    rest();
    PlayerQuestList ready = quests().getReadyToFarm(QuestType::SPECIAL);
    ASSERT_FALSE(ready.empty());
    const int id = ready.front()->id();
    tapText("Treasure Week");
    rest();
    ASSERT_TRUE(isShown(concat("quest_", id, "/button_finish")));
    tapTwiceInOneFrame(concat("quest_", id, "/button_finish"));
    EXPECT_EQ(network().calls("questFarm").size(), 1u);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// A game that stutters lets two taps land in one frame, before the first take has left or locked the screen:
// the day is taken once, with no error.
TEST_F(QuestJourney, TwoTapsOnTodayInOneFrameTakeItOnce) {
    login();
    tap("btn_daily_bonus");
    tapTwiceInOneFrame("day_1/bg_current_day");
    EXPECT_EQ(network().calls("dailyBonusFarm").size(), 1u);
    EXPECT_FALSE(player().dailyBonus->canFarm());
    EXPECT_FALSE(showsText("the day's reward has been taken"));
    expectModelMatchesFreshLogin();
}

// The same button opens on the calendar while today waits there, and once it is taken on the first
// entry, which the window's order makes the event whose quest is ready, rather than scroll that event
// out of sight.
TEST_F(QuestJourney, TheEventsButtonOpensWhereSomethingWaits) {
    login();
    tap("btn_daily_bonus");
    EXPECT_TRUE(isShown("day_1/bg_current_day"));
    tap("day_1/bg_current_day");
    backToTown();
    const PlayerQuestList ready = quests().getReadyToFarm(QuestType::SPECIAL);
    ASSERT_FALSE(ready.empty()) << "taking the bonus finishes a quest of the week's daily chain";

    tap("btn_daily_bonus");
    EXPECT_FALSE(isShown("day_1"));
    const std::string collect = row(ready.front()->id(), "button_finish");
    ASSERT_TRUE(isShown(collect));
    tap(collect);
    backToTown();
    ASSERT_TRUE(quests().getReadyToFarm(QuestType::SPECIAL).empty());

    // Nothing waits anywhere: the first entry is the calendar's.
    tap("btn_daily_bonus");
    EXPECT_TRUE(isShown("day_1/icon_check"));
    expectModelMatchesFreshLogin();
}

TEST_F(QuestJourney, TheDailyBonusOpensOnTodayWithAWholeRowAtTheTop) {
    login(Profile::Veteran);
    tap("btn_daily_bonus");
    rest();
    const int today = player().dailyBonus->day;
    const DisplayObject* entry = find("day_" + std::to_string(today));
    while (entry && !dynamic_cast<const List*>(entry))
        entry = entry->parent();
    ASSERT_TRUE(entry);
    const List& list = *static_cast<const List*>(entry);
    EXPECT_GT(list.verticalScrollPosition(), 0);
    for (int index = 0; index < list.length(); ++index) {
        const ItemRenderer* tile = list.rendererAt(index);
        if (!tile || !tile->visible())
            continue;
        const Rect box = tile->getBounds(&list);
        EXPECT_FALSE(box.y < -0.5 && box.bottom() > 0.5) << tile->name() << " is cut at the top";
        if (index == today - 1)
            EXPECT_TRUE(box.y >= 0 && box.bottom() <= list.actualHeight()) << "today is out of view";
    }
}

TEST_F(QuestJourney, TheDailyBonusTakesTodayOnceDoublesWithTheVipLevelAndMovesOnWithTheDay) {
    login();
    tap("btn_daily_bonus");
    EXPECT_EQ(topWindowName(), "special_quest");
    EXPECT_EQ(text("tf_caption"), "Rewards collected this month: 0");
    EXPECT_TRUE(isShown("day_1/bg_current_day"));
    EXPECT_FALSE(isShown("day_2/bg_current_day"));

    tap("day_1/bg_current_day");
    EXPECT_EQ(text("tf_caption"), "Rewards collected this month: 1");
    EXPECT_TRUE(isShown("day_1/icon_check"));
    EXPECT_NE(bound<Sprite>("day_1").getChildAt(0)->filter(), nullptr);
    tap("day_3/bg");
    EXPECT_TRUE(showsText("The reward of day 3 cannot be collected today."));
    tap("button_ok");

    // Day 2 doubles from VIP 1: below it, the second take waits.
    arrange([](sandbox::Call& call) {
        call.player["dailyBonus"].set("currentDay", 2).set("availableToday", true).set("availableVip", true);
    });
    tap("btn_daily_bonus");
    tap("day_2/bg_current_day");
    EXPECT_EQ(network().calls("dailyBonusFarm").back()["vip"], 0);
    tap("day_2/bg_current_day");
    EXPECT_EQ(topWindowName(), "daily_bonus_vip_needed");
    EXPECT_EQ(text("tf_message"), "VIP 1 is needed for the second reward");
    tap("button_ok");

    arrange([](sandbox::Call& call) {
        call.player.set("vipPoints", 10);
        call.player["dailyBonus"].set("availableToday", true).set("availableVip", true);
    });
    tap("btn_daily_bonus");
    const size_t farms = network().calls("dailyBonusFarm").size();
    tap("day_2/bg_current_day");
    ASSERT_EQ(network().calls("dailyBonusFarm").size(), farms + 1);
    EXPECT_EQ(network().calls("dailyBonusFarm").back()["vip"], 1);

    Scheduler::instance().skip(GameTimer::ONE_DAY * 1000);
    wait(1000);
    rest();
    EXPECT_TRUE(isShown("day_3/bg_current_day"));
    EXPECT_EQ(text("tf_caption"), "Rewards collected this month: 2");
    expectModelMatchesFreshLogin();
}

// Whatever the tile shows over its background, a tap anywhere on it reaches the background.
TEST_F(QuestJourney, AHeroDayIsTakenByATapOnItsGlowAndAVipDayByOneOnItsPlate) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player["dailyBonus"]
            .set("currentDay", 31)
            .set("availableToday", true)
            .set("availableVip", false);
    });
    tap("btn_daily_bonus");
    ASSERT_TRUE(isShown("day_31/sun_glow"));
    const auto tapOn = [this](std::string_view decoration) {
        tap(&element(decoration));
        rest();
    };
    tapOn("day_31/sun_glow");
    EXPECT_EQ(network().calls("dailyBonusFarm").size(), 1u);
    EXPECT_FALSE(player().dailyBonus->availableSingle);

    backToTown();
    arrange([](sandbox::Call& call) {
        call.player["dailyBonus"].set("currentDay", 2).set("availableToday", true).set("availableVip", true);
    });
    tap("btn_daily_bonus");
    tapOn("day_2/vip_plate");
    EXPECT_EQ(network().calls("dailyBonusFarm").size(), 2u);
    tapOn("day_2/icon_check");
    EXPECT_EQ(topWindowName(), "daily_bonus_vip_needed");
}

// A month of 31 days turns into a shorter one while the calendar is open: its last days go at once.
// The event window is as high as the screen, and its calendar with it, however the game's window is resized.
TEST_F(QuestJourney, TheEventWindowAndItsCalendarFollowTheScreensHeight) {
    login();
    tap("btn_daily_bonus");
    ASSERT_EQ(topWindowName(), "special_quest");
    const double calendar = element("scroll_slider_container").getBounds(nullptr).height;
    const Rect designed = topWindow()->getBounds(nullptr);
    const double margin = stage().stageHeight() - designed.bottom();
    for (const auto [width, height] : {std::pair{1024, 768}, std::pair{800, 800}, std::pair{1136, 640}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        const double screen = stage().stageHeight();
        const Rect window = topWindow()->getBounds(nullptr);
        EXPECT_NEAR(window.y, designed.y, 2);
        EXPECT_NEAR(window.bottom(), screen - margin, 2);
        for (const char* bottom : {"arrow_down", "gradient_bottom"}) {
            const Rect part = element(bottom).getBounds(nullptr);
            EXPECT_LE(part.bottom(), window.bottom()) << bottom;
            EXPECT_GT(part.bottom(), window.bottom() - 100) << bottom;
        }
    }
    EXPECT_NEAR(element("scroll_slider_container").getBounds(nullptr).height, calendar, 1)
        << "as it was drawn";
    tap("day_1/bg_current_day");
    EXPECT_EQ(text("tf_caption"), "Rewards collected this month: 1");
}

TEST_F(QuestJourney, TheOpenCalendarTakesTheLengthOfTheNewMonth) {
    login();
    using namespace std::chrono;
    const int64_t zone = player().timeZone() * GameTimer::HOUR;
    sys_days last = floor<days>(sys_seconds(seconds(serverNow() + zone)));
    unsigned nextLength = 0;
    for (;; last += days(1)) {
        const year_month_day next(last + days(1));
        nextLength =
            static_cast<unsigned>(year_month_day_last(next.year(), month_day_last(next.month())).day());
        if (year_month_day(last).day() == day(31) && nextLength < 31)
            break;
    }
    const auto listed = [] {
        for (Sprite* up = element("day_1").parent(); up; up = up->parent())
            if (const auto* list = dynamic_cast<const List*>(up))
                return list->dataProvider()->length();
        return 0;
    };
    skipTo(((last.time_since_epoch().count() + 1) * GameTimer::ONE_DAY - 60 - zone) * 1000);
    wait(1000);
    settle();
    rest();
    tap("btn_daily_bonus");
    ASSERT_EQ(topWindowName(), "special_quest");
    EXPECT_EQ(listed(), 31);

    wait(61000);
    settle();
    rest();
    EXPECT_EQ(listed(), static_cast<int>(nextLength));
    EXPECT_TRUE(isShown("day_1/bg_current_day"));
    EXPECT_EQ(text("tf_caption"), "Rewards collected this month: 0");
}

TEST_F(QuestJourney, AnEventOpensAtAFinishedQuestRepeatsItsChainAndLeavesWhenItEnds) {
    login(Profile::Veteran);
    // Nothing to collect in the first chain, so that the third, once its chests are opened, comes first.
    arrange([](sandbox::Call& call) {
        for (int id : {20101, 20104})
            call.player.objectAt("questsDone").set(id, true);
        call.player.objectAt("quests").remove(20101);
    });
    complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, true));
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 1);
    rest();
    EXPECT_TRUE(isShown("quest_20301/button_finish"));
    EXPECT_FALSE(isShown("quest_20101"));

    for (int id : {20301, 20302, 20303}) {
        tap(row(id, "button_finish"));
        wait(600);
        rest();
        EXPECT_FALSE(isShown(concat("quest_", id))) << id;
    }
    ASSERT_TRUE(isShown("action_button"));
    EXPECT_EQ(text("cost_panel"), "50");
    const int gems = player().starmoney();
    tap("action_button");
    EXPECT_EQ(player().starmoney(), gems - 50);
    EXPECT_TRUE(isShown("quest_20301"));
    EXPECT_FALSE(isShown("action_button"));
    tap("tab_2");
    EXPECT_TRUE(isShown("quest_20201"));
    EXPECT_FALSE(isShown("quest_20301"));

    // The fair ends midweek, and its entry goes. The quests are asked for once: the events whose weeks the
    // static data tells but the server does not run for the player are no reason to ask again.
    tap("event_quest_2");
    EXPECT_TRUE(isShown("tab_11"));
    const double end = quests().getEventById(2)->endTime;
    skipToServerTime(end - 5);
    rest();
    const size_t asked = network().calls("questGetEvents").size();
    wait(15000);
    rest();
    EXPECT_EQ(network().calls("questGetEvents").size(), asked + 1);
    EXPECT_FALSE(quests().hasEvent(2));
    EXPECT_FALSE(isShown("event_quest_2"));
    EXPECT_TRUE(isShown("day_1"));
    expectModelMatchesFreshLogin();

    // Next week's fair comes while the window stands open, from one request too.
    const auto opens = DataStorage::specialQuestEvent().eventTypes().at(2).nextChangeAfter(serverNow());
    ASSERT_TRUE(opens);
    skipToServerTime(static_cast<double>(*opens - 5));
    rest();
    const size_t before = network().calls("questGetEvents").size();
    wait(15000);
    rest();
    EXPECT_EQ(network().calls("questGetEvents").size(), before + 1);
    EXPECT_TRUE(quests().hasEvent(2));
}

TEST_F(QuestJourney, TheOpenWindowListsTheQuestsOfTheEventsNextRunAtOnce) {
    login(Profile::Veteran);
    complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, true));
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 1);
    rest();
    tap("tab_3");
    for (int id : {20301, 20302, 20303}) {
        tap(row(id, "button_finish"));
        wait(600);
        rest();
    }
    ASSERT_TRUE(isShown("action_button"));

    // The week turns while the finished chain stands open: its quests of the new week take the repeat's
    // place.
    skipToServerTime(quests().getEventById(1)->endTime - 5);
    wait(15000);
    rest();
    EXPECT_TRUE(isShown("quest_20301"));
    EXPECT_EQ(text(row(20301, "label_questTask")), "Open town chests: 1\n(0/1)");
    EXPECT_FALSE(isShown("action_button"));
}

TEST_F(QuestJourney, AnEventQuestWhoseCollectionReachesTheServerAfterTheEventIsToldPlainly) {
    login(Profile::Veteran);
    complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, true));
    PlayerQuestEntry* quest = quests().getQuest(21121);
    ASSERT_TRUE(quest && quest->canFarm());
    const Json before = serverPlayer();
    const int64_t left = static_cast<int64_t>(quests().eventOf(*quest)->endTime) - serverNow();

    // The fair ends midweek. The collection is lost on its way, and its retry goes only once the phone wakes
    // after the event.
    network().inject("questFarm", Fault::DropRequest);
    const Ref<RPCCommandBase> farm = core().commandManager->quest->questFarm(*quest);
    wait(500);
    sleepFor((left + 3600) * 1000);
    settle();

    EXPECT_TRUE(farm->error());
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText("The event ended before your reward was collected. Nothing was lost."));
    EXPECT_FALSE(quests().hasEvent(2));
    EXPECT_FALSE(serverPlayer()["questsDone"][21121].hasValue());
    EXPECT_EQ(serverPlayer()["starmoney"], before["starmoney"]);
    expectModelMatchesFreshLogin();
}

/// Content of its own, as a special offer would add for an event.
class NoticeTab : public ISpecialQuestEventCustomTab {
public:
    explicit NoticeTab(int& disposals) : _disposals(disposals) { _board->setName("notice_board"); }

    std::string name() const override { return "Notice"; }
    int sortOrder() const override { return 1; }
    DisplayObject* graphics() override { return _board; }
    void dispose() override { ++_disposals; }

private:
    int& _disposals;
    Ref<Quad> _board = make<Quad>(400, 300);
};

TEST_F(QuestJourney, ACustomTabShowsItsOwnContentWithoutAMarkAndGoesWithTheWindow) {
    int made = 0;
    int disposed = 0;
    SpecialOfferCustomTabs::addSource([&](int eventId) {
        std::vector<Ref<ISpecialQuestEventCustomTab>> tabs;
        if (eventId == 1) {
            tabs.push_back(make<NoticeTab>(disposed));
            ++made;
        }
        return tabs;
    });
    login(Profile::Veteran);
    // Something to collect in every chain, so that each chain's tab has its mark.
    complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, true));
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 1);
    rest();
    const auto top = [](std::string_view path) { return element(path).getBounds(element(path).stage()).y; };
    const auto marked = [](const std::string& tab) {
        const auto& dot = dynamic_cast<const Sprite&>(element(tab + "/red_dot"));
        return std::ranges::any_of(dot.children(), [](const auto& icon) { return icon->visible(); });
    };
    // The chains come first, and the frame takes the caption's place too, as the custom content will.
    EXPECT_TRUE(marked("tab_1"));
    EXPECT_TRUE(isShown("tab_1/bg_selected"));
    EXPECT_TRUE(isShown("quest_20101"));
    const double frameTop = top("dialog_frame");
    EXPECT_LT(frameTop, top("tf_quest_caption"));

    tap("tab_custom_1");
    EXPECT_TRUE(isShown("tab_custom_1/bg_selected"));
    EXPECT_FALSE(marked("tab_custom_1"));
    EXPECT_TRUE(isShown("custom_content/notice_board"));
    for (const char* quests : {"quest_20101", "tf_quest_caption", "tf_empty", "repeat_panel"})
        EXPECT_FALSE(isShown(quests)) << quests;
    EXPECT_EQ(top("dialog_frame"), frameTop);

    tap("tab_1");
    EXPECT_TRUE(isShown("quest_20101"));
    EXPECT_FALSE(isShown("notice_board"));
    backToTown();
    EXPECT_GE(made, 1);
    EXPECT_EQ(disposed, made);
}

// The Heroes' Fair has five chains: four tabs in the first row, and the fifth in the middle under them, as a
// single short row of tabs stands.
TEST_F(QuestJourney, AShortSecondRowOfTabsStandsInTheMiddle) {
    login(Profile::Veteran);
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 2);
    rest();
    std::map<double, std::vector<Rect>> rows;
    DisplayObject& list = element("chain_list_container");
    for (DisplayObject* tab : shownObjects(list))
        if (tab->name().starts_with("tab_"))
            rows[tab->getBounds(&list).y].push_back(tab->getBounds(&list));
    ASSERT_EQ(rows.size(), 2u);
    const auto middle = [](const std::vector<Rect>& row) {
        return (std::ranges::min(row, {}, &Rect::x).x + std::ranges::max(row, {}, &Rect::right).right()) / 2;
    };
    EXPECT_EQ(rows.begin()->second.size(), 4u);
    EXPECT_EQ(rows.rbegin()->second.size(), 1u);
    EXPECT_NEAR(middle(rows.rbegin()->second), middle(rows.begin()->second), 1);
}

TEST_F(QuestJourney, TheEventListPagesByWholeEntries) {
    // Each event twice over, so that the list holds more entries than it shows.
    server().registry().on("questGetEvents", [](sandbox::Call& call) {
        Json events = Json::array();
        for (const Json& type : call.lib()["specialQuestEvent"]["type"].items())
            for (const int copy : {0, 100})
                events.push(type["event"]
                                .clone()
                                .set("id", type["id"].asInt() + copy)
                                .set("sortOrder", type["sortOrder"])
                                .set("endTime", call.now + 3 * 86400));
        return events;
    });
    login(Profile::Veteran);
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {});
    rest();
    const DisplayObject* entry = find("event_daily");
    while (entry && !dynamic_cast<const List*>(entry))
        entry = entry->parent();
    ASSERT_TRUE(entry);
    const List& list = *static_cast<const List*>(entry);
    // The names of the entries that the list's edges cut through.
    const auto cut = [&] {
        std::vector<std::string> names;
        for (int index = 0; index < list.length(); ++index) {
            const ItemRenderer* row = list.rendererAt(index);
            if (!row || !row->visible())
                continue;
            const Rect box = row->getBounds(&list);
            for (const double edge : {0.0, list.actualHeight()})
                if (box.y < edge - 0.5 && box.bottom() > edge + 0.5)
                    names.push_back(row->name());
        }
        return names;
    };
    EXPECT_EQ(cut(), std::vector<std::string>{});
    tap("arrow_down");
    wait(1000);
    EXPECT_GT(list.verticalScrollPosition(), 0);
    EXPECT_EQ(cut(), std::vector<std::string>{});
    tap("arrow_up");
    wait(1000);
    EXPECT_EQ(list.verticalScrollPosition(), 0);
    EXPECT_EQ(cut(), std::vector<std::string>{});
}

// On a 4:3 screen the calendar is taller, and all but some of its last row fits: a newcomer's first day
// still opens whole at the top, where the list ran to its end and cut that row.
TEST_F(QuestJourney, TheDailyBonusOpensOnTheFirstDayWholeOnA4x3Screen) {
    login();
    resizeScreen(1024, 768);
    tap("btn_daily_bonus");
    rest();
    const auto* list = dynamic_cast<const List*>(listOf("day_1"));
    ASSERT_TRUE(list);
    ASSERT_GT(list->maxVerticalScrollPosition(), 0) << "the calendar scrolls on this screen";
    EXPECT_EQ(list->verticalScrollPosition(), 0);
    EXPECT_GE(element("day_1").getBounds(list).y, 0) << "today is cut at the top";
}

class QuestGoButtons : public QuestJourney, public testing::WithParamInterface<Profile> {};

TEST_P(QuestGoButtons, EveryShownGoButtonLeadsOn) {
    login(GetParam());
    int tapped = 0;
    // Taps the Go of each quest that the window shows, opening it again for each.
    const auto tapEveryGo = [&](const std::function<void()>& open, const PlayerQuestList& list) {
        for (const Ref<PlayerQuestEntry>& quest : list) {
            backToTown();
            open();
            const std::string window = topWindowName();
            const std::string go = row(quest->id(), "button_go");
            if (!isShown(go))
                continue;
            scrollTo(go);
            tap(go);
            rest();
            // Another window, or another page of this one, as the daily bonus's calendar.
            EXPECT_TRUE(topWindowName() != window || !isShown(go)) << go;
            ++tapped;
        }
    };
    for (const char* list : {"btn_quests", "btn_daily_quests"})
        tapEveryGo([&] { tap(list); }, quests().getList());
    for (const Ref<PlayerQuestEventEntry>& event : quests().getEvents())
        for (const auto* chain : DataStorage::specialQuestEvent().getChainByEventId(event->id))
            tapEveryGo(
                [&] {
                    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, event->id);
                    rest();
                    tap(concat("tab_", chain->id));
                },
                quests().getSpecialListByEventChainId(chain->id));
    EXPECT_GT(tapped, 3);
}

INSTANTIATE_TEST_SUITE_P(BothProfiles, QuestGoButtons, testing::Values(Profile::New, Profile::Veteran));

} // namespace
} // namespace velmora::test
