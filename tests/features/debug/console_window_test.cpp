#include "base/formatters.h"
#include "base/global.h"
#include "battle/core/version.h"
#include "controls/button.h"
#include "controls/label.h"
#include "controls/scroller.h"
#include "controls/text_input.h"
#include "display/text/text_block.h"
#include "features/battles/model/battle_presets.h"
#include "features/battles/model/battle_results.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/battles/ui/scene/hero_view.h"
#include "features/campaign/ui/mission_reward.h"
#include "features/chat/ui/chat_popup.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/debug/model/log_aggregator.h"
#include "features/debug/ui/battle_balance.h"
#include "features/debug/ui/log_view.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/heroes/ui/hero_selector.h"
#include "features/league/model/league_lib.h"
#include "features/league/model/league_manager.h"
#include "features/new_year/new_year_season.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_entry.h"
#include "features/tower/model/player_tower.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/tutorial/overlay.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/error_controller.h"
#include "game/ui/shell/error_screens.h"
#include "platform/application.h"
#include "platform/input.h"
#include "sandbox/adventure.h"
#include "sandbox/global_clan_war.h"
#include "sandbox/server.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"

#include <gmock/gmock.h>
#include <limits>
#include <span>

namespace velmora::test {
namespace {

using testing::HasSubstr;

class ConsoleWindow : public GameTest {
protected:
    void SetUp() override {
        clientConfig.console = true;
        login(Profile::Veteran);
    }
    void open() {
        pressKey(Key::Backquote);
        rest();
        ASSERT_TRUE(isShown("log_console"));
    }
    TextInput& input() { return dynamic_cast<TextInput&>(element("log_console/console_input")); }
    void enter(const std::string& line) {
        input().setText(line);
        pressKey(Key::Enter);
        rest();
    }
    /// The labels of the log list, each the lines of one part of it.
    std::vector<const Label*> logLabels() {
        std::vector<const Label*> labels;
        if (isShown("log_console/log_list"))
            for (const Ref<DisplayObject>& each :
                 dynamic_cast<Sprite&>(element("log_console/log_list")).children())
                labels.push_back(&dynamic_cast<const Label&>(*each));
        return labels;
    }
    std::string logText() {
        std::string text;
        for (const Label* label : logLabels())
            text += concat(text.empty() ? "" : "\n", label->text());
        return text;
    }
    /// Each line, typed into a freshly opened console, leaves its window on top.
    void expectEachOpens(std::span<const std::pair<const char*, const char*>> cases) {
        for (const auto& [line, window] : cases) {
            open();
            enter(line);
            EXPECT_EQ(topWindowName(), window) << line;
            GamePopupManager::closeAll();
            rest();
        }
    }
    /// Each line, typed into the console, answers that text there and opens no window.
    void expectEachAnswers(std::span<const std::pair<const char*, const char*>> cases) {
        open();
        for (const auto& [line, answer] : cases) {
            enter(line);
            EXPECT_EQ(logText(), answer) << line;
            EXPECT_EQ(GamePopupManager::instance().popupCount(), 0) << line;
        }
    }
};

TEST_F(ConsoleWindow, OpensWithTheBackquoteListsTheCommandsAndRunsThem) {
    EXPECT_FALSE(isShown("log_console"));
    open();
    EXPECT_EQ(logText(), "");
    tap("log_group_console");
    EXPECT_THAT(logText(), HasSubstr("commands: version"));
    EXPECT_THAT(logText(), HasSubstr("commands: testDialog_levelUp(int, int)"));

    enter("no such thing");
    EXPECT_EQ(logText(), "Command not found: no such thing");
    enter("version");
    EXPECT_FALSE(isShown("log_console"));
    EXPECT_TRUE(showsText(GameContext::instance().appVersion()));
    expectModelMatchesFreshLogin();
}

// The list kept a copy of every line that a ticked class logged, long after the class had dropped it.
TEST_F(ConsoleWindow, ShowsNoMoreLinesThanTheTickedClassesKeep) {
    open();
    tap("log_group_console");
    enter("log answer");
    LogAggregator::instance().file("console::commands", "after");
    EXPECT_EQ(logText(), "answer\ncommands: after") << "a ticked class's line comes under the answer";

    for (size_t i = 0; i < Log::MAX_RECORDS + 50; ++i)
        LogAggregator::instance().file("console::commands", concat("line ", i));
    long kept = 0;
    for (const Ref<LogGroup>& group : LogAggregator::instance().getLogs())
        for (const Ref<Log>& log : group->getLogs())
            kept += group->name == "console" ? static_cast<long>(log->getRecords().size()) : 0;
    const std::string shown = logText();
    const long lines = std::ranges::count(shown, '\n') + 1;
    EXPECT_LE(lines, kept);
    EXPECT_GE(lines, static_cast<long>(Log::MAX_RECORDS)) << "the flooding class's lines, all that it keeps";
    EXPECT_TRUE(shown.ends_with(concat("commands: line ", Log::MAX_RECORDS + 49)))
        << shown.substr(shown.size() - 80);
}

// The list was one text, drawn in one picture of at most 4096 pixels a side: a long line, or a thousand
// short ones, shrank every line of it into a blur.
TEST_F(ConsoleWindow, KeepsEveryLineSharpHoweverLongOrManyTheyAre) {
    open();
    tap("log_group_console");
    for (size_t i = 0; i < Log::MAX_RECORDS; ++i)
        LogAggregator::instance().file("console::commands", concat("line ", i));
    LogAggregator::instance().file("console::commands", std::string(50'000, 'x'));
    // A battle's listing is one record of many short lines.
    std::string listing = "14.92:";
    for (int i = 0; i < 2'000; ++i)
        listing += "\n  effect 2 Buff remove";
    LogAggregator::instance().file("console::commands", listing);
    LogAggregator::instance().file("console::commands", "the newest");
    rest();
    ASSERT_FALSE(logLabels().empty());
    const double listWidth = element("log_console/log_list").parent()->getBounds(nullptr).width;
    for (const Label* label : logLabels()) {
        const Rect drawn = label->getBounds(nullptr);
        EXPECT_LE(drawn.width, listWidth);
        EXPECT_LE(drawn.height, SystemText::MAX_PICTURE_SIDE) << "a taller text is drawn smaller than shown";
    }
    EXPECT_EQ(std::ranges::count(logText(), 'x'), 50'000) << "the long line goes on across the labels";
    EXPECT_TRUE(logText().ends_with("commands: the newest"));
    const Rect console = element("log_console").getBounds(nullptr);
    const double newest = logLabels().back()->getBounds(nullptr).bottom();
    EXPECT_TRUE(newest > console.y && newest <= console.bottom()) << "the list shows its newest line";
    EXPECT_TRUE(logLabels().back()->visible());
    EXPECT_FALSE(logLabels().front()->visible()) << "a label out of sight is not drawn, which takes long";
}

TEST_F(ConsoleWindow, APackagesBoxIsTickedExactlyWhileAllOfItsClassesAre) {
    // A millisecond apart, so that the list orders them by time.
    LogAggregator::instance().file("probe::first", "one");
    wait(1);
    LogAggregator::instance().file("probe::second", "two");
    wait(1);
    LogAggregator::instance().file("probe::first", "three");
    open();
    // A package that comes after the console is made is listed last.
    dynamic_cast<ScrollContainer&>(element("log_groups"))
        .scrollToPosition(UNSET, std::numeric_limits<double>::max());
    rest();
    const auto ticked = [](std::string_view box) { return bound<Check>(box).isSelected(); };
    tap("log_group_probe");
    EXPECT_TRUE(ticked("log_probe_first") && ticked("log_probe_second"));
    EXPECT_EQ(logText(), "first: one\nsecond: two\nfirst: three");
    EXPECT_EQ(text("log_probe_first"), "first (2)");

    tap("log_probe_first");
    EXPECT_FALSE(ticked("log_group_probe"));
    EXPECT_EQ(logText(), "second: two");
    tap("log_probe_first");
    EXPECT_TRUE(ticked("log_group_probe"));
}

TEST_F(ConsoleWindow, BringsBackTheLastLineAfterARestartAndCompletes) {
    open();
    enter("no such thing");
    restart();
    open();
    pressKey(Key::Up);
    EXPECT_EQ(input().text(), "no such thing");

    input().setText("testd");
    pressKey(Key::Tab);
    const std::string first = input().text();
    EXPECT_THAT(first, HasSubstr("testDialog_"));
    pressKey(Key::Tab);
    EXPECT_NE(input().text(), first);
    EXPECT_THAT(input().text(), HasSubstr("testDialog_"));
    expectModelMatchesFreshLogin();
}

// A click on a tick box or on the lines took the focus from the command line: what was typed next went
// nowhere, and Enter ran the empty line and hid the console.
TEST_F(ConsoleWindow, KeepsTheCommandLineFocusedWhateverIsClickedInIt) {
    open();
    for (const char* clicked : {"log_group_console", "log_console/log_list"}) {
        tap(clicked);
        typeText("battleVersion");
        EXPECT_EQ(input().text(), "battleVersion") << clicked;
        pressKey(Key::Enter);
        rest();
        EXPECT_EQ(logText(), std::to_string(battle::Version::current())) << clicked;
    }
}

// A line that the history or the completion brings back puts the caret at its end, even the line typed.
TEST_F(ConsoleWindow, PutsTheCaretAtTheEndOfTheLineBroughtBack) {
    open();
    enter("no such thing");
    for (const auto& [typed, key] : {std::pair{"no such thing", Key::Up}, {"testDialog_levelUp", Key::Tab}}) {
        input().setText(typed);
        input().setCaretIndex(2);
        pressKey(key);
        EXPECT_EQ(input().text(), typed);
        EXPECT_EQ(input().caretIndex(), static_cast<int>(std::string_view(typed).size())) << typed;
    }
}

TEST_F(ConsoleWindow, KeepsTheTypedTextWhenTheBackquoteHidesAndShowsIt) {
    open();
    input().setText("half typed");
    pressKey(Key::Backquote);
    EXPECT_FALSE(isShown("log_console"));
    pressKey(Key::Backquote);
    EXPECT_EQ(input().text(), "half typed");

    // The backquote also types itself, where the caret stood; the caret comes back there with the text.
    input().setCaretIndex(4);
    pressKey(Key::Backquote);
    pressKey(Key::Backquote);
    typeText("`");
    EXPECT_EQ(input().text(), "half typed");
    EXPECT_EQ(input().caretIndex(), 4);
}

// Hidden, the console left the chat's field without the keyboard: what was typed went nowhere until it was
// clicked.
TEST_F(ConsoleWindow, GivesTheKeyboardBackToTheChatWhenItHides) {
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME);
    rest();
    tap("tf_message_input");
    const WeakRef<TextInput> chat = TextInput::focused();
    ASSERT_TRUE(chat);
    typeText("hel");
    open();
    typeText("`");
    pressKey(Key::Backquote);
    // The key types itself too, now into the chat's field: that is undone as in the command line.
    typeText("`");
    typeText("lo");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->text(), "hello");
    EXPECT_FALSE(isShown("log_console"));
}

// A click on a tick box while the console was over the chat made the command line forget the chat: hidden
// again, the console left no field with the keyboard.
TEST_F(ConsoleWindow, GivesTheKeyboardBackToTheChatAfterAClickOnItsOwnPanel) {
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME);
    rest();
    tap("tf_message_input");
    const WeakRef<TextInput> chat = TextInput::focused();
    ASSERT_TRUE(chat);
    open();
    tap("log_group_console");
    EXPECT_TRUE(input().hasFocus());
    pressKey(Key::Backquote);
    typeText("hi");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->text(), "hi");
}

TEST_F(ConsoleWindow, OpensWindowsWithMadeUpValues) {
    open();
    enter("testDialog_levelUp 5 ! 4");
    EXPECT_EQ(topWindowName(), "player_level_up:5");
    GamePopupManager::closeAll();
    rest();

    open();
    enter("quizStart");
    EXPECT_TRUE(topWindow<PopupBase>());
    GamePopupManager::closeAll();
    rest();

    open();
    enter("testDialog_missionVictory");
    auto* victory = topWindow<PopupBase>();
    ASSERT_NE(victory, nullptr);
    const auto& mediator = dynamic_cast<const MissionRewardPopupMediator&>(*victory->popupMediator());
    const PlayerHeroList heroes = player().heroes->getList();
    ASSERT_GE(heroes.size(), 5u);
    ASSERT_EQ(mediator.missionResult().result->attackers.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(mediator.missionResult().result->attackers[i]->unit(), heroes[i]->hero());
    EXPECT_EQ(mediator.gold(), 495);
    expectModelMatchesFreshLogin();
}

TEST_F(ConsoleWindow, SwitchesTheBattleAids) {
    // From the speed of a replay of taps as well: a speed of 0 held the battle still at its start.
    double& scale = BattleDebugSettings::instance().DEFAULT_TIME_SCALE;
    for (const double from : {1.5, 21.0}) {
        scale = from;
        open();
        enter("superFastBattle");
        EXPECT_EQ(scale, 19.5) << "from " << from;
        open();
        enter("superFastBattle");
        EXPECT_EQ(scale, 1.5) << "from " << from;
    }

    open();
    enter("inspect");
    EXPECT_EQ(logText(), "Battle inspector on");
    EXPECT_TRUE(BattleGuiMediator::enableTestSpeedUp().value());
    enter("inspect");
    EXPECT_EQ(logText(), "Battle inspector off");
    enter("showBattleEffects");
    EXPECT_EQ(logText(), "Effects are now shown");
    enter("battleVersion");
    EXPECT_EQ(logText(), std::to_string(battle::Version::current()));
    expectModelMatchesFreshLogin();
}

TEST_F(ConsoleWindow, PlaysTestBattlesAndStartsAMissionThroughItsTeamWindow) {
    // Two battles' logs were kept run together, which the trace could not read.
    for (int battle = 0; battle < 2; ++battle) {
        open();
        enter("testInstantBattle");
        EXPECT_EQ(topWindowName(), "BattleStatisticsPopup");
        GamePopupManager::closeAll();
        rest();
    }
    open();
    enter("traceBattleLog");

    open();
    enter("testBattleStart");
    fightToTheEnd(*this);
    rest();
    EXPECT_FALSE(isBattleShown());
    open();
    enter("traceBattleLog");
    EXPECT_TRUE(BattleThread::takeLastLogs().empty()) << "the console took the shown battle's log";

    open();
    enter("textDialog_missionStart 1");
    ASSERT_TRUE(topWindow<PopupBase>());
    tap("button_start");
    fightToTheEnd(*this);
    EXPECT_EQ(network().calls("missionStart").size(), 1u);
    EXPECT_EQ(network().calls("missionStart")[0]["id"].asInt(), 1);

    // Without an argument it is the fourth world's fifth mission.
    open();
    enter("textDialog_missionStart");
    tap("button_start");
    fightToTheEnd(*this);
    ASSERT_EQ(network().calls("missionStart").size(), 2u);
    EXPECT_EQ(network().calls("missionStart")[1]["id"].asInt(), 35);
}

TEST_F(ConsoleWindow, OpensTheGamesOwnWindowsAndRefusesThoseNotOpenYet) {
    const std::pair<const char*, const char*> cases[] = {
        {"testDialog_rewardHero 2 10", "RewardHeroPopup"},
        {"testDialog_heroColorUp 2 3", "hero_color_up"},
        {"testDialog_heroStarUp 2 3", "hero_star_up"},
        {"testDialog_titanStarUp 4001 2", "titan_star_up"},
        {"testDialog_titanReward 4001", "titan_reward"},
        {"testDialog_heroRuneList", "heroes_rune"},
        {"testDialog_clanEditIcon", "clan_edit_icon"},
        {"testDialog_clan_info", "clan_info"},
        {"testDialog_clan_itemForActivity", "clan_items_for_activity"},
        {"message", "message_popup"},
        {"testDialog_specialShopWelcome", "special_shop_welcome"},
        {"testDialog_promo", "promoCodes"},
        {"web", "message_popup"}, // the web view is not open yet,
        {"heroSelector", "heroes"},
        {"teamGather", "MultiTeamGatherPopup"},
        {"teamGatherTitan", "TeamGatherRSXPopup"},
        {"showRewardPopup", "quest_completed"},
        {"testDialog_arenaVictory", "arenaVictoryPopup"},
        {"testDialog_missionDefeat", "mission_defeat"},
        {"testDialog_mailMultiFarm", "PlayerMailMultifarmPopup"},
        {"recovery", "TwoButtonDialogPopup"},
        {"arenaLocked", "ArenaLockedWindow"},
        {"arenaDialog", "arena"},
        {"testDialog_grand", "grandArena"},
        {"arenaDefense", "arenaDefense"},
        {"arenaEnemy", "arena_league_select_enemy"},
        {"arenaTop", "arenaLeagueTopPopup"},
        {"textDialog_missionStart", "team_gather:mission"},
    };
    expectEachOpens(cases);
}

// A star or colour outside the hero's grades has no growth to show: the upgrade windows read it and the
// client crashed.
TEST_F(ConsoleWindow, RefusesAStarOrColourThatTheHerosGradesLack) {
    open();
    for (const char* line :
         {"testDialog_heroStarUp 1 0", "testDialog_heroStarUp 2 7", "testDialog_heroStarUp 2 3 0",
          "testDialog_heroColorUp 2 3 99", "testDialog_heroColorUp 2 0"}) {
        EXPECT_THROW(enter(line), std::invalid_argument) << line;
        EXPECT_EQ(GamePopupManager::instance().popupCount(), 0) << line;
    }
}

// The made-up titan carried no power, so its star-up window read "Power: 1 → 0 (Power: +-1)", and a star
// outside its grades showed no stars and no growth.
TEST_F(ConsoleWindow, ShowsTheMadeUpTitansPowerAndRefusesAStarItsGradesLack) {
    open();
    enter("testDialog_titanStarUp 4001 2");
    const PlayerTitanEntry titan(nullptr, PlayerTitanEntrySourceData(Json::object(
                                              {{"id", 4001}, {"star", 2}, {"color", 1}, {"level", 22}})));
    ASSERT_GT(titan.getPower(), 1);
    const std::string gain = NumberUtils::groupDigits(std::to_string(titan.getPower() - 1));
    EXPECT_TRUE(showsText(concat("(Power: +", gain, ")"))) << gain;
    GamePopupManager::closeAll();
    rest();

    open();
    for (const char* line : {"testDialog_titanStarUp 4001 0", "testDialog_titanStarUp 4001 7"}) {
        EXPECT_THROW(enter(line), std::invalid_argument) << line;
        EXPECT_EQ(GamePopupManager::instance().popupCount(), 0) << line;
    }
}

// A negative count of soul stones is none the player can gain: the window greeted the whole hero instead.
TEST_F(ConsoleWindow, RefusesANegativeCountOfSoulStones) {
    open();
    EXPECT_THROW(enter("testDialog_rewardHero 2 -5"), std::invalid_argument);
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 0);
}

// The VIP level-up window showed another level's perks; the league's windows asked the sandbox for the
// made-up league, whose refusal stopped the game; and a replay or test battle as a type that no battle is
// shown as answered that the battle could no longer be watched.
TEST_F(ConsoleWindow, RefusesAVipLevelALeagueOrABattleTypeThatTheGameLacks) {
    const ArenaLeagueId* league = core().arena->model().leagueId();
    open();
    for (const char* line :
         {"testDialog_vipLevelUp 99", "testDialog_vipLevelUp -1", "arenaParams 99 1", "testBattleStart 0 zz",
          "testInstantBattle 0 zz", "replay abc 0 zz", "instantReplay abc 0 zz", "inspect abc 0 zz"}) {
        EXPECT_THROW(enter(line), std::invalid_argument) << line;
        EXPECT_EQ(GamePopupManager::instance().popupCount(), 0) << line;
    }
    EXPECT_THAT(logText(), HasSubstr("there is no battle type zz; the types are mission, "));
    EXPECT_EQ(core().arena->model().leagueId(), league);
    EXPECT_FALSE(global<BattleViewSwitches>().inspector);
    settle();
    for (const char* call : {"testBattleStart", "testBattleInstant", "battleGetReplay"})
        EXPECT_TRUE(network().calls(call).empty()) << call;
}

// The New Year's files have no map: the map's window failed to build and left the screen dimmed.
TEST_F(ConsoleWindow, OpensTheRunningAdventuresMapAndTreeOrSaysThereIsNone) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "harvest"); });
    open();
    enter("event_map");
    EXPECT_EQ(topWindowName(), "adventure_map");
    GamePopupManager::closeAll();
    rest();

    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    open();
    enter("event_map");
    EXPECT_EQ(logText(), "The running adventure, new_year, has no map");
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 0);

    arrange([](sandbox::Call& call) { startSeason(call); });
    open();
    enter("event_ny_tree_upgrade");
    EXPECT_EQ(topWindowName(), "NYTreeUpgradePopup") << logText();
}

