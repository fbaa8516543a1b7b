// The harvest event as a player meets it in the running client, against the sandbox.

#include "base/game_timer.h"
#include "clip/gui/gui_clip_utils.h"
#include "display/stage.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/comics.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/chests/model/town_chest.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/quests/model/quest_entries.h"
#include "features/teams/model/team_resolver.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_manager.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/screen_data.h"
#include "sandbox/adventure.h"
#include "sandbox/economy.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"
#include "support/clip/clip_builder.h"

#include <cmath>

namespace velmora::test {

namespace {

constexpr int COIN = 40;
constexpr int64_t DAY = 24 * 3600;

class AdventureJourney : public GameTest {
protected:
    AdventureModel& harvest() const { return *core().events->adventure->model->byId(1); }
    const AdventurePhaseDesc& phase(int id) const { return *harvest().desc->getPhase(id); }
    int acorns() const { return player().inventory->getItemCount(DataStorage::coin().getCoinById(COIN)); }
    int calls(const char* name) { return static_cast<int>(network().calls(name).size()); }

    void openMap() {
        GamePopupManager::closeAll();
        rest();
        tap("btn_adventure");
        waitUntil([] { return topWindowName() == "adventure_map"; });
        rest();
    }
    /// Through the story of a first visit.
    void readStory(int slides) {
        for (int n = 0; n < slides; ++n) {
            ASSERT_TRUE(isShown("adventure_splash")) << "slide " << n + 1;
            tap("adventure_splash/button");
        }
        EXPECT_FALSE(isShown("adventure_splash"));
    }
    void openMapAfterTheStory() {
        openMap();
        readStory(5);
    }
    /// Puts the run of the event so many seconds from now: its first day starts then.
    static void runIn(sandbox::Call& call, int64_t seconds) {
        call.player.objectAt("adventure").set("cycleStart", call.now + seconds);
    }
    void startRunIn(int64_t seconds) {
        arrange([seconds](sandbox::Call& call) { runIn(call, seconds); });
    }
    /// The veteran logged in with the run so many seconds from now, and `change` made first, in one start.
    void loginWithTheRunIn(int64_t seconds, const sandbox::Registry::Hook& change = {}) {
        loginArranged(Profile::Veteran, [seconds, change](sandbox::Call& call) {
            if (change)
                change(call);
            runIn(call, seconds);
        });
    }
    /// The map scrolled to its right end, where the last field lies.
    void scrollToTheEnd() {
        for (int n = 0; n < 3; ++n)
            drag({1000, 300}, {100, 300});
        // Flung past its end, the map springs back to it.
        waitUntil([] {
            const double right = element("sector$1").parent()->getBounds(nullptr).right();
            return std::abs(right - stage().stageWidth()) < 1;
        });
        rest();
    }
    void waitForServerTime(int64_t time) {
        wait((time - serverNow()) * 1000 + 1500);
        settle();
    }
    /// Waits for the second phase and opens its boss, at the map's far end: the mentor speaks of him, the
    /// boss of the highest field, so that one tap on him opens him.
    void openTheSecondPhasesBoss() {
        waitForServerTime(phase(12).startTime);
        scrollToTheEnd();
        tap("sector$5/boss");
    }
    void fight() {
        fightToTheEnd(*this);
        rest();
    }
};

TEST_F(AdventureJourney, AFirstVisitTellsTheStoryOnceAndTheStoryButtonTellsItAgain) {
    login(Profile::Veteran);
    openMapAfterTheStory();
    EXPECT_TRUE(isShown("message_panel/button")) << "the mentor talks about the next action";

    openMap();
    EXPECT_FALSE(isShown("adventure_splash")) << "nothing new";
    tap("button_desc");
    readStory(5);

    tap("button_event");
    EXPECT_EQ(topWindowName(), "special_quest") << "the event that the running phase names";
    expectModelMatchesFreshLogin();
}

// A titan has no hero figure: its place stays empty, and the next place still shows its hero.
TEST_F(AdventureJourney, AComicsFigureOfATitanLeavesItsPlaceEmpty) {
    login(Profile::Veteran);
    openMap();
    RsxGameAsset* asset = AssetStorage::rsx().getByName("adventure_harvest.rsx");
    ASSERT_TRUE(asset);
    const auto clip = asset->create<AdventureSplashScreenClip>("adventure_desc_clip");
    ASSERT_GE(clip->placer.size(), 2u);
    const auto figures = [&clip](size_t place) {
        return clip->placer[place]->container()->children().size();
    };
    const size_t before[] = {figures(0), figures(1)};
    ComicsSlideData slide;
    slide.containers = {{"hero", Json::object({{"id", 4010}})}, {"hero", Json::object({{"id", 1}})}};
    clip->setSlide(slide);
    EXPECT_EQ(figures(0), before[0]);
    EXPECT_EQ(figures(1), before[1] + 1);
    clip->dispose();
}

TEST_F(AdventureJourney, ANewPlayerBelowTheLevelIsToldToComeBackAndTheMapCloses) {
    login(Profile::New);
    EXPECT_FALSE(isShown("btn_adventure")) << "the town offers no way in below the level";
    view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, harvest().id());
    waitUntil([] { return topWindowName() == "adventure_map"; });
    rest();
    readStory(1);
    EXPECT_NE(topWindowName(), "adventure_map");
    expectModelMatchesFreshLogin();
}

// The festival is asked for when the player comes to meet it, not at the next phase or hour.
TEST_F(AdventureJourney, ReachingTheLevelWhileTheFestivalRunsAsksForItAtOnce) {
    login(Profile::New);
    // A mission's experience short of the festival's team level of 10.
    arrange([](sandbox::Call& call) { call.player.set("level", 9).set("experience", 94); });
    ASSERT_EQ(harvest().state(), AdventureState::ACTIVE);
    const int asked = calls("adventureGetInfo");
    core().commandManager->mission->missionStart(*DataStorage::mission().getMissionById(1),
                                                 player().heroes->teamGathering->gatherDefaultMissionTeam());
    fight();
    ASSERT_EQ(player().teamLevel(), 10);
    EXPECT_EQ(calls("adventureGetInfo"), asked + 1);
}

TEST_F(AdventureJourney, AQuestIsDoneWhereItLeadsAndCollectedWithTheServersRewardInOneBatch) {
    login(Profile::Veteran);
    openMapAfterTheStory();
    ASSERT_EQ(text("message_panel/message"), "Win missions: 1")
        << "the mentor's choice, on the highest field";
    ASSERT_EQ(text("message_panel/progress_tf"), "0/1");
    tap("message_panel/button");
    EXPECT_EQ(topWindowName(), "campaign") << "a mission quest leads to the campaign";

    core().commandManager->mission->missionStart(*DataStorage::mission().getMissionById(1),
                                                 player().heroes->teamGathering->gatherDefaultMissionTeam());
    fight();
    GamePopupManager::closeAll();
    openMap();
    AdventureAction& quest = *harvest().getAction("quest_3001");
    ASSERT_EQ(quest.state(), AdventureActionState::READY_TO_FARM);
    EXPECT_EQ(text("message_panel/message"), "Well done! The field is yours, and so is its reward.");

    const int before = acorns();
    const int farms = calls("questFarm");
    tap("message_panel/button");
    waitUntil([] { return topWindowName() == "adventure_reward"; });
    EXPECT_EQ(calls("questFarm"), farms + 1);
    const std::string batch = network().requests("questFarm").back().body;
    EXPECT_LT(batch.find("questFarm"), batch.find("adventureGetInfo")) << "one batch, the farm first";
    EXPECT_EQ(acorns(), before + 10) << "the server's reward";
    EXPECT_EQ(quest.state(), AdventureActionState::COMPLETED);
    tap("button_close");
    rest();
    EXPECT_EQ(harvest().getAction("quest_3002")->state(), AdventureActionState::ACTIVE);
    EXPECT_EQ(text("message_panel/message"), "Win missions: 2") << "the next of the chain";

    openMap();
    EXPECT_TRUE(isShown("sector$3/hint_tf")) << "the corn's quest comes after the one under way";
    EXPECT_FALSE(isShown("sector$2/hint_tf")) << "an open field has no hint";
    expectModelMatchesFreshLogin();
}

TEST_F(AdventureJourney, TheRewardWindowWaitsForAFarmThatTheServerTook) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("quests").set(3005, Json::object({{"id", 3005}, {"progress", 1}, {"state", 2}}));
    });
    openMapAfterTheStory();
    ASSERT_EQ(text("message_panel/message"), "Well done! The field is yours, and so is its reward.");
    const int before = acorns();
    core().commandManager->registerErrorExecutor("Busy", {this, [] {}});
    network().fail("questFarm", "Busy");
    tap("message_panel/button");
    settle();
    takeErrors();
    EXPECT_EQ(topWindowName(), "adventure_map") << "nothing was taken, so nothing is shown";
    EXPECT_EQ(acorns(), before);

    tap("message_panel/button");
    waitUntil([] { return topWindowName() == "adventure_reward"; });
    EXPECT_EQ(acorns(), before + 10);
    expectModelMatchesFreshLogin();
}

