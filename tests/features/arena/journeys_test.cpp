// The classic arena played by taps from the town, against the sandbox's rivals.

#include "base/game_timer.h"
#include "base/translate.h"
#include "controls/list.h"
#include "display/stage.h"
#include "features/arena/model/arena_description.h"
#include "features/arena/model/player_arena_data.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/battles_manager.h"
#include "features/battles/ui/battle_screen.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/ui/shop_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/arena.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <set>

namespace velmora::test {
namespace {

class ArenaJourney : public GameTest {
protected:
    PlayerRefillableEntry& refillable(int id) const { return *player().refillable->getById(id); }
    PlayerRefillableEntry& tries() const { return refillable(DataStorage::arena().arena.refillableBattleId); }
    PlayerRefillableEntry& cooldown() const {
        return refillable(DataStorage::arena().arena.refillableCooldownId);
    }

    /// Past the windows that greet the login, into the arena from the town.
    void openTheArena() {
        GamePopupManager::closeAll();
        tap("button_arena");
    }

    void openTheGrandArena() {
        GamePopupManager::closeAll();
        tap("button_grand");
    }

    /// Plays the battle that the attack has started, on auto and at once.
    void fightToTheEnd() {
        test::fightToTheEnd(*this);
        rest();
    }

    /// The attack picker when the player has more heroes than a team holds.
    void startIfAsked() {
        rest();
        if (isShown("button_start"))
            tap("button_start");
    }
};

TEST_F(ArenaJourney, ANewcomerGetsADefenceAndAPlaceAndClimbsByAWin) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.set("level", 10);
        // Strong enough to beat the rivals at the bottom of the ladder.
        for (int id : {1, 2, 3})
            call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 60, 6, 10));
    });
    tap("button_arena");
    EXPECT_EQ(topWindowName(), "arena");
    EXPECT_EQ(network().calls("arenaSetHeroes").size(), 1u);
    EXPECT_EQ(network().calls("arenaFindEnemies").size(), 1u);
    const int start = player().arena->getPlace();
    ASSERT_GT(start, 0);
    EXPECT_EQ(text("tf_place"), std::to_string(start));
    ASSERT_TRUE(isShown("player_3"));

    const int coins = player().inventory->getItemCount(DataStorage::coin().getByIdent("arena"));
    const int target = player().arena->getEnemies()->front()->place();
    tap("player_1/button_attack");
    fightToTheEnd();

    ASSERT_EQ(topWindowName(), "arenaVictoryPopup");
    EXPECT_EQ(text("tf_place_before"), std::to_string(start));
    EXPECT_EQ(text("tf_place_after"), std::to_string(target));
    EXPECT_EQ(player().arena->getPlace(), target);
    EXPECT_GT(player().inventory->getItemCount(DataStorage::coin().getByIdent("arena")), coins);
    tap("button_ok");
    EXPECT_EQ(text("tf_place"), std::to_string(target));
    expectModelMatchesFreshLogin();
}

TEST_F(ArenaJourney, LeavingTheBattleEarlyStillShowsTheResultThatMovedThePlace) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 10); });
    tap("button_arena");
    const int start = player().arena->getPlace();
    tap("player_3/button_attack");
    startIfAsked();
    waitUntil(isBattleShown);
    waitForBattleTime(*this, *BattleScreen::instance().thread(), 2);
    leaveTheBattle(*this);
    settle();
    const std::string shown = topWindowName();
    EXPECT_TRUE(shown == "arenaVictoryPopup" || shown == "mission_defeat") << shown;
    if (shown == "arenaVictoryPopup") {
        EXPECT_EQ(text("tf_place_before"), std::to_string(start));
        EXPECT_EQ(text("tf_place_after"), std::to_string(player().arena->getPlace()));
    }
    expectModelMatchesFreshLogin();
}