// The search opened for a clan's member, and its "Found a clan" ended the game on the sandbox's refusal.
TEST_F(ConsoleWindow, OpensTheClanSearchOnlyOutsideAClan) {
    open();
    enter("testDialog_clan_search");
    EXPECT_EQ(logText(), "the player is in a clan already");
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 0);

    complete(core().commandManager->clan->clanDisband());
    enter("testDialog_clan_search");
    EXPECT_EQ(topWindowName(), "clan_search_popup");
}

// The tree opened for a player who had left his clan, and each decoration met the server's refusal.
TEST_F(ConsoleWindow, OpensNoTreeOutsideAClan) {
    complete(core().commandManager->clan->clanDisband());
    arrange([](sandbox::Call& call) { startSeason(call); });
    open();
    enter("event_ny_tree_upgrade");
    EXPECT_EQ(logText(), "the player is in no clan");
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 0);
}

// These opened nothing and said nothing, as if they had done their work.
TEST_F(ConsoleWindow, SaysWhyThereIsNothingToOpen) {
    const std::pair<const char*, const char*> cases[] = {
        {"testDialog_specialShop", "no merchant of rarities is in now"},
        {"test_push_billing 99999", "the player has no store product 99999"},
        {"test_push_billing none", "the player has no store product none"},
        {"event_ny_tree_upgrade", "the New Year's season is not on"},
        {"summer_sale", "no summer sale runs"},
        // Its clan takes no part: the enemy's slot has no teams, which was its answer.
        {"teamGatherEnemy", "the player's clan takes no part in the war between servers"},
    };
    expectEachAnswers(cases);
    EXPECT_TRUE(network().calls("pushBilling").empty());
}

