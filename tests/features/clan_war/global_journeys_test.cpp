#include <set>

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "base/translate.h"
#include "controls/label.h"
#include "display/image.h"
#include "display/stage.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_global_commands.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/recruits.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/plan.h"
#include "features/clan_war/ui/war/start.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/home/ui/town_buttons.h"
#include "features/profile/model/users_manager.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/teams/ui/gather_popups.h"
#include "features/titans/model/player_titan_data.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/profile_storages.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "game/ui/widgets/scrolled_list.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/global_clan_war.h"
#include "sandbox/server.h"
#include "support/client/battle_fixture.h"
#include "support/client/clan_war_mates.h"
#include "support/client/overlay_tutorial.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <algorithm>

namespace velmora::test {
namespace {

class GlobalClanWarJourneys : public GameTest {
protected:
    void SetUp() override { server().options().globalClanWar = true; }

    /// From the town, through the clan, to the cards of both wars.
    void openTheWarCards() {
        tap("btn_clan");
        tap("btn_clan_war");
        rest();
    }

    /// From the war between servers' card to its start screen.
    void openTheStartScreen() {
        openTheWarCards();
        tap("global_clan_war/button_details_layout/button_details");
        rest();
    }

    /// From the town, through the clan and the war's card, to the enemy's page.
    void openTheWarMap() {
        openTheWarCards();
        tap("global_clan_war/button_attack_layout/button_attack");
        rest();
    }

    /// In the attack's gathering: his strongest heroes shared between the teams, so that both of the slot's
    /// teams fall. Each is gathered under the enemy's team that it will fight. Gives how many teams went.
    int sendHisStrongestTeams() {
        const auto& gather = dynamic_cast<const MultiTeamGatherPopupMediator&>(*topWindow()->popupMediator());
        const auto& enemy = dynamic_cast<const IGrandGatherEnemy&>(gather);
        const std::vector<std::vector<int>> picks{{1, 2, 4, 81, 63}, {3, 5, 9, 73, 10}};
        const int teams = gather.teamCount();
        EXPECT_TRUE(teams >= 1 && teams <= static_cast<int>(picks.size())) << teams;
        std::set<std::vector<int>> faced;
        for (int team = 0; team < std::min(teams, static_cast<int>(picks.size())); ++team) {
            std::vector<int> enemies;
            for (const Ref<UnitEntryValueObject>& unit : enemy.enemyHeroes())
                enemies.push_back(unit->id());
            EXPECT_FALSE(enemies.empty()) << "team " << team + 1 << " sees whom it fights";
            EXPECT_EQ(text("tf_enemy_power"), NumberUtils::numberToString(enemy.enemyPower()));
            faced.insert(enemies);
            for (int id : picks[static_cast<size_t>(team)])
                tap(concat("unit_", id));
            tap("button_start");
        }
        EXPECT_EQ(faced.size(), static_cast<size_t>(teams)) << "each team faces a team of its own";
        return teams;
    }

    /// The veteran leads his clan's champions in the sample; these journeys are those of a member who is
    /// none, in the war under way and in the plan.
    static void standDown(sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        std::vector<std::string> guardsmen = clan["guardsmen"].asStrings();
        std::erase(guardsmen, call.userId());
        clan.set("guardsmen", Json(guardsmen));
        if (Json war = sandbox::globalClanWarOf(call); war.hasValue())
            war["sides"][clan["id"].asString()]["tries"].remove(call.userId());
    }
    void standDownAsChampion() { arrange(standDown); }
    void loginStoodDown() { loginArranged(Profile::Veteran, standDown); }
};

/// A new player who joins a clan of the sandbox's.
class GlobalClanWarNewcomer : public GameTest {
protected:
    void SetUp() override { server().options().globalClanWar = true; }

    void setLevel(int level) {
        arrange([level](sandbox::Call& call) {
            call.player.set("level", level);
            if (!call.player["clanId"].hasValue())
                sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, sandbox::MEMBER);
        });
    }

    void openTheWar() {
        GamePopupManager::closeAll();
        view().navigator->navigateTo("clanWarsSelectPopup");
        rest();
    }
};

} // namespace

// His clan joins the war between servers when he grows to its level, so that he meets it among the level's
// unlocks; his own defence teams are still his to set.
TEST_F(GlobalClanWarNewcomer, HisClanTakesPartOnceHeReachesTheWarsLevel) {
    login();
    setLevel(34);
    openTheWar();
    EXPECT_NE(topWindow<ClanWarStartScreen>(), nullptr) << topWindowName();
    setLevel(35);
    openTheWar();
    ASSERT_EQ(topWindowName(), "clanWarsSelectPopup");
    EXPECT_TRUE(showsText("War between servers"));
    EXPECT_FALSE(serverPlayer()["globalClanWar"]["teams"].hasValue());
    // His hero teams are a defence: their last team is saved, not led into a battle.
    tap("global_clan_war/button_details_layout/button_details");
    tap("hero_team/button_gather");
    tap("button_start");
    EXPECT_EQ(text("button_start"), "Save");
    expectModelMatchesFreshLogin();
}

// A player who grows into the war between servers in play finds it behind the War button at once, as the
// next login would show it, rather than his server's war alone until then.
TEST_F(GlobalClanWarNewcomer, TheWarBetweenServersOpensAsHeReachesItsLevelInPlay) {
    login();
    // Ten points short of the war's level, with the daily bonus's quest (ten points) ready to collect.
    const int short35 = DataStorage::level().getTeamLevelByLevel(34)->delta() - 10;
    setLevel(34);
    arrange([short35](sandbox::Call& call) {
        call.player.set("experience", short35);
        call.player.objectAt("quests").set(10006,
                                           Json::object({{"id", 10006}, {"progress", 1}, {"state", 2}}));
    });
    openTheWar();
    EXPECT_NE(topWindow<ClanWarStartScreen>(), nullptr) << topWindowName();

    complete(core().commandManager->quest->questFarm(*player().questData->getQuest(10006)));
    ASSERT_EQ(player().teamLevel(), 35);
    rest();
    openTheWar();
    ASSERT_EQ(topWindowName(), "clanWarsSelectPopup");
    EXPECT_TRUE(showsText("War between servers"));
    expectModelMatchesFreshLogin();
}

// The clan town's War button is marked from the login on while a war behind it has tries for him, as that
// war's Attack button is.
TEST_F(GlobalClanWarJourneys, TheClanTownsWarButtonIsMarkedWhileAWarHasTriesForHim) {
    login(Profile::Veteran);
    const auto marked = [] {
        return bound<HomeScreenGuiClipButton>("btn_clan_war").red_dot->container()->visible();
    };
    tap("btn_clan");
    EXPECT_TRUE(marked()) << "a champion in the war between servers";
    tap("btn_clan_war");
    rest();
    const auto attackDot =
        shownObjects(element("global_clan_war/layout_buttons/button_attack_layout/button_attack_icon"));
    EXPECT_EQ(attackDot.size(), 2u) << "the card's Attack, with its dot";
    standDownAsChampion();
    tap("btn_clan");
    EXPECT_FALSE(marked()) << "no tries in either war";
    arrange(sandbox::clanWarStartNow);
    tap("btn_clan");
    EXPECT_TRUE(marked()) << "this server's war under way";
}

TEST_F(GlobalClanWarJourneys, TheWarButtonOffersBothWarsAndTheEnemyMapShowsWhyHeMayNotAttack) {
    loginStoodDown();
    openTheWarCards();
    EXPECT_EQ(topWindowName(), "clanWarsSelectPopup");
    EXPECT_TRUE(showsText("War between servers"));
    EXPECT_TRUE(showsText("The war day is on!"));
    EXPECT_EQ(text("global_clan_war/attacker_info/tf_name"), "Frostveil");
    // The card's own star, between the banners; each banner has one of its own beside its points.
    const Sprite& card = *element("global_clan_war").asSprite();
    const auto star =
        std::ranges::find_if(card.children(), [](const auto& child) { return child->name() == "icon_VP"; });
    ASSERT_NE(star, card.children().end());
    const Rect between = (*star)->getBounds(nullptr);
    for (const char* banner : {"global_clan_war/attacker_info", "global_clan_war/defender_info"})
        EXPECT_FALSE(between.intersects(element(banner).getBounds(nullptr))) << banner;

    tap("global_clan_war/button_attack_layout/button_attack");
    rest();
    ASSERT_NE(topWindow<clan_war::ClanWarScreen>(), nullptr);
    // The veteran is no champion of this war, so the slots of the enemy's first fortification say so.
    tap("maps/enemy_map/building$0/button");
    EXPECT_TRUE(showsText("Only the war's champions attack."));
    tap("button_close");
    tap("button_close");
    rest();
    tap("global_clan_war/attacker_info/button_list");
    EXPECT_TRUE(showsText("Frostveil"));
    tap("button_close");
    expectModelMatchesFreshLogin();
}

// The war's entry waits for the war between servers to say whether it is on; a second way in while it
// waits (a double tap, a link beside the button) is the same one, so one window opens, from the first.
TEST_F(GlobalClanWarJourneys, WaysInWhileTheWarsStateIsAskedForOpenOneWindow) {
    login(Profile::Veteran);
    core().clanWar->reset();
    ASSERT_FALSE(core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->ready().isReady());
    view().navigator->navigateTo("clanWarsSelectPopup", PopupStashEventParams("first"));
    view().navigator->navigateTo("clanWarsSelectPopup", PopupStashEventParams("second"));
    rest();
    ASSERT_EQ(topWindowName(), "clanWarsSelectPopup");
    EXPECT_EQ(topWindow()->stashSourceClick.windowName(), "first");
    tap("button_close");
    rest();
    EXPECT_NE(topWindowName(), "clanWarsSelectPopup");
    // Once answered, the way in opens the window again.
    view().navigator->navigateTo("clanWarsSelectPopup", PopupStashEventParams("third"));
    rest();
    EXPECT_EQ(topWindowName(), "clanWarsSelectPopup");
}

