/*
 * Checks the two arenas, classic and grand, from the records the server sends up to the windows
 * the player sees. Each test logs in as the veteran against a sandbox server, then feeds JSON to
 * the model or commands, or opens a mediator and reads the widgets on screen. State lives in two
 * places: the sandbox's documents, changed through loginArranged, arrange, onServer or a replaced
 * handler, and the client's player(), which learns of them at login or through answers and pushes.
 * So server data is arranged first, then settle, rest or waitUntil lets it arrive, and only then
 * do the expectations read it.
 */
#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "features/arena/model/arena_commands.h"
#include "features/arena/model/arena_description.h"
#include "features/arena/model/arena_log_entry.h"
#include "features/arena/model/player_arena_data.h"
#include "features/arena/ui/arena_panels.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/arena_refills.h"
#include "features/arena/ui/arena_rules.h"
#include "features/arena/ui/arena_team_gather.h"
#include "features/arena/ui/arena_victory.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "features/battles/model/battle_thread.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "game/data/data_storage.h"
#include "game/data/profile_storages.h"
#include "game/data/reward.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/player/user_info.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/theme/theme.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"

#include <limits>

namespace velmora::test {
namespace {

// Shared ground of the tests: a login that leaves the screen clear, and a maker of hero records.
// Tests that need other server data call loginArranged instead, because the change has to be in
// place before the client loads the player.
class ArenaModel : public GameTest {
protected:
    /// The veteran in his town, with the windows that greet him closed.
    void loginToTheTown() {
        login(Profile::Veteran);
        // A greeting window left open would stand over the arena windows that later tests open and
        // tap.
        GamePopupManager::closeAll();
    }

