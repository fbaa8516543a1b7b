#include "base/translate.h"
#include "controls/scroller.h"
#include "display/stage.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_icon.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/ui/defender_gather.h"
#include "features/clan_war/ui/leagues.h"
#include "features/clan_war/ui/plan_screen.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/plan.h"
#include "features/clan_war/ui/war/presentation.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/clan_war/ui/war_log.h"
#include "features/clan_war/ui/war_screen.h"
#include "features/clan_war/ui/war_window_clips.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/titans/model/player_titan_data.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/assets/typed_assets.h"
#include "game/config/player_settings.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/images/image_loaders.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/tabs.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "support/client/battle_fixture.h"
#include "support/client/clan_war_mates.h"
#include "support/client/overlay_tutorial.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

class ClanWarJourneys : public GameTest {
protected:
    PlayerClanWarData& war() const { return *player().clan->clanWarData; }

    void openTheWar() {
        tap("btn_clan");
        tap("btn_clan_war");
        rest();
    }

    /// The defence plan, from the start screen, past the start screen's tutorial.
    void openThePlan() {
        openTheWar();
        leaveTheOverlayTutorial(*this);
        tap("button_defense_green");
        rest();
    }

    /// A war under way for the veteran's clan, its state known to the client.
    void startTheWar() {
        arrange(sandbox::clanWarStartNow);
        complete(war().action_getStatus());
    }
    /// Opens the start screen before the day's war and leaves it open for an hour; whether the war has begun.
    bool theWarStartsOnTheOpenStartScreen() {
        openTheWar();
        leaveTheOverlayTutorial(*this);
        waitLong(*this, 3600 * 1000);
        settle();
        return war().hasActiveWar();
    }
    /// The veteran logged in while a war is under way for his clan, with one start of the client.
    void loginAtWar() {
        loginArranged(Profile::Veteran, sandbox::clanWarStartNow);
        complete(war().action_getStatus());
    }

    void openTheWarMap() {
        make<ClanWarScreenMediator>(player())->open();
        rest();
    }

    bool tutorialSeen() const { return player().settings->clanWarTutor.at("clanWarStartScreen")->getValue(); }

    /// Whether a tutorial panel's frame holds the middle of what it explains.
    static bool frames(const char* panel, const char* target) {
        const Rect frame = element(concat(panel, "/frame")).getBounds(&stage());
        const Rect shown = element(target).getBounds(&stage());
        const double x = shown.x + shown.width / 2;
        const double y = shown.y + shown.height / 2;
        return x > frame.x && x < frame.right() && y > frame.y && y < frame.bottom();
    }
};

TEST_F(ClanWarJourneys, TheLeaderPlansTheDefenceFromTheClanScreen) {
    login(Profile::Veteran);
    openTheWar();
    ASSERT_NE(topWindow<ClanWarStartScreen>(), nullptr);
    EXPECT_TRUE(text("panel_no_war/tf").starts_with("00:59:")) << text("panel_no_war/tf");
    leaveTheOverlayTutorial(*this);

    tap("button_defense_green");
    leaveTheOverlayTutorial(*this);
    tap("button_champions");
    EXPECT_TRUE(showsText("(5/6)"));
    // As in the war between servers: the clan, who names its champions and how many, over the columns.
    EXPECT_EQ(text("tf_clan"), "Lantern Watch");
    EXPECT_THAT(text("tf_desc"), testing::HasSubstr("name up to 6 champions for the Clan War."));
    EXPECT_EQ(text("tf_column_teams"), "Defence teams");
    // The leader, first of the champions and marked as the player, has gathered no titans for the war.
    EXPECT_EQ(text("tf_name"), "Stormwarden (you)");
    EXPECT_EQ(text("tf_titans"), "Titans: no team");
    EXPECT_THAT(text("tf_heroes"), testing::MatchesRegex("Heroes: [1-9][0-9]* [0-9]{3}"));
    tapText("Make champion");
    EXPECT_TRUE(showsText("(6/6)"));
    // The next one who is no champion is further down the list.
    drag({560, 500}, {560, 300});
    tapText("Make champion");
    EXPECT_TRUE(showsText("Your league allows 6 champions. Release one first."));
    EXPECT_EQ(war().warriorsCount(), 6);
    tap("button_ok");
    tap("button_close");

    // A fortification tells what it gives with its teams, as the war's map will.
    EXPECT_EQ(text("map/building$1/tf_points"), "120");
    // The third fortification takes heroes; its third slot is free.
    tap("map/building$2/button");
    tap("row$2/button_place");
    EXPECT_EQ(war().getPlayerTeam(true)->currentSlot(), 9);
    tap("row$2/button_remove");
    EXPECT_EQ(war().getPlayerTeam(true), nullptr);
    tap("row$2/button_place");
    tap("button_close");
    tap("button_close");
    tap("button_defense_green");
    rest();
    tap("map/building$2/button");
    EXPECT_EQ(text("row$2/tf_defender"), player().nickname());
    expectModelMatchesFreshLogin();
}

// A mate who gathers a defence team while the champions window is open is shown with it at once, as a
// fresh look at the window would show him.
TEST_F(ClanWarJourneys, TheChampionsWindowFollowsAMatesNewDefenceTeam) {
    login(Profile::Veteran);
    openThePlan();
    leaveTheOverlayTutorial(*this);
    tap("button_champions");
    rest();
    // The second row is a mate's, whose titans stand in the plan already.
    const std::string before = text("tf_titans#1");
    const std::string mate = mateNamed(player(), text("tf_name#1"));
    ASSERT_FALSE(mate.empty());
    onServer([&mate](sandbox::Call& call) {
        call.push("clanWarSetDefenceTeam",
                  Json::object({{"userId", mate},
                                {"type", "clanDefence_titans"},
                                {"team", Json::object({{"units", titansTeam(call)}})}}));
    });
    rest();
    EXPECT_NE(text("tf_titans#1"), before);
    EXPECT_THAT(text("tf_titans#1"), testing::MatchesRegex("Titans: [1-9][0-9]* [0-9]{3}"));
}

// A leader who has released himself from the champions may still choose a champion for a slot, but not place
// his own team, which the server would refuse; a defence that comes in late, after a retry, keeps him
// released.
TEST_F(ClanWarJourneys, ALeaderWhoIsNoChampionIsNotOfferedHisOwnTeamForASlot) {
    login(Profile::Veteran);
    complete(war().action_clanWarEnableWarrior({}, {player().id()}));
    network().inject("clanWarGetDefence", Fault::Delay);
    openThePlan();
    leaveTheOverlayTutorial(*this);
    settle();
    EXPECT_FALSE(war().getUserIsWarrior(player().id()));
    ASSERT_NE(war().getDefenderByUid(player().id(), true), nullptr) << "his heroes' team is still gathered";
    tap("map/building$2/button");
    ASSERT_EQ(topWindowName(), "clanWarPlan");
    EXPECT_EQ(text("row$2/tf_defender"), "Empty");
    EXPECT_FALSE(isShown("row$2/button_place"));
    EXPECT_TRUE(isShown("row$2/button_choose"));
    expectModelMatchesFreshLogin();
}

// A warlord who loses his rank while the war's champions, a fortification's plan or the choice of its
// defender stand open is offered no more of what only the ranks that name champions may do there; given it
// back, he is offered it again.
TEST_F(ClanWarJourneys, ThePlansWindowsFollowARoleChangedWhileTheyAreOpen) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("clanRole", sandbox::WARLORD); });
    openThePlan();
    leaveTheOverlayTutorial(*this);
    tap("button_champions");
    rest();
    ASSERT_TRUE(isShown("button_toggle"));
    takeClanRole(sandbox::OFFICER);
    rest();
    EXPECT_FALSE(isShown("button_toggle"));
    takeClanRole(sandbox::WARLORD);
    rest();
    EXPECT_TRUE(isShown("button_toggle"));
    tap("button_close");

    tap("map/building$2/button");
    ASSERT_EQ(topWindowName(), "clanWarPlan");
    ASSERT_TRUE(isShown("row$2/button_choose"));
    takeClanRole(sandbox::MEMBER);
    rest();
    EXPECT_FALSE(isShown("row$2/button_choose"));
    takeClanRole(sandbox::WARLORD);
    rest();
    EXPECT_TRUE(isShown("row$2/button_choose"));
    // The choice of a champion for a slot is the right's alone, and goes with it.
    tap("row$2/button_choose");
    rest();
    ASSERT_EQ(topWindowName(), "clanWarDefenderSelect");
    takeClanRole(sandbox::OFFICER);
    rest();
    EXPECT_EQ(topWindowName(), "clanWarPlan");
}