// Each card shows its war's banners while it runs, and the time to the next war in its panel while it does
// not; only the war between servers names the clans' servers.
TEST_F(GlobalClanWarJourneys, TheWarCardsShowBothSidesBannersOrTheTimeToTheNextWar) {
    login(Profile::Veteran);
    openTheWarCards();
    EXPECT_FALSE(isShown("clan_war/defender_info"));
    EXPECT_FALSE(isShown("clan_war/button_attack_layout"));
    EXPECT_TRUE(text("clan_war/panel_no_war/tf").starts_with("00:59:")) << text("clan_war/panel_no_war/tf");
    const clan_war::ClanWarCurrentWar& global =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).currentWar;
    EXPECT_EQ(text("global_clan_war/defender_info/tf_name"), "Lantern Watch");
    EXPECT_EQ(text("global_clan_war/defender_info/tf_points"), toText(global.attack->points()));
    EXPECT_EQ(text("global_clan_war/attacker_info/tf_points"), toText(global.defense->points()));
    EXPECT_TRUE(isShown("global_clan_war/attacker_info/tf_server"));
    EXPECT_FALSE(isShown("global_clan_war/panel_no_war"));
    // A champion of it, he has his tries, and the clan those of its five champions; his way to the map reads
    // as an attack.
    EXPECT_TRUE(isShown("global_clan_war/tf_attempts"));
    EXPECT_EQ(text("global_clan_war/tf_attempts"), "Your tries: 2   Clan: 10");
    EXPECT_EQ(text("global_clan_war/button_attack_layout/button_attack"), "Attack");

    tap("button_close");
    onServer([](sandbox::Call& call) { sandbox::clanWarStartNow(call); });
    tap("btn_clan_war");
    rest();
    EXPECT_EQ(text("clan_war/attacker_info/tf_name"), "Red Talon");
    EXPECT_FALSE(isShown("clan_war/attacker_info/tf_server"));
    EXPECT_FALSE(isShown("clan_war/panel_no_war"));
    EXPECT_TRUE(isShown("clan_war/button_attack_layout/button_attack"));
}

// A title of twenty wide letters, which the clan's settings take, ran past its banner and pushed the members
// button off the card; it shrinks, as far as it can still be read, and is then cut short.
TEST_F(GlobalClanWarJourneys, AClansLongestTitleStaysOnItsBannerWithTheMembersButton) {
    login(Profile::Veteran);
    complete(core().commandManager->clan->clanUpdateTitle("WWWWWWWWWWWWWWWWWWWW"));
    onServer([](sandbox::Call& call) { sandbox::clanWarStartNow(call); });
    openTheWarCards();
    const auto& name = bound<ClipLabel>("clan_war/defender_info/tf_name");
    EXPECT_EQ(name.text(), "WWWWWWWWWWWWWWWWWWWW");
    EXPECT_TRUE(name.isTruncated());
    EXPECT_GE(name.textFormat().size, SMALLEST_NAME_SIZE);
    // The card's headline spans its width within the banners' outer edges.
    const Rect card = element("clan_war/tf_label").getBounds(nullptr);
    const Rect button = element("clan_war/defender_info/button_list").getBounds(nullptr);
    EXPECT_GE(button.x, name.getBounds(nullptr).right());
    EXPECT_LE(button.right(), card.right() + 1);
    // A short title keeps the size of its field.
    EXPECT_EQ(bound<ClipLabel>("clan_war/attacker_info/tf_name").textFormat().size, 18);
}

// Both wars' cards show the clan's title as it now stands: while the card is open, and when it is opened
// next.
TEST_F(GlobalClanWarJourneys, BothWarCardsFollowTheClansNewTitle) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) { sandbox::clanWarStartNow(call); });
    openTheWarCards();
    const std::string title = player().clan->clan()->title();
    ASSERT_EQ(text("global_clan_war/defender_info/tf_name"), title);
    complete(core().commandManager->clan->clanUpdateTitle("Ember Guard"));
    rest();
    for (const char* card : {"clan_war", "global_clan_war"})
        EXPECT_EQ(text(concat(card, "/defender_info/tf_name")), "Ember Guard") << card << " left open";
    pressBack();
    complete(core().commandManager->clan->clanUpdateTitle("Cinder Host"));
    tap("btn_clan_war");
    rest();
    for (const char* card : {"clan_war", "global_clan_war"})
        EXPECT_EQ(text(concat(card, "/defender_info/tf_name")), "Cinder Host") << card << " opened anew";
    // So is a new flag, in both wars' copies of the clan.
    complete(core().commandManager->clan->clanUpdate_icon(ClanIconValueObject{.iconShape = 30}));
    EXPECT_EQ(player().clan->clanWarData->currentWar()->participant_us().info().icon().iconShape, 30);
    EXPECT_EQ(
        core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).currentWar->defense->clan()->icon().iconShape,
        30);
}

// The war between servers, read again after the player's rename, names him anew among its users.
TEST_F(GlobalClanWarJourneys, TheWarBetweenServersNamesThePlayerAnewAfterARename) {
    login(Profile::Veteran);
    clan_war::ClanWarModel& global = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    global.getCurrentWar();
    settle();
    const UserId self = UserId::valueOf(Json(player().id()));
    ASSERT_TRUE(global.currentWar->getUser(self));
    complete(core().users->service().setName("Dawnkeeper"));
    global.getCurrentWar();
    settle();
    EXPECT_EQ(global.currentWar->getUser(self)->nickname(), "Dawnkeeper");
}

// A card left open while this server's war starts shows the war once its status comes, as a card opened
// then does, rather than counting on at 00:00:00.
TEST_F(GlobalClanWarJourneys, TheLocalWarCardLeftOpenTurnsToTheWarAtItsStart) {
    login(Profile::Veteran);
    openTheWarCards();
    ASSERT_TRUE(isShown("clan_war/panel_no_war"));
    skipToServerTime(static_cast<double>(player().clan->clanWarData->time_nextWar()) + 1);
    rest();
    EXPECT_FALSE(isShown("clan_war/panel_no_war"));
    EXPECT_EQ(text("clan_war/attacker_info/tf_name"), "Red Talon");
    EXPECT_TRUE(isShown("clan_war/button_attack_layout/button_attack"));
    EXPECT_TRUE(text("clan_war/tf_timer").find("00:00:00") == std::string::npos) << text("clan_war/tf_timer");
}

// The start screen that turns to the war under the plan, and the card under it, lay their banners out once
// they are shown again, as those opened at war do: the enemy's members button before its name, the clan's
// after it.
TEST_F(GlobalClanWarJourneys, TheWarsBannersThatTurnUnderAWindowAreLaidOutAsTheyAreShown) {
    login(Profile::Veteran);
    openTheWarCards();
    tap("clan_war/button_details_layout/button_details");
    rest();
    leaveTheOverlayTutorial(*this);
    tap("button_defense_green");
    rest();
    leaveTheOverlayTutorial(*this);
    skipToServerTime(static_cast<double>(player().clan->clanWarData->time_nextWar()) + 1);
    rest();
    const auto expectLaidOut = [](const std::string& block) {
        const auto x = [&block](const char* banner, const char* part) {
            return element(concat(block, "/", banner, "/", part)).getBounds(nullptr).x;
        };
        EXPECT_EQ(text(concat(block, "/attacker_info/tf_name")), "Red Talon") << block;
        EXPECT_LT(x("attacker_info", "button_list"), x("attacker_info", "tf_name")) << block;
        EXPECT_LT(x("defender_info", "tf_name"), x("defender_info", "button_list")) << block;
    };
    pressBack();
    rest();
    ASSERT_NE(topWindow<ClanWarStartScreen>(), nullptr) << topWindowName();
    expectLaidOut("attack_block");
    pressBack();
    rest();
    ASSERT_EQ(topWindowName(), "clanWarsSelectPopup");
    expectLaidOut("clan_war");
}

// A client's clock a little ahead of the server's asks for the war's status before the server has started
// the war; the card asks once more a minute later rather than stay at 00:00:00.
TEST_F(GlobalClanWarJourneys, TheLocalWarCardOfAClockAheadOfTheServersStillTurnsToTheWar) {
    login(Profile::Veteran);
    Scheduler::instance().runTurn([] {
        GameTimer::instance().adjustServerTime((GameTimer::instance().currentServerTimeFrac() + 3) * 1000);
    });
    openTheWarCards();
    const int64_t start = player().clan->clanWarData->time_nextWar();
    // The card asks at the start by its own clock, three seconds before the server's.
    skipToServerTime(static_cast<double>(start) + 1);
    rest();
    ASSERT_TRUE(isShown("clan_war/panel_no_war"));
    wait(60000);
    settle();
    EXPECT_FALSE(isShown("clan_war/panel_no_war"));
    EXPECT_TRUE(isShown("clan_war/button_attack_layout/button_attack"));
}

// Champions named or released during this server's war are the next war's: one released keeps his part in
// the war under way, which took its champions as it began. Its card and its start screen offer him his tries,
// as its map and the sandbox do; so it is for one who leaves the clan during the war and comes back.
TEST_F(GlobalClanWarJourneys, AChampionReleasedForTheNextLocalWarKeepsHisTriesInTheWarUnderWay) {
    loginArranged(Profile::Veteran, sandbox::clanWarStartNow);
    PlayerClanWarData& war = *player().clan->clanWarData;
    complete(war.action_getStatus());
    complete(war.action_clanWarEnableWarrior({}, {war.playerId()}));
    ASSERT_FALSE(war.property_playerIsWarrior().value());
    ASSERT_TRUE(war.currentWar()->playerPermission_warrior());
    const std::string tries = Translate::translateArgs(
        "UI_CLAN_WAR_ATTACK_BLOCK_TF_TRIES", war.currentWar()->myTries().value(),
        war.currentWar()->participant_us().tries()->displayValue_triesLeft().value());
    openTheWarCards();
    EXPECT_EQ(text("clan_war/button_attack_layout/button_attack"),
              Translate::translate("UI_CLAN_WAR_ATTACK_BLOCK_ATTACK"));
    EXPECT_TRUE(isShown("clan_war/tf_attempts"));
    EXPECT_EQ(text("clan_war/tf_attempts"), tries);
    tap("clan_war/button_details_layout/button_details");
    rest();
    ASSERT_NE(topWindow<ClanWarStartScreen>(), nullptr);
    EXPECT_TRUE(isShown("attack_block/tf_tries"));
    EXPECT_EQ(text("attack_block/tf_tries"), tries);
}