TEST_F(AdventureJourney, AFarmThatReachesTheServerAfterItsPhaseIsToldPlainly) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("quests").set(3005, Json::object({{"id", 3005}, {"progress", 1}, {"state", 2}}));
    });
    openMapAfterTheStory();
    const int before = acorns();
    const int64_t end = harvest().getAction("quest_3005")->desc->phase()->endTime;

    // The farm is lost on its way, and its retry goes only once the phone wakes after the phase.
    network().inject("questFarm", Fault::DropRequest);
    tap(&element("message_panel/button"));
    wait(500);
    sleepFor((end - serverNow() + 3600) * 1000);
    settle();

    EXPECT_TRUE(
        showsText("This part of the festival ended before your request reached it. Nothing was spent."));
    EXPECT_EQ(acorns(), before);
    expectModelMatchesFreshLogin();
}

TEST_F(AdventureJourney, ABossOfTheSecondPhaseIsFoughtWithATeamOfItsOwnAndRisesAfterAVictory) {
    loginWithTheRunIn(10 - DAY);
    openMapAfterTheStory();
    EXPECT_FALSE(harvest().getAction("boss_502")->phaseRuns()) << "the boss sleeps until its phase";
    openTheSecondPhasesBoss();
    ASSERT_EQ(topWindowName(), "AdventureBossPopup");
    EXPECT_EQ(text("tf_boss_level"), "Level 1");

    const int before = acorns();
    tap("button_fight");
    ASSERT_EQ(topWindowName(), "team_gather:adventure_boss_502");
    for (const char* hero : {"unit_1", "unit_2", "unit_3"})
        tap(hero);
    tap("button_start");
    fight();
    ASSERT_EQ(topWindowName(), "adventure_reward") << "a victory shows the end's reward";
    EXPECT_EQ(acorns(), before - 50 + 60) << "the price of the fight, and the prize";
    EXPECT_FALSE(serverPlayer()["teams"]["adventure_boss_502"].empty());
    tap("button_close");
    rest();
    ASSERT_EQ(topWindowName(), "AdventureBossPopup");
    EXPECT_EQ(text("tf_boss_level"), "Level 2");
    expectModelMatchesFreshLogin();
}