class ConsoleOfANewPlayer : public ConsoleWindow {
protected:
    void SetUp() override {
        clientConfig.console = true;
        login(Profile::New);
    }
};

// A mission that the sandbox would refuse opened its team window, and its start ended the game on an error.
TEST_F(ConsoleOfANewPlayer, SaysWhyThereIsNothingToOpen) {
    const std::pair<const char*, const char*> cases[] = {
        {"testDialog_clan_info", "the player is in no clan"},
        {"testDialog_clan_search", "the clan opens at team level 15, and the player's team is at 1"},
        {"testDialog_tower", "the tower opens at team level 18, and the player's team is at 1"},
        {"textDialog_missionStart",
         "mission 35's world opens at team level 30, and the player's team is at 1"},
        {"textDialog_missionStart 2", "mission 2 opens once the mission before it is won"},
    };
    expectEachAnswers(cases);
    EXPECT_TRUE(network().calls("missionStart").empty());
}

// A login brings the tower's state only once the tower is open: one opened since is asked for first.
TEST_F(ConsoleOfANewPlayer, OpensTheFloorOfATowerThatOpenedSinceTheLogin) {
    const int level = MechanicStorage::TOWER->teamLevel;
    const int experience = DataStorage::level().getTeamLevelByLevel(level)->exp;
    onServer([&](sandbox::Call& call) { call.player.set("level", level).set("experience", experience); });
    player().takeReward(RewardData(Json::object({{"experience", experience - player().experience()}})));
    ASSERT_EQ(player().teamLevel(), level);
    GamePopupManager::closeAll();
    rest();
    ASSERT_FALSE(player().tower->initialized());
    const size_t asked = network().calls("towerGetInfo").size();

    open();
    enter("testDialog_tower");
    settle();
    EXPECT_EQ(network().calls("towerGetInfo").size(), asked + 1);
    EXPECT_EQ(topWindowName(), "towerBattleFloor");
}