// A member dismissed while the war's plan stands open is left with no window of the war, the plan too.
TEST_F(ClanWarJourneys, AMemberDismissedOverThePlanIsLeftWithNoWindowOfTheWar) {
    login(Profile::Veteran);
    openThePlan();
    leaveTheOverlayTutorial(*this);
    tap("map/building$2/button");
    ASSERT_EQ(topWindowName(), "clanWarPlan");
    onServer([](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        std::string other;
        for (const std::string& id : clan["members"].asStrings())
            if (id != call.userId() && other.empty())
                other = id;
        sandbox::dismissFromClan(call, clan, call.userId(), other);
    });
    settle();
    tap("button_ok");
    rest();
    EXPECT_EQ(topWindow<clan_war::ClanWarPlanScreen>(), nullptr) << topWindowName();
    EXPECT_EQ(topWindow<ClanWarStartScreen>(), nullptr) << topWindowName();
}

// The leader chooses who defends a free slot among the champions with a team of its kind, and the slot's row
// names him at once.
TEST_F(ClanWarJourneys, TheLeaderChoosesAChampionForAFreeSlot) {
    login(Profile::Veteran);
    openThePlan();
    leaveTheOverlayTutorial(*this);
    tap("map/building$2/button");
    ASSERT_EQ(topWindowName(), "clanWarPlan");
    EXPECT_EQ(text("row$2/tf_defender"), "Empty");
    tap("row$2/button_choose");
    rest();
    ASSERT_EQ(topWindowName(), "clanWarDefenderSelect");
    const std::string chosen = text("tf_name");
    tap("button_select");
    rest();
    EXPECT_EQ(topWindowName(), "clanWarPlan");
    EXPECT_EQ(text("row$2/tf_defender"), chosen);
    expectModelMatchesFreshLogin();
}

// A war's start or end reloads the war's models under an open fortification's plan and makes its slots anew:
// the rows place, choose and remove in the model's new slots, and show what these hold.
TEST_F(ClanWarJourneys, AFortificationsPlanActsOnTheNewSlotsAfterTheWarsModelsWereReloaded) {
    login(Profile::Veteran);
    openThePlan();
    leaveTheOverlayTutorial(*this);
    tap("map/building$2/button");
    ASSERT_EQ(topWindowName(), "clanWarPlan");
    const ClanWarPlanSlotValueObject* before = war().getSlotById(9);
    core().clanWar->reset();
    settle();
    ASSERT_NE(war().getSlotById(9), before);

    tap("row$2/button_place");
    ASSERT_NE(war().getSlotById(9)->defender(), nullptr);
    EXPECT_EQ(war().getSlotById(9)->defender()->userId(), war().playerId());
    EXPECT_EQ(text("row$2/tf_defender"), player().nickname());

    core().clanWar->reset();
    settle();
    EXPECT_EQ(text("row$2/tf_defender"), player().nickname());
    tap("row$2/button_remove");
    EXPECT_EQ(war().getSlotById(9)->defender(), nullptr);
    EXPECT_EQ(text("row$2/tf_defender"), "Empty");

    core().clanWar->reset();
    settle();
    tap("row$2/button_choose");
    rest();
    ASSERT_EQ(topWindowName(), "clanWarDefenderSelect");
    core().clanWar->reset();
    settle();
    const std::string chosen = text("tf_name");
    tap("button_select");
    rest();
    EXPECT_EQ(topWindowName(), "clanWarPlan");
    ASSERT_NE(war().getSlotById(9)->defender(), nullptr);
    EXPECT_EQ(text("row$2/tf_defender"), chosen);
    expectModelMatchesFreshLogin();
}

TEST_F(ClanWarJourneys, ThePlanFollowsTheLeadersPermissionsAsOneGroup) {
    login(Profile::Veteran);
    openThePlan();
    ClanWarPlanScreenMediator* plan = ClanWarPlanScreenMediator::instance();
    ASSERT_NE(plan, nullptr);
    const BooleanGroupProperty& permissions = plan->properties_permissions();
    EXPECT_EQ(&plan->properties_permissions(), &permissions);
    EXPECT_TRUE(permissions.first());
    EXPECT_TRUE(permissions.second());
}

TEST_F(ClanWarJourneys, AClanOfOneIsToldHowManyTeamsItLacksToMeetARival) {
    login(Profile::Veteran);
    complete(core().commandManager->clan->clanDisband());
    complete(core().commandManager->clan->clanCreate("Lone Wolf", "", 15, ClanIconValueObject::random()));
    openTheWar();
    leaveTheOverlayTutorial(*this);
    EXPECT_TRUE(showsText("only with 3 defence teams in its fortifications, and yours holds 0."));
    EXPECT_FALSE(showsText("Set both of yours in time!"));

    tap("button_defense_green");
    leaveTheOverlayTutorial(*this);
    tap("button_champions");
    tapText("Make champion");
    tap("button_close");
    tap("map/building$2/button");
    tap("row$0/button_place");
    tap("button_close");
    tap("button_close");
    EXPECT_TRUE(showsText("and yours holds 1."));
}

// A flag's border is a picture of the clan icons asset, and its window counts as the asset's user until it
// closes; the flags drawn afterwards still find the asset loaded.
TEST_F(ClanWarJourneys, TheWarScreenDrawsFlagsAfterAWindowWithABorderHasClosed) {
    login(Profile::Veteran);
    const Ref<GameImageLoader> border = GameImageLoader::load(*ImageData::rsx("clan_icons", "border0"));
    rest();
    ASSERT_TRUE(border->ready().isReady());
    border->dispose();
    EXPECT_TRUE(AssetStorage::rsx().clan_icons()->completed());

    openTheWar();
    EXPECT_NE(topWindow<ClanWarStartScreen>(), nullptr);
}

TEST_F(ClanWarJourneys, TheTitanTeamGatheredClearsTheDefenceDot) {
    login(Profile::Veteran);
    openTheWar();
    leaveTheOverlayTutorial(*this);
    EXPECT_EQ(shownObjects(element("button_defense_icon")).size(), 2u) << "the holder and its dot";
    tap("titan_team/button_gather");
    EXPECT_TRUE(player().heroes->teamData->getClanWarTeam(true, true).empty());
    const auto titans = player().titans->getList();
    for (size_t index = 0; index < 3 && index < titans.size(); ++index)
        tap(concat("unit_", titans[index]->unit()->id));
    tap("button_start");
    settle();
    EXPECT_EQ(player().heroes->teamData->getClanWarTeam(true, true).size(),
              std::min<size_t>(3, titans.size()));
    EXPECT_EQ(shownObjects(element("button_defense_icon")).size(), 1u) << "the dot's holder alone";
    expectModelMatchesFreshLogin();
}

// The hero defence is gathered from the clan dungeon's states: a hero fallen there cannot be picked, and
// the list has no empty tiles.
TEST_F(ClanWarJourneys, AHeroFallenInTheClanDungeonCannotBePickedForTheDefence) {
    login(Profile::Veteran);
    const int fallen = player().heroes->getList().front()->unit()->id;
    arrange([fallen](sandbox::Call& call) {
        call.player["dungeon"]["states"].objectAt("heroes").set(
            std::to_string(fallen),
            Json::object({{"hp", 0}, {"maxHp", 9000}, {"energy", 0}, {"isDead", true}}));
    });
    // The start screen's gathering asks after the dungeon, which the player has not opened.
    openTheWar();
    leaveTheOverlayTutorial(*this);
    tap("hero_team/button_gather");
    rest();
    EXPECT_EQ(network().calls("dungeonGetInfo").size(), 1u);
    ASSERT_TRUE(player().dungeon->teamState_heroes->getHeroState(fallen));
    GamePopupManager::closeAll();
    rest();
    const auto gathering = make<ClanWarDefenderTeamGatherPopupMediator>(player(), UnitList{}, false);
    gathering->open();
    rest();
    const PlayerDungeonHeroTeamState& states = *player().dungeon->teamState_heroes;
    for (const Ref<TeamGatherTile>& tile : gathering->heroList->items()) {
        ASSERT_FALSE(tile->isEmpty());
        const TowerHeroState* state = states.getHeroState(tile->desc()->id);
        EXPECT_EQ(tile->blockReason().has_value(), state && state->isDead) << tile->desc()->id;
        gathering->action_pick(*tile);
    }
    const UnitList picked = gathering->descriptionList();
    EXPECT_FALSE(picked.empty());
    EXPECT_TRUE(
        std::ranges::none_of(picked, [fallen](const UnitDescription* unit) { return unit->id == fallen; }));
    GamePopupManager::closeAll();

    // A saved defence that holds the fallen hero opens without him, so that the start sends what the
    // server takes.
    const UnitList saved = {player().heroes->getList().front()->unit(),
                            player().heroes->getList().back()->unit()};
    const auto again = make<ClanWarDefenderTeamGatherPopupMediator>(player(), saved, false);
    again->open();
    rest();
    ASSERT_EQ(again->descriptionList(), UnitList{saved.back()});
    again->action_complete();
    settle();
    EXPECT_EQ(player().heroes->teamData->getClanWarTeam(true, false), UnitList{saved.back()});
    GamePopupManager::closeAll();
}