// A fight that ends after its run has given way to another adventure's pays the prize of the boss fought,
// which the new run lacks; the points and the boss's rise went with the old run.
TEST_F(AdventureJourney, ABossWonAfterItsRunHasEndedStillPaysItsPrize) {
    loginWithTheRunIn(10 - DAY);
    openMapAfterTheStory();
    openTheSecondPhasesBoss();
    const int before = acorns();
    tap("button_fight");
    for (const char* hero : {"unit_1", "unit_2", "unit_3"})
        tap(hero);
    tap("button_start");
    onServer([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    fight();
    EXPECT_EQ(acorns(), before - 50 + 60) << "the price of the fight, and the prize";
    const Json run = serverPlayer()["adventure"];
    EXPECT_TRUE(run["bosses"].empty());
    EXPECT_EQ(run["points"].asInt(), 0);
}

TEST_F(AdventureJourney, ASkippedBossRisesForItsPriceAndItsStateFollowsInOneBatch) {
    loginWithTheRunIn(10 - DAY);
    waitForServerTime(phase(12).startTime);
    AdventureAction& boss = *harvest().getAction("boss_502");
    const auto& payload = *boss.payloadAs<AdventureActionPayloadBoss>();
    ASSERT_EQ(payload.level, 1);
    const int gems = player().starmoney();
    core().events->adventure->service->skipBoss(boss);
    settle();
    const std::string batch = network().requests("adventureBossSkip").back().body;
    EXPECT_LT(batch.find("adventureBossSkip"), batch.find("adventureGetInfo")) << "one batch, the skip first";
    EXPECT_EQ(player().starmoney(), gems - 50 + 40) << "the price that the server sent, and the prize";
    EXPECT_EQ(payload.level, 2);
    expectModelMatchesFreshLogin();
}

// As the days turn with the map open, the mentor takes up the boss of the highest field, and then leaves him
// asleep for the last day's first quest: he picks once the fields have sorted their actions anew, not before.
TEST_F(AdventureJourney, TheMentorTakesUpTheNextPhasesQuestAsThePhaseTurnsWithTheMapOpen) {
    loginWithTheRunIn(10 - DAY);
    openMapAfterTheStory();
    waitForServerTime(phase(12).startTime);
    EXPECT_EQ(text("message_panel/message").substr(0, 11), "Mother Silk") << "the spider's lair, on field 6";
    sleepFor((phase(13).startTime - serverNow() - 5) * 1000);
    waitForServerTime(phase(13).startTime);
    EXPECT_TRUE(isShown("message_panel"));
    EXPECT_EQ(text("message_panel/message"), "Open town chests: 1");
    EXPECT_TRUE(isShown("sector$5/quest$0"));
}

// A companion with as many points stands above the player in the rating's list, and so his best place is the
// one that the list shows him at, not one above it.
TEST_F(AdventureJourney, PointsEqualToACompanionsGiveTheBestPlaceThatTheRatingShows) {
    loginWithTheRunIn(10 - DAY,
                      [](sandbox::Call& call) { call.player.objectAt("adventure").set("points", 260); });
    waitForServerTime(phase(12).startTime);
    core().events->adventure->service->skipBoss(*harvest().getAction("boss_502"));
    settle();
    onServer([](sandbox::Call& call) {
        ASSERT_EQ(sandbox::adventurePoints(call), sandbox::adventureCompanionPoints(6)) << "260 and 250";
    });
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&harvest()));
    waitUntil([] { return isShown("tf_record_label"); });
    rest();
    EXPECT_EQ(text("tf_record_label"), text("item_self/tf_place"));
    EXPECT_EQ(harvest().bestPlace(), 26) << "below the 24 with more points and the one level with him";
}