class ConsoleInTheTour : public ConsoleWindow {
protected:
    void SetUp() override {
        clientConfig.console = true;
        server().options().tutorial = true;
        login(Profile::New);
    }
};

// Beneath the tour's lock a window would take no touch and no back key: the console opens none, and its other
// commands still run.
TEST_F(ConsoleInTheTour, OpensNoWindowBeneathTheToursLock) {
    ASSERT_TRUE(Tutorial::overlay().inputIsBlocked());
    const char* locked = "the tutorial holds the input: finish its step first, then ask for the window";
    const std::string version = std::to_string(battle::Version::current());
    const std::pair<const char*, const char*> cases[] = {
        {"testVerification", locked},
        {"teamGather", locked},
        {"version", locked},
        {"battleVersion", version.c_str()},
    };
    expectEachAnswers(cases);
}

// The sandbox refused their calls, as it should, and the refusal came up as an error. The arena's victory
// window, which calls nothing, showed the place 0 of an arena not open.
TEST_F(ConsoleOfANewPlayer, SaysWhyTheArenasAndTheWarsAreClosedToHim) {
    const char* arena = "the arena opens at team level 10, and the player's team is at 1";
    const char* leagues = "the league arena opens at team level 35, and the player's team is at 1";
    const char* noClan = "the player is in no clan";
    const std::pair<const char*, const char*> cases[] = {
        {"arenaDialog", arena},
        {"setArenaHeroes", arena},
        {"testDialog_arenaVictory", arena},
        {"testDialog_grand", "the grand arena opens at team level 30, and the player's team is at 1"},
        {"arenaDefense", leagues},
        {"arenaEnemy", leagues},
        {"arenaTop", leagues},
        {"fortificationAttack 1", noClan},
        {"fortificationDefense 1", noClan},
        {"fortificationPlan 1", noClan},
        {"teamGatherEnemy", noClan},
        {"setDefenceTeam", noClan},
        {"clanWarAttack 1", noClan},
        {"fillSlot 2", noClan},
        {"enableMember", noClan},
        {"globalClanWarStart 1 0", noClan},
        {"clanWarStart", noClan},
    };
    expectEachAnswers(cases);
    settle();
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
}