    // The star is fixed at 2, so only the id and the level tell two units of these tests apart.
    static Json unit(int id, int level) { return Json::object({{"id", id}, {"level", level}, {"star", 2}}); }
};

// Covers both shapes of "heroes": a list of teams, as in the grand arena, and a flat list of
// units, which becomes a single team.
TEST_F(ArenaModel, AnEnemyRecordGivesItsTeamsAndMakesUpWhatItLacks) {
    loginToTheTown();
    // The record has no "user", so the name is drawn from the user id, with the string "1000" read
    // as the number 1000. The level is that of the strongest unit in any team: 42 from the first
    // team, not the 30 beside it or the 10s after it.
    const PlayerArenaEnemy grand(
        Json::object({{"userId", "1000"},
                      {"place", 12},
                      {"heroes", Json::array({Json::array({unit(1, 30), unit(2, 42)}),
                                              Json::array({unit(3, 10)}), Json::array({unit(4, 10)})})}}));
    EXPECT_EQ(grand.teamCount(), 3);
    EXPECT_TRUE(grand.getTeam(3).empty());
    // Addresses are compared, not contents: an index past the last team returns a reference to one
    // shared empty team, so a caller gets a valid reference for 3 as well as for 7.
    EXPECT_EQ(&grand.getTeam(3), &grand.getTeam(7)) << "one hidden team for every missing index";
    EXPECT_EQ(grand.avatarId(), 5);
    EXPECT_EQ(grand.level(), 42);
    EXPECT_EQ(grand.nickname(), DataStorage::nickname().getNicknameBySeed(1000));

    // Here the user id is a number and the name comes from the "user" object, which goes before
    // the name made from the seed.
    const PlayerArenaEnemy classic(Json::object({{"userId", 7},
                                                 {"heroes", Json::array({unit(1, 5), unit(2, 5)})},
                                                 {"user", Json::object({{"id", "7"}, {"name", "Orla"}})}}));
    EXPECT_EQ(classic.teamCount(), 1);
    EXPECT_EQ(classic.getTeam(0).size(), 2u);
    EXPECT_EQ(classic.nickname(), "Orla");
    EXPECT_EQ(classic.avatarId(), 1) << "a record without an avatar";
}

// The rows overlap on purpose of the check: places 5 to 10 lie in both the second and the third
// row, and the later row wins. Bounds are inclusive at both ends.
TEST_F(ArenaModel, APlaceTakesTheLastRowThatHoldsItAndNoneOutsideThemAll) {
    loginToTheTown();
    ArenaDescriptionStorage storage;
    storage.init(Json::parse(R"({"type": {"arena": {"ident": "arena"}, "grand": {"ident": "grand"}},
        "reward": [{"placeFrom": 1, "placeTo": 1, "grandArenaPlaceHourlyReward": {"coin": {"2": 30}}},
                   {"placeFrom": 2, "placeTo": 10, "grandArenaPlaceHourlyReward": {"coin": {"1": 9}}},
                   {"placeFrom": 5, "placeTo": 100, "grandArenaPlaceHourlyReward": {"coin": {"2": 7}}}]})"));
    // Place 4 lies only in the row from 2, while 10 lies in the rows from 2 and from 5 and takes
    // the latter. Places 0 and 101 lie in no row and give a description whose placeFrom is 0, so a
    // caller can tell "no reward" without a null check.
    for (const auto& [place, from] : {std::pair{1, 1}, {4, 2}, {10, 5}, {100, 5}, {0, 0}, {101, 0}})
        EXPECT_EQ(storage.getRewardByPlace(place).placeFrom, from) << place;
    // The row from 2 pays 9 of coin "1", and the hourly reward counts coin "2" alone, hence 0 and
    // not 9.
    EXPECT_EQ(storage.getRewardByPlace(4).grandHourlyReward, 0) << "a coin map without the grand coin";
    EXPECT_EQ(storage.getRewardByPlace(1).grandHourlyReward, 30);
}

TEST_F(ArenaModel, ThePlaceRewardChangesOnlyForAnotherRow) {
    loginToTheTown();
    EXPECT_FALSE(placeRewardChanged(37, 40, 37));
    EXPECT_TRUE(placeRewardChanged(37, 120, 35));
    EXPECT_TRUE(placeRewardChanged(300, 40, 37)) << "the place lost since counts";
    // Zero means no place, and the storage finds no row for it, so going from none to none is no
    // change.
    EXPECT_FALSE(placeRewardChanged(0, 0, 0));
}

TEST_F(ArenaModel, PlacePushesMoveOnlyTheirOwnArenaOfTheirOwnUser) {
    loginToTheTown();
    const int classic = player().arena->getPlace();
    const int grand = player().grand->getPlace();
    // The body is copied into the inner lambda, so the server side does not depend on the caller's
    // temporary. The push reaches the client only once settle has run.
    const auto push = [&](Json body) {
        onServer([body](sandbox::Call& call) { call.push("arenaPlaceChanged", body); });
    };
    push(Json::object({{"type", "grand"}, {"place", 7}}));
    settle();
    EXPECT_EQ(player().grand->getPlace(), 7);
    EXPECT_EQ(player().arena->getPlace(), classic);
    // A place of 0 in a push is not taken over: the classic place keeps the value read before the
    // first push.
    push(Json::object({{"type", "arena"}, {"place", 0}}));
    settle();
    EXPECT_EQ(player().arena->getPlace(), classic);
    // Guards the test itself: had the veteran stood at 7 from the start, the first push would have
    // proved nothing.
    EXPECT_NE(grand, 7);
}

// The coins shown are the recorded ones plus the hourly rate times the hours since the record's
// time, rounded down. The rate follows the place in the record, so a place of 0 earns nothing
// however long ago the coins were counted.
TEST_F(ArenaModel, TheCoinsGrowByTheHourAtThePlaceHeldNowAndAreCutToWholeOnes) {
    loginToTheTown();
    PlayerGrandData& grand = *player().grand;
    // One reading of the clock serves both records, so the ages of 100 and 3599 seconds are exact
    // and the rounding below can be foretold.
    const int64_t now = serverNow();
    grand.update(Json::object({{"grandPlace", 0}, {"grandCoin", 100}, {"grandCoinTime", now - 100}}));
    EXPECT_EQ(grand.coinsByHour(), 0);
    EXPECT_EQ(grand.currentCoins(), 100);
    // With a rate of 30, for example, 3599 of 3600 seconds earn 29.99 coins, which are cut to 29:
    // one less than the full hour gives.
    grand.update(Json::object({{"grandPlace", 64}, {"grandCoin", 100}, {"grandCoinTime", now - 3599}}));
    const int hourly = grand.coinsByHour();
    // A rate of 0 or 1 would make the next expectation say nothing about growth, so the test stops
    // here instead.
    ASSERT_GT(hourly, 1);
    EXPECT_EQ(grand.currentCoins(), 100 + hourly - 1) << "99.97% of an hour is not yet the last coin";
    // A record without the coin fields resets the coins to 0 and does not keep the 100 of the
    // record before it. The defenders likewise come out as three teams, with the first one empty,
    // so code may index them before a defence is set.
    grand.update(Json::object({{"grandPlace", 64}}));
    EXPECT_EQ(grand.currentCoins(), 0) << "coins that no record names";
    EXPECT_EQ(grand.getDefenders().size(), 3u);
    EXPECT_TRUE(grand.getDefenders()[0].empty());
}

// The server's list is 1, 6, 3. Hero 6 is dropped because the veteran does not own him, and the
// rest come back from the last to the first: 3, then 1. Code that pairs this list with the stored
// one by index would mix up the heroes.
TEST_F(ArenaModel, TheValidDefendersAreTheOwnedHeroesAtTheLevelFromTheLast) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("arena").set("heroes", std::vector<int>{1, 6, 3});
    });
    const UnitList valid = player().arena->getValidDefenders(player());
    ASSERT_EQ(valid.size(), 2u) << "the veteran has no hero 6";
    EXPECT_EQ(valid[0]->id, 3);
    EXPECT_EQ(valid[1]->id, 1);
}