// The team stays open overnight: as the boss's phase ends, it goes with the boss's window, which would
// otherwise lead to a fight that the server refuses.
TEST_F(AdventureJourney, ABossWindowAndItsTeamLeftOpenCloseAsThePhaseEnds) {
    loginWithTheRunIn(10 - DAY);
    openMapAfterTheStory();
    openTheSecondPhasesBoss();
    tap("button_fight");
    ASSERT_EQ(topWindowName(), "team_gather:adventure_boss_502");
    for (const char* hero : {"unit_1", "unit_2", "unit_3"})
        tap(hero);
    const int before = acorns();
    sleepFor((phase(12).endTime - serverNow() + 3600) * 1000);
    settle();
    EXPECT_EQ(topWindowName(), "adventure_map") << "no Fight and no To battle for a boss that is gone";
    EXPECT_EQ(calls("adventureBossStart"), 0);
    EXPECT_EQ(acorns(), before);
    expectModelMatchesFreshLogin();
}

TEST_F(AdventureJourney, TooFewAcornsForAFightLeadToTheCoinWindowAndItsGetButtonToTheMap) {
    loginWithTheRunIn(10 - DAY, [](sandbox::Call& call) { sandbox::setOwned(call, "coin", COIN, 5); });
    openMapAfterTheStory();
    openTheSecondPhasesBoss();
    tap("button_fight");
    ASSERT_EQ(topWindowName(), "adventure_coin") << "no team is picked";
    EXPECT_TRUE(showsText("You need more Harvest Acorns. Finish the tasks"));
    tap("button_map");
    EXPECT_EQ(topWindowName(), "adventure_map");
    expectModelMatchesFreshLogin();
}