// The card of the war between servers left open while the next war day starts shows both sides and the
// player's tries, as a card opened then does, rather than empty banners and no tries.
TEST_F(GlobalClanWarJourneys, TheGlobalWarCardLeftOpenShowsTheSidesAtTheWarsStart) {
    login(Profile::Veteran);
    const clan_war::ClanWarBriefInfo& brief =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo;
    skipToServerTime(brief.nearestWarEndTime() + 2);
    rest();
    ASSERT_FALSE(brief.hasCurrentWar());
    // The war is read while none runs, and its empty answer is in.
    core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).getCurrentWar();
    settle();
    openTheWarCards();
    ASSERT_TRUE(isShown("global_clan_war/panel_no_war"));
    skipToServerTime(brief.nextWarTime() + 1);
    rest();
    EXPECT_FALSE(isShown("global_clan_war/panel_no_war"));
    EXPECT_EQ(text("global_clan_war/defender_info/tf_name"), "Lantern Watch");
    EXPECT_EQ(text("global_clan_war/tf_attempts"), "Your tries: 2   Clan: 10");
    EXPECT_EQ(text("global_clan_war/button_attack_layout/button_attack"), "Attack");
}

// The war's own screen left open while the next war day starts offers the attack with the player's tries, as
// the screen opened then does, rather than "Watch the war" with no tries.
TEST_F(GlobalClanWarJourneys, TheWarsScreenLeftOpenOffersTheAttackAtTheWarsStart) {
    login(Profile::Veteran);
    const clan_war::ClanWarBriefInfo& brief =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo;
    skipToServerTime(brief.nearestWarEndTime() + 2);
    rest();
    ASSERT_FALSE(brief.hasCurrentWar());
    openTheStartScreen();
    ASSERT_EQ(topWindowName(), "globalClanWarStart");

    skipToServerTime(brief.nextWarTime() + 1);
    settle();
    ASSERT_TRUE(brief.hasCurrentWar());
    EXPECT_EQ(text("attack_block/tf_tries"), "Your tries: 2   Clan: 10");
    EXPECT_EQ(text("attack_block/button_attack"), "Attack");
}

// A mate who gathers his defence teams while the champions window is open is shown with them at once.
TEST_F(GlobalClanWarJourneys, TheChampionsWindowFollowsAMatesNewDefenceTeams) {
    login(Profile::Veteran);
    openTheStartScreen();
    tap("button_defense_blue");
    rest();
    tap("button_champions");
    rest();
    const std::string before = text("tf_titans#1");
    const std::string mate = mateNamed(player(), text("tf_name#1"));
    ASSERT_FALSE(mate.empty());
    onServer([&mate](sandbox::Call& call) {
        call.push("globalClanWarSetDefenceTeam",
                  Json::object({{"userId", mate},
                                {"type", "globalClanDefence_titans"},
                                {"team", Json::object({{"units", Json::array({titansTeam(call)})}})}}));
    });
    rest();
    EXPECT_NE(text("tf_titans#1"), before);
    EXPECT_THAT(text("tf_titans#1"), testing::MatchesRegex("Titans: [1-9][0-9]* [0-9]{3}"));
}

TEST_F(GlobalClanWarJourneys, TheLeaderNamesHimselfAChampionAndPlacesHisHeroTeams) {
    loginStoodDown();
    openTheStartScreen();
    // While the day's war runs, the plan for the next one is the blue button.
    EXPECT_FALSE(isShown("button_defense_green"));
    tap("button_defense_blue");
    rest();
    tap("button_champions");
    EXPECT_TRUE(showsText("(4/10)"));
    tapText("Make champion");
    rest();
    EXPECT_TRUE(showsText("(5/10)"));
    EXPECT_TRUE(showsText("Stormwarden (you)")) << "the player finds his own row";
    // A new flag of the clan's shows at once, its symbol among them.
    complete(core().commandManager->clan->clanUpdate_icon(ClanIconValueObject{.iconShape = 30}));
    const Texture* symbol = AssetStorage::rsx().clan_icons()->getIconTexture(30);
    const auto shows = [symbol](const DisplayObject& object, const auto& self) -> bool {
        if (const auto* image = dynamic_cast<const Image*>(&object); image && image->texture() == symbol)
            return true;
        const auto* sprite = dynamic_cast<const Sprite*>(&object);
        for (int child = 0; sprite && child < sprite->numChildren(); ++child)
            if (self(*sprite->getChildAt(child), self))
                return true;
        return false;
    };
    EXPECT_TRUE(shows(element("flag"), shows));
    tap("button_close");
    tap("map/building$0/button");
    tapText("Place my team");
    rest();
    const clan_war::ClanWarNextWarDefence& plan =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).nextWarDefence;
    EXPECT_NE(plan.getTeam(player().getUserInfo()->uid(), UnitType::HERO).slotId(), nullptr);
    expectModelMatchesFreshLogin();
}

// A hero slot of the war between servers holds both of a champion's hero teams: its row shows them both, one
// above the other, as its power counts both. A slot of one team keeps the one larger row.
TEST_F(GlobalClanWarJourneys, AHeroSlotsRowShowsBothTeamsThatItsPowerCounts) {
    login(Profile::Veteran);
    core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).getNextWarDefence();
    settle();
    make<clan_war::ClanWarBuildingPlanPopupMediator>(clan_war::ClanWarType::GLOBAL,
                                                     clan_war::ClanWarFortificationId::valueOf(1))
        ->open();
    rest();
    tapText("Place my team");
    rest();
    for (const char* team : {"row$0/team_first", "row$0/team_second"})
        EXPECT_TRUE(isShown(concat(team, "/hero$4"))) << team;
    EXPECT_FALSE(isShown("row$0/team"));
    tap("button_close");
    make<clan_war::ClanWarBuildingPlanPopupMediator>(clan_war::ClanWarType::GLOBAL,
                                                     clan_war::ClanWarFortificationId::valueOf(2))
        ->open();
    rest();
    tapText("Place my team");
    rest();
    EXPECT_TRUE(isShown("row$0/team/hero$0")) << "a titan slot holds one team";
    EXPECT_FALSE(isShown("row$0/team_second"));
}

// The start screen of the war between servers shows both of his hero defence teams, which a hero slot holds,
// each in a row of its own; this server's war, whose slots hold one, keeps its one row.
TEST_F(GlobalClanWarJourneys, TheStartScreensHeroPanelShowsBothOfHisHeroTeams) {
    login(Profile::Veteran);
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    for (const char* row : {"middle/hero_team/team", "middle/hero_team/team_second"})
        EXPECT_TRUE(isShown(concat(row, "/hero$4"))) << row;
    EXPECT_FALSE(isShown("middle/titan_team/team_second")) << "a titan slot holds one team";
    GamePopupManager::closeAll();
    make<ClanWarStartScreenMediator>(player())->open();
    rest();
    EXPECT_TRUE(isShown("middle/hero_team/team/hero$0"));
    EXPECT_FALSE(isShown("middle/hero_team/team_second"));
}

// News of the clan resets the war's models under the open plan, as the first call of a new day does: a row
// tapped afterwards places the team in the plan's slot as it is now.
TEST_F(GlobalClanWarJourneys, AFortificationsPlanStillPlacesTheTeamAfterTheWarsModelsWereReset) {
    login(Profile::Veteran);
    openTheStartScreen();
    tap("button_defense_blue");
    rest();
    tap("map/building$0/button");
    core().clanWar->reset();
    settle();
    tapText("Place my team");
    rest();
    const clan_war::ClanWarNextWarDefence& plan =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).nextWarDefence;
    EXPECT_NE(plan.getTeam(player().getUserInfo()->uid(), UnitType::HERO).slotId(), nullptr);
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWarJourneys, ThePlansOwnPanelCountsHisTeamsInSlotsAndLeadsToHisDefenceTeams) {
    loginStoodDown();
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    tap("button_defense_blue");
    rest();
    // The veteran has saved both kinds of team but is no champion yet, and none of his teams stands in a
    // slot.
    EXPECT_EQ(text("champion_panel/tf_champion_state"), "Not a champion");
    EXPECT_EQ(text("champion_panel/tf_champion_count"), "Your teams in the slots: 0 / 2");
    EXPECT_TRUE(showsText("My defence teams"));

    tap("button_champions");
    tapText("Make champion");
    rest();
    tap("button_close");
    EXPECT_EQ(text("champion_panel/tf_champion_state"), "Champion");
    // The counter counts what stands in a slot, once the fortification's window closes onto the plan.
    tap("map/building$0/button");
    EXPECT_EQ(text("tf_header"), "Defenders of Bridge");
    EXPECT_EQ(text("tf_desc"), "Taking every slot of this fortification earns 100 points more.");
    tapText("Place my team");
    rest();
    tap("button_close");
    rest();
    EXPECT_EQ(text("champion_panel/tf_champion_count"), "Your teams in the slots: 1 / 2");

    tap("button_apply");
    rest();
    ASSERT_EQ(topWindowName(), "globalClanWarSelectDefenders");
    EXPECT_EQ(text("tf_defenders_message"), "Your defence is set. You may change it until the plan locks.");
    EXPECT_TRUE(isShown("defender_team_heroes/team$1"));
    EXPECT_FALSE(isShown("defender_team_titans/team$1")) << "a titan slot holds one team";
    tap("defender_team_titans/button_gather");
    rest();
    EXPECT_NE(topWindowName(), "globalClanWarSelectDefenders");
    GamePopupManager::closeAll();

    // The clan's chat is a tap away from the plan.
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    tap("button_defense_blue");
    tap("btn_chat");
    settle();
    EXPECT_EQ(topWindowName(), "chats");
    expectModelMatchesFreshLogin();
}

