// The campaign played by taps, from the town's portal to the rewards, against the sandbox.

#include "controls/label.h"
#include "display/stage.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/campaign/model/player_missions.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/inventory/ui/multi_reward_popup.h"
#include "game/assets/loading/byte_loader.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/shell/lock_screen.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/battles.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class CampaignJourney : public GameTest {
protected:
    CampaignJourney() { BattleGuiMediator::enableTestSpeedUp().setValue(true); }

    static const MissionDescription& mission(int id) { return *DataStorage::mission().getMissionById(id); }
    PlayerMissionData& missions() const { return *player().missions; }
    int lastWorld() const { return core().settings->local().get("lastWorldMap").asInt(); }

    void openMap() {
        GamePopupManager::closeAll();
        rest();
        tap("button_campaign");
        waitUntil([] { return topWindowName() == "campaign"; });
        rest();
    }
    /// Plays the battle that is starting until the battle screen has gone: on auto, or else casting each
    /// hero's ultimate by its key whenever it may be ready.
    void fight(bool onAuto = true) {
        waitUntil(isBattleShown);
        rest();
        // Before the tutorial's battle is passed there is no auto, and the heroes fight by themselves.
        if (onAuto && isShown("button_auto"))
            tap("button_auto");
        waitUntil(
            [&] {
                if (!onAuto)
                    for (char key : {'1', '2', '3', '4', '5'})
                        pressKey(keyOf(key));
                return !isBattleShown();
            },
            900000);
        rest();
    }
    /// What the windows offer for the stones, gear and gold that missions have brought.
    void strengthenHeroes() {
        GamePopupManager::closeAll();
        rest();
        tap("btn_heroes");
        if (isShown("hero_4/button_summon")) {
            tap("hero_4/button_summon");
            tap("button_ok");
            tap("okButton");
        }
        for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList()) {
            GamePopupManager::closeAll();
            view().navigator->navigateTo("heroPopup", {}, hero->hero());
            rest();
            // "Equip all" fills a slot every fifth of a second; then, once all six are full, "Promote".
            for (int press = 0; press < 2 && isShown("button_promote"); ++press) {
                tap("button_promote");
                wait(1500);
            }
            GamePopupManager::closeAll();
            view().navigator->navigateTo("heroPopup", {}, hero->hero());
            rest();
            for (int tier = 0; tier < 4; ++tier)
                for (int raise = 0; raise < 5 && trainable(tier); ++raise)
                    tap(concat("skill_item_", tier, "/button_upgrade"));
        }
        GamePopupManager::closeAll();
    }
    bool trainable(int tier) {
        const std::string button = concat("skill_item_", tier, "/button_upgrade");
        return isShown(button) && bound<ClipButton>(button).isEnabled() && topWindowName() == "hero";
    }
    /// "Show all", then "OK".
    void takeRaidRewards() {
        while (topWindow<MultiRewardGroupedPopup>())
            tap("button_farm");
    }
    void arrangeProgress(int wonUpTo, int level) {
        arrange([=](sandbox::Call& call) {
            for (int id = 1; id <= wonUpTo; ++id)
                call.player.objectAt("missions").set(id, Json::object({{"id", id}, {"stars", 3}}));
            call.player.set("level", level);
        });
    }
};

TEST_F(CampaignJourney, ANewPlayerWinsTheFirstMissionsLevelsUpAndEquipsADrop) {
    login();
    const int level = player().teamLevel();
    for (int n = 0; n < 3; ++n) {
        openMap();
        tap(concat("world_1/minor$", n));
        EXPECT_EQ(topWindowName(), "mission_enter");
        tap("button_start");
        fight();
        ASSERT_EQ(topWindowName(), "MissionRewardPopup") << "mission " << n + 1;
        wait(3000);
        tap("button_finish");
        EXPECT_EQ(missions().getByDesc(&mission(n + 1))->stars(), 3);
    }
    EXPECT_GT(player().teamLevel(), level);
    EXPECT_GT(player().heroes->getById(1)->levelNumber(), 1);

    // A first win drops everything that its enemies carry, so the first mission's gear is there.
    GamePopupManager::closeAll();
    view().navigator->navigateTo("heroPopup", {}, player().heroes->getById(1)->hero());
    rest();
    EXPECT_EQ(text("inventory_slot$0/tf_action"), "Equip");
    tap("inventory_slot$0");
    waitUntil([] { return showsText("Physical attack +12"); }, 3000);
    EXPECT_TRUE(player().heroes->getById(1)->isItemSlotBusy(0));
    expectModelMatchesFreshLogin();
    EXPECT_EQ(missions().getNextPlayableMission()->id, 4);
}