TEST_F(AdventureJourney, AFindIsCollectedWithATapAndTheNextOfItsPlacerShows) {
    login(Profile::Veteran);
    complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, false));
    openMapAfterTheStory();
    ASSERT_EQ(harvest().getAction("quest_3102")->state(), AdventureActionState::READY_TO_FARM);
    const int before = acorns();
    const int gold = player().gold();
    const auto* find = harvest().getAction("quest_3101")->payloadAs<AdventureActionPayloadQuest>();
    const RewardData reward = find->getModel()->reward();
    tap("find_placer_spider");
    // The acorns fly from the find; its gold, which no icon carries, reaches its counter at once.
    expectCountersFreeOnceLanded(reward);
    EXPECT_EQ(harvest().getAction("quest_3101")->state(), AdventureActionState::COMPLETED);
    EXPECT_EQ(acorns(), before + 5);
    EXPECT_EQ(player().gold(), gold + 1000);
    ASSERT_TRUE(isShown("find_placer_spider")) << "the second find of the placer";

    // An error that a feature takes, as one that leads to the critical error ends everything anyway.
    core().commandManager->registerErrorExecutor("Busy", {this, [] {}});
    network().fail("questFarm", "Busy");
    tap("find_placer_spider");
    wait(3000);
    takeErrors();
    EXPECT_EQ(acorns(), before + 5) << "a refused find gives nothing";
    EXPECT_EQ(harvest().getAction("quest_3102")->state(), AdventureActionState::READY_TO_FARM);
    tap("find_placer_spider");
    wait(3000);
    EXPECT_EQ(harvest().getAction("quest_3102")->state(), AdventureActionState::COMPLETED)
        << "it waited again";
    EXPECT_EQ(acorns(), before + 15);
    expectModelMatchesFreshLogin();
}

TEST_F(AdventureJourney, ThePhasesFollowTheClockAndTheEndClosesTheMapAndTheTownButton) {
    loginWithTheRunIn(10 - DAY);
    openMapAfterTheStory();
    const int requests = calls("adventureGetInfo");
    waitForServerTime(phase(12).startTime);
    EXPECT_EQ(calls("adventureGetInfo"), requests + 1) << "at the boundary";
    EXPECT_EQ(text("timer/tf_value").substr(0, 3), "23:") << "the boss phase's day";

    startRunIn(20 - 4 * DAY);
    openMap();
    readStory(2);
    waitForServerTime(harvest().desc->endTime);
    EXPECT_NE(topWindowName(), "adventure_map");
    EXPECT_FALSE(isShown("btn_adventure"));
    expectModelMatchesFreshLogin();
}