// A gathering opened while the plan is open and saved after it locked sends nothing for the server to refuse:
// it closes on the lock's own text, and the start screen shows the lock.
TEST_F(GlobalClanWarJourneys, ADefenceTeamSavedAfterThePlanLockedIsNotSent) {
    login(Profile::Veteran);
    for (const char* kind : {"titan_team", "hero_team"}) {
        SCOPED_TRACE(kind);
        const clan_war::ClanWarModel& war = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
        GamePopupManager::closeAll();
        make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
        rest();
        ASSERT_TRUE(war.briefInfo->nextWarDefenceEnable());
        const Json teams = serverPlayer()["globalClanWar"]["teams"];
        tap(concat("middle/", kind, "/button_gather"));
        rest();
        const std::string gather = topWindowName();
        skipToServerTime(war.briefInfo->nextWarTime() - war.lib->lockNextWarDefenceDuration + 1);
        settle();
        ASSERT_FALSE(war.briefInfo->nextWarDefenceEnable());
        // A hero defence holds several teams: the last one's button saves them all.
        for (int team = 0; team < 5 && topWindowName() == gather; ++team) {
            tap("button_start");
            rest();
        }
        EXPECT_EQ(takeErrors(), std::vector<std::string>{});
        EXPECT_TRUE(showsText("The plan is locked until the day's war begins."));
        EXPECT_EQ(serverPlayer()["globalClanWar"]["teams"], teams);
        GamePopupManager::closeAll();
        make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
        rest();
        EXPECT_TRUE(isShown("layout_defense_lock"));
        // The next war opens the plan again, for the second kind of team.
        skipToServerTime(war.briefInfo->nextWarTime() + 2);
        settle();
        expectModelMatchesFreshLogin();
    }
}

/// A war whose titan slots hold two teams each, as its hero slots do.
class GlobalClanWarTwoTitanTeams : public GlobalClanWarJourneys {
protected:
    void SetUp() override {
        server().content().addSplit(
            Json::parse(R"({"rule": {"globalClanWar": {"slotSize": {"titan": 2}}}})"));
        GlobalClanWarJourneys::SetUp();
    }
};

// His titan defence is as many teams as a titan slot holds: the gathering offers each of his saved teams, a
// titan taken into the second leaves the first, and the server keeps both.
TEST_F(GlobalClanWarTwoTitanTeams, HisTitanDefenceHoldsAsManyTeamsAsATitanSlot) {
    login(Profile::Veteran);
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    tap("middle/titan_team/button_gather");
    rest();
    const auto* gather = dynamic_cast<const MultiTeamGatherPopupMediator*>(topWindow()->popupMediator());
    ASSERT_NE(gather, nullptr) << topWindowName();
    ASSERT_EQ(gather->teamCount(), 2);
    const Json saved = serverPlayer()["globalClanWar"]["teams"]["titan"];
    ASSERT_EQ(saved.size(), 2u);
    for (size_t team = 0; team < 2; ++team)
        EXPECT_EQ(gather->descriptions()[team].size(), saved[team].size()) << team;
    ASSERT_GE(saved[0].size(), 2u) << saved.dump();
    ASSERT_FALSE(saved[1].empty());
    const int moved = gather->descriptions()[0].front()->id;
    const int dropped = gather->descriptions()[1].front()->id;

    tap("button_start");
    tap(concat("unit_", dropped));
    tap(concat("unit_", moved));
    tap("button_start");
    rest();
    EXPECT_EQ(takeErrors(), std::vector<std::string>{});
    const Json teams = serverPlayer()["globalClanWar"]["teams"]["titan"];
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_FALSE(contains(teams[0].asInts(), moved));
    EXPECT_TRUE(contains(teams[1].asInts(), moved));
    EXPECT_FALSE(contains(teams[1].asInts(), dropped));
    expectModelMatchesFreshLogin();
}

// An answer that comes late after a long sleep carries the time of its request, and the war's clocks armed
// from it would lock the plan hours late; the summary that the woken device fetches, with its clock set
// right, arms them again: at the lock the start screen shows it and leads to no plan, whose champions the
// server would refuse to change.
TEST_F(GlobalClanWarJourneys, TheSummaryAfterTheClockWasSetRightArmsThePlansLockAgain) {
    login(Profile::Veteran);
    constexpr double BEHIND = 15 * 3600;
    clan_war::ClanWarModel& war = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    const double lock = war.briefInfo->nextWarTime() - war.lib->lockNextWarDefenceDuration;
    skipToServerTime(lock - 3600);
    settle();
    ASSERT_TRUE(war.briefInfo->nextWarDefenceEnable());
    GameTimer& clock = GameTimer::instance();
    clock.adjustServerTime((clock.currentServerTimeFrac() - BEHIND) * 1000, 0);
    core().clanWar->reset();
    settle();
    ASSERT_TRUE(war.briefInfo->nextWarDefenceEnable());
    // The login asks the time again after such an answer, and the woken device asks for the summary.
    clock.adjustServerTime((clock.currentServerTimeFrac() + BEHIND) * 1000, 0);
    const auto summary = make<clan_war::CommandClanWarGetBriefInfo>(war);
    executeRPCCommand(summary);
    complete(summary);
    skipToServerTime(lock + 60);
    settle();
    EXPECT_FALSE(war.briefInfo->nextWarDefenceEnable());
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    EXPECT_TRUE(isShown("layout_defense_lock"));
    EXPECT_FALSE(isShown("middle/button_defense_blue") || isShown("middle/button_defense_green"));
    expectModelMatchesFreshLogin();
}

// The leader moves a champion into a slot that another holds: the choice offers those whose teams stand
// nowhere first, and the slot's row names the one chosen.
// A leader who loses the right to manage the plan while a fortification's plan stands open is offered no more
// of what only that right may do there, as the plan of this server's war does.
TEST_F(GlobalClanWarJourneys, AFortificationsPlanFollowsARoleChangedWhileItIsOpen) {
    login(Profile::Veteran);
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    tap("button_defense_blue");
    rest();
    tap("map/building$0/button");
    ASSERT_EQ(topWindowName(), "globalClanWarPlan");
    ASSERT_TRUE(isShown("row$0/button_choose"));
    takeClanRole(sandbox::MEMBER);
    rest();
    EXPECT_FALSE(isShown("row$0/button_choose"));
    EXPECT_EQ(isShown("row$0/button_remove"), text("row$0/tf_defender") == player().nickname())
        << "he may take only his own team away";
    takeClanRole(sandbox::LEADER);
    rest();
    EXPECT_TRUE(isShown("row$0/button_choose"));
    EXPECT_TRUE(isShown("row$0/button_remove"));
}

TEST_F(GlobalClanWarJourneys, TheLeaderChoosesAnotherChampionForAHeldSlot) {
    login(Profile::Veteran);
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    tap("button_defense_blue");
    rest();
    tap("map/building$0/button");
    ASSERT_EQ(topWindowName(), "globalClanWarPlan");
    const std::string holder = text("row$0/tf_defender");
    tap("row$0/button_choose");
    rest();
    ASSERT_EQ(topWindowName(), "globalClanWarDefenderSelect");
    const std::string chosen = text("tf_name");
    EXPECT_EQ(text("tf_place"), "Not placed");
    tap("button_select");
    rest();
    EXPECT_EQ(topWindowName(), "globalClanWarPlan");
    EXPECT_EQ(text("row$0/tf_defender"), chosen);
    EXPECT_NE(chosen, holder);
    expectModelMatchesFreshLogin();
}

// The leader named himself among the champions before the plan locked, so he attacks in the war under way:
// through the map and a fortification of the enemy's to a team for each of a slot's teams, and his battles to
// their result.
TEST_F(GlobalClanWarJourneys, TheLeaderAttacksInTheWarUnderWayAndFightsThroughToTheResult) {
    login(Profile::Veteran);
    openTheWarMap();
    tap("maps/enemy_map/building$0/button");
    ASSERT_EQ(topWindowName(), "globalClanWarAttack");
    EXPECT_EQ(text("tf_tries"), "Your tries: 2   Clan: 10");
    tap("row$0/button_attack");
    const int teams = sendHisStrongestTeams();
    EXPECT_EQ(network().calls("globalClanWarAttack").size(), 1u);
    for (int battle = 0; battle < teams; ++battle) {
        fightToTheEnd(*this);
        rest();
        ASSERT_EQ(topWindowName(), "globalClanWarBattleResult");
        if (text("button_ok") != "Next battle")
            break;
        tap("button_ok");
        rest();
    }
    EXPECT_EQ(text("tf_header"), "Victory!");
    // The last battle's row shows each unit as the battle left it: its defenders all fallen, faded, and of
    // the attackers those who stood at full colour.
    const auto& fought =
        core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->currentBattle().prevBattles();
    ASSERT_FALSE(fought.empty());
    const auto standingIn = [&fought](const char* side) {
        const MiniHeroTeamRenderer& team =
            bound<MiniHeroTeamRenderer>(concat("battle$", fought.size() - 1, "/", side));
        size_t shown = 0, standing = 0;
        for (const auto& slot : team.hero)
            if (slot->data()) {
                ++shown;
                standing += slot->graphics()->alpha() == 1;
            }
        return std::pair(shown, standing);
    };
    const auto stood = [](const std::vector<UnitSourceData>& units) {
        return static_cast<size_t>(std::ranges::count_if(
            units, [](const UnitSourceData& unit) { return unit.state && unit.state->hp > 0; }));
    };
    EXPECT_EQ(standingIn("defenders"), std::pair(fought.back()->defenders().size(), size_t{0}));
    EXPECT_EQ(standingIn("attackers"),
              std::pair(fought.back()->attackers().size(), stood(fought.back()->attackers())));
    // Each side stands with its player, the attacker also with his clan and server; the slot's points
    // come with their icon.
    EXPECT_EQ(text("attacker/tf_clan"), player().getUserInfo()->clanInfo()->title());
    EXPECT_TRUE(text("attacker/tf_server").starts_with("Server "));
    EXPECT_FALSE(text("defender/tf_name").empty());
    EXPECT_TRUE(text("slot_points/tf_points").starts_with("+"));
    EXPECT_TRUE(isShown("slot_points/icon_VP"));
    EXPECT_EQ(core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->myTries(), 1);
    tap("button_ok");
    rest();
    EXPECT_NE(topWindowName(), "globalClanWarBattleResult");
    expectModelMatchesFreshLogin();
}