TEST_F(ArenaModel, AnOwnedHeroAtTheLevelMayFightInEitherArena) {
    loginToTheTown();
    // The pointer is borrowed from the player's hero list, which stays its owner. The filters take
    // such raw pointers and answer false for null.
    const PlayerHeroEntry* hero = player().heroes->getList().front().get();
    EXPECT_TRUE(PlayerArenaData::filter_availableForArena(hero));
    EXPECT_TRUE(PlayerArenaData::filter_availableForGrand(hero));
    EXPECT_FALSE(PlayerArenaData::filter_availableForArena(nullptr));
    EXPECT_FALSE(PlayerArenaData::filter_availableForGrand(nullptr));
    EXPECT_TRUE(PlayerArenaData::hasHeroesToParticipateInArena(player()));
    EXPECT_TRUE(PlayerArenaData::hasHeroesToParticipateInGrand(player()));
}

// Records of two attacks and a defence, newest first, in the order the server gives them.
Json grandLog(const std::string& me) {
    // The id joins the start time and the battle order, so the attack at 300 holds replays "3000"
    // and "3001". The defender travels in "typeId", and the places belong to the result of each
    // battle, repeated in both records of a series.
    auto record = [&](const std::string& attacker, const std::string& defender, int start, int order,
                      bool win, int oldPlace, int newPlace) {
        return Json::object(
            {{"id", concat(start, order)},
             {"userId", attacker},
             {"typeId", defender},
             {"startTime", start},
             {"endTime", start + 60},
             {"result",
              Json::object(
                  {{"win", win}, {"battleOrder", order}, {"oldPlace", oldPlace}, {"newPlace", newPlace}})}});
    };
    // The first attack lists battle 1 before battle 0, so the parser has to sort within a series.
    // The places read 45 to 40 for the won attack, 55 to 55 for the lost defence and 60 to 60 for
    // the oldest, lost attack.
    return Json::object(
        {{"users", Json::array({Json::object({{"id", me}}), Json::object({{"id", "9"}})})},
         {"replays",
          Json::array({record(me, "9", 300, 1, true, 45, 40), record(me, "9", 300, 0, true, 45, 40),
                       record("9", me, 200, 0, true, 55, 55), record("9", me, 200, 1, true, 55, 55),
                       record(me, "9", 100, 0, false, 60, 60), record(me, "9", 100, 1, false, 60, 60)})}});
}

// Six records become three entries, two battles in each. The defence's own record says 55 to 55,
// yet its entry reports 60: that is where the older attack, at index 2, left the player. The
// parser therefore needs the neighbouring entries and cannot treat an entry by itself.
TEST_F(ArenaModel, TheGrandLogPacksEachAttackInBattleOrderAndGivesALostDefenceTheLostPlace) {
    loginToTheTown();
    const auto entries = CommandGrandGetLogs::parseLogs(player(), grandLog(player().id()));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->battles()[0]->replayId, "3000");
    EXPECT_EQ(entries[0]->placeDirection(), 1);
    EXPECT_EQ(entries[0]->place(), 40);
    EXPECT_TRUE(entries[1]->isDefensiveBattle());
    EXPECT_EQ(entries[1]->placeDirection(), -1);
    EXPECT_EQ(entries[1]->oldPlace(), 60) << "the place carried from the entry before it";
    EXPECT_EQ(entries[1]->newPlace(), 60);
    EXPECT_EQ(entries[2]->place(), 60);
}