// A gathering window sends its team once. Closed before the answer, it saves nothing, though the server
// has the team; refused, it saves nothing and a second press sends nothing.
// The champions' list and a fortification's plan stand open as the plan locks before the war: a change then
// is told plainly and not sent, and the champions' list, which hears of the lock, offers no more.
TEST_F(ClanWarJourneys, AChangeOfThePlanAfterItsLockIsToldPlainlyAndNotSent) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("clanRole", sandbox::WARLORD); });
    openThePlan();
    leaveTheOverlayTutorial(*this);
    tap("button_champions");
    rest();
    ASSERT_TRUE(isShown("button_toggle"));

    skipToServerTime(static_cast<double>(war().time_nextLock() + 30));
    tap("button_toggle");
    settle();
    EXPECT_TRUE(showsText("The plan is locked until the war begins."));
    tap("button_ok");
    rest();
    EXPECT_TRUE(war().defenseLocked());
    EXPECT_FALSE(isShown("button_toggle"));
    tap("button_close");

    tap("map/building$2/button");
    tap("row$2/button_choose");
    rest();
    tapText("Place");
    settle();
    EXPECT_TRUE(showsText("The plan is locked until the war begins."));
    EXPECT_TRUE(network().calls("clanWarEnableWarrior").empty());
    EXPECT_TRUE(network().calls("clanWarFillFortification").empty());
}

TEST_F(ClanWarJourneys, ADefenceGatheringSendsItsTeamOnceAndSavesItOnlyWhenItHearsItTaken) {
    login(Profile::Veteran);
    const UnitList before = player().heroes->teamData->getClanWarTeam(true, false);
    const UnitList team = {player().heroes->getList().front()->unit()};
    ASSERT_NE(team, before);
    int completed = 0;
    const auto gather = [&] {
        const auto gathering = make<ClanWarDefenderTeamGatherPopupMediator>(player(), team, false);
        gathering->signal_teamGatherComplete.add(this, [&](TeamGatherPopupMediator&) { ++completed; });
        gathering->open();
        rest();
        return gathering;
    };

    gather()->action_complete();
    GamePopupManager::closeAll();
    settle();
    EXPECT_EQ(network().calls("clanWarSetDefenceTeam").size(), 1u);

    server().registry().on("clanWarSetDefenceTeam", [](sandbox::Call&) -> Json {
        throw sandbox::CallError("NotAvailable", "the team is refused");
    });
    const auto refused = gather();
    for (int press = 0; press < 2; ++press) {
        refused->action_complete();
        settle();
    }
    EXPECT_EQ(network().calls("clanWarSetDefenceTeam").size(), 2u);
    EXPECT_EQ(takeErrors().size(), 1u) << "the refusal is told once";
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(player().heroes->teamData->getClanWarTeam(true, false), before);
    GamePopupManager::closeAll();
}

TEST_F(ClanWarJourneys, TheWarStartsAndThePlayerTakesTheEnemysEmptyFortification) {
    login(Profile::Veteran);
    ASSERT_TRUE(theWarStartsOnTheOpenStartScreen());
    EXPECT_TRUE(isShown("attack_block"));
    EXPECT_EQ(bound<ClipProgressBar>("attack_block/progress").value(), 50);

    // The rival's champion attacks the first slot: it falls, or its defenders come out of it hurt.
    onServer([](sandbox::Call& call) { sandbox::clanWarRivalAttacks(call); });
    settle();
    const PlayerClanWarCurrentInfo& current = *war().currentWar();
    const ClanWarSlotValueObject& first = *current.participant_us().slot(1);
    const int theirs = current.participant_them().pointsEarned();
    if (&first.slotState() == &ClanWarSlotState::DEFEATED) {
        EXPECT_EQ(theirs, 20);
        EXPECT_EQ(bound<ClipProgressBar>("attack_block/progress").value(), 0);
    } else {
        EXPECT_LT(first.defender()->hpPercentState()->front(), 1.0);
    }
    tap("button_attack");
    ASSERT_NE(topWindow<ClanWarScreen>(), nullptr);
    leaveTheOverlayTutorial(*this);
    // The map tells what the fortification gives with its slots, as its window does.
    EXPECT_EQ(text("maps/enemy_map/building$1/tf_points"), "120");
    const double membersButton = element("vs_header/attacker_info/button_list").getBounds(nullptr).x;
    tap("maps/enemy_map/building$1/button");
    tap("button_take");
    EXPECT_EQ(war().currentWar()->participant_us().pointsEarned(), 120);
    // A slot taken empty says it had no defender, beside its state.
    EXPECT_EQ(text("row$0/tf_defender"), "No defender");
    EXPECT_EQ(text("row$0/tf_state"), "Taken");
    // The fallen fortification's own points count among those its window says were taken.
    EXPECT_TRUE(showsText("Points taken: 120 of 120"));
    // The enemy's banner, refilled with the points while the fortification's window covered the map, keeps
    // the clan's name and its members button, where it stood beside the name.
    tap("button_close");
    rest();
    EXPECT_EQ(text("vs_header/attacker_info/tf_name"), "Red Talon");
    EXPECT_EQ(element("vs_header/attacker_info/button_list").getBounds(nullptr).x, membersButton);
    tap("vs_header/attacker_info/button_list");
    EXPECT_TRUE(showsText("Red Talon"));
    EXPECT_FALSE(showsText("(you)"));
    // The clan's own champions at war mark the player's row, as the clan's members page does.
    tap("button_close");
    tap("vs_header/defender_info/button_list");
    EXPECT_TRUE(showsText("Stormwarden (you)"));
    // Back on the start screen, the try that the taking spent is gone from the player's tries and the clan's.
    tap("button_close");
    tap("button_close");
    ASSERT_NE(topWindow<ClanWarStartScreen>(), nullptr);
    EXPECT_EQ(text("attack_block/tf_tries"),
              Translate::translateArgs("UI_CLAN_WAR_ATTACK_BLOCK_TF_TRIES", 1,
                                       current.participant_us().tries()->displayValue_triesLeft().value()));
    expectModelMatchesFreshLogin();
}

// A start screen left open through the war, the player calling nothing, shows the rival's and the companions'
// attacks as they come, as a reopen shows them.
TEST_F(ClanWarJourneys, TheStartScreenLeftOpenFollowsTheWarsAttacksAsAReopenShowsThem) {
    login(Profile::Veteran);
    ASSERT_TRUE(theWarStartsOnTheOpenStartScreen());
    const auto shown = [] {
        return concat(text("attack_block/defender_info/tf_points"), " : ",
                      text("attack_block/attacker_info/tf_points"), " / ", text("attack_block/tf_tries"));
    };
    const std::string atStart = shown();

    idleAsTheWorldGoesOn(*this, 150 * 60 * 1000);
    settle();
    const std::string leftOpen = shown();
    EXPECT_NE(leftOpen, atStart);
    tap("button_close");
    tap("btn_clan_war");
    rest();
    EXPECT_EQ(shown(), leftOpen);
    expectModelMatchesFreshLogin();
}

// The war's start opens the plan that its lock closed, and a start screen left open says so at once, rather
// than keep the lock's text under the plan's button.
TEST_F(ClanWarJourneys, TheWarsStartOpensTheLockedPlanOnTheStartScreenLeftOpen) {
    login(Profile::Veteran);
    skipToServerTime(static_cast<double>(war().time_nextWar() - 600));
    restart();
    openTheWar();
    leaveTheOverlayTutorial(*this);
    ASSERT_TRUE(isShown("layout_defense_lock"));
    waitLong(*this, 11 * 60 * 1000);
    settle();
    ASSERT_TRUE(war().hasActiveWar());
    EXPECT_FALSE(isShown("layout_defense_lock"));
    EXPECT_TRUE(isShown("button_defense_blue"));
}