TEST_F(ArenaJourney, ANewPlayersFirstRivalsAreWithinHisReach) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 10); });
    tap("button_arena");
    const int start = player().arena->getPlace();
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(start, static_cast<int>(call.document("arena", "ladder")["arena"].size())) << "at the foot";
    });
    std::vector<std::pair<int, int>> offered;
    for (const auto& enemy : *player().arena->getEnemies())
        offered.emplace_back(enemy->place(), enemy->power());
    ASSERT_EQ(offered.size(), 3u);
    int power = 0;
    onServer([&](sandbox::Call& call) { power = sandbox::defencePower(call, call.player, "arena"); });
    ASSERT_GT(power, 0);
    for (const auto& [place, enemyPower] : offered) {
        EXPECT_GE(place, start - 30) << "offered from near his own place";
        EXPECT_LT(enemyPower, 5 * power) << "place " << place;
    }
    // The nearest is the weakest, and he is beaten.
    const auto [target, weakest] = offered.back();
    EXPECT_LT(weakest, power);
    tap("player_3/button_attack");
    startIfAsked();
    fightToTheEnd();
    ASSERT_EQ(topWindowName(), "arenaVictoryPopup");
    EXPECT_EQ(player().arena->getPlace(), target);
}

// A team that opens the arena long after the novices' levels enters above them, at the rivals' foot, and
// meets rivals that are no novices and of whom the weakest falls; the player who stood among the novices is a
// place lower.
TEST_F(ArenaJourney, ALateNewcomerEntersAboveTheNovicesAmongRivalsOfHisStrength) {
    login();
    const std::string other = "-5";
    std::vector<std::string> rivals;
    arrange([&](sandbox::Call& call) {
        call.player.set("level", 35);
        for (int id : {1, 2, 3, 4, 5})
            call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 35, 2, 4));
        rivals = sandbox::arenaRivals(call);
        Json ladder = call.document("arena", "ladder");
        std::vector<std::string> ids = ladder["arena"].asStrings();
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(rivals.size()) + 1, other);
        ladder.set("arena", ids);
        call.document("user", other)
            .merge(Json::object({{"id", other}, {"nickname", "Other"}, {"level", 12}}));
    });
    tap("button_arena");
    const int start = player().arena->getPlace();
    EXPECT_EQ(start, static_cast<int>(rivals.size()) + 1);
    onServer([&](sandbox::Call& call) {
        const std::vector<std::string> ids = call.document("arena", "ladder")["arena"].asStrings();
        EXPECT_EQ(ids.at(rivals.size() + 2), other) << "a place lower";
    });
    int power = 0;
    onServer([&](sandbox::Call& call) { power = sandbox::defencePower(call, call.player, "arena"); });
    for (const auto& enemy : *player().arena->getEnemies())
        EXPECT_TRUE(std::ranges::count(rivals, enemy->id())) << "place " << enemy->place();
    const auto& nearest = *player().arena->getEnemies()->back();
    EXPECT_LT(nearest.power(), power);
    const int target = nearest.place();
    tap("player_3/button_attack");
    fightToTheEnd();
    ASSERT_EQ(topWindowName(), "arenaVictoryPopup");
    EXPECT_EQ(player().arena->getPlace(), target);
}

// The veteran comes with the day's tries spent, and each hour brings one back. The count in the open window
// is the model's at every moment: one fewer after an attack, with the wait begun, and one more with the hour,
// the wait over.
TEST_F(ArenaJourney, TheBattlesLeftFollowTheAttackAndTheHourWhileTheWindowIsOpen) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    constexpr int HOUR_MS = 3600 * 1000;
    waitLong(*this, 2 * HOUR_MS + 2000);
    tap("button_arena");
    EXPECT_EQ(text("battle_count_panel/tf_value"), "2 / 5");

    tap("player_3/button_attack");
    startIfAsked();
    fightToTheEnd();
    pressBack();
    rest();
    ASSERT_EQ(topWindowName(), "arena");
    EXPECT_EQ(text("battle_count_panel/tf_value"), "1 / 5");
    EXPECT_TRUE(isShown("cooldowns_panel"));

    waitLong(*this, HOUR_MS + 2000);
    EXPECT_EQ(text("battle_count_panel/tf_value"), "2 / 5");
    EXPECT_FALSE(isShown("cooldowns_panel"));
    expectModelMatchesFreshLogin();
}