// A new player who fights without Auto, casting the ultimates by their keys, raids nothing, and between
// missions summons the hero whose stones have dropped, fills the gear slots and trains skills with the gold
// won.
TEST_F(CampaignJourney, ANewPlayerWhoUsesWhatTheMissionsGiveWinsTheFirstWorld) {
    login();
    const char* road[] = {"minor$0", "minor$1", "minor$2", "major$0", "minor$3",
                          "minor$4", "major$1", "minor$5", "minor$6", "major$2"};
    for (int n = 0; n < 10; ++n) {
        strengthenHeroes();
        openMap();
        tap(concat("world_1/", road[n]));
        tap("button_start");
        fight(false);
        ASSERT_EQ(topWindowName(), "MissionRewardPopup") << "mission " << n + 1;
        EXPECT_GT(missions().getByDesc(&mission(n + 1))->stars(), 0) << "mission " << n + 1;
    }
    EXPECT_EQ(network().calls("missionRaid").size(), 0u);
    // The wins alone have brought him to the level that opens the second world.
    EXPECT_GE(player().teamLevel(), DataStorage::world().getById(2)->teamLevel);
}

TEST_F(CampaignJourney, ADefeatSuggestsUpgradesAndARetreatOrARejectionRecordsNothing) {
    login();
    arrangeProgress(9, 9);
    openMap();
    tap("world_1/major$2");
    tap("button_start");
    fight();
    ASSERT_EQ(topWindowName(), "mission_defeat");
    EXPECT_TRUE(showsText("Equip gear"));
    EXPECT_EQ(missions().getByDesc(&mission(10))->stars(), 0);
    tap("upgrade_equipment");
    EXPECT_EQ(topWindowName(), "hero");
    pressBack();
    EXPECT_EQ(topWindowName(), "mission_defeat");
    tap("button_close");
    EXPECT_EQ(topWindowName(), "campaign");

    // A retreat spends the try, and the server hears nothing more.
    const int stamina = player().stamina();
    openMap();
    tap("world_1/major$2");
    tap("button_start");
    waitUntil(isBattleShown);
    pressBack();
    tap("button_retreat");
    rest();
    EXPECT_FALSE(isBattleShown());
    EXPECT_EQ(topWindowName(), "campaign");
    EXPECT_EQ(player().stamina(), stamina - 2);
    EXPECT_EQ(network().calls("missionEnd").size(), 1u);

    // A battle that the server refuses leaves no stars and no cost behind.
    server().registry().on("missionEnd", [](sandbox::Call& call) {
        sandbox::judgeBattle(call, "mission");
        return sandbox::invalidBattle();
    });
    tap("world_1/minor$0");
    tap("button_start");
    fight();
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_THAT(takeErrors(), testing::Each("PVE:InvalidMission"));
    EXPECT_EQ(player().stamina(), stamina - 3);
    EXPECT_EQ(missions().getByDesc(&mission(10))->stars(), 0);
    expectModelMatchesFreshLogin();
}