// A saved team keeps its Gather button while the plan is open, so that the gathering, which opens with the
// saved team, can change it; a locked plan shows the button only beside an empty team, and disabled.
TEST_F(ClanWarJourneys, TheDefenceTeamsGatherButtonFollowsThePlansLock) {
    login(Profile::Veteran);
    const UnitList heroes = player().heroes->teamData->getClanWarTeam(true, false);
    ASSERT_FALSE(heroes.empty());
    ASSERT_TRUE(player().heroes->teamData->getClanWarTeam(true, true).empty());
    openTheWar();
    leaveTheOverlayTutorial(*this);
    for (const char* panel : {"hero_team/button_gather", "titan_team/button_gather"})
        EXPECT_TRUE(bound<ClipButton>(panel).isEnabled()) << panel;
    tap("hero_team/button_gather");
    rest();
    const auto* gathering =
        dynamic_cast<const ClanWarDefenderTeamGatherPopupMediator*>(topWindow()->popupMediator());
    ASSERT_NE(gathering, nullptr);
    // The saved team comes preselected, less any hero that the gathering may not pick.
    EXPECT_FALSE(gathering->descriptionList().empty());
    EXPECT_THAT(gathering->descriptionList(), testing::IsSubsetOf(heroes));
    GamePopupManager::closeAll();

    skipToServerTime(static_cast<double>(war().time_nextWar() - 600));
    restart();
    openTheWar();
    ASSERT_TRUE(isShown("layout_defense_lock"));
    EXPECT_FALSE(isShown("hero_team/button_gather"));
    EXPECT_FALSE(bound<ClipButton>("titan_team/button_gather").isEnabled());
}

// The sandbox's clock moves the rival on for a player in the game, and for no one who has left it: his next
// call finds the attacks due, as it did before.
TEST_F(ClanWarJourneys, TheRivalAttacksWithTheSandboxsClockOnlyWhileThePlayerIsInTheGame) {
    login(Profile::Veteran);
    startTheWar();
    const std::string id = player().id();
    const auto rivalAttacks = [&] {
        int attacks = 0;
        server().act(
            id, [&](sandbox::Call& call) { attacks = sandbox::clanWarOf(call)["rivalAttacks"].asInt(); });
        return attacks;
    };
    const int atStart = rivalAttacks();
    // Jumps of the clock alone, which draw no frame, so the client calls nothing.
    Scheduler::instance().skip(3600 * 1000);
    server().beat();
    const int inTheGame = rivalAttacks();
    EXPECT_GT(inTheGame, atStart);

    quit();
    Scheduler::instance().skip(3600 * 1000);
    server().beat();
    EXPECT_EQ(rivalAttacks(), inTheGame);
}

// Two taps on the take in one frame, as when the game stutters, take the empty slots once: the second would
// find them gone and tell the player that a clanmate had just taken them.
TEST_F(ClanWarJourneys, ATakeOfTheEmptySlotsTappedTwiceInOneFrameIsSentOnce) {
    loginAtWar();
    openTheWar();
    leaveTheOverlayTutorial(*this);
    tap("button_attack");
    leaveTheOverlayTutorial(*this);
    tap("maps/enemy_map/building$1/button");
    const int tries = war().currentWar()->myTries().value();
    tapTwiceInOneFrame("button_take");
    settle();
    EXPECT_EQ(network().calls("clanWarTakeEmptySlots").size(), 1u);
    EXPECT_FALSE(showsText("A clanmate has just taken the empty slots."));
    EXPECT_TRUE(showsText("Points taken: 120 of 120"));
    EXPECT_EQ(war().currentWar()->myTries().value(), tries - 1);
    expectModelMatchesFreshLogin();
}

// The war under way keeps the champions it began with: a member named during it only watches, and the start
// screen says why, as it does again after a fresh login.
TEST_F(ClanWarJourneys, AChampionNamedDuringTheWarIsToldHeFightsFromTheNextOne) {
    login(Profile::Veteran);
    complete(war().action_clanWarEnableWarrior({}, {player().id()}));
    startTheWar();
    complete(war().action_clanWarEnableWarrior({player().id()}, {}));
    ASSERT_TRUE(war().property_playerIsWarrior().value());
    const std::string why = Translate::translate("UI_CLAN_WAR_ATTACK_BLOCK_NOT_WARRIOR");
    for (const bool fresh : {false, true}) {
        if (fresh)
            restart();
        openTheWar();
        leaveTheOverlayTutorial(*this);
        EXPECT_EQ(text("attack_block/button_attack"), "Watch the war") << fresh;
        EXPECT_TRUE(isShown("attack_block/tf_tries")) << fresh;
        EXPECT_EQ(text("attack_block/tf_tries"), why) << fresh;
        tap("button_close");
    }
}

// The battles for a defended slot are the server's to fight, so a fortification says so, and says why its
// empty slots stand where it offers no button to take them.
TEST_F(ClanWarJourneys, AFortificationSaysWhoFightsForItsDefendedSlots) {
    loginAtWar();
    openTheWarMap();
    leaveTheOverlayTutorial(*this);
    tap("maps/enemy_map/building$0/button");
    EXPECT_EQ(text("tf_note"), Translate::translate("UI_CLAN_WAR_BATTLES_BY_SERVER"));
    EXPECT_FALSE(isShown("tf_note_more"));
    EXPECT_FALSE(isShown("button_take"));
    const double noted = topWindow()->height(), line = element("tf_note").height();
    tap("button_close");
    // The empty fortification offers its button, and has nothing more to tell. The window is as tall as
    // what it says: a line shorter than with one note, which takes no more than its line.
    tap("maps/enemy_map/building$1/button");
    EXPECT_TRUE(isShown("button_take"));
    EXPECT_FALSE(isShown("tf_note"));
    EXPECT_LT(topWindow()->height(), noted);
    EXPECT_GT(topWindow()->height(), noted - 2 * line);
    // Without a defender the slot's state stands alone, in the middle of its row.
    EXPECT_FALSE(isShown("row$0/tf_health"));
    EXPECT_NEAR(centerOf(&element("row$0/tf_state")).y, centerOf(&element("row$0")).y, 2);
    tap("button_close");

    topWindow<ClanWarScreen>()->setState(ClanWarScreenClip::PAGE_OURS, 0);
    rest();
    tap("maps/my_map/building$0/button");
    EXPECT_EQ(text("tf_note"), Translate::translate("UI_CLAN_WAR_DEFENCE_BY_SERVER"));
}

// An enemy fortification's window stands open as the war ends, and closes with it. A take of its empty slots
// sent in the war's last seconds, whose retry reaches the server after the end, is told plainly.
TEST_F(ClanWarJourneys, TheAttackWindowClosesWithTheWarAndATakeTooLateIsToldPlainly) {
    loginAtWar();
    openTheWarMap();
    leaveTheOverlayTutorial(*this);
    tap("maps/enemy_map/building$1/button");
    ASSERT_TRUE(isShown("button_take"));
    const Json before = serverPlayer()["clanWar"];

    skipToServerTime(static_cast<double>(war().currentWar()->endTime() - 2));
    network().inject("clanWarTakeEmptySlots", Fault::DropRequest);
    tap("button_take");
    settle();
    EXPECT_TRUE(showsText("The war ended before your request reached it. Nothing was spent."));
    EXPECT_FALSE(war().hasActiveWar());
    tap("button_ok");
    rest();
    EXPECT_NE(topWindowName(), "clan_war_building_attack");
    EXPECT_EQ(serverPlayer()["clanWar"], before);
}

// The war map stands open as the war ends, and closes with it back onto the start screen, which tells of the
// next war: left open, its buildings opened windows of slots that the ended war no longer has.
TEST_F(ClanWarJourneys, TheWarMapClosesWithTheWarBackOntoTheStartScreen) {
    loginAtWar();
    openTheWar();
    leaveTheOverlayTutorial(*this);
    tap("button_attack");
    ASSERT_NE(topWindow<ClanWarScreen>(), nullptr);
    leaveTheOverlayTutorial(*this);

    skipToServerTime(static_cast<double>(war().currentWar()->endTime() + 1));
    settle();
    EXPECT_FALSE(war().hasActiveWar());
    EXPECT_EQ(topWindowName(), ClanWarStartScreen::WINDOW_NAME);
}