TEST_F(ArenaJourney, WithoutTriesOrWhileTheWaitRunsTheAttackGoesOnAfterTheRefill) {
    login(Profile::Veteran);
    openTheArena();
    ASSERT_EQ(tries().value(), 0);
    const int gems = player().starmoney();

    tap("player_3/button_attack");
    EXPECT_EQ(topWindowName(), "arena_battle");
    tap("button_buy");
    startIfAsked();
    fightToTheEnd();
    EXPECT_EQ(tries().value(), tries().maxValue() - 1);
    EXPECT_EQ(cooldown().value(), 0);
    EXPECT_LT(player().starmoney(), gems);
    pressBack();
    rest();

    tap("player_1/button_attack");
    EXPECT_EQ(topWindowName(), "arena_cooldown");
    tap("btn_skip_cooldown");
    startIfAsked();
    fightToTheEnd();
    EXPECT_EQ(tries().value(), tries().maxValue() - 2);
    EXPECT_EQ(network().calls("arenaAttack").size(), 2u);
    expectModelMatchesFreshLogin();
}

TEST_F(ArenaJourney, TheRulesOfBothArenasWriteTheirLastPlacesInDigitGroups) {
    login(Profile::Veteran);
    openTheArena();
    tap("btn_rules");
    EXPECT_TRUE(showsText("Place 201-100 000"));
    EXPECT_TRUE(showsText("Place 2-3"));
    GamePopupManager::closeAll();

    tap("button_grand");
    tap("button_rules");
    EXPECT_TRUE(showsText("-100 000"));
}

TEST_F(ArenaJourney, NewRivalsAreOthersAboveThePlayerInBothArenas) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const auto places = [](const PlayerArenaData& arena) {
        std::set<int> shown;
        for (const auto& enemy : *arena.getEnemies())
            shown.insert(enemy->place());
        return shown;
    };
    const auto expectOthersAbove = [](const std::set<int>& before, const std::set<int>& after, int own) {
        EXPECT_EQ(after.size(), 3u);
        EXPECT_NE(after, before) << "new rivals, not the same again";
        for (int place : after) {
            EXPECT_LT(place, own);
            EXPECT_GE(place, own - 30);
        }
    };

    tap("button_arena");
    const std::set<int> classic = places(*player().arena);
    wait(3000);
    tap("button_rerollEnemies");
    rest();
    expectOthersAbove(classic, places(*player().arena), player().arena->getPlace());
    GamePopupManager::closeAll();

    tap("button_grand");
    tap("button_start");
    const std::set<int> grand = places(*player().grand);
    tap("button_refresh");
    rest();
    expectOthersAbove(grand, places(*player().grand), player().grand->getPlace());
    expectModelMatchesFreshLogin();
}

TEST_F(ArenaJourney, TheVeteranSetsHisDefenceWatchesItAndSeesARivalAttackItOnANewDay) {
    login(Profile::Veteran);
    openTheArena();
    const std::string power = text("tf_my_power");
    tap("btn_team");
    tap("member_4");
    const std::string picked = text("tf_my_power");
    EXPECT_NE(picked, power);
    tap("button_start");
    EXPECT_EQ(topWindowName(), "arena");
    EXPECT_EQ(text("tf_my_power"), picked);
    EXPECT_EQ(player().arena->getDefenders()[0].size(), 4u);

    tap("btn_logs");
    ASSERT_EQ(topWindowName(), "ArenaLogPopup");
    // The second row is a defence: the rival attacked from below.
    tap("button_camera#1");
    fightToTheEnd();
    EXPECT_FALSE(isBattleShown());
    EXPECT_EQ(network().calls("battleGetReplay").size(), 1u);
    tap("button_info#1");
    EXPECT_NE(topWindowName(), "ArenaLogPopup");
    pressBack();
    pressBack();
    EXPECT_EQ(topWindowName(), "arena");

    // A defence of one weak hero, which the rival below is sure to beat.
    arrange([](sandbox::Call& call) {
        call.player.objectAt("heroes").set(4, sandbox::makeUnit(call, 4, 1));
        call.player.objectAt("arena").set("heroes", std::vector<int>{4});
    });
    tap("button_arena");
    const int place = player().arena->getPlace();
    skipToServerTime(GameTimer::instance().nextDayTimestamp() + 5);
    wait(1100);
    settle();
    rest();
    EXPECT_EQ(player().arena->getPlace(), place + 1);
    EXPECT_EQ(text("tf_place"), std::to_string(place + 1));
    tap("btn_logs");
    EXPECT_TRUE(isShown("tf_defence_defeat"));
    EXPECT_EQ(text("tf_place_down"), std::to_string(place + 1)) << "the place that the attacker left";
    expectModelMatchesFreshLogin();
}