// The order comes from outside: a number far past the series' three battles must not make room for the gap.
TEST_F(ArenaModel, TheGrandLogTakesABattleOrderOfAnySize) {
    loginToTheTown();
    const Json log = grandLog(player().id());
    // The const covers only the handle: set writes through it into the document that parseLogs
    // reads next. The changed record is the one with order 1, and its id was made earlier, so it
    // is still "3001" and sorts after "3000".
    log["replays"][0]["result"].set("battleOrder", std::numeric_limits<int>::max());
    const auto entries = CommandGrandGetLogs::parseLogs(player(), log);
    ASSERT_EQ(entries.size(), 3u);
    ASSERT_EQ(entries[0]->battles().size(), 2u);
    EXPECT_EQ(entries[0]->battles()[0]->replayId, "3000");
    EXPECT_EQ(entries[0]->battles()[1]->replayId, "3001") << "the far order stands last";
}

TEST_F(ArenaModel, TheGrandLogSkipsRecordsThatHoldNothing) {
    loginToTheTown();
    const Json log = grandLog(player().id());
    // Both records of the newest attack become null but keep their slots in the array. With
    // nothing left of that attack, the defence moves up to index 0.
    log["replays"].set(int64_t{0}, nullptr);
    log["replays"].set(int64_t{1}, nullptr);
    const auto entries = CommandGrandGetLogs::parseLogs(player(), log);
    ASSERT_EQ(entries.size(), 2u) << "the attack of two empty records is no entry";
    EXPECT_TRUE(entries[0]->isDefensiveBattle());
}

// The record tells the fight from the attacker's side and the entry from the player's. For a
// defence the result is therefore turned round: attackerWon true gives win false. The opponent
// shown is the other side in both cases.
TEST_F(ArenaModel, EachKindOfClassicLogEntryShowsItsSideItsOpponentAndThePlaceItMoved) {
    loginToTheTown();
    // Only a fight that the attacker won moves anyone. He goes from 55 to 40, so a won attack
    // shows 40 with direction 1, while a beaten defender shows 55, the place the attacker left,
    // with direction -1. The other two cases show 0 for both.
    struct Case {
        bool defence, attackerWon;
        bool win;
        int direction, place;
        const char* label;
    };
    const auto attacker = make<UserInfo>();
    const auto defender = make<UserInfo>();
    for (const Case& c : {Case{false, true, true, 1, 40, "UI_POPUP_ARENA_LOG_ATTACK_VICTORY"},
                          Case{false, false, false, 0, 0, "UI_POPUP_ARENA_LOG_ATTACK_DEFEAT"},
                          Case{true, false, true, 0, 0, "UI_POPUP_ARENA_LOG_DEFENCE_VICTORY"},
                          Case{true, true, false, -1, 55, "UI_POPUP_ARENA_LOG_DEFENCE_DEFEAT"}}) {
        auto vo = make<ArenaBattleResultValueObject>();
        vo->userId = c.defence ? "9" : player().id();
        vo->typeId = c.defence ? player().id() : "9";
        vo->win = c.attackerWon;
        vo->oldPlace = 55;
        vo->newPlace = 40;
        vo->attacker = attacker;
        vo->defender = defender;
        const auto entry = ArenaLogEntryVOProxy::create(vo, player());
        EXPECT_EQ(entry->isDefensiveBattle(), c.defence) << c.label;
        EXPECT_EQ(entry->win(), c.win) << c.label;
        // The same two users serve the four cases, and the pointers are compared, so the entry
        // must hand back the very object of the record and not a copy.
        EXPECT_EQ(entry->displayedUser(), (c.defence ? attacker : defender).get()) << c.label;
        EXPECT_EQ(entry->placeDirection(), c.direction) << c.label;
        EXPECT_EQ(entry->place(), c.place) << c.label;
        EXPECT_EQ(entry->getLabel(), Translate::translate(c.label));
    }
}