// The map, its edges' parts, the decor behind it and the story's picture keep to the screen's edges when the
// window is resized either way, and the map scrolled to its end stays there.
TEST_F(AdventureJourney, TheMapAndItsStoryFollowAResize) {
    login(Profile::Veteran);
    openMap();
    const auto sizes = {std::pair{2560, 1080}, std::pair{1024, 768}, std::pair{1136, 640}};
    for (const auto [width, height] : sizes) {
        SCOPED_TRACE(concat("the story at ", width, "x", height));
        resizeScreen(width, height);
        const Rect picture = element("adventure_splash/bg").getBounds(nullptr);
        EXPECT_LE(picture.x, 1);
        EXPECT_LE(picture.y, 1);
        EXPECT_GE(picture.right(), stage().stageWidth() - 1);
        EXPECT_GE(picture.bottom(), stage().stageHeight() - 1);
        EXPECT_NEAR(element("adventure_splash/message_panel").getBounds(nullptr).bottom(),
                    stage().stageHeight(), 60);
    }
    readStory(5);
    scrollToTheEnd();
    for (const auto [width, height] : sizes) {
        SCOPED_TRACE(concat("the map at ", width, "x", height));
        resizeScreen(width, height);
        const double screenWidth = stage().stageWidth();
        const double screenHeight = stage().stageHeight();
        const Rect map = element("sector$1").parent()->getBounds(nullptr);
        EXPECT_NEAR(map.y, 0, 1);
        EXPECT_NEAR(map.bottom(), screenHeight, 1) << "the map is as high as the screen";
        EXPECT_GE(map.right(), screenWidth - 1) << "scrolled to its end, it ends at the screen's edge";
        DisplayObject& decor = element("adventure_map_decor");
        const Rect back = decor.getBounds(nullptr);
        EXPECT_LE(back.x, 1);
        EXPECT_LE(back.y, 1);
        EXPECT_GE(back.right(), screenWidth - 1);
        EXPECT_GE(back.bottom(), screenHeight - 1);
        EXPECT_NEAR(back.width / decor.getBounds(&decor).width, 1, 0.01) << "at the stage's scale";
        EXPECT_TRUE(topWindow()->hidesStage()) << "what lies beneath the map is not drawn";
        const Rect close = element("top/button_close").getBounds(nullptr);
        EXPECT_GT(close.right(), screenWidth - 100);
        EXPECT_LE(close.right(), screenWidth);
        for (const char* bottom : {"message_panel", "button_rules"}) {
            const Rect part = element(bottom).getBounds(nullptr);
            EXPECT_LE(part.bottom(), screenHeight) << bottom;
            EXPECT_GT(part.bottom(), screenHeight - 120) << bottom;
        }
    }
    tap("top/button_close");
    EXPECT_NE(topWindowName(), "adventure_map");
}

// The New Year's shops, the fair and the merchant's: the header band, its title and close button keep to the
// screen's top, the corners' decorations to their corners and the fair's goods down to the screen's foot when
// the window is resized while it is open, as they stand when it opens at the new size; they kept the size of
// the screen that it opened on.
TEST_F(AdventureJourney, TheNewYearsShopsFollowAResize) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    AdventureModel& newYear = *core().events->adventure->model->byId(2);
    const std::pair<const std::string*, std::any> shops[] = {
        {&AdventureWindowKeys::SHOP, AdventureId{2}},
        {&AdventureWindowKeys::SPECIAL_SHOP,
         Ref<AdventureAction>(newYear.getAction("shop_new_year_special"))},
    };
    const auto places = [] {
        std::map<std::string, Rect> found;
        for (const char* part : {"header_bg", "title", "tf_promt", "button_close", "decorTopLeft",
                                 "decorTopRight", "decorBottomLeft", "decorBottom", "decorBottomRight",
                                 "shop_tab", "list_clip", "scroll_slider_container", "hero_slot"})
            if (const DisplayObject* object = find(part))
                found[part] = object->getBounds(nullptr);
        return found;
    };
    for (const auto& [key, data] : shops) {
        const auto openShop = [this, key, data] {
            GamePopupManager::closeAll();
            view().navigator->navigateTo(*key, {}, data);
            waitUntil([] { return isShown("header_bg"); });
            rest();
        };
        for (const auto [width, height] :
             {std::pair{2560, 1080}, std::pair{800, 1200}, std::pair{1366, 768}}) {
            SCOPED_TRACE(concat(*key, " at ", width, "x", height));
            resizeScreen(width, height);
            openShop();
            const std::map<std::string, Rect> opened = places();
            ASSERT_GE(opened.size(), 6u);
            resizeScreen(1136, 640);
            openShop();
            resizeScreen(width, height);
            rest();
            for (const auto& [part, place] : places()) {
                const Rect& expected = opened.at(part);
                EXPECT_NEAR(place.x, expected.x, 1) << part;
                EXPECT_NEAR(place.y, expected.y, 1) << part;
                EXPECT_NEAR(place.width, expected.width, 1) << part;
                EXPECT_NEAR(place.height, expected.height, 1) << part;
            }
        }
    }
}