// The veteran's defence of yesterday was decided after the server's engine changed: the client's re-run of it
// sees the other side win, so in place of the statistics the entry shows both teams, with word of the newer
// engine.
TEST_F(ArenaJourney, ADefenceThatTheClientsEngineDoesNotFollowShowsItsTeams) {
    login(Profile::Veteran);
    openTheArena();
    tap("btn_logs");
    tap("button_info#3");
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText(Translate::translate("UI_ARENA_INCORRECT_VERSION_HIGH")));
    pressBack();
    ASSERT_TRUE(showsText(Translate::translate("UI_POPUP_ARENA_LOG_DEFENCE_DEFEAT")));
    EXPECT_EQ(text("player_1/tf_label_nickname"), Translate::translate("UI_POPUP_ARENA_LOG_ENEMY"));
    EXPECT_EQ(text("player_2/tf_label_nickname"), Translate::translate("UI_POPUP_ARENA_LOG_YOU"));
    EXPECT_TRUE(isShown("player_2/hero$4"));
    pressBack();
    EXPECT_EQ(topWindowName(), "ArenaLogPopup");
    // A battle that the client's engine follows shows its statistics.
    tap("button_info#2");
    EXPECT_EQ(topWindowName(), "BattleStatisticsPopup");
}

// A replay that the server could not give for a moment is asked for again at the next click.
TEST_F(ArenaJourney, AReplayRefusedForAMomentIsAskedForAgainAtTheNextClick) {
    login(Profile::Veteran);
    bool busy = true;
    server().registry().afterCall([&](sandbox::Call& call) {
        if (call.name == "battleGetReplay" && std::exchange(busy, false))
            call.response = sandbox::softError("Busy", "Try again in a moment.");
    });
    openTheArena();
    tap("btn_logs");
    tap("button_camera");
    rest();
    ASSERT_FALSE(isBattleShown());
    if (topWindowName() != "ArenaLogPopup")
        pressBack();
    tap("button_camera");
    fightToTheEnd();
    EXPECT_EQ(network().calls("battleGetReplay").size(), 2u);
}

// A newcomer's log holds no battles: the window is as short as the words that say so, which stand inside the
// list's frame.
TEST_F(ArenaJourney, AnEmptyLogIsAsShortAsItsWords) {
    login(Profile::Veteran);
    openTheArena();
    tap("btn_logs");
    const double fullHeight = element("list_backdrop").getBounds(&stage()).height;
    pressBack();

    arrange([](sandbox::Call& call) {
        Json arena = call.player.objectAt("arena");
        arena.remove("log");
        arena.remove("pastPending");
    });
    openTheArena();
    tap("btn_logs");
    ASSERT_EQ(topWindowName(), "ArenaLogPopup");
    const Rect frame = element("list_backdrop").getBounds(&stage());
    const Rect words = element("tf_no_log").getBounds(&stage());
    EXPECT_LT(frame.height, fullHeight / 2);
    EXPECT_GT(words.height, 0);
    EXPECT_EQ(frame.intersection(words), words);
}