// The switch of format lies just past one day: exactly 24 hours still reads "24:00:00", and one
// second more reads "01d 00h". In the longer form minutes and seconds are dropped, so 3 days, 5
// hours and 7 seconds read "03d 05h". A time in the future counts as 0 seconds.
TEST_F(ArenaModel, ALogEntryCountsHoursUpToAWholeDayAndDaysAndHoursAfterIt) {
    loginToTheTown();
    const int64_t now = serverNow();
    const auto ago = [](const std::string& time) {
        return Translate::translateArgs("UI_POPUP_ARENA_LOG_TIME_AGO", time);
    };
    EXPECT_EQ(logTimeAgo(now - GameTimer::ONE_DAY), ago("24:00:00"));
    EXPECT_EQ(logTimeAgo(now - 59), ago("00:00:59"));
    EXPECT_EQ(logTimeAgo(now + 30), ago("00:00:00")) << "a battle dated a little ahead of this clock";
    EXPECT_EQ(logTimeAgo(now - GameTimer::ONE_DAY - 1), ago("01d 00h"));
    EXPECT_EQ(logTimeAgo(now - 3 * GameTimer::ONE_DAY - 5 * 3600 - 7), ago("03d 05h"));
}

// The smaller number is the better place, and 0 is no place at all, so it loses to any real one.
// Only the arena with the worse place names the other; on a tie both keep the plain label.
TEST_F(ArenaModel, TheRulesPayTheBetterPlaceAndNameTheOtherArenaWhenItPays) {
    loginToTheTown();
    struct Case {
        int arena, grand;
        std::string arenaLabel, grandLabel;
    };
    const std::string plain = Translate::translate("UI_POPUP_ARENA_LABEL_REWARD");
    auto byGrand = [](int place) {
        return Translate::translateArgs("UI_POPUP_ARENA_LABEL_REWARD_GRAND_PLACE", place);
    };
    auto byArena = [](int place) {
        return Translate::translateArgs("UI_POPUP_ARENA_LABEL_REWARD_ARENA_PLACE", place);
    };
    // For 12 and 5 the classic label names grand place 5 and the grand label stays plain. For 7
    // and 0 a bare comparison of numbers would choose 0, so the zero has to be ruled out before
    // the smaller place is taken.
    for (const Case& c :
         {Case{12, 5, byGrand(5), plain}, Case{3, 8, plain, byArena(3)}, Case{4, 4, plain, plain},
          Case{7, 0, plain, byArena(7)}, Case{0, 9, byGrand(9), plain}}) {
        const ArenaRulesPopupValueObject rules(c.arena, c.grand);
        EXPECT_EQ(rules.getArenaRewardLabel(), c.arenaLabel) << c.arena << " " << c.grand;
        EXPECT_EQ(rules.getGrandRewardLabel(), c.grandLabel) << c.arena << " " << c.grand;
    }
    // Without a place in either arena the text is a question mark and the reward is empty, so
    // neither needs a reward row to exist.
    EXPECT_EQ(ArenaRulesPopupValueObject(0, 0).arenaPlace(), "?");
    EXPECT_TRUE(ArenaRulesPopupValueObject(0, 0).myReward().empty());
    const auto rows = ArenaRulesPopupValueObject(1, 1).rewardsByPlace();
    EXPECT_TRUE(std::ranges::is_sorted(rows, {}, &ArenaRewardDescription::placeFrom));
}

TEST_F(ArenaModel, ASoftErrorUnlocksTheWindowAsAnyOtherEndDoes) {
    loginToTheTown();
    // Replaces the sandbox's own answer to this call with a soft error. The lock taken for the
    // request has to be released on this path too, or the buttons would stay dead after it.
    server().registry().on("arenaFindEnemies", [](sandbox::Call&) {
        return sandbox::softError("Busy", "Try again in a moment.");
    });
    const auto arena = make<ArenaPopupMediator>(player());
    int locks = 0;
    int unlocks = 0;
    // The counters catch both faults: a lock without its unlock, and a second unlock for one lock.
    // They are locals held by reference, so the mediator is disposed of before they go out of
    // scope.
    arena->onButtonsLock.add(this, [&] { ++locks; });
    arena->onButtonsUnlock.add(this, [&] { ++unlocks; });
    arena->action_rerollEnemies();
    settle();
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(unlocks, 1);
    arena->dispose();
}