TEST_F(ConsoleWindow, SimulatesOffersAndTheChangeOfDay) {
    open();
    enter("specialOffer_list");
    EXPECT_FALSE(isShown("log_console")) << "no offers, no text";
    open();
    enter("specialOffer_update_timer 60");
    open();
    enter("specialOffer_update_limit");
    open();
    enter("specialOffer_list");
    EXPECT_EQ(logText(), "1 energySpent\n2 energySpent");
    enter("specialOffer_remove 7");
    open();
    enter("specialOffer_update_timer -10");
    open();
    enter("specialOffer_list");
    EXPECT_EQ(logText(), "2 energySpent") << "an end in the past removes the offer";

    const size_t resets = network().calls("towerGetInfo").size();
    enter("nextDayReset");
    EXPECT_EQ(network().calls("towerGetInfo").size(), resets + 1);
    EXPECT_TRUE(topWindow<PopupBase>());
}

TEST_F(ConsoleWindow, CopiesAHeroesTextAndControlsTheClient) {
    open();
    enter("testTrace_heroDesc 1");
    const std::string trace = Application::instance().clipboardText();
    const HeroDescription& hero = *DataStorage::hero().findHero(1);
    EXPECT_TRUE(trace.starts_with(hero.name() + "\n\n")) << trace;
    EXPECT_EQ(trace.find('^'), std::string::npos) << "no markup is left";

    open();
    enter("setArenaHeroes");
    tap("button_start");
    EXPECT_EQ(network().calls("arenaSetHeroes").size(), 1u);

    open();
    enter("closeAll");
    EXPECT_EQ(topWindow<PopupBase>(), nullptr);
    const int logins = static_cast<int>(network().calls("userGetInfo").size());
    open();
    enter("restart");
    waitForGame();
    EXPECT_GT(static_cast<int>(network().calls("userGetInfo").size()), logins);
    expectModelMatchesFreshLogin();
}