// The server goes away as a mission starts and again as it ends. The start's call leaves the screen to the
// battle's preloader, which says that the connection is lost as a locked screen would; each end waits for
// the server, and the mission counts once when it is back.
TEST_F(CampaignJourney, AServerAwayAsAMissionStartsAndEndsIsWaitedForAndTheMissionCountsOnce) {
    login();
    const auto serverAway = [this](const char* call) {
        for (int attempt = 0; attempt < 10; ++attempt)
            network().answer(call, {.failure = HttpFailure::network, .error = "connection refused"});
    };
    const LockMessage& lost = *view().lockScreen->lockMessage;
    openMap();
    tap("world_1/minor$0");
    serverAway("missionStart");
    tap(&element("button_start"));
    wait(Spiner::messageDelay() - 1000);
    EXPECT_FALSE(lost.visible());
    wait(2000);
    EXPECT_TRUE(lost.visible());
    EXPECT_EQ(text("tf_header"), "Connection lost");
    waitUntil(isBattleShown);
    wait(1000);
    EXPECT_FALSE(lost.visible());

    serverAway("missionEnd");
    fight();
    ASSERT_EQ(topWindowName(), "MissionRewardPopup");
    wait(1000);
    EXPECT_FALSE(lost.visible());
    EXPECT_EQ(missions().getByDesc(&mission(1))->stars(), 3);
    EXPECT_EQ(network().calls("missionStart").size(), 1u);
    EXPECT_EQ(network().calls("missionEnd").size(), 1u);
    expectModelMatchesFreshLogin();
}

// The map's file is held by a server that has stopped answering: the poor connection's badge comes within two
// seconds, "Connection lost" as a call's would, and the map opens once the file comes.
TEST_F(CampaignJourney, AMapWhoseFileTheServerHoldsSaysSoAndOpensWhenTheFileComes) {
    login();
    GamePopupManager::closeAll();
    rest();
    network().inject("world_map.rsx", Fault::DropAnswer);
    tap(&element("button_campaign"));
    const NetworkStatus& badge = *view().lockScreen->networkStatus;
    const LockMessage& lost = *view().lockScreen->lockMessage;
    wait(ByteArrayAssetLoader::SILENCE_MS + NetworkStatus::SHOW_DELAY + 300);
    EXPECT_TRUE(badge.visible());
    savePicture("campaign_file_held");
    wait(NetworkStatus::messageDelay() - NetworkStatus::SHOW_DELAY);
    ASSERT_TRUE(lost.visible());
    EXPECT_EQ(as<Label>(lost.findByName("tf_header"))->text(), "Connection lost");

    rest();
    wait(1000);
    EXPECT_TRUE(topWindow()->loaded().isReady());
    EXPECT_FALSE(badge.visible() || lost.visible());
    EXPECT_EQ(network().requests("world_map.rsx").size(), 2u);
}

TEST_F(CampaignJourney, RaidsOnceAndTenTimesAndBuysBackEliteTries) {
    login(Profile::Veteran);
    openMap();
    const int stamina = player().stamina();

    // An elite mission has three tries a day; more cost gems.
    tap("world_4/major$0");
    EXPECT_EQ(text("tf_tries"), "Tries today: 3/3");
    tap("button_raid_max");
    takeRaidRewards();
    EXPECT_EQ(text("tf_tries"), "Tries today: 0/3");
    // The refill stands just after the count, not where the field's room ends.
    const auto& tries = static_cast<const Label&>(element("tf_tries"));
    const double countEnd = tries.getBounds(&stage()).x + tries.textSize().x;
    EXPECT_NEAR(element("button_tries_refill").getBounds(&stage()).x, countEnd, 16);
    EXPECT_EQ(player().stamina(), stamina - 36);
    tap("button_start");
    EXPECT_EQ(topWindowName(), "elite_tries");
    // The click goes to the statistics from the mission's window; the refill window is opened without it.
    EXPECT_EQ(topWindow()->stashSourceClick.buttonName(), "");
    tap("button_buy");
    EXPECT_EQ(topWindowName(), "mission_enter");
    EXPECT_EQ(text("tf_tries"), "Tries today: 3/3");
    pressBack();

    tap("world_4/minor$0");
    tap("button_raid");
    EXPECT_TRUE(topWindow<MultiRewardGroupedPopup>());
    tap("button_raid");
    rest();
    EXPECT_TRUE(topWindow<MultiRewardGroupedPopup>()) << topWindowName();
    EXPECT_EQ(player().stamina(), stamina - 48);
    takeRaidRewards();
    tap("button_raid_multi");
    rest();
    EXPECT_EQ(player().stamina(), stamina - 108);
    takeRaidRewards();
    expectModelMatchesFreshLogin();
}