// Two attacks with a skip between them: the wait after the first would stand in the way of the
// second. The extra battles keep the refill of attempts out of the matter.
TEST_F(ArenaModel, TheSkipShowsThePriceOfTheNextSkipAfterEachOne) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { sandbox::Refillable(call, "arena_battle").add(5); });
    make<ArenaPopupMediator>(player())->open();
    rest();
    const auto attack = [&](const char* panel) {
        tap(concat(panel, "/button_attack"));
        // The attack may first show a window with a start button; the tap is made only when there
        // is one, so the helper serves either course.
        if (isShown("button_start"))
            tap("button_start");
        waitUntil(isBattleShown);
        closeBattleScreen();
        rest();
    };
    attack("player_1");
    // The text is copied now, because the same label is read again after the second attack.
    const std::string first = text("skip_cost");
    tap("btn_skip_cooldown");
    // A value of 1 means that the cooldown is full again, so the next attack is free to start.
    EXPECT_EQ(player().refillable->getByIdent("arena_cooldown")->value(), 1);
    attack("player_2");
    EXPECT_NE(text("skip_cost"), first) << "the second skip of the day costs more";
}

TEST_F(ArenaModel, ASkipOfTheWaitBeyondThePlayersGemsTakesTheWarningColourUntilHeHasThem) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::Refillable(call, "arena_battle").add(5);
        // Five gems are fewer than the skip costs, which is what brings out the warning colour in
        // both prices below.
        call.player.set("starMoney", 5);
    });
    make<ArenaPopupMediator>(player())->open();
    rest();
    tap("player_1/button_attack");
    if (isShown("button_start"))
        tap("button_start");
    waitUntil(isBattleShown);
    closeBattleScreen();
    rest();
    // The window's plate beside its skip, and the alert that offers the skip to an attack during the wait.
    const auto dear = [](const ClipLabel& price) {
        return price.textColor() == VelmoraAssetFontColors::TOO_DEAR;
    };
    // Both getters look the widget up at every call, so they read the colour of the moment and
    // hold no reference to a window that has closed.
    const auto plate = []() -> const ClipLabel& { return *bound<CostPanel>("skip_cost").tf_item_cost; };
    const auto alert = []() -> const ClipLabel& {
        return *bound<CostButton>("btn_skip_cooldown").tf_item_cost;
    };
    EXPECT_TRUE(dear(plate()));
    const auto skip = make<ArenaCooldownAlertPopupMediator>();
    skip->open();
    rest();
    EXPECT_TRUE(dear(alert()));

    // The reward spells its key "starmoney", while the player's record above spells it
    // "starMoney": two formats, not one name to be unified.
    const Json gems = Json::parse(R"({"starmoney": 1000})");
    player().takeReward(RewardData(gems));
    // The alert is still open here and must change its colour by itself when the gems arrive. The
    // plate behind it is given time after the alert closes, hence the wait instead of a direct
    // check.
    EXPECT_FALSE(dear(alert())) << "once paid for";
    skip->close();
    waitUntil([&] { return !dear(plate()); }, 3000);
}

TEST_F(ArenaModel, AnAttackAnswerWithoutBattlesStartsNoSeriesButTellsThePlayer) {
    loginToTheTown();
    // The answer wins and spends a battle and the wait like a real one, but its battle list is
    // empty. The client must take over the rest of the answer, here the empty enemy list and the
    // battle count, although there is nothing to play.
    server().registry().on("grandAttack", [](sandbox::Call& call) {
        sandbox::Refillable(call, "grand_arena_battle").spend(1);
        sandbox::Refillable(call, "grand_arena_cooldown").spend(1);
        return Json::object({{"win", true},
                             {"battles", Json::array()},
                             {"enemies", Json::array()},
                             {"state", Json::object({{"grandPlace", 64}})}});
    });
    // The enemies have to be fetched first: front() on an empty list would be undefined.
    complete(sendCommand<CommandGrandFindEnemies>());
    const auto grand = make<GrandPopupMediator>(player());
    grand->open();
    rest();
    grand->action_attack(player().grand->getEnemies()->front());
    rest();
    // One tap for each of the three teams that a grand attack consists of.
    for (int team = 0; team < 3; ++team)
        tap("button_start");
    EXPECT_FALSE(isBattleShown());
    EXPECT_TRUE(showsText(Translate::translate("UI_DIALOG_GRAND_BATTLE_CANNOT_BE_SHOWN")));
    EXPECT_TRUE(player().grand->getEnemies()->empty());
    EXPECT_EQ(player().refillable->getByIdent("grand_arena_battle")->value(), 4);
}