TEST_F(ConsoleWindow, PicksAHeroAndGathersTeamsOfHeroesOrTitans) {
    open();
    enter("heroSelector");
    const auto& selector = dynamic_cast<const HeroSelectorPopup&>(*topWindow()->popupMediator());
    ASSERT_EQ(selector.data().size(), player().heroes->getList().size())
        << "the player's heroes, and only they";
    const HeroDescription* picked = nullptr;
    const_cast<HeroSelectorPopup&>(selector).signal_heroSelected.add(
        this, [&picked](const HeroDescription* hero) { picked = hero; });
    tap("bg_button");
    EXPECT_NE(picked, nullptr);
    EXPECT_EQ(topWindow(), nullptr) << "picking closes the window";

    open();
    enter("teamGatherTitan");
    const auto& titans = dynamic_cast<const TeamGatherPopupMediator&>(*topWindow()->popupMediator());
    ASSERT_FALSE(titans.heroList->items().empty());
    for (const auto& tile : titans.heroList->items())
        if (tile->desc())
            EXPECT_EQ(tile->desc()->unitType, UnitType::TITAN);
}

TEST_F(ConsoleWindow, FightsAHundredBattlesForTheBalanceTable) {
    open();
    enter("testBalance 1,2");
    const auto& balance = dynamic_cast<const BattleTestStatsPopupMediator&>(*topWindow()->popupMediator());
    waitUntil([&] { return balance.isComplete(); });
    const auto table = balance.table();
    ASSERT_FALSE(table.empty());
    for (const int id : {1, 2}) {
        const auto row =
            std::ranges::find_if(table, [id](const auto& record) { return record.hero->id == id; });
        ASSERT_NE(row, table.end());
        EXPECT_GE(row->fights, BattleTestStatsPopupMediator::BATTLE_COUNT) << "in every attacking team";
    }
    EXPECT_TRUE(
        std::ranges::is_sorted(table, std::greater{}, &BattleTestStatsPopupMediator::HeroRecord::winShare));
    EXPECT_THAT(text("tf_progress"), HasSubstr("100"));

    open();
    EXPECT_THROW(enter("testBalance 1,nobody"), std::invalid_argument)
        << "for the handler of uncaught errors";
}

TEST_F(ConsoleWindow, SetsTheLeaguesValuesOnTheClientOnly) {
    open();
    enter("arenaParams 2 7 3");
    const ArenaModel& league = core().arena->model();
    ASSERT_NE(league.leagueId(), nullptr);
    EXPECT_EQ(league.leagueId()->alias, 2);
    EXPECT_EQ(league.getPlace(), 7);
    EXPECT_EQ(league.battlesPassed(), 3);
}

/// The veteran's clan is at war with Frostveil, whose champions hold its slots.
class ConsoleAtWar : public ConsoleWindow {
protected:
    void SetUp() override {
        server().options().globalClanWar = true;
        ConsoleWindow::SetUp();
        // The console reads the war as the client holds it, as after a look at the war's map.
        war().getCurrentWar();
        settle();
    }
    clan_war::ClanWarModel& war() { return core().clanWar->getModel(clan_war::ClanWarType::GLOBAL); }
    /// The arguments of the last call of that name.
    Json lastCall(std::string_view name) {
        settle();
        const std::vector<Json> calls = network().calls(name);
        return calls.empty() ? Json() : calls.back();
    }
};