// On the third day the last field holds two quests, and the buttons at the map's right stood over the second
// once the Rating button had come with the first points. Scrolled to its end, no button covers a quest or a
// boss, on any screen.
TEST_F(AdventureJourney, TheButtonsOverTheMapLeaveTheLastFieldsQuestsClear) {
    loginWithTheRunIn(-2 * DAY - 60);
    complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, false));
    openMapAfterTheStory();
    ASSERT_EQ(harvest().getAction("quest_3009")->state(), AdventureActionState::READY_TO_FARM);
    ASSERT_TRUE(isShown("button_top")) << "the Rating button, with points to show";
    for (const auto [width, height] : {std::pair{1136, 640}, std::pair{1024, 768}, std::pair{2340, 1080}}) {
        SCOPED_TRACE(concat("at ", width, "x", height));
        resizeScreen(width, height);
        scrollToTheEnd();
        for (int sector = 0; sector < 6; ++sector)
            for (const char* spot : {"quest$0", "quest$1", "boss"}) {
                const DisplayObject* target = find(concat("sector$", sector, "/", spot));
                if (!target)
                    continue;
                const Rect place = target->getBounds(nullptr);
                for (const char* button : {"button_shop", "button_top", "button_event", "button_rules"})
                    if (const DisplayObject* over = find(button))
                        EXPECT_FALSE(over->getBounds(nullptr).intersects(place))
                            << button << " over sector " << sector << "'s " << spot;
            }
    }
}

// The spider's find hung at the top left, over the hint of whichever field the map showed there ("Opens
// next!"), and a wider screen pushed it right by the width that the top right corner gains. It hangs at the
// top right, clear of the title, the close button and every field's hint, on any screen.
TEST_F(AdventureJourney, TheSpiderHangsAtTheTopRightOverNoFieldsHint) {
    login(Profile::Veteran);
    openMapAfterTheStory();
    for (const auto [width, height] : {std::pair{1136, 640}, std::pair{2340, 1080}}) {
        SCOPED_TRACE(concat("at ", width, "x", height));
        resizeScreen(width, height);
        const Rect spider = element("find_placer_spider").getBounds(nullptr);
        EXPECT_GT(spider.x, stage().stageWidth() / 2) << "in the right half";
        EXPECT_LT(spider.right(), stage().stageWidth());
        for (const char* part : {"top/tf_title", "top/button_close"})
            EXPECT_FALSE(spider.intersects(element(part).getBounds(nullptr))) << part;
        // A hint shows only on the field that opens next, which the map may scroll beneath the spider.
        for (int sector = 0; sector < 6; ++sector) {
            const std::string field = concat("sector$", sector);
            const DisplayObject* hint = dynamic_cast<Sprite&>(element(field)).findByName("hint_tf");
            ASSERT_NE(hint, nullptr) << field;
            EXPECT_LT(spider.bottom(), hint->getBounds(nullptr).y) << field;
        }
    }
}

// A map's interface may carry a decoration at the top middle: it keeps to the UI area's top right corner, as
// the resource panels do, on a screen wider or taller than the design.
TEST_F(AdventureJourney, TheMapsTopMiddleDecorationKeepsToTheUiAreasTopRight) {
    login(Profile::Veteran);
    ClipBuilder clips;
    const auto box = clips.group("box");
    const auto label = clips.textField("label");
    const auto dot = clips.picture("dot");
    const auto button = clips.group("button", {placed(label, "guiClipLabel")});
    // The parts that the interface requires, bare, and the decoration.
    const auto top = clips.group("top", {placed(box, "button_close")});
    const auto mentor =
        clips.group("mentor", {placed(dot, "icon$0"), placed(label, "message"), placed(box, "navigateBlock"),
                               placed(button, "button"), placed(label, "progress_tf"),
                               placed(box, "layout_navigate"), placed(box, "layout_item_list")});
    const auto timer = clips.group("timer", {placed(label, "tf_label"), placed(label, "tf_value")});
    clips.group("interface", {placed(top, "top"), placed(mentor, "message_panel"), placed(timer, "timer"),
                              placed(button, "button_desc"), placed(button, "button_rules"),
                              placed(dot, "decorTopMiddle", 500, 0)});
    const Ref<ClipAsset> asset = clips.load();
    for (const auto [width, height] : {std::pair{2340, 1080}, std::pair{2048, 1536}}) {
        SCOPED_TRACE(concat("at ", width, "x", height));
        resizeScreen(width, height);
        const auto ui = GuiClipUtils::createByClass<AdventureMapInterfaceClip>("interface", *asset);
        ui->place();
        const FullScreenPopupParams screen;
        ASSERT_NE(screen.uiOffsetX + screen.uiOffsetY, 0);
        const DisplayObject& decor = *ui->decorTopMiddle->graphics();
        EXPECT_EQ(decor.x(), 500 + screen.uiOffsetX);
        EXPECT_EQ(decor.y(), -screen.uiOffsetY);
    }
}