// The war's card stays open under the map through an attack; back on it, both the player's tries and the
// clan's have dropped by the one the attack took, as they have on the start screen.
TEST_F(GlobalClanWarJourneys, TheWarsCardUnderAnAttackCountsTheTryTakenFromHimAndHisClan) {
    login(Profile::Veteran);
    openTheWarCards();
    ASSERT_EQ(text("global_clan_war/tf_attempts"), "Your tries: 2   Clan: 10");
    tap("global_clan_war/button_attack_layout/button_attack");
    rest();
    tap("maps/enemy_map/building$0/button");
    tap("row$0/button_attack");
    // His push channel drops as he sends the teams: the answer alone tells of the try he spent.
    network().socket()->end(WebSocketEnd::network);
    sendHisStrongestTeams();
    fightToTheEnd(*this);
    rest();
    ASSERT_EQ(topWindowName(), "globalClanWarBattleResult");
    // Back the way he came, through whatever is left of the attack.
    for (int window = 0; window < 4 && topWindowName() != "clanWarsSelectPopup"; ++window) {
        tap(isShown("button_close") ? "button_close" : "button_ok");
        rest();
    }
    ASSERT_EQ(topWindowName(), "clanWarsSelectPopup");
    EXPECT_EQ(text("global_clan_war/tf_attempts"), "Your tries: 1   Clan: 9");
    tap("global_clan_war/button_details_layout/button_details");
    rest();
    EXPECT_EQ(text("attack_block/tf_tries"), "Your tries: 1   Clan: 9");
    expectModelMatchesFreshLogin();
}

// A clan mate's attack reaches the open card, the start screen and the attack window as a push.
TEST_F(GlobalClanWarJourneys, AClanMatesAttackTakesATryFromTheClanOnTheOpenWindows) {
    login(Profile::Veteran);
    openTheWarMap();
    tap("maps/enemy_map/building$0/button");
    ASSERT_EQ(topWindowName(), "globalClanWarAttack");
    ASSERT_EQ(text("tf_tries"), "Your tries: 2   Clan: 10");
    onServer([](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        Json war = sandbox::globalClanWarOf(call);
        const std::string ours = clan["id"].asString();
        std::string enemy;
        for (const JsonMember& side : war["sides"].members())
            if (side.key != ours)
                enemy = side.key;
        Json tries = war["sides"][ours]["tries"];
        for (const JsonMember& mate : tries.members())
            if (mate.key != call.userId() && mate.value.asInt() > 0) {
                tries.set(mate.key, mate.value.asInt() - 1);
                call.push("globalClanWarAttack", Json::object({{"defenceClanId", std::stoi(enemy)},
                                                               {"attackerTries", tries[mate.key]},
                                                               {"attackerId", mate.key},
                                                               {"slot", 0}}));
                return;
            }
    });
    rest();
    EXPECT_EQ(text("tf_tries"), "Your tries: 2   Clan: 9");
    tap("button_close");
    tap("button_close");
    rest();
    ASSERT_EQ(topWindowName(), "clanWarsSelectPopup");
    EXPECT_EQ(text("global_clan_war/tf_attempts"), "Your tries: 2   Clan: 9");
}

// The members' page keeps the rows that have scrolled out of its view, with no member in them, and an
// attack that changes a member's tries passes them by to the row that shows him.
TEST_F(GlobalClanWarJourneys, AnAttackReachesTheMembersPageWhoseRowsHaveScrolledAway) {
    login(Profile::Veteran);
    openTheWarMap();
    tap("attack_ui");
    rest();
    tap("vs_header/attacker_info/button_list");
    settle();
    ASSERT_EQ(topWindowName(), "globalActiveClanWarMembers");
    GameScrolledList& list = *bound<GameScrolledListClip>("list").list;
    // Rolled down as a drag rolls it, the list shows more rows between two of them than at its end.
    for (double position = 0; position < list.maxVerticalScrollPosition() + 10; position += 10) {
        list.setVerticalScrollPosition(position);
        list.validate();
    }
    ASSERT_EQ(list.rendererAt(0), nullptr) << "the first row has scrolled away";
    const int last = list.length() - 1;
    const UserId id = list.itemAt<Ref<ClanMemberValueObject>>(last)->uid();
    const std::string attacker = id.alias();
    const int before = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).currentWar->getTries(id);
    ASSERT_GT(before, 0);
    const auto triesOfTheLast = [&] {
        for (DisplayObject* shown : shownObjects(*list.rendererAt(last)))
            if (shown->name() == "tf_tries")
                for (DisplayObject* part : shownObjects(*shown))
                    if (const auto* label = as<Label>(part))
                        return label->text();
        return std::string();
    };
    ASSERT_EQ(triesOfTheLast(), concat(before, " / 2"));

    onServer([attacker](sandbox::Call& call) {
        const std::string ours = sandbox::ownClan(call)["id"].asString();
        Json war = sandbox::globalClanWarOf(call);
        for (const JsonMember& side : war["sides"].members())
            if (side.key != ours) {
                Json tries = side.value["tries"];
                tries.set(attacker, tries[attacker].asInt() - 1);
                call.push("globalClanWarAttack", Json::object({{"defenceClanId", std::stoi(ours)},
                                                               {"attackerTries", tries[attacker]},
                                                               {"attackerId", attacker},
                                                               {"slot", 0}}));
            }
    });
    rest();
    EXPECT_EQ(triesOfTheLast(), concat(before - 1, " / 2"));
}

TEST_F(GlobalClanWarJourneys, AnAttackLeftAfterItsFirstBattleComesBackAtLoginWithItsResult) {
    login(Profile::Veteran);
    clan_war::ClanWarModel& model = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    clan_war::IClanWarService& service = core().clanWar->getService(clan_war::ClanWarType::GLOBAL);
    const UserId self = player().getUserInfo()->uid();
    service.enableMember(self, true);
    settle();
    // He fights from the next war on; the client sleeps through most of a day.
    skipToServerTime(model.briefInfo->nextWarTime() + 2);
    settle();
    clan_war::ClanWarCurrentWar& war = model.getCurrentWar();
    model.getNextWarDefence();
    settle();
    const clan_war::ClanWarSlotId* target = nullptr;
    for (const clan_war::ClanWarSlotDescription* slot :
         model.lib->getFortificationById(clan_war::ClanWarFortificationId::valueOf(1))->getSlots())
        if (war.attack->getSlot(slot->id).state() == clan_war::ClanWarSlotState::READY)
            target = slot->id;
    ASSERT_NE(target, nullptr);
    std::vector<UnitList> teams;
    for (const clan_war::ClanWarUnitTeam& team :
         model.nextWarDefence->getTeam(self, UnitType::HERO).getTeams()) {
        UnitList& units = teams.emplace_back();
        for (const UnitSourceData& unit : team)
            units.push_back(DataStorage::hero().getUnitById(unit.id));
    }
    service.attack(target, teams);
    fightToTheEnd(*this);
    rest();
    EXPECT_EQ(topWindowName(), "globalClanWarBattleResult");
    EXPECT_TRUE(showsText("Next battle"));

    restart();
    waitForGame();
    rest();
    EXPECT_EQ(topWindowName(), "globalClanWarBattleResult");
    // The next client has a model of its own.
    EXPECT_EQ(core()
                  .clanWar->getModel(clan_war::ClanWarType::GLOBAL)
                  .briefInfo->currentBattle()
                  .prevBattles()
                  .size(),
              1u);

    // It greets at every login while it waits, as it will for an attack left in a later war.
    GamePopupManager::closeAll();
    restart();
    waitForGame();
    rest();
    EXPECT_EQ(topWindowName(), "globalClanWarBattleResult");
}

// A game closed during an attack's battle leaves the attack under way until its deadline settles it, and the
// service starts no other beside it: the enemy's slots say so, and their buttons lead to no gathering that
// would send nothing.
TEST_F(GlobalClanWarJourneys, AnAttackLeftInItsBattleHoldsTheNextBackUntilItsDeadline) {
    login(Profile::Veteran);
    openTheWarMap();
    tap("maps/enemy_map/building$1/button");
    ASSERT_EQ(text("row$0/tf_slot"), "Slot 1: Titans");
    tap("row$0/button_attack");
    const auto titans = player().titans->getList();
    for (size_t index = 0; index < 5 && index < titans.size(); ++index)
        tap(concat("unit_", titans[index]->unit()->id));
    tap("button_start");
    rest();
    ASSERT_EQ(network().calls("globalClanWarAttack").size(), 1u);

    restart();
    waitForGame();
    GamePopupManager::closeAll();
    rest();
    openTheWarMap();
    tap("maps/enemy_map/building$1/button");
    EXPECT_EQ(text("row$0/tf_state"), "In battle");
    EXPECT_EQ(text("row$1/tf_state"), "Your attack is under way");
    EXPECT_FALSE(bound<ClipButton>("row$1/button_attack").isEnabled());

    // Its deadline settles it with no battle fought; the next attack is his again.
    const double deadline =
        core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->currentBattle().endTime();
    skipToServerTime(deadline + 1);
    settle();
    rest();
    EXPECT_EQ(text("row$1/tf_state"), "Defended");
    EXPECT_TRUE(bound<ClipButton>("row$1/button_attack").isEnabled());
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWarJourneys, LeavingAReplayEarlyReturnsToTheLog) {
    login(Profile::Veteran);
    onServer(sandbox::globalClanWarRivalAttacks);
    openTheWarMap();
    tap("attack_ui");
    wait(1000);
    tap("btn_log");
    tapText("Replay");
    waitUntil([] { return topWindowName() == "BattleScreen"; });
    wait(2000);
    leaveTheBattle(*this);
    settle();
    EXPECT_EQ(topWindowName(), "globalClanWarDayLog");
}