TEST_F(ConsoleAtWar, OpensTheWindowsOfTheWarBetweenServers) {
    const std::pair<const char*, const char*> cases[] = {
        {"fortificationAttack 1", "globalClanWarAttack"},
        {"fortificationDefense 1", "globalClanWarDefense"},
        {"fortificationPlan 1", "globalClanWarPlan"},
        {"teamGatherEnemy", "GrandAttackTeamGatherPopup"},
    };
    expectEachOpens(cases);
    open();
    EXPECT_THROW(enter("fortificationAttack 99"), std::invalid_argument) << "and no window without its data";
}

TEST_F(ConsoleAtWar, GathersATeamAgainstEachTeamOfTheFirstSlot) {
    open();
    enter("teamGatherEnemy");
    const auto& gather = dynamic_cast<const MultiTeamGatherPopupMediator&>(*topWindow()->popupMediator());
    const auto& slot = war().getCurrentWar().attack->getSlot(clan_war::ClanWarSlotId::valueOf(1));
    ASSERT_TRUE(slot.teams());
    EXPECT_EQ(gather.teamCount(), static_cast<int>(slot.teams()->size()));
    EXPECT_EQ(gather.descriptions()[0],
              player().heroes->teamData->getByActivity(MechanicStorage::MISSION).value_or(UnitList{}))
        << "the campaign's team first";
}

TEST_F(ConsoleAtWar, SaysWhenNoWarIsUnderWay) {
    // The day's war ends at midnight; the next begins at the rule's hour.
    ASSERT_TRUE(war().briefInfo->hasCurrentWar());
    skipTo(static_cast<int64_t>(war().briefInfo->nearestWarEndTime() * 1000) + 60000);
    restart();
    const std::pair<const char*, const char*> cases[] = {
        {"teamGatherEnemy", "no war between servers is under way"},
    };
    expectEachAnswers(cases);
}

// In the hours before the war starts its plan is shut, as the war's screen shows: the commands that change it
// say so, and send nothing.
TEST_F(ConsoleAtWar, SaysThatThePlanIsLockedBeforeTheWarStarts) {
    skipTo(static_cast<int64_t>(war().briefInfo->nearestWarEndTime() * 1000) + 60000);
    restart();
    const double lockEnds = war().briefInfo->nextWarTime();
    skipTo(static_cast<int64_t>((lockEnds - war().lib->lockNextWarDefenceDuration / 2) * 1000));
    settle();
    ASSERT_FALSE(war().briefInfo->nextWarDefenceEnable());
    const std::pair<const char*, const char*> cases[] = {
        {"enableMember", "the plan is locked until the war starts"},
        {"fillSlot 2", "the plan is locked until the war starts"},
        {"setDefenceTeam", "the plan is locked until the war starts"},
    };
    expectEachAnswers(cases);
    EXPECT_TRUE(network().calls("globalClanWarEnableWarrior").empty());
}

// An attack that the attack window refuses is answered in its words, and nothing is sent.
TEST_F(ConsoleAtWar, SaysWhyTheTestAttackCannotBeMade) {
    war().briefInfo->setMyTries(0);
    const std::pair<const char*, const char*> cases[] = {
        {"clanWarAttack 16", "Take a fortification of the tier before first."},
        {"clanWarAttack 1", "No tries left"},
    };
    expectEachAnswers(cases);
    settle();
    EXPECT_TRUE(network().calls("globalClanWarAttack").empty());
    EXPECT_EQ(ErrorController::instance().screen(), nullptr);
}

TEST_F(ConsoleAtWar, SendsTheWarsTestActionsWithHeroesByIdWhateverThePlayerOwns) {
    const std::string self = player().getUserInfo()->uid().alias();
    open();
    enter("enableMember");
    const Json enable = lastCall("globalClanWarEnableWarrior");
    EXPECT_EQ(enable["userId"].asString(), self);
    EXPECT_TRUE(enable["enable"].asBool());
    open();
    enter("fillSlot 2");
    EXPECT_EQ(lastCall("globalClanWarFillFortification")["slots"]["2"].asString(), self);

    // The sandbox checks each as it checks the windows' requests. It refuses these teams, and in its war both
    // of slot 1's teams still stand, so an attack without a team for the first is refused too.
    open();
    enter("setDefenceTeam");
    EXPECT_EQ(lastCall("globalClanWarSetDefenceTeam")["teams"],
              Json::parse("[[1, 2, 3, 4, 5], [6, 7, 8, 9, 10], [11, 12, 13, 14, 15]]"));
    EXPECT_EQ(
        logText(),
        "the server refused globalClanWarSetDefenceTeam : InvalidArgument: as many teams as a slot holds");
    pressKey(Key::Backquote);

    // Slot 1's first team is beaten, its second still stands: only the second gets heroes.
    clan_war::ClanWarSlot& slot = war().getCurrentWar().attack->getSlot(clan_war::ClanWarSlotId::valueOf(1));
    ASSERT_TRUE(slot.teams() && slot.teams()->size() >= 2);
    clan_war::ClanWarTeams teams = *slot.teams();
    for (UnitSourceData& unit : teams[0])
        unit.state.emplace().isDead = true;
    for (UnitSourceData& unit : teams[1])
        unit.state.reset();
    slot.updateTeams(teams);
    open();
    enter("clanWarAttack 1");
    const Json attack = lastCall("globalClanWarAttack");
    EXPECT_EQ(attack["slotId"].asInt(), 1);
    EXPECT_EQ(attack["teams"][0], Json::array());
    EXPECT_EQ(attack["teams"][1], Json::parse("[1, 2, 3, 4, 5]"));
    EXPECT_THROW(enter("fillSlot 99"), std::invalid_argument) << "and nothing sent";
    EXPECT_EQ(network().calls("globalClanWarFillFortification").size(), 1u);
    EXPECT_THAT(takeErrors(), testing::UnorderedElementsAre("globalClanWarSetDefenceTeam : InvalidArgument",
                                                            "globalClanWarAttack : InvalidArgument"));
}