// A raid that the network lost as the phone went to sleep is sent again after the night, and the server takes
// its try from the new day's: the day's reset must not give that try back.
TEST_F(CampaignJourney, ARaidThatTheNightOvertookSpendsATryOfTheNewDay) {
    login(Profile::Veteran);
    openMap();
    tap("world_4/major$0");
    tap("button_raid");
    takeRaidRewards();
    EXPECT_EQ(text("tf_tries"), "Tries today: 2/3");
    network().inject("missionRaid", Fault::DropRequest);
    tap(&element("button_raid"));
    sleepFor(24 * 3600 * 1000);
    rest();
    takeRaidRewards();
    EXPECT_EQ(network().calls("missionRaid").size(), 2u);
    EXPECT_EQ(text("tf_tries"), "Tries today: 2/3");
    expectModelMatchesFreshLogin();
}

TEST_F(CampaignJourney, ANewPlayerRaidsWithATicketAndIsToldWhenNoneIsLeft) {
    login();
    arrangeProgress(3, 3);
    const auto* ticket = DataStorage::consumable().getItemsByType("raidTicket").at(0);
    const int tickets = player().inventory->getItemCount(ticket);
    ASSERT_GT(tickets, 0);
    openMap();
    tap("world_1/minor$0");
    tap("button_raid");
    EXPECT_TRUE(topWindow<MultiRewardGroupedPopup>());
    takeRaidRewards();
    EXPECT_EQ(player().inventory->getItemCount(ticket), tickets - 1);

    arrange([](sandbox::Call& call) { call.player.objectAt("inventory").objectAt("consumable").set(10, 0); });
    const int stamina = player().stamina();
    const size_t raids = network().calls("missionRaid").size();
    openMap();
    tap("world_1/minor$0");
    tap("button_raid");
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(
        showsText("You are out of raid tickets. The merchant, the cinema and the arena's shop sell them, and "
                  "daily rewards bring some; or fight the mission to win its loot."));
    EXPECT_EQ(network().calls("missionRaid").size(), raids);
    EXPECT_EQ(player().stamina(), stamina);
}

TEST_F(CampaignJourney, TooLittleEnergyLeadsToTheEnergyRefill) {
    login();
    arrange([](sandbox::Call& call) {
        sandbox::Refillable stamina(call, "stamina");
        stamina.spend(stamina.value() - 2);
    });
    openMap();
    tap("world_1/minor$0");
    tap("button_start");
    EXPECT_EQ(topWindowName(), "stamina");
    EXPECT_EQ(network().calls("missionStart").size(), 0u);
    expectModelMatchesFreshLogin();
}

TEST_F(CampaignJourney, TheMapFollowsArrowsSwipesAndDragsAndALockedWorldSaysWhy) {
    login();
    arrangeProgress(10, 5);
    openMap();
    EXPECT_EQ(text("mapTitle"), "Chapter 2: The Iron Deeps");
    tap("world_2/minor$0");
    EXPECT_TRUE(showsText("This opens at team level 10."));
    pressBack();

    tap("arrow_prev");
    wait(1500);
    EXPECT_EQ(text("mapTitle"), "Chapter 1: The Green Marches");
    EXPECT_EQ(lastWorld(), 1);

    swipe({900, 320}, {500, 320});
    wait(1500);
    EXPECT_EQ(text("mapTitle"), "Chapter 2: The Iron Deeps");
    EXPECT_EQ(lastWorld(), 2);

    // Dragged slowly, the map shows the next world without remembering it.
    drag({1000, 320}, {100, 320}, 4);
    wait(1500);
    EXPECT_EQ(text("mapTitle"), "Chapter 3: The Frozen Reach");
    EXPECT_EQ(lastWorld(), 2);
    tap("close");
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