TEST_F(GlobalClanWarJourneys, TheWarMapsLogShowsTheDaysBattlesOfThePageItIsOpenedOn) {
    login(Profile::Veteran);
    onServer(sandbox::globalClanWarRivalAttacks);
    openTheWarMap();
    // From the enemy's page the log opens on the clan's own attacks, of which there are none yet.
    tap("btn_log");
    settle();
    EXPECT_EQ(topWindowName(), "globalClanWarDayLog");
    EXPECT_TRUE(showsText("No battles."));
    EXPECT_EQ(text("tf_defender"), "Frostveil");
    tap("button_close");
    // The enemy's page shows the bar back at the left edge; while the page turns neither bar shows, and
    // then the bar to the enemy's page does, at the right edge.
    EXPECT_EQ(text("attack_ui/label"), "◀ To our fortifications");
    EXPECT_NEAR(element("attack_ui").getBounds(&stage()).x, 0, 4);
    EXPECT_FALSE(isShown("defense_ui"));
    tap("attack_ui");
    wait(100);
    EXPECT_FALSE(isShown("attack_ui") || isShown("defense_ui"));
    wait(1000);
    EXPECT_FALSE(isShown("attack_ui"));
    EXPECT_NEAR(element("defense_ui").getBounds(&stage()).right(), stage().stageWidth(), 4);
    tap("btn_log");
    settle();
    EXPECT_EQ(text("tf_attacker"), "Frostveil");
    EXPECT_TRUE(showsText("Replay"));
    tapText("Replay");
    waitUntil([] { return topWindowName() != "globalClanWarDayLog"; });
    const std::string battle = topWindowName();
    waitUntil([] { return topWindowName() == "globalClanWarDayLog"; }, 600000);
    EXPECT_EQ(battle, "BattleScreen");
    tap("button_close");
    tap("btn_chat");
    settle();
    EXPECT_EQ(topWindowName(), "chats");
    expectModelMatchesFreshLogin();
}

// The log opened on a copy of the history gone stale shows the fresh one once it comes: the day that has
// ended since reads with its points, not as a war still on.
TEST_F(GlobalClanWarJourneys, TheLogOpenedOnAStaleHistoryShowsTheDayEndedSince) {
    login(Profile::Veteran);
    const auto openTheLog = [this] {
        GamePopupManager::closeAll();
        openTheStartScreen();
        tapText("Battle log");
        settle();
        EXPECT_EQ(topWindowName(), "globalClanWarLog");
    };
    openTheLog();
    EXPECT_TRUE(showsText("The war is on!"));
    skipToServerTime(core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->nearestWarEndTime() +
                     60);
    rest();
    openTheLog();
    EXPECT_FALSE(showsText("The war is on!"));
    // The day under way before its war is to come: the clan is not out of the tourney.
    EXPECT_TRUE(showsText("The war is still to come"));
    EXPECT_FALSE(showsText("The clan was out"));
}

// An enemy's attack that beat one of a slot's teams and not the other is lost with the points it took, and
// its replay is the battle that held the slot, as the row says, not the one that he won after it.
TEST_F(GlobalClanWarJourneys, ALostAttackShowsThePointsItTookAndReplaysTheBattleThatHeld) {
    login(Profile::Veteran);
    // The attacks that fell due by the login are in the day's log already; more come until one is lost so.
    Json lost;
    for (int attack = 0; attack <= 8 && !lost.hasValue(); ++attack)
        onServer([&lost, attack](sandbox::Call& call) {
            if (attack > 0)
                sandbox::globalClanWarRivalAttacks(call);
            for (const Json& row : sandbox::globalClanWarOf(call)["log"].items())
                if (!lost.hasValue() && !row["win"].asBool() && row["points"].asInt() > 0)
                    lost = row.clone();
        });
    ASSERT_TRUE(lost.hasValue());
    openTheWarMap();
    tap("attack_ui");
    wait(1000);
    tap("btn_log");
    settle();
    EXPECT_TRUE(showsText(concat("Lost, +", lost["points"].asInt())));
    const clan_war::ClanWarHistory& history =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).history;
    for (const clan_war::ClanWarDayBattleRecord& record : history.currentDay()->getRecords())
        EXPECT_EQ(record.battle["result"]["win"].asBool(), record.win) << record.attacker->nickname();
    expectModelMatchesFreshLogin();
}

// The war map, opened on the design's screen and then resized either way, keeps its chat button at the lower
// left and its log button at the lower right, where it puts them when it opens on the resized screen. Its
// field covers the screen still, so what lies beneath the map is not drawn.
TEST_F(GlobalClanWarJourneys, TheWarMapsChatAndLogButtonsFollowAResize) {
    login(Profile::Veteran);
    const auto buttons = [] {
        return std::vector{element("btn_chat").getBounds(nullptr), element("btn_log").getBounds(nullptr)};
    };
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1136, 852}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        openTheWarMap();
        const std::vector<Rect> opened = buttons();
        GamePopupManager::closeAll();
        resizeScreen(1136, 640);
        openTheWarMap();
        resizeScreen(width, height);
        const std::vector<Rect> resized = buttons();
        expectSamePlaces(resized, opened);
        EXPECT_LT(resized[0].x, 100) << "the chat keeps to the left";
        EXPECT_GT(resized[1].right(), stage().stageWidth() - 100) << "the log keeps to the right";
        for (const Rect& button : resized)
            EXPECT_GT(button.bottom(), stage().stageHeight() - 100) << "both keep to the foot";
        EXPECT_TRUE(topWindow()->hidesStage());
        GamePopupManager::closeAll();
    }
}

TEST_F(GlobalClanWarJourneys, UnderAnotherHeavyScreenTheWarMapLetsItsPartsGoAndComesBackOnTheEnemysPage) {
    login(Profile::Veteran);
    openTheWarMap();
    tap("attack_ui");
    rest();
    tap("vs_header/attacker_info/button_list");
    settle();
    // The members' window stands for a heavy screen that asks for the memory.
    view().memory->dispatchOutOfMemory(topWindow());
    EXPECT_FALSE(isShown("vs_header"));
    tap("button_close");
    rest();
    ASSERT_NE(topWindow<clan_war::ClanWarScreen>(), nullptr);
    EXPECT_TRUE(isShown("attack_ui"));
    EXPECT_FALSE(isShown("defense_ui"));
    EXPECT_EQ(text("vs_header/attacker_info/tf_name"), "Frostveil");
    tap("button_close");
    rest();
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWarJourneys, TheWarMapClosesAtTheWarsEndEvenUnderAnotherWindow) {
    login(Profile::Veteran);
    openTheWarMap();
    tap("vs_header/attacker_info/button_list");
    settle();
    const clan_war::ClanWarBriefInfo& brief =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo;
    skipToServerTime(brief.nearestWarEndTime() + 60);
    settle();
    tap("button_close");
    rest();
    EXPECT_EQ(topWindow<clan_war::ClanWarScreen>(), nullptr);
    expectModelMatchesFreshLogin();
}

// Dismissed while he looks at the war, he is left with no window of a clan he is no longer in.
TEST_F(GlobalClanWarJourneys, AMemberDismissedOnTheWarMapIsLeftWithNoWindowOfTheWar) {
    login(Profile::Veteran);
    openTheWarMap();
    ASSERT_NE(topWindow<clan_war::ClanWarScreen>(), nullptr);
    onServer([](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        std::string other;
        for (const std::string& id : clan["members"].asStrings())
            if (id != call.userId() && other.empty())
                other = id;
        sandbox::dismissFromClan(call, clan, call.userId(), other);
    });
    settle();
    rest();
    EXPECT_EQ(topWindow<clan_war::ClanWarScreen>(), nullptr) << topWindowName();
    EXPECT_FALSE(core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->clanWarEnable());
}

// The buildings of the enemy's map follow their slots and their tier themselves; the clan's own keep their
// look whatever befalls their slots.
TEST_F(GlobalClanWarJourneys, TheEnemysBuildingsFadeWhileLockedAndOnceTakenAndTheClansOwnNever) {
    login(Profile::Veteran);
    clan_war::ClanWarModel& model = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    model.getCurrentWar();
    settle();
    openPopup<clan_war::ClanWarScreen>({}, clan_war::ClanWarType::GLOBAL);
    rest();
    const auto alpha = [](const char* building) { return element(building).alpha(); };
    EXPECT_EQ(alpha("enemy_map/building$2"), 0.5) << "its tier waits for the first";
    EXPECT_TRUE(isShown("enemy_map/building$2/lock"));
    EXPECT_FALSE(isShown("enemy_map/building$2/over"));
    EXPECT_EQ(alpha("enemy_map/building$0"), 1.0);
    EXPECT_TRUE(isShown("enemy_map/building$0/over")) << "it can be attacked";
    EXPECT_FALSE(isShown("my_map/building$0/over"));

    // Every slot of the first fortification falls, on both sides.
    for (clan_war::ClanWarMap* map : {model.currentWar->attack.get(), model.currentWar->defense.get()})
        for (const clan_war::ClanWarSlotDescription* slot :
             model.lib->getFortificationById(clan_war::ClanWarFortificationId::valueOf(1))->getSlots())
            map->getSlot(slot->id).setState(clan_war::ClanWarSlotState::DEFEATED);
    EXPECT_EQ(alpha("enemy_map/building$0"), 0.6);
    EXPECT_TRUE(isShown("enemy_map/building$0/ruin"));
    EXPECT_FALSE(isShown("enemy_map/building$0/over"));
    EXPECT_EQ(alpha("my_map/building$0"), 1.0);
    EXPECT_FALSE(isShown("my_map/building$0/ruin"));
}