// Both sides' fortifications stand on the war's field, as those of the war between servers do, not on the
// town: our own on the field turned round, as the map's page of our side has it.
TEST_F(ClanWarJourneys, AFortificationStandsOnTheWarsFieldTurnedRoundBehindOurOwn) {
    loginAtWar();
    openTheWarMap();
    leaveTheOverlayTutorial(*this);
    // The window's backdrop, once its drawing is in; null for the town.
    const auto field = [this]() -> DisplayObject* {
        rest();
        const auto* backdrop = as<Sprite>(topWindow()->bg());
        return backdrop && backdrop->numChildren() > 0 ? backdrop->getChildAt(0) : nullptr;
    };
    tap("maps/enemy_map/building$0/button");
    ASSERT_NE(field(), nullptr);
    EXPECT_GT(field()->scaleX(), 0);
    tap("button_close");

    topWindow<ClanWarScreen>()->setState(ClanWarScreenClip::PAGE_OURS, 0);
    rest();
    tap("maps/my_map/building$0/button");
    ASSERT_NE(field(), nullptr);
    EXPECT_LT(field()->scaleX(), 0);
}

TEST_F(ClanWarJourneys, AMemberWhoIsNoChampionIsToldWhyTheEmptySlotsStand) {
    login(Profile::Veteran);
    complete(war().action_clanWarEnableWarrior({}, {war().playerId()}));
    startTheWar();
    ASSERT_FALSE(war().currentWar()->playerPermission_warrior());
    openTheWarMap();
    leaveTheOverlayTutorial(*this);
    tap("maps/enemy_map/building$1/button");
    EXPECT_FALSE(isShown("button_take"));
    EXPECT_EQ(text("tf_note"), Translate::translate("UI_CLAN_WAR_EMPTY_SLOTS_CHAMPIONS_ONLY"));
}

TEST_F(ClanWarJourneys, TheLogShowsPastDaysAndTheirBattles) {
    login(Profile::Veteran);
    openTheWar();
    leaveTheOverlayTutorial(*this);
    tap("button_log");
    EXPECT_TRUE(showsText("Season 2"));
    EXPECT_TRUE(showsText("Promoted to the Silver League!"));
    tapText("Battles");
    EXPECT_TRUE(showsText("took 2 empty slots of the Gatehouse"));
    tapText("Info");
    settle();
    EXPECT_EQ(topWindowName(), "BattleStatisticsPopup");
    tap("button_close");
    tapText("Replay");
    waitUntil([] { return topWindowName() != "clan_war_day_log"; });
    const std::string battle = topWindowName();
    waitUntil([] { return topWindowName() == "clan_war_day_log"; }, 600000);
    EXPECT_EQ(battle, "BattleScreen");
    // A companion's titans fought that day as well, and their battle can be watched too.
    EXPECT_TRUE(showsText("Titans"));
    std::vector<DisplayObject*> replays;
    std::ranges::copy_if(shownObjects(stage()), std::back_inserter(replays),
                         [](DisplayObject* object) { return object->name() == "button_replay"; });
    ASSERT_EQ(replays.size(), 2u);
    tap(pathOf(*replays.back()));
    waitUntil([] { return topWindowName() == "BattleScreen"; });
    waitUntil([] { return topWindowName() == "clan_war_day_log"; }, 600000);
    tapText("Share");
    settle();
    EXPECT_NE(topWindowName(), "clan_war_day_log");
    pressBack();
    // The second tab lists the rival's attacks, and its results are theirs, as the other war's log says.
    tapText("Their attacks");
    EXPECT_EQ(text("tf_attacker"), "Red Talon");
    expectModelMatchesFreshLogin();
}

// A row reads as the day's log does: our points first, then the rival's beside its name, which would
// otherwise seem to claim ours.
TEST_F(ClanWarJourneys, TheSeasonLogNamesTheRivalBesideItsOwnPoints) {
    login(Profile::Veteran);
    openTheWar();
    leaveTheOverlayTutorial(*this);
    tap("button_log");
    const Rect points = element("war/tf_points").getBounds(nullptr);
    EXPECT_GE(element("war/tf_enemy").getBounds(nullptr).x, points.right());
}

// Only the war under way lists its sides' members, from its row of the season log and from the head of its
// day's log; a past war's row offers no members buttons.
TEST_F(ClanWarJourneys, TheLogOpensTheMembersOfTheWarUnderWayAlone) {
    loginAtWar();
    const auto shown = [](const char* name) {
        std::vector<DisplayObject*> found;
        std::ranges::copy_if(shownObjects(stage()), std::back_inserter(found),
                             [name](DisplayObject* object) { return object->name() == name; });
        return found;
    };
    // The war under way heads the history, above the past wars.
    const auto history = complete(clanWarCommands().clanWarGetAvailableHistory());
    const auto log = make<ClanWarLogPopupMediator>(player(), history->logs(), history->lastSeasonResult());
    ASSERT_GE(log->logs().size(), 3u);
    EXPECT_EQ(log->logs()[0]->kind, ClanWarLogValueObject::HEADER);
    ASSERT_TRUE(log->logs()[1]->item->isCurrent());
    ASSERT_FALSE(log->logs().back()->item->isCurrent());
    log->open();
    rest();
    const std::string season = topWindowName();
    for (const char* side : {"button_members_attacker", "button_members_defender"}) {
        const std::vector<DisplayObject*> buttons = shown(side);
        ASSERT_EQ(buttons.size(), 1u) << side;
        tap(pathOf(*buttons.front()));
        ASSERT_NE(topWindowName(), season) << side;
        EXPECT_EQ(topWindow()->stashSourceClick.buttonName(), "members_our");
        pressBack();
        rest();
        ASSERT_EQ(topWindowName(), season);
    }
    // A past war's members are not kept, and its actions open nothing.
    log->action_openMemberList_attacker(*log->logs().back()->item);
    log->action_openMemberList_defender(*log->logs().back()->item);
    rest();
    EXPECT_EQ(topWindowName(), season);

    const ClanWarLogItem& current = *log->logs()[1]->item;
    const auto day = complete(
        clanWarCommands().clanWarGetDayHistory(current.dayVo(), current.attacker(), current.defender()));
    make<ClanWarLogBattlePopupMediator>(player(), day->log())->open();
    rest();
    struct Case {
        const char* tab;
        const char* button;
        const char* click;
    };
    // Their attacks put the enemy at the head's left.
    for (const Case& click : std::vector<Case>{
             {"Our attacks", "button_members_attacker", "guild_war_champion_list"},
             {"Our attacks", "button_members_defender", "guild_war_enemy_champion_list"},
             {"Their attacks", "button_members_attacker", "guild_war_enemy_champion_list"},
         }) {
        tapText(click.tab);
        const std::string dayLog = topWindowName();
        tap(click.button);
        ASSERT_NE(topWindowName(), dayLog) << click.button;
        EXPECT_EQ(topWindow()->stashSourceClick.buttonName(), click.click)
            << click.tab << " " << click.button;
        pressBack();
        rest();
    }
    expectModelMatchesFreshLogin();
}

TEST_F(ClanWarJourneys, LeavingAReplayEarlyReturnsToTheLog) {
    login(Profile::Veteran);
    openTheWar();
    leaveTheOverlayTutorial(*this);
    tap("button_log");
    tapText("Battles");
    tapText("Replay");
    waitUntil([] { return topWindowName() == "BattleScreen"; });
    wait(2000);
    leaveTheBattle(*this);
    settle();
    EXPECT_EQ(topWindowName(), "clan_war_day_log");
}