// The winter square is as wide as the design: on a wider phone its night and snow stopped short of the
// screen's edges, over the tiled sky. Its wings carry them on from the square's edges to the screen's, opened
// there or widened while open.
TEST_F(AdventureJourney, TheWinterSquareGoesOnToAWidePhonesEdges) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    for (const bool widened : {false, true}) {
        SCOPED_TRACE(widened ? "widened while open" : "opened on the phone");
        GamePopupManager::closeAll();
        resizeScreen(widened ? 1136 : 2340, widened ? 640 : 1080);
        view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, AdventureId{2});
        waitUntil([] { return topWindowName() == "adventure_map"; });
        rest();
        resizeScreen(2340, 1080);
        const Rect square = element("sector$0").parent()->getBounds(nullptr);
        const Rect left = element("adventure_map_wing_left").getBounds(nullptr);
        const Rect right = element("adventure_map_wing_right").getBounds(nullptr);
        ASSERT_GT(square.x, 1) << "the square is narrower than the phone";
        EXPECT_NEAR(left.right(), square.x, 1);
        EXPECT_NEAR(right.x, square.right(), 1);
        EXPECT_LE(left.x, 0);
        EXPECT_GE(right.right(), stage().stageWidth());
        EXPECT_NEAR(left.y, square.y, 1);
        EXPECT_NEAR(left.bottom(), square.bottom(), 1) << "the wings are as high as the square";
    }
}

// On a phone wider than the design, the festival's sky, snow and garland stopped short of the screen's edges;
// and they did so too on a screen widened while the window was open.
TEST_F(AdventureJourney, TheNewYearWindowsCoverAWidePhoneFromEdgeToEdge) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    constexpr AdventureId NEW_YEAR = 2;
    const std::pair<const std::string*, std::any> windows[] = {
        {&AdventureWindowKeys::NEW_YEAR, NEW_YEAR},
        {&AdventureWindowKeys::NEW_YEAR_GUILD_GIFT,
         Ref<AdventureModel>(core().events->adventure->model->byId(NEW_YEAR))},
    };
    const auto expectCovered = [](const std::string& key) {
        const ScreenArea& app = screenData().appArea();
        for (const char* part : {"background", "decorationTop"}) {
            const Rect box = element(part).getBounds(&stage());
            EXPECT_LE(box.x, 0) << key << " " << part;
            EXPECT_GE(box.right(), app.width) << key << " " << part;
        }
        const Rect sky = element("background").getBounds(&stage());
        EXPECT_LE(sky.y, 0) << key;
        EXPECT_GE(sky.bottom(), app.height) << key;
    };
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "widened while open" : "opened on the phone");
        for (const auto& [key, data] : windows) {
            GamePopupManager::closeAll();
            resizeScreen(resized ? 1136 : 2340, resized ? 640 : 1080);
            view().navigator->navigateTo(*key, {}, data);
            rest();
            const double garland = element("decorationTop").getBounds(&stage()).width;
            resizeScreen(2340, 1080);
            expectCovered(*key);
            if (!resized)
                continue;
            resizeScreen(1136, 640);
            expectCovered(*key);
            EXPECT_NEAR(element("decorationTop").getBounds(&stage()).width, garland, 1)
                << *key << " as drawn";
        }
    }
}

} // namespace

} // namespace velmora::test