// The maps wear their clans' colours, and a flag of one colour gives its second place to its symbol's colour.
TEST_F(GlobalClanWarJourneys, TheMapsBannersWearTheClansColours) {
    login(Profile::Veteran);
    clan_war::ClanWarModel& model = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    model.getCurrentWar();
    settle();
    ClanBasicInfoValueObject& enemy = *model.currentWar->attack->clan();
    ClanIconValueObject plain = enemy.icon();
    plain.flagColor1 = plain.flagColor2 = 3;
    plain.iconColor = 9;
    enemy.setupFromArguments(enemy.id(), enemy.title(), plain);
    const ClanIconValueObject own = model.currentWar->defense->clan()->icon();
    ASSERT_NE(own.flagColor1, own.flagColor2);
    openPopup<clan_war::ClanWarScreen>({}, clan_war::ClanWarType::GLOBAL);
    rest();

    RsxClanIconsAsset& icons = *AssetStorage::rsx().clan_icons();
    const auto colours = [&](const std::string& map, int building) {
        std::vector<Color> found;
        for (const char* list : {"color1", "color2", "color3"})
            found.push_back(as<ImageBase>(&element(concat(map, "/", list, "$", building)))->color());
        return found;
    };
    for (int building = 0; building < 6; ++building) {
        EXPECT_EQ(colours("enemy_map", building),
                  (std::vector{icons.getColor(3), icons.getColor(9), icons.getColor(3)}));
        EXPECT_EQ(colours("my_map", building),
                  (std::vector{icons.getColor(own.flagColor1), icons.getColor(own.flagColor2),
                               icons.getColor(own.flagColor1)}));
    }
}

// The enemy's fortifications: the bonus and the tries line while the tier is open, the lock in its place
// while it is not; the window closes with the war.
TEST_F(GlobalClanWarJourneys, AnEnemyFortificationShowsItsBonusOrItsTiersLockAndClosesWithTheWar) {
    login(Profile::Veteran);
    clan_war::ClanWarModel& model = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    model.getCurrentWar();
    settle();
    const auto open = [this](int id) {
        make<clan_war::ClanWarFortificationPopupMediator>(clan_war::ClanWarType::GLOBAL,
                                                          clan_war::ClanWarFortificationId::valueOf(id), true)
            ->open();
        rest();
    };
    open(1);
    EXPECT_EQ(topWindowName(), "globalClanWarAttack");
    EXPECT_EQ(text("bonus/tf_value"), "+100");
    EXPECT_EQ(text("tf_total"), "+0");
    EXPECT_EQ(text("tf_tries"), "Your tries: 2   Clan: 10");
    tap("button_close");
    open(3);
    EXPECT_FALSE(isShown("bonus"));
    EXPECT_EQ(text("tf_tries"), "Take a fortification of the first tier to open this one.");

    skipToServerTime(model.briefInfo->nearestWarEndTime() + 60);
    settle();
    EXPECT_NE(topWindowName(), "globalClanWarAttack");
}

// An enemy's slot shows every team that the attack must beat: a hero slot's two, a titan slot's one, none
// while nobody holds it.
TEST_F(GlobalClanWarJourneys, AnEnemySlotShowsEveryTeamOfItsDefender) {
    login(Profile::Veteran);
    clan_war::ClanWarModel& model = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    model.getCurrentWar();
    settle();
    std::set<size_t> seen;
    for (const clan_war::ClanWarFortificationDescription* fortification : model.lib->getFortifications()) {
        make<clan_war::ClanWarFortificationPopupMediator>(clan_war::ClanWarType::GLOBAL, fortification->id,
                                                          true)
            ->open();
        rest();
        const std::vector<const clan_war::ClanWarSlotDescription*>& slots = fortification->getSlots();
        for (size_t row = 0; row < slots.size(); ++row) {
            const clan_war::ClanWarSlot& slot = model.currentWar->attack->getSlot(slots[row]->id);
            const size_t teams =
                slot.defenderId() ? slot.teams().value_or(clan_war::ClanWarTeams{}).size() : 0;
            seen.insert(teams);
            for (size_t order = 0; order < 2; ++order)
                EXPECT_EQ(isShown(concat("row$", row, "/team$", order)), order < teams)
                    << fortification->name() << ", slot " << row + 1 << ", team " << order + 1;
        }
        GamePopupManager::closeAll();
    }
    EXPECT_TRUE(seen.contains(2)) << "some enemy holds a slot with two teams";
}

// The attack's gathering weighs each enemy team by its units' power as the server counts it, their skills
// and gear included, as the members window and the plan weigh a defender's teams.
TEST_F(GlobalClanWarJourneys, TheAttacksGatheringWeighsEachEnemyTeamAsTheServerDoes) {
    login(Profile::Veteran);
    openTheWarMap();
    tap("maps/enemy_map/building$0/button");
    tap("row$0/button_attack");
    const auto& gather = dynamic_cast<const MultiTeamGatherPopupMediator&>(*topWindow()->popupMediator());
    const auto& enemy = dynamic_cast<const IGrandGatherEnemy&>(gather);
    const clan_war::ClanWarCurrentWar& war =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).currentWar;
    // Two enemies may field the same heroes, at their own levels.
    using Shown = std::vector<std::pair<int, int>>;
    const auto serversFigure = [&war](const Shown& shown) {
        const auto byIdAndLevel = [](const UnitSourceData& unit) { return std::pair(unit.id, unit.level); };
        for (const clan_war::ClanWarSlot* slot : war.attack->getSlots())
            for (const std::vector<UnitSourceData>& team : slot->teams().value_or(clan_war::ClanWarTeams{}))
                if (std::ranges::equal(team, shown, {}, byIdAndLevel)) {
                    int power = 0;
                    for (const UnitSourceData& unit : team)
                        power += unit.power;
                    return power;
                }
        return -1;
    };
    const std::vector<std::vector<int>> picks{{1, 2, 4, 81, 63}, {3, 5, 9, 73, 10}};
    ASSERT_EQ(gather.teamCount(), 2);
    for (int team = 0; team < gather.teamCount(); ++team) {
        Shown shown;
        for (const Ref<UnitEntryValueObject>& unit : enemy.enemyHeroes())
            shown.emplace_back(unit->id(), unit->level());
        const int power = serversFigure(shown);
        EXPECT_GT(power, 0) << "team " << team + 1;
        EXPECT_EQ(enemy.enemyPower(), power) << "team " << team + 1;
        EXPECT_EQ(text("tf_enemy_power"), NumberUtils::numberToString(power)) << "team " << team + 1;
        if (team + 1 < gather.teamCount()) {
            for (int id : picks[static_cast<size_t>(team)])
                tap(concat("unit_", id));
            tap("button_start");
        }
    }
}

// A titan slot's gathering shows the defender's titans and their power, as a hero slot's shows his heroes.
TEST_F(GlobalClanWarJourneys, ATitanSlotsGatheringShowsTheDefendersTitans) {
    login(Profile::Veteran);
    openTheWarMap();
    tap("maps/enemy_map/building$1/button");
    ASSERT_EQ(text("row$0/tf_slot"), "Slot 1: Titans");
    const clan_war::ClanWarCurrentWar& war =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).currentWar;
    const clan_war::ClanWarSlot& slot = war.attack->getSlot(clan_war::ClanWarSlotId::valueOf(4));
    ASSERT_EQ(slot.desc.unitType, UnitType::TITAN);
    const clan_war::ClanWarUnitTeam& titans = *slot.getTeamByOrder(0);
    int power = 0;
    for (const UnitSourceData& titan : titans)
        power += titan.power;
    tap("row$0/button_attack");
    EXPECT_EQ(text("tf_label_enemy_team"), "Enemy team");
    EXPECT_EQ(text("tf_enemy_power"), NumberUtils::numberToString(power));
    for (size_t index = 0; index < titans.size(); ++index)
        EXPECT_TRUE(isShown(concat("enemy_team_list/hero$", index))) << index;
    EXPECT_EQ(text("button_start"), "Attack");
}

// After an attack has beaten the first of a slot's two teams, the slot's row shows that team faded, and the
// next attack's gathering says that nothing stands of it, takes no heroes against it (they would not fight)
// and asks heroes only for the second.
TEST_F(GlobalClanWarJourneys, ASlotsTeamBeatenAlreadyIsFadedAndTheNextAttackGathersNoTeamAgainstIt) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        const std::string ours = sandbox::ownClan(call)["id"].asString();
        for (const JsonMember& side : sandbox::globalClanWarOf(call)["sides"].members())
            if (side.key != ours)
                for (const JsonMember& slot : side.value["slots"].members())
                    if (slot.value["teams"].size() == 2) {
                        Json entry = slot.value;
                        entry["beaten"].set(0, true);
                        entry.set("pointsFarmed", entry["totalPoints"].asInt() / 2);
                    }
    });
    openTheWarMap();
    tap("maps/enemy_map/building$0/button");
    ASSERT_EQ(topWindowName(), "globalClanWarAttack");
    EXPECT_EQ(element("row$0/team$0").alpha(), 0.4);
    EXPECT_EQ(element("row$0/team$1").alpha(), 1.0);

    tap("row$0/button_attack");
    EXPECT_EQ(text("tf_enemy_power"), "0");
    EXPECT_TRUE(isShown("tf_label_enemy_team_hidden"));
    EXPECT_EQ(text("tf_label_enemy_team_hidden"), "Beaten already: no team of yours is needed against it.");
    EXPECT_FALSE(isShown("tf_label_empty_team")) << "its row asks for no heroes";
    const std::string gather = topWindowName();
    tap("unit_1");
    EXPECT_NE(topWindowName(), gather) << "the refusal says why";
    pressBack();
    ASSERT_EQ(topWindowName(), gather);
    EXPECT_FALSE(isShown("member_1"));
    tap("button_start");
    EXPECT_NE(text("tf_enemy_power"), "0") << "the second team stands";
    EXPECT_TRUE(isShown("tf_label_empty_team"));
    for (int id : {1, 2, 4, 81, 63})
        tap(concat("unit_", id));
    tap("button_swap$0");
    EXPECT_NE(topWindowName(), gather) << "the swap would put the team against the beaten one";
    pressBack();
    tap("button_start");
    ASSERT_EQ(network().calls("globalClanWarAttack").size(), 1u);
    const Json sent = network().calls("globalClanWarAttack")[0]["teams"];
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].empty());
    EXPECT_EQ(sent[1].size(), 5u);
    fightToTheEnd(*this);
    rest();
    EXPECT_EQ(topWindowName(), "globalClanWarBattleResult") << "the sandbox took the attack";
}