TEST_F(ArenaJourney, TheVeteranPlaysAGrandSeriesAgainstARivalWithHiddenTeams) {
    login(Profile::Veteran);
    openTheGrandArena();
    ASSERT_EQ(topWindowName(), "grandArena");
    tap("button_defenders");
    for (int team = 0; team < 3; ++team)
        tap("button_start");
    EXPECT_EQ(topWindowName(), "grandArena");
    EXPECT_EQ(network().calls("grandSetHeroes").size(), 1u);

    tap("button_start");
    ASSERT_TRUE(isShown("enemy$2"));
    // The best of the three shows the fewest teams.
    tap("enemy$0/button_attack");
    const auto& enemy = *player().grand->getEnemies();
    EXPECT_TRUE(isShown("tf_label_enemy_team_hidden") || enemy.front()->getTeam(2).empty());
    for (int team = 0; team < 3; ++team) {
        if (!isShown("enemy_team_list"))
            EXPECT_EQ(text("tf_label_enemy_team_hidden"),
                      *DataStorage::rule().arenaRule->resolveGrandHideTopMessage(
                          enemy.front()->place() <= 50 ? 1 : 2));
        tap("button_start");
    }
    int between = 0;
    for (int battle = 0; battle < 3; ++battle) {
        fightToTheEnd();
        if (topWindowName() != "GrandBattleResultSinglePopup")
            break;
        ++between;
        EXPECT_THAT(text("tf_score"), testing::MatchesRegex("[0-1] : [0-1]"));
        tap("button_continue");
    }
    EXPECT_GE(between, 1) << "a series has two battles at least";
    EXPECT_EQ(topWindowName(), "mission_defeat") << "his saved teams are no match for the best rival offered";
    EXPECT_EQ(network().calls("grandAttack").size(), 1u);
    expectModelMatchesFreshLogin();
}

TEST_F(ArenaJourney, TheVeteranWinsAGrandSeriesAgainstTheWeakestRivalOfferedAndTakesHisPlace) {
    login(Profile::Veteran);
    openTheGrandArena();
    ASSERT_EQ(topWindowName(), "grandArena");
    const int from = player().grand->getPlace();
    tap("button_start");
    ASSERT_TRUE(isShown("enemy$2"));
    // The enemies stand best first: the last offered is the weakest, a few places above him.
    const int target = player().grand->getEnemies()->back()->place();
    ASSERT_LT(target, from);
    tap("enemy$2/button_attack");
    for (int team = 0; team < 3; ++team)
        tap("button_start");
    for (int battle = 0; battle < 3; ++battle) {
        fightToTheEnd();
        if (topWindowName() != "GrandBattleResultSinglePopup")
            break;
        tap("button_continue");
    }
    ASSERT_EQ(topWindowName(), "GrandBattleResultFinalPopup");
    EXPECT_EQ(text("tf_place_before"), toText(from));
    EXPECT_EQ(text("tf_place_after"), toText(target));
    EXPECT_TRUE(isShown("battles$1")) << "two won battles at least";
    tap("button_continue");
    rest();
    EXPECT_EQ(player().grand->getPlace(), target);
    expectModelMatchesFreshLogin();
}

TEST_F(ArenaJourney, TheVeteranCollectsHisCoinsAndLooksBackOverHisGrandBattles) {
    login(Profile::Veteran);
    openTheGrandArena();
    const auto* coin = DataStorage::coin().getByIdent("grand_arena");
    const int owned = player().inventory->getItemCount(coin);
    const int farmed = player().grand->currentCoins();
    ASSERT_GT(farmed, 0);
    tap("button_collect");
    EXPECT_EQ(player().inventory->getItemCount(coin), owned + farmed);
    EXPECT_EQ(text("tf_amount"), "0");
    // Until the next coin there is nothing to collect.
    EXPECT_FALSE(as<ClipButton>(element("button_collect").companion())->isEnabled());

    tap("button_logs");
    // The oldest attack of the log, at its foot, is its only series of three; the second its only one of two.
    wheel(centerOf(&element("button_open#3")), -10);
    tap("button_open#4");
    EXPECT_TRUE(isShown("battles$2"));
    tap("battles$1/button_replay");
    fightToTheEnd();
    EXPECT_EQ(network().calls("battleGetReplay").size(), 1u);
    pressBack();
    pressBack();

    tap("button_rules");
    EXPECT_EQ(text("tf_place"), "64");
    EXPECT_THAT(text("tf_label_reward"), testing::HasSubstr("37"));
    // Grand arena coins come by the hour.
    EXPECT_TRUE(showsText("125 an hour"));
    pressBack();
    pressBack();
    tap("button_arena");
    tap("btn_rules");
    EXPECT_EQ(text("tf_place"), "37");
    expectModelMatchesFreshLogin();
}