/// The same war, its map not looked at yet.
class ConsoleAtAWarNotYetShown : public ConsoleWindow {
protected:
    void SetUp() override {
        server().options().globalClanWar = true;
        ConsoleWindow::SetUp();
    }
};

// Reading the slot asks for the war, and that call goes in the attack's batch. The sandbox refuses the
// attack, which the slot read before the war lacks the teams for: the console says so, the war's call goes
// again, and the map's Attack starts a battle.
TEST_F(ConsoleAtAWarNotYetShown, AnAttackRefusedBeforeTheMapWasSeenLeavesTheMapsAttackWorking) {
    open();
    enter("clanWarAttack 1");
    settle();
    EXPECT_EQ(logText(),
              "the server refused globalClanWarAttack : InvalidArgument: one team for each defending team");
    EXPECT_EQ(input().text(), "clanWarAttack 1");
    EXPECT_EQ(ErrorController::instance().screen(), nullptr);
    EXPECT_THAT(takeErrors(), testing::ElementsAre("globalClanWarAttack : InvalidArgument"));
    pressKey(Key::Backquote);

    tap("btn_clan");
    tap("btn_clan_war");
    rest();
    tap("global_clan_war/button_attack_layout/button_attack");
    rest();
    tap("maps/enemy_map/building$1/button");
    ASSERT_EQ(topWindowName(), "globalClanWarAttack");
    EXPECT_TRUE(showsText("Attack: Gatehouse")) << "a titans' slot";
    tap("row$0/button_attack");
    const auto titans = player().titans->getList();
    for (size_t index = 0; index < 5 && index < titans.size(); ++index)
        tap(concat("unit_", titans[index]->unit()->id));
    tap("button_start");
    settle();
    EXPECT_EQ(network().calls("globalClanWarAttack").size(), 2u);
    EXPECT_TRUE(
        core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->currentBattle().haveBattle());
}

// A test war for a clan not the player's, as the default 261 of clanWarStart is, ended on the error screen
// with the sandbox's refusal.
TEST_F(ConsoleWindow, StartsATestWarOnlyForThePlayersOwnClan) {
    const int clan = serverPlayer()["clanId"].asInt();
    const std::string refused = concat("the attackers must be the player's own clan, ", clan, ", not ");
    const std::pair<std::string, std::string> cases[] = {
        {"clanWarStart", concat(refused, 261)},
        {concat("clanWarStart ", clan + 1), concat(refused, clan + 1)},
        {concat("globalClanWarStart ", clan + 1, " 0"), concat(refused, clan + 1)},
    };
    open();
    for (const auto& [line, answer] : cases) {
        enter(line);
        EXPECT_EQ(logText(), answer) << line;
    }
    settle();
    EXPECT_TRUE(network().calls("testClanWarMakeWar").empty());
    EXPECT_TRUE(network().calls("globalClanWarTestMakeWar").empty());
}

// The sandbox's refusal of a line's call stopped the game on the error screen, and a failure typed again
// answered nothing, since its warning is logged with its one report.
TEST_F(ConsoleWindow, AnswersEveryFailureOrRefusalOfALineAndTheGameGoesOn) {
    const int clan = serverPlayer()["clanId"].asInt();
    const std::string notItsRival = concat("globalClanWarStart ", clan, " ", clan);
    open();
    for (int time = 1; time <= 2; ++time) {
        enter(notItsRival);
        settle();
        ASSERT_TRUE(isShown("log_console")) << "though the line answered nothing at once";
        EXPECT_EQ(logText(),
                  "the server refused globalClanWarTestMakeWar : NotFound: the defenders must be the "
                  "clan's rival in the war between servers");
        EXPECT_EQ(input().text(), notItsRival);

        EXPECT_THROW(enter("testDialog_levelUp 5"), std::invalid_argument)
            << "for the handler of uncaught errors";
        EXPECT_EQ(logText(), "testDialog_levelUp takes (int, int), not 1 argument") << time;
        EXPECT_EQ(input().text(), "testDialog_levelUp 5");
    }
    EXPECT_EQ(ErrorController::instance().screen(), nullptr);
    EXPECT_THAT(takeErrors(), testing::ElementsAre("globalClanWarTestMakeWar : NotFound")) << "reported once";
    expectModelMatchesFreshLogin();
}

TEST_F(ConsoleWindow, PairsThePlayersClanWithItsRivalInTheWarBetweenServers) {
    const int clan = serverPlayer()["clanId"].asInt();
    EXPECT_EQ(
        refusal("globalClanWarTestMakeWar", Json::object({{"attackersId", clan + 1}, {"defendersId", 0}})),
        "NotAvailable")
        << "only the caller's own clan";
    EXPECT_EQ(
        refusal("globalClanWarTestMakeWar", Json::object({{"attackersId", clan}, {"defendersId", clan}})),
        "NotFound");

    open();
    enter(concat("globalClanWarStart ", clan, " 0"));
    settle();
    bool atWar = false;
    onServer([&atWar](sandbox::Call& call) { atWar = sandbox::globalClanWarOf(call).hasValue(); });
    EXPECT_TRUE(atWar);
}

} // namespace
} // namespace velmora::test