// The clan's own fortification names each defender's state, and shows the points only of a slot that has
// given some. The enemy takes a slot of recruits, and leaves others that it has not attacked.
TEST_F(GlobalClanWarJourneys, TheClansFortificationShowsEachDefendersStateAndThePointsTakenFromHim) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        ownDefendersAreRecruits(call);
        sandbox::globalClanWarRivalAttacks(call);
    });
    clan_war::ClanWarModel& model = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    model.getCurrentWar();
    settle();
    const struct {
        const clan_war::ClanWarSlotState& state;
        const char* status;
        bool points;
    } cases[] = {
        {clan_war::ClanWarSlotState::READY, "Holds the slot", false},
        {clan_war::ClanWarSlotState::DEFEATED, "Defeated", true},
    };
    for (const auto& [state, status, points] : cases) {
        const clan_war::ClanWarFortificationDescription* found = nullptr;
        size_t row = 0;
        for (const clan_war::ClanWarFortificationDescription* fortification : model.lib->getFortifications())
            for (size_t index = 0; !found && index < fortification->getSlots().size(); ++index)
                if (const clan_war::ClanWarSlot& slot =
                        model.currentWar->defense->getSlot(fortification->getSlots()[index]->id);
                    &slot.state() == &state && slot.defenderId() && (slot.pointsFarmed() > 0) == points) {
                    found = fortification;
                    row = index;
                }
        ASSERT_NE(found, nullptr) << status;
        make<clan_war::ClanWarFortificationPopupMediator>(clan_war::ClanWarType::GLOBAL, found->id, false)
            ->open();
        rest();
        EXPECT_EQ(topWindowName(), "globalClanWarDefense");
        const std::string path = concat("row$", row, "/");
        EXPECT_EQ(text(path + "tf_status"), status);
        // The defender's portrait stands by his name.
        const Ref<UserInfo>& defender = model.currentWar->getUser(
            model.currentWar->defense->getSlot(found->getSlots()[row]->id).defenderId());
        ASSERT_TRUE(defender);
        EXPECT_TRUE(isShown(path + "portrait"));
        EXPECT_EQ(bound<PlayerPortraitClip>(path + "portrait").portrait->data(),
                  DataStorage::playerAvatar().getAvatarById(defender->avatarId()));
        EXPECT_EQ(isShown(path + "tf_points"), points) << status;
        EXPECT_FALSE(isShown(path + "tf_free"));
        tap("button_close");
    }
}

TEST_F(GlobalClanWarJourneys, TheStartScreenWeighsTheClansPointsAndLeadsToTheWarAndItsSides) {
    login(Profile::Veteran);
    onServer(sandbox::globalClanWarRivalAttacks);
    openTheStartScreen();
    ASSERT_NE(topWindow<clan_war::ClanWarStartScreen>(), nullptr);
    const clan_war::ClanWarCurrentWar& war =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).currentWar;
    // Only the enemy has taken points: they are on its flag, and the bar leans all its way.
    ASSERT_GT(war.defense->points(), 0);
    ASSERT_EQ(war.attack->points(), 0);
    EXPECT_EQ(text("attack_block/attacker_info/tf_name"), "Frostveil");
    EXPECT_EQ(text("attack_block/attacker_info/tf_points"), toText(war.defense->points()));
    EXPECT_EQ(text("attack_block/defender_info/tf_points"), "0");
    EXPECT_EQ(bound<ClipProgressBar>("attack_block/progress").value(), 0);
    EXPECT_FALSE(isShown("panel_no_war"));
    EXPECT_TRUE(showsText("The war day ends in"));
    EXPECT_EQ(text("top/header"), "War between servers");
    EXPECT_TRUE(isShown("attack_block/tf_tries")) << "the veteran is a champion of this war";
    EXPECT_EQ(text("attack_block/tf_tries"), "Your tries: 2   Clan: 10");

    tap("attack_block/defender_info/button_list");
    settle();
    EXPECT_EQ(topWindowName(), "globalActiveClanWarMembers");
    EXPECT_TRUE(showsText("Stormwarden (you)"));
    tap("button_close");
    tap("attack_block/button_attack");
    rest();
    ASSERT_NE(topWindow<clan_war::ClanWarScreen>(), nullptr);
    tap("button_close");
    rest();
    EXPECT_NE(topWindow<clan_war::ClanWarStartScreen>(), nullptr);
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWarJourneys, TheStartScreenOpensTheRulesTheRewardsAndTheShopOfTheWarBetweenServers) {
    login(Profile::Veteran);
    openTheStartScreen();
    tap("button_rules");
    settle();
    EXPECT_EQ(topWindowName(), "RulesPopup");
    EXPECT_TRUE(showsText("tourney of five war days"));
    tap("button_close");
    tap("button_rewards");
    settle();
    EXPECT_TRUE(showsText("Victory: 30 000 Gold")) << "amounts in groups of three, as everywhere";
    EXPECT_TRUE(isShown("flag_row")) << "a clan without a cup plays for the victors' border";
    tap("button_close");
    tap("button_shop");
    settle();
    EXPECT_EQ(topWindowName(), "store:clanWar");
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWarJourneys, AClanThatHasACupSeesOnlyTheDaysAmongItsRewards) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { sandbox::ownClan(call)["icon"].set("cup", 1); });
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    tap("button_rewards");
    settle();
    EXPECT_TRUE(showsText("Victory: 30 000 Gold"));
    EXPECT_FALSE(isShown("flag_row"));
}

TEST_F(GlobalClanWarJourneys, OnTheTourneysFinalDayItsRowReadsTheFinalTodayAtTheFinalRate) {
    login(Profile::Veteran);
    constexpr int64_t DAY = 86400;
    constexpr int64_t TOURNEY_DAYS = 5;
    const int64_t today = serverNow() / DAY;
    const int64_t finalDay = today + (TOURNEY_DAYS - 1 - today % TOURNEY_DAYS);
    if (finalDay != today)
        skipToServerTime(static_cast<double>(finalDay * DAY + 3600));
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    tap("button_rewards");
    settle();
    const std::vector<std::string> shown = texts();
    EXPECT_TRUE(contains(shown, "Day 5: the final, today"));
    EXPECT_TRUE(contains(shown, "Day 4")) << "yesterday is a day like the others";
    EXPECT_TRUE(contains(shown, "Victory: 140 000 Gold")) << "seven times the base, doubled";
    EXPECT_TRUE(contains(shown, "Fortification: 40 000 Gold"));
}

TEST_F(GlobalClanWarJourneys, TheLogOfTourneysOpensThePastDaysBattlesWithoutReplays) {
    login(Profile::Veteran);
    openTheStartScreen();
    tap("button_log");
    settle();
    // The log glides down to the newest tourney, where the day before the last one is a past day in view.
    const clan_war::ClanWarHistory& history =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).history;
    size_t days = 0;
    for (const clan_war::ClanWarTourneyId* tourney : history.getTourneys())
        days += history.getTourneyDays(tourney).size();
    ASSERT_GE(days, 2u);
    wait(700);
    EXPECT_TRUE(bound<GameScrolledListClip>("list").list->isLowestPosition());
    tap(concat("button_open#", days - 2));
    settle();
    EXPECT_EQ(topWindowName(), "globalClanWarDayLog");
    EXPECT_FALSE(showsText("No battles."));
    EXPECT_FALSE(showsText("Replay"));
    tapText("Their attacks");
    EXPECT_FALSE(showsText("No battles."));
    expectModelMatchesFreshLogin();
}

// A companion's attack in this server's war reaches the open card as a push alone: the clan's tries on it
// drop by the one he spent, as the server counts them.
TEST_F(GlobalClanWarJourneys, ACompanionsAttackTakesATryFromTheClanOnTheLocalWarsOpenCard) {
    loginArranged(Profile::Veteran, sandbox::clanWarStartNow);
    openTheWarCards();
    // The war's hour comes meanwhile, and the war's data are asked for again.
    const auto clanTries = [this] {
        return player()
            .clan->clanWarData->currentWar()
            ->participant_us()
            .tries()
            ->displayValue_triesLeft()
            .value();
    };
    const int before = clanTries();
    ASSERT_EQ(text("clan_war/tf_attempts"), clanWarTriesText(2, before));
    // The companions' attacks fall due as the war runs, the first 110 minutes into it, and are fought at the
    // next call that is not the war's.
    skipToServerTime(static_cast<double>(serverNow() + 111 * 60));
    complete(core().commandManager->clan->clanGetActivityStat());
    rest();
    ASSERT_EQ(clanTries(), before - 1);
    EXPECT_EQ(text("clan_war/tf_attempts"), clanWarTriesText(2, before - 1));
    expectModelMatchesFreshLogin();
}

// The points taken on this server's war map show on its card when the map closes over it.
TEST_F(GlobalClanWarJourneys, TheClanWarsCardCountsThePointsTakenOnItsMap) {
    loginArranged(Profile::Veteran, sandbox::clanWarStartNow);
    openTheWarCards();
    EXPECT_EQ(text("clan_war/defender_info/tf_points"), "0");
    tap("clan_war/button_attack_layout/button_attack");
    rest();
    leaveTheOverlayTutorial(*this);
    tap("maps/enemy_map/building$1/button");
    tap("button_take");
    tap("button_close");
    tap("button_close");
    rest();
    ASSERT_EQ(topWindowName(), "clanWarsSelectPopup");
    EXPECT_EQ(text("clan_war/defender_info/tf_points"), "120");
}

TEST_F(GlobalClanWarJourneys, WithTheWarOffTheWarButtonOpensTheClanWarAtOnce) {
    login(Profile::Veteran);
    // Off for the sandbox too, which would enrol the clan again for a member of the war's level.
    server().options().globalClanWar = false;
    onServer([](sandbox::Call& call) {
        Json clan = call.document("clan", call.player["clanId"].asString());
        clan.objectAt("globalWar").set("enabled", false);
    });
    restart();
    waitForGame();
    openTheWarCards();
    EXPECT_NE(topWindow<ClanWarStartScreen>(), nullptr);
}

} // namespace velmora::test