TEST_F(ClanWarJourneys, TheLeaguesShowTheClansPlaceAndEachLeaguesTop) {
    login(Profile::Veteran);
    openTheWar();
    leaveTheOverlayTutorial(*this);
    tap("button_leagues");
    settle();
    EXPECT_TRUE(showsText("Your clan: Silver League, place 3"));
    // The table agrees: the clan is third in its league, and in no other.
    const std::vector<std::string> rows = texts();
    const auto ours = std::ranges::find(rows, "Lantern Watch");
    ASSERT_NE(ours, rows.end());
    EXPECT_EQ(*std::prev(ours), "3");
    EXPECT_EQ(*std::next(ours), "240");
    tapText("Gold League");
    settle();
    EXPECT_FALSE(showsText("Lantern Watch"));
    EXPECT_TRUE(showsText("Red Talon"));
    tap("button_close");
    tap("button_rewards");
    settle();
    EXPECT_EQ(topWindowName(), ClanWarRewardsPopup::WINDOW_NAME);
    EXPECT_TRUE(showsText("The highest league: its clans compete for its best rewards."));
    EXPECT_TRUE(showsText("180 000"));
    tapText("Silver League");
    EXPECT_TRUE(showsText("At the week's end the top 2 go up to the Gold League."));
    EXPECT_TRUE(showsText("120 000"));
    EXPECT_FALSE(showsText("180 000")) << "the list holds one league";
    expectModelMatchesFreshLogin();
}

// The weeks and the leagues of the tables are tabs of the game's one look: the chosen one stands selected,
// and a tap on another chooses its table.
TEST_F(ClanWarJourneys, TheLeagueTablesChooseTheirWeekAndLeagueByTabs) {
    login(Profile::Veteran);
    const auto leagues = make<ClanWarLeaguesPopupMediator>(player());
    leagues->open();
    settle();
    const auto selected = [](const char* tab) { return bound<PopupSideTab>(tab).isSelected(); };
    EXPECT_TRUE(selected("week$1"));
    EXPECT_FALSE(selected("week$0"));
    EXPECT_TRUE(selected("league$1")) << "the clan's own league, silver";
    tapText("Gold League");
    settle();
    EXPECT_TRUE(selected("league$0"));
    EXPECT_FALSE(selected("league$1"));
    EXPECT_EQ(leagues->selecetdLeague(), leagues->clanWarLeagues()[0]);
    tapText("Last week");
    settle();
    EXPECT_TRUE(selected("week$0"));
    EXPECT_FALSE(selected("week$1"));
    EXPECT_FALSE(leagues->currentWeekFlag());
    EXPECT_EQ(leagues->selecetdLeague(), leagues->clanWarLeagues()[0]) << "the league stays";
}

// A new week begins with the clan unranked and without points: its window and its league's table show it
// last, where no points put it, and not at a place 0; a week without a war still earns it nothing.
TEST_F(ClanWarJourneys, ANewWeeksTableShowsTheClanLastUntilItsFirstWar) {
    login(Profile::Veteran);
    // With its plan emptied the clan meets no rival on the days skipped, whose wars would rank it.
    onServer([](sandbox::Call& call) { sandbox::ownClan(call)["clanWar"].set("plan", Json::object()); });
    const int64_t end =
        complete(core().commandManager->clan->clanGetInfo())->body()["clanWarEndSeasonTime"].asInt64();
    skipTo(end * 1000);
    const auto leagues = make<ClanWarLeaguesPopupMediator>(player());
    leagues->open();
    settle();
    EXPECT_TRUE(showsText("Your clan: Silver League, place 8"));
    EXPECT_EQ(leagues->leaguePoints(), 0);
    EXPECT_FALSE(leagues->playerClanInRating()) << "not ranked for the week's reward";
    const std::vector<std::string> rows = texts();
    const auto ours = std::ranges::find(rows, "Lantern Watch");
    ASSERT_NE(ours, rows.end());
    EXPECT_EQ(*std::prev(ours), "8");
    EXPECT_EQ(*std::next(ours), "0");

    const int64_t next = end + 7 * 86400;
    skipTo(next * 1000);
    complete(core().commandManager->clanWar->clanWarLeagueInfo());
    onServer([&](sandbox::Call& call) {
        for (const Json& letter : call.player["mail"]["letters"].items())
            EXPECT_FALSE(letter["type"] == "clanWarWeekly" && letter["ctime"].asInt64() >= next)
                << "a week without a war pays no place";
    });
}

// A clan in no league this week is in none for last week's table either, whatever league it had then.
TEST_F(ClanWarJourneys, AClanInNoLeagueThisWeekIsInNoneLastWeekEither) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::ownClan(call).objectAt("clanWar").set("leagueInfo", Json::object({{"leagueId", 0},
                                                                                   {"points", 0},
                                                                                   {"position", 0},
                                                                                   {"clanPlace", 0},
                                                                                   {"prevLeague", 2},
                                                                                   {"prevPosition", 3},
                                                                                   {"prevPoints", 100}}));
    });
    const auto leagues = make<ClanWarLeaguesPopupMediator>(player());
    leagues->open();
    settle();
    EXPECT_TRUE(showsText("Your clan is in no league this week."));
    tapText("Last week");
    settle();
    EXPECT_FALSE(leagues->currentWeekFlag());
    EXPECT_EQ(leagues->leaguePoints(), 100);
    EXPECT_TRUE(showsText("Your clan is in no league this week."));
}

TEST_F(ClanWarJourneys, TheTutorialIsSeenOnceAndTheInfoButtonBringsItBack) {
    login(Profile::Veteran);
    EXPECT_FALSE(tutorialSeen());
    openTheWar();
    EXPECT_TRUE(tutorialSeen());
    EXPECT_TRUE(isShown("content/defense_panel"));
    pressBack();
    pressBack();
    openTheWar();
    EXPECT_FALSE(isShown("content/defense_panel"));
    tap("button_info");
    EXPECT_TRUE(isShown("content/defense_panel"));
    restart();
    waitForGame();
    EXPECT_TRUE(tutorialSeen());
}

// The plan's tutorial: on each page's first showing OK waits for its fade; it turns to the second page and
// closes on it, and the info button brings the first page back without fades. Both ends are recorded.
TEST_F(ClanWarJourneys, ThePlansTutorialWaitsForItsFadesTurnsItsPageAndClosesOnTheLast) {
    login(Profile::Veteran);
    openThePlan();
    const auto okEnabled = [] { return bound<ClipButton>("button_ok").isEnabled(); };
    EXPECT_FALSE(okEnabled());
    wait(2800);
    EXPECT_FALSE(okEnabled());
    wait(400);
    ASSERT_TRUE(okEnabled());
    tap("button_ok");
    wait(1000);
    EXPECT_FALSE(okEnabled()) << "the second page fades in on its first showing";
    wait(3500);
    ASSERT_TRUE(okEnabled());
    tap("button_ok");
    EXPECT_FALSE(isShown("button_ok"));
    tap("button_info");
    EXPECT_TRUE(okEnabled()) << "no fades after the first showing";

    wait(StashEventAggregator::PERIOD_MS + 100);
    std::map<std::string, int> clicks;
    for (const Json& call : network().calls("stashClient"))
        for (const Json& event : call["data"].items())
            if (event["type"].asString() == StashEventDescription::BUTTON_CLICK)
                ++clicks[event["params"]["buttonName"].asString()];
    EXPECT_EQ(clicks["guild_war_defence_plan_overlay"], 2);
    EXPECT_EQ(clicks["guild_war_defence_plan_overlay_close"], 1);
}

// The first panel frames the slots of the first fortification, the second the champions' button.
TEST_F(ClanWarJourneys, ThePlansTutorialFramesWhatItExplains) {
    login(Profile::Veteran);
    openThePlan();
    EXPECT_TRUE(frames("page_1/apply_panel", "map/building$0/slot$1"));
    EXPECT_TRUE(frames("page_1/championship_panel", "button_champions"));
}

// The top bar of the full-screen windows keeps to the screen's top edge and corner as the window is resized.
TEST_F(ClanWarJourneys, TheStartScreensTopBarFollowsAResize) {
    login(Profile::Veteran);
    openTheWar();
    leaveTheOverlayTutorial(*this);
    const Rect close = element("button_close").getBounds(nullptr);
    resizeScreen(2560, 1080);
    const double width = stage().stageWidth();
    const Rect band = element("top/header_bg").getBounds(nullptr);
    EXPECT_LE(band.x, 1);
    EXPECT_GE(band.right(), width - 1);
    EXPECT_GT(element("button_close").getBounds(nullptr).right(), width - 100);

    resizeScreen(1136, 640);
    const Rect back = element("button_close").getBounds(nullptr);
    EXPECT_NEAR(back.x, close.x, 1);
    EXPECT_NEAR(back.y, close.y, 1);
    tap("button_close");
    EXPECT_NE(topWindowName(), "clanWarStart");
}