TEST_F(ArenaModel, TheGrandButtonsGlowWhenCoinsReachTheReminderAndABattleIsFreeToStart) {
    loginToTheTown();
    make<GrandPopupMediator>(player())->open();
    rest();
    const auto glows = [](std::string_view button) { return bound<ClipButtonLabeledGlow>(button).glow(); };
    // Moves the scheduler's clock, which counts in milliseconds, forward by whole seconds.
    const auto later = [](int seconds) { skipTo(Scheduler::instance().unixTimeMs() + seconds * 1000); };
    EXPECT_TRUE(glows("button_start"));

    PlayerGrandData& grand = *player().grand;
    const int prize = DataStorage::rule().arenaRule->grandRewardNotifyPrize;
    // The threshold itself counts: exactly the prize lights the button, and one coin less puts it
    // out.
    grand.updateCoins(prize, serverNow());
    EXPECT_TRUE(glows("button_collect"));
    grand.updateCoins(prize - 1, serverNow());
    EXPECT_FALSE(glows("button_collect"));
    // The coins grow with the hour, but only their next update lights the button.
    later(3600);
    EXPECT_FALSE(glows("button_collect"));
    // The signal alone is sent, with no new amount, and the button lights: the hour had already
    // raised the coins past the prize, and only the check was due.
    grand.onCoinsUpdate.dispatch();
    EXPECT_TRUE(glows("button_collect"));

    // A battle is left, but the wait after the last one still runs.
    player().refillable->getByIdent("grand_arena_cooldown")->spend(1);
    EXPECT_FALSE(glows("button_start"));
    // The ten minutes of the wait, the client's own delay on top, and one second more to be
    // clearly past the end.
    later(600 + PlayerRefillableEntry::CLIENT_REFILL_DELAY + 1);
    // The spend still leaves a battle, so with the wait over both conditions of the glow hold.
    player().refillable->getByIdent("grand_arena_battle")->spend(1);
    EXPECT_TRUE(glows("button_start"));
}

TEST_F(ArenaModel, TheGrandWindowShowsTheDefencesOnlyWithAPlaceAndTheWaitOnlyWhileABattleIsLeft) {
    loginToTheTown();
    make<GrandPopupMediator>(player())->open();
    rest();
    EXPECT_EQ(text("tf_place"), toText(player().grand->getPlace()));
    EXPECT_TRUE(isShown("team1"));
    EXPECT_FALSE(isShown("button_no_defenders"));
    EXPECT_EQ(element("button_start").alpha(), 1);
    EXPECT_FALSE(isShown("cooldowns_panel")) << "no wait runs";

    PlayerRefillableEntry& battles = *player().refillable->getByIdent("grand_arena_battle");
    // Brings the count to exactly 2 whatever the veteran started with, so that the later spend of
    // 2 empties it.
    battles.spend(battles.value() - 2);
    player().refillable->getByIdent("grand_arena_cooldown")->spend(1);
    // The client waits a second past the server's refill, so 599 seconds are left after two.
    skipTo(Scheduler::instance().unixTimeMs() + (1 + PlayerRefillableEntry::CLIENT_REFILL_DELAY) * 1000);
    EXPECT_EQ(text("cooldowns_panel/tf_timer"), "00:09:59");
    battles.spend(2);
    // The panel is checked after another second of the clock, while the wait itself still has
    // minutes to run.
    skipTo(Scheduler::instance().unixTimeMs() + 1000);
    EXPECT_FALSE(isShown("cooldowns_panel")) << "whatever the wait, no battle is left to skip it for";

    // Takes the place away on the server in both spots that hold it, the player's record and the
    // ladder's ranking. The ranks are edited as a separate vector, so they must be set back for
    // the change to count.
    arrange([](sandbox::Call& call) {
        call.player.remove("grand");
        Json ladder = call.document("arena", "ladder");
        std::vector<std::string> ranks = ladder["grand"].asStrings();
        std::erase(ranks, call.userId());
        ladder.set("grand", ranks);
    });
    make<GrandPopupMediator>(player())->open();
    rest();
    EXPECT_EQ(text("tf_place"), "?");
    for (const char* part : {"team1", "tf_label_1", "tf_power", "icon_power", "button_defenders", "line"})
        EXPECT_FALSE(isShown(part)) << part;
    EXPECT_TRUE(isShown("tf_label_no_defenders"));
    EXPECT_TRUE(isShown("button_no_defenders"));
    // The buttons stay visible at half opacity but take no press, unlike the parts above, which
    // are hidden.
    for (const char* button : {"button_start", "button_collect"}) {
        EXPECT_FALSE(bound<ClipButton>(button).isEnabled()) << button;
        EXPECT_EQ(element(button).alpha(), 0.5) << button;
    }
}