// Back after weeks away, the player collects a heap of coins whose panel widens as they land: it stays on the
// row of the gems beside it, though the row was laid out again while a landing coin had knocked its icon up.
TEST_F(ArenaJourney, CoinsCollectedLeaveTheirPanelOnItsRow) {
    server().options().returning = true;
    login(Profile::Veteran);
    openTheGrandArena();
    const PopupResourceList& bar = *GamePopupManager::instance().resourcePanel().panel();
    ASSERT_EQ(bar.numChildren(), 1);
    const auto& row = static_cast<const Sprite&>(*bar.getChildAt(0));
    ASSERT_EQ(row.numChildren(), 2);
    const DisplayObject& coins = *row.getChildAt(1);
    const Rect before = coins.getBounds(&stage());
    tap("button_collect");
    wait(5000);
    rest();
    const Rect after = coins.getBounds(&stage());
    EXPECT_GT(after.width, before.width) << "the amount has a digit more";
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.y, row.getChildAt(0)->getBounds(&stage()).y);
}

TEST_F(ArenaJourney, FullTriesAreNotSoldAgain) {
    login(Profile::Veteran);
    openTheGrandArena();
    ASSERT_EQ(topWindowName(), "grandArena");
    const PlayerRefillableEntry& grandTries = refillable(DataStorage::arena().grand.refillableBattleId);
    ASSERT_EQ(grandTries.value(), grandTries.maxValue());

    tap("battle_count_panel/battle_count_refillable/btn_plus");
    EXPECT_TRUE(showsText("Your battles are full already: fight before you buy more."));
    EXPECT_NE(topWindowName(), "grand_arena_battle");
    EXPECT_TRUE(network().calls("grandBuyBattles").empty());
}

// The player's place and his power head the window side by side: their labels stand on one line, however
// large the figure under each.
TEST_F(ArenaJourney, ThePlaceAndThePowerAreLabelledOnOneLine) {
    login(Profile::Veteran);
    openTheArena();
    ASSERT_EQ(topWindowName(), "arena");
    EXPECT_NEAR(element("tf_label_place").getBounds(&stage()).y,
                element("tf_label_my_power").getBounds(&stage()).y, 1);
}

// The defence stands in the middle of its box, not at its left with a gap at the right.
TEST_F(ArenaJourney, TheDefenceStandsInTheMiddleOfItsBox) {
    login(Profile::Veteran);
    openTheArena();
    ASSERT_EQ(topWindowName(), "arena");
    const auto* team = dynamic_cast<const List*>(&element("team_list_container"));
    ASSERT_TRUE(team);
    ASSERT_EQ(team->length(), 5);
    Rect shown = team->rendererAt(0)->getBounds(team);
    for (int index = 1; index < team->length(); ++index)
        shown = shown.united(team->rendererAt(index)->getBounds(team));
    EXPECT_NEAR(shown.x + shown.width / 2, team->actualWidth() / 2, 1);
}

// The two arenas share their log, shop and rules buttons, and set them in one order along the window's foot.
TEST_F(ArenaJourney, BothArenasOrderTheirSharedButtonsAlike) {
    login(Profile::Veteran);
    const auto leftToRight = [](std::initializer_list<const char*> names) {
        std::vector<float> xs;
        for (const char* name : names)
            xs.push_back(element(name).getBounds(&stage()).x);
        return std::ranges::is_sorted(xs);
    };
    openTheArena();
    EXPECT_TRUE(leftToRight({"btn_logs", "btn_shop", "btn_rules"}));
    openTheGrandArena();
    EXPECT_TRUE(leftToRight({"button_logs", "button_shop", "button_rules"}));
}