// The start screen's backdrop, and its tutorial's darkness over it, cover a window resized either way; so the
// start screen hides what lies beneath it.
TEST_F(ClanWarJourneys, TheStartScreenAndItsTutorialCoverAResizedWindow) {
    login(Profile::Veteran);
    openTheWar();
    const auto expectCovered = [this](const char* what) {
        for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1024, 768}}) {
            SCOPED_TRACE(concat(what, " at ", width, "x", height));
            resizeScreen(width, height);
            const Rect covered = element("bg").getBounds(nullptr);
            EXPECT_LE(covered.x, 1);
            EXPECT_LE(covered.y, 1);
            EXPECT_GE(covered.right(), stage().stageWidth() - 1);
            EXPECT_GE(covered.bottom(), stage().stageHeight() - 1);
            EXPECT_TRUE(topWindow()->hidesStage()) << "what lies beneath the start screen is not drawn";
            if (isShown("button_ok")) {
                const Rect ok = element("button_ok").getBounds(nullptr);
                EXPECT_GE(ok.x, 0);
                EXPECT_LE(ok.right(), stage().stageWidth()) << "OK stays on the screen";
                EXPECT_LE(ok.bottom(), stage().stageHeight());
            }
        }
    };
    ASSERT_TRUE(isShown("button_ok"));
    expectCovered("the tutorial");
    resizeScreen(1136, 640);
    leaveTheOverlayTutorial(*this);
    ASSERT_FALSE(isShown("button_ok"));
    expectCovered("the start screen");
    tap("button_close");
    EXPECT_NE(topWindowName(), "clanWarStart");
}

// On a taller screen the champions' button keeps to the right edge beside the map, and its frame with it.
TEST_F(ClanWarJourneys, OnATallerScreenThePlansTutorialStillFramesTheChampionsButton) {
    login(Profile::Veteran);
    resizeScreen(1136, 852);
    openThePlan();
    EXPECT_TRUE(frames("page_1/championship_panel", "button_champions"));
}

// The war map's scores keep to the top of a taller screen, and so does the frame that explains them.
TEST_F(ClanWarJourneys, OnATallerScreenTheWarMapsTutorialStillFramesTheScores) {
    login(Profile::Veteran);
    resizeScreen(1136, 852);
    startTheWar();
    openTheWarMap();
    EXPECT_TRUE(frames("page_1/score_panel", "vs_header"));
}

// The war map's tutorial scrolls its pages over the whole of a window resized either way, and still frames
// the scores there.
TEST_F(ClanWarJourneys, TheWarMapsTutorialSpansAResizedWindow) {
    loginAtWar();
    openTheWarMap();
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1136, 852}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        // The page row's scroller, which holds the strip of pages.
        const Rect row = element("page_1").parent()->parent()->parent()->getBounds(nullptr);
        EXPECT_LE(row.x, 1);
        EXPECT_LE(row.y, 1);
        EXPECT_GE(row.right(), stage().stageWidth() - 1);
        EXPECT_GE(row.bottom(), stage().stageHeight() - 1);
        EXPECT_TRUE(frames("page_1/score_panel", "vs_header"));
    }
    leaveTheOverlayTutorial(*this);
    EXPECT_FALSE(isShown("page_1/score_panel"));
    EXPECT_TRUE(topWindow()->hidesStage()) << "the field covers the screen";
}

// The defence plan, opened on the design's screen and then resized either way, places its champions' button,
// count and icon as it does when it opens on the resized screen, and its tutorial still frames the button.
TEST_F(ClanWarJourneys, TheDefencePlanAndItsTutorialFollowAResize) {
    login(Profile::Veteran);
    const auto parts = [] {
        std::vector<Rect> bounds;
        for (const char* part :
             {"button_champions", "tf_champions", "button_champions_icon", "top/button_close"})
            bounds.push_back(element(part).getBounds(nullptr));
        return bounds;
    };
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1136, 852}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        openThePlan();
        leaveTheOverlayTutorial(*this);
        const std::vector<Rect> opened = parts();
        GamePopupManager::closeAll();
        resizeScreen(1136, 640);
        openThePlan();
        leaveTheOverlayTutorial(*this);
        tap("button_info");
        resizeScreen(width, height);
        EXPECT_TRUE(frames("page_1/championship_panel", "button_champions"));
        // The page row's scroller, which would cut off a panel past its edge.
        const Rect row = element("page_1").parent()->parent()->parent()->getBounds(nullptr);
        EXPECT_GE(row.right(), stage().stageWidth() - 1) << "the champions' panel shows whole";
        leaveTheOverlayTutorial(*this);
        const std::vector<Rect> resized = parts();
        expectSamePlaces(resized, opened);
        GamePopupManager::closeAll();
    }
}

// The plan's field is wider than the design's screen: it opens on its middle and scrolls sideways there, and
// on a screen wider than the field it stands in the middle with nothing to scroll, also after a resize.
TEST_F(ClanWarJourneys, ThePlansFieldOpensOnItsMiddleAndScrollsOnlyWhereItIsWiderThanTheScreen) {
    login(Profile::Veteran);
    openThePlan();
    leaveTheOverlayTutorial(*this);
    for (const auto [width, height, scrolls] : {std::tuple{1136, 640, true}, std::tuple{2560, 1080, false}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        DisplayObject& field = *element("map").parent();
        const Rect shown = field.getBounds(nullptr);
        EXPECT_NEAR(shown.x + shown.width / 2, stage().stageWidth() / 2.0, 1);
        EXPECT_EQ(shown.width > stage().stageWidth(), scrolls);
        const auto* scroller = dynamic_cast<const ScrollContainer*>(field.parent()->parent());
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->maxHorizontalScrollPosition() > 0, scrolls);
    }
}

// The war map, opened on the design's screen and then resized either way, places its band, close button, page
// bar and maps as it does when it opens on the resized screen.
TEST_F(ClanWarJourneys, TheWarMapFollowsAResize) {
    loginAtWar();
    const auto parts = [] {
        std::vector<Rect> bounds;
        for (const char* part : {"header_bg", "button_close", "vs_header", "attack_ui", "enemy_map"})
            bounds.push_back(element(part).getBounds(nullptr));
        return bounds;
    };
    openTheWarMap();
    leaveTheOverlayTutorial(*this);
    GamePopupManager::closeAll();
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1136, 852}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        openTheWarMap();
        const std::vector<Rect> opened = parts();
        GamePopupManager::closeAll();
        resizeScreen(1136, 640);
        openTheWarMap();
        resizeScreen(width, height);
        const std::vector<Rect> resized = parts();
        expectSamePlaces(resized, opened, true);
        EXPECT_GT(resized[1].right(), stage().stageWidth() - 100) << "the close button keeps to the corner";
        GamePopupManager::closeAll();
    }
}

// The info button shows over the enemy's page only, whose bar leads back to the own.
TEST_F(ClanWarJourneys, TheWarMapsInfoButtonLeavesThePageBarClear) {
    loginAtWar();
    openTheWarMap();
    leaveTheOverlayTutorial(*this);
    EXPECT_FALSE(
        element("button_info").getBounds(&stage()).intersects(element("attack_ui").getBounds(&stage())));
}

// The start screen's first showing: the defence down to the plan's button, the countdown, and the merchant's
// button alone of the buttons on the right; each message on the screen.
TEST_F(ClanWarJourneys, TheStartScreensTutorialFramesWhatItExplains) {
    login(Profile::Veteran);
    openTheWar();
    ASSERT_TRUE(isShown("content/merchant_panel"));
    for (const auto& [panel, target, framed] : {std::tuple{"content/defense_panel", "hero_team", true},
                                                {"content/defense_panel", "titan_team", true},
                                                {"content/defense_panel", "button_defense_green", true},
                                                {"content/attack_panel", "panel_no_war", true},
                                                {"content/merchant_panel", "button_shop", true},
                                                {"content/merchant_panel", "button_rules", false}}) {
        EXPECT_EQ(frames(panel, target), framed) << panel << " and " << target;
        const Rect message = element(concat(panel, "/message")).getBounds(&stage());
        EXPECT_TRUE(message.x >= 0 && message.right() <= stage().stageWidth() &&
                    message.bottom() <= stage().stageHeight())
            << panel;
    }
}

TEST_F(ClanWarJourneys, TheRulesAndTheWarsShopOpenFromTheStartScreen) {
    login(Profile::Veteran);
    openTheWar();
    leaveTheOverlayTutorial(*this);
    tap("button_rules");
    rest();
    EXPECT_EQ(topWindowName(), "RulesPopup");
    EXPECT_NE(topWindow()->bg(), nullptr) << "the rules stand on the war's backdrop";
    tap("button_close");
    tap("button_shop");
    rest();
    EXPECT_NE(topWindowName(), "clan_war_start") << topWindowName();
}