// A newcomer without a place has battles left, so the rule lights the button that he cannot press yet.
TEST_F(ArenaModel, AGlowButtonThatCannotActShowsNoGlowUntilItCan) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.remove("grand");
        Json ladder = call.document("arena", "ladder");
        std::vector<std::string> ranks = ladder["grand"].asStrings();
        std::erase(ranks, call.userId());
        ladder.set("grand", ranks);
    });
    make<GrandPopupMediator>(player())->open();
    rest();
    auto& start = bound<ClipButtonLabeledGlow>("button_start");
    // Reads what is drawn, as opposed to glow(), which tells what the rule asked for. The two
    // differ while the button is disabled.
    const auto shown = [&start] { return start.button_glow->graphics()->alpha(); };
    ASSERT_FALSE(start.isEnabled());
    // The rule's answer is kept although nothing is drawn, so that enabling the button can light
    // it without asking the rule again.
    EXPECT_TRUE(start.glow());
    EXPECT_EQ(shown(), 0);

    start.setEnabled(true);
    EXPECT_EQ(shown(), 1);
    // The glow is now switched off before the button goes through disabled and back. Enabling must
    // bring back the stored state, not simply light the button.
    start.setGlow(false);
    start.setEnabled(false);
    start.setEnabled(true);
    EXPECT_EQ(shown(), 0) << "enabling lights only a button whose rule holds";
}

TEST_F(ArenaModel, LookingAtTheGrandAttackTeamsLosesNoHero) {
    // Hero 54 is one that the veteran has yet to summon.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("teams").set(
            "grand", Json::array({std::vector<int>{51, 54}, std::vector<int>{52}, std::vector<int>{53}}));
    });
    // The stored team keeps the hero he does not own. Without this check the last expectation
    // could pass on a team that had lost him at login.
    ASSERT_EQ(player().heroes->teamData->grandTeams()[0].size(), 2u);
    complete(sendCommand<CommandGrandFindEnemies>());
    make<GrandAttackTeamGatherPopupMediator>(player().grand->getEnemies()->front())->open();
    rest();
    // Leaves without an attack. The window can only offer owned heroes, so saving its view on the
    // way out would cut the first team from two heroes to one.
    pressBack();
    EXPECT_EQ(player().heroes->teamData->grandTeams()[0].size(), 2u);
}

TEST_F(ArenaModel, ARivalInAClanShowsHisClanIconOnHisPanel) {
    loginToTheTown();
    // The clan is given to the rivals before the window opens, since the panels are filled from
    // the enemies it loads. The icon is cloned so that each rival has a copy apart from the
    // player's own.
    onServer([](sandbox::Call& call) {
        for (Json user : call.documents("user"))
            if (user["rival"])
                user.merge(Json::object({{"clanId", call.player["clanId"]},
                                         {"clanTitle", "Lantern Watch"},
                                         {"clanIcon", call.player["clanIcon"].clone()}}));
    });
    make<ArenaPopupMediator>(player())->open();
    rest();
    auto* icon = dynamic_cast<Sprite*>(&element("player_1/clan_icon"));
    ASSERT_TRUE(icon);
    // The holder exists in the layout either way; its one child is the icon put into it.
    EXPECT_EQ(icon->numChildren(), 1);
}

} // namespace
} // namespace velmora::test