TEST_F(ArenaJourney, TheArenaButtonsLeadToTheirShopsAndTheRating) {
    login(Profile::Veteran);
    openTheArena();
    tap("btn_shop");
    ASSERT_EQ(topWindowName(), "store");
    EXPECT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::ARENA);
    GamePopupManager::closeAll();

    // The grand arena's coins buy in a shop of their own.
    tap("button_grand");
    tap("button_shop");
    ASSERT_EQ(topWindowName(), "store");
    ASSERT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::GRAND_ARENA);
    const CoinDescription* coin = DataStorage::coin().getByIdent(CoinDescription::GRAND_ARENA);
    const int coins = player().inventory->getItemCount(coin);
    tap("button_buy");
    settle();
    EXPECT_LT(player().inventory->getItemCount(coin), coins);
    EXPECT_TRUE(isShown("tf_bought"));
    expectModelMatchesFreshLogin();
    GamePopupManager::closeAll();

    tap("button_grand");
    tap("button_top");
    EXPECT_EQ(topWindowName(), "rating");
}

// A game that stutters lets two taps land on a refill before it has left and locked the screen. The tries and
// the end of the wait are bought once, and the attack that waited for them goes on to the battle's end.
TEST_F(ArenaJourney, ARefillTappedTwiceInOneFrameIsBoughtOnceAndTheAttackGoesOn) {
    login(Profile::Veteran);
    openTheArena();
    ASSERT_EQ(tries().value(), 0);
    const int gems = player().starmoney();
    const int triesPrice = tries().refillCost().starmoney;

    tap("player_3/button_attack");
    ASSERT_EQ(topWindowName(), "arena_battle");
    tapTwiceInOneFrame("button_buy");
    EXPECT_EQ(network().calls("arenaBuyBattles").size(), 1u);
    EXPECT_NE(topWindowName(), "message_popup") << "no tries full";
    startIfAsked();
    fightToTheEnd();
    EXPECT_EQ(topWindowName(), "arenaVictoryPopup");
    EXPECT_EQ(tries().value(), tries().maxValue() - 1);
    EXPECT_EQ(player().starmoney(), gems - triesPrice);
    pressBack();
    rest();

    tap("player_1/button_attack");
    ASSERT_EQ(topWindowName(), "arena_cooldown");
    tapTwiceInOneFrame("btn_skip_cooldown");
    EXPECT_EQ(network().calls("arenaSkipCooldown").size(), 1u);
    EXPECT_NE(topWindowName(), "message_popup") << "no rest over";
    startIfAsked();
    fightToTheEnd();
    EXPECT_EQ(tries().value(), tries().maxValue() - 2);
    EXPECT_EQ(network().calls("arenaAttack").size(), 2u);
    expectModelMatchesFreshLogin();
}

// While a request waits, the arena's windows take no taps on their buttons; a second tap that lands in one
// frame, before the request has left and locked the screen, closed the window as a tap beside it does. The
// grand arena's coins and the classic one's new rivals are asked for once, and their windows stay.
TEST_F(ArenaJourney, ARequestTappedTwiceInOneFrameGoesOnceAndLeavesItsWindowOpen) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tap("button_grand");
    const int farmed = player().grand->currentCoins();
    ASSERT_GT(farmed, 0);
    tapTwiceInOneFrame("button_collect");
    EXPECT_EQ(network().calls("grandFarmCoins").size(), 1u);
    EXPECT_EQ(topWindowName(), "grandArena");
    EXPECT_EQ(text("tf_amount"), "0");

    GamePopupManager::closeAll();
    tap("button_arena");
    tapTwiceInOneFrame("button_rerollEnemies");
    EXPECT_EQ(network().calls("arenaFindEnemies").size(), 1u);
    EXPECT_EQ(topWindowName(), "arena");
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