TEST_F(ClanWarJourneys, TheStartScreenTakesTheMemoryOfTheScreensUnderItAndHoldsTheWarMapUntilAsked) {
    login(Profile::Veteran);
    openTheWar();
    ASSERT_EQ(topWindowName(), "clan_war_start");
    EXPECT_FALSE(AssetStorage::rsx().main_screen()->completed()) << "the town under it lets its art go";
    RsxGameAsset& map = *AssetStorage::rsx().getByName(clan_war::ClanWarScreen::ASSET);
    EXPECT_EQ(map.used(), 1) << "the screen is the war map's user";
    view().memory->dispatchOutOfMemory(this);
    EXPECT_EQ(map.used(), 0) << "another heavy screen has it";
    GamePopupManager::closeAll();
    EXPECT_EQ(map.used(), 0);
}

TEST_F(ClanWarJourneys, ARefusedBattleOfTheWarBetweenServersShowsItsReason) {
    login(Profile::Veteran);
    core()
        .clanWar->getModel(clan_war::ClanWarType::GLOBAL)
        .currentWar->setBattleStartErrorCode("slotDefeated");
    rest();
    EXPECT_TRUE(showsText("This slot has been taken already."));
    // The reason is the window's message, under no title.
    EXPECT_EQ(text("tf_message"), "This slot has been taken already.");
    EXPECT_FALSE(isShown("tf_header"));
}

// The plan of the war between servers changed by a clanmate on the way is told in the message, under no
// title.
TEST_F(ClanWarJourneys, APlanOfTheWarBetweenServersChangedOnTheWayIsToldInTheMessage) {
    login(Profile::Veteran);
    core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).nextWarDefence->fillSlotError.dispatch();
    rest();
    EXPECT_EQ(text("tf_message"), Translate::translate("UI_CLAN_WAR_FILL_FORTIFICATION_ERROR"));
    EXPECT_FALSE(isShown("tf_header"));
}

} // namespace
} // namespace velmora::test

namespace velmora::test {

// The veteran is one of his clan's champions: the first start shows him his stage of the war, chosen from the
// war's data, which come in after the login has completed. Before the war his page comes once and leaves the
// window to be offered again; the war's page, with tries left, is the last one.
TEST_F(ClanWarJourneys, AtStartUpAChampionMeetsHisStageOfTheWar) {
    seenClanWarPresentation = false;
    login(Profile::Veteran);
    rest();
    ASSERT_TRUE(war().playerPermission_warrior());
    EXPECT_EQ(topWindowName(), "guild_war_presentation_window_champion_1");
    EXPECT_TRUE(isShown("tf_bg")) << "the note that the war is still to come";
    tap("button_ok");
    rest();
    EXPECT_NE(topWindow<ClanWarStartScreen>(), nullptr);
    EXPECT_FALSE(clan_war::ClanWarStagesPresentationPopupMediator::getIsShown());
    restart();
    rest();
    EXPECT_EQ(topWindowName(), "") << "not at every start before the war";

    arrange(sandbox::clanWarStartNow);
    rest();
    ASSERT_TRUE(war().hasActiveWar());
    EXPECT_EQ(topWindowName(), "guild_war_presentation_window_champion_2");
    EXPECT_TRUE(clan_war::ClanWarStagesPresentationPopupMediator::getIsShown());
    pressBack();
    restart();
    rest();
    EXPECT_EQ(topWindowName(), "");
}

TEST_F(ClanWarJourneys, AtStartUpAMemberWhoIsNoChampionMeetsTheWarsStagesAndGoesIntoTheWar) {
    login(Profile::Veteran);
    complete(war().action_clanWarEnableWarrior({}, {player().id()}));
    seenClanWarPresentation = false;
    core().settings->local().setValue(clan_war::ClanWarStagesPresentationPopupMediator::SHOWN, false);
    restart();
    rest();
    EXPECT_EQ(topWindowName(), "guild_war_presentation_window_not_champion_1");
    tapText("To the war");
    rest();
    EXPECT_NE(topWindow<ClanWarStartScreen>(), nullptr);
    expectModelMatchesFreshLogin();
    // Once is enough.
    EXPECT_EQ(topWindowName(), "");
}

// A login again within the run, as the error window's Reload makes, chooses from that login's war data, and
// not from the last login's, which the start-up would otherwise take for loaded.
TEST_F(ClanWarJourneys, AtALoginAgainTheChampionMeetsTheStageOfThatLogin) {
    seenClanWarPresentation = false;
    login(Profile::Veteran);
    rest();
    ASSERT_EQ(topWindowName(), "guild_war_presentation_window_champion_1");
    pressBack();
    onServer(sandbox::clanWarStartNow);
    core().account->service().restart("test");
    // The town comes back, and with it the start-up's choice.
    waitUntil([] { return !topWindowName().empty(); });
    rest();
    EXPECT_EQ(topWindowName(), "guild_war_presentation_window_champion_2");
}

// The current stage stands alone in the first row, the others follow in the second; a champion before the war
// reads there, under the war's stage, that the war is still to come, and one at war has his plan checked off.
TEST_F(ClanWarJourneys, TheWarsStagesStandInTheirRowsForEachReader) {
    login(Profile::Veteran);
    struct Case {
        clan_war::ClanWarPresentationData data;
        const char* active;
        const char* inactive;
        bool note;
        bool planChecked;
        bool shownAfter;
    };
    for (const Case& each : {
             Case{{true, false}, "stage_1", "stage_2", true, false, false},
             Case{{true, true}, "stage_2", "stage_1", false, true, true},
             Case{{false, true}, "stage_2", "stage_1", false, true, false},
         }) {
        core().settings->local().setValue(clan_war::ClanWarStagesPresentationPopupMediator::SHOWN, false);
        make<clan_war::ClanWarStagesPresentationPopupMediator>(each.data)->open();
        rest();
        const std::string at = concat(each.data.isChampion, each.data.isStage2);
        EXPECT_TRUE(isShown(concat("layout_active/", each.active))) << at;
        EXPECT_TRUE(isShown(concat("layout_inactive/", each.inactive))) << at;
        EXPECT_TRUE(isShown("layout_inactive/stage_3")) << at;
        EXPECT_EQ(isShown("layout_inactive/tf_bg"), each.note) << at;
        // The cards keep even gaps, and the note hangs under the card before it, as wide as the card.
        const Rect first = find(concat("layout_active/", each.active))->getBounds(nullptr);
        const Rect second = find(concat("layout_inactive/", each.inactive))->getBounds(nullptr);
        const Rect third = find("layout_inactive/stage_3")->getBounds(nullptr);
        EXPECT_NEAR(second.x - first.x - first.width, third.x - second.x - second.width, 1) << at;
        if (each.note) {
            const Rect note = find("layout_inactive/tf_bg")->getBounds(nullptr);
            EXPECT_GE(note.y, second.y + second.height - 1) << at;
            EXPECT_NEAR(note.x + note.width / 2, second.x + second.width / 2, 1) << at;
            EXPECT_GT(note.width, second.width * .8) << at;
        }
        EXPECT_EQ(isShown("stage_1/icon_check"), each.planChecked) << at;
        EXPECT_FALSE(isShown("stage_3/icon_check")) << at;
        EXPECT_EQ(clan_war::ClanWarStagesPresentationPopupMediator::getIsShown(), each.shownAfter) << at;
        pressBack();
    }
}

// A new player meets the war's stages at the first start at the war's team level, over the town, and never
// again: the town comes up at every later start.
TEST_F(ClanWarJourneys, TheWarsStagesGreetANewPlayerOnceAtTheWarsLevel) {
    seenClanWarPresentation = false;
    login();
    const int warLevel = MechanicStorage::CLAN_PVP->teamLevel;
    struct Start {
        int level;
        std::string_view window;
    };
    for (const Start& start :
         {Start{warLevel - 1, ""}, Start{warLevel, "guild_war_presentation_window_not_champion_2"},
          Start{warLevel, ""}}) {
        arrange([&start](sandbox::Call& call) { call.player.set("level", start.level); });
        rest();
        EXPECT_EQ(topWindowName(), start.window) << start.level;
        if (!start.window.empty())
            pressBack();
    }
}

} // namespace velmora::test
