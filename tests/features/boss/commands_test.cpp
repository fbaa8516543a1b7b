// The boss's requests against the sandbox: what they send, what they apply, and what the server refuses.

#include "base/game_timer.h"
#include "base/strings.h"
#include "features/battles/model/battle_thread.h"
#include "features/boss/model/boss_commands.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

// Fixture that logs in as the veteran and selects the first of today's bosses, so that current()
// has a value from the start of each test. The tests then drive the client's commands or question
// the server directly, and read the outcome from the player's model.
class BossCommands : public GameTest {
protected:
    BossCommands() {
        login(Profile::Veteran);
        GamePopupManager::closeAll();
        boss().action_selectBoss(*boss().getTodayBosses().front()->type());
    }

    PlayerBossData& boss() const { return *player().boss; }
    PlayerBossEntry& current() const { return *boss().currentBoss().value(); }
    BossCommandList& commands() const { return *core().commandManager->boss; }
    /// The gems that an opening's chests held, as a super prize may.
    static int gemsWon(const CommandBossOpenChest& opening) {
        return opening.body()["reward"]["starmoney"].asInt();
    }
    /// The boss's recommended heroes that the player owns.
    PlayerHeroList recommended() const {
        // Keeps the order of the boss's list and skips heroes the player lacks, since the server
        // refuses an attack with a hero who is not owned or not recommended.
        PlayerHeroList team;
        for (const HeroDescription* hero : current().type()->recommendedHeroes)
            if (PlayerHeroEntry* owned = player().heroes->getById(hero->id))
                team.emplace_back(owned);
        return team;
    }
};

TEST_F(BossCommands, AVictoryMovesTheBossOnAndOpensItsChestsWithAFreeOne) {
    // Taken before the fight, since the victory moves current() on to the next level.
    const int mapId = current().bossMapId().value();
    const int bossId = current().type()->id;
    complete(commands().bossAttack(current(), recommended()));
    fightToTheEnd(*this);
    ASSERT_EQ(current().bossMapId().value(), mapId + 1) << "the veteran beats the first level";
    EXPECT_EQ(current().chestMapId().value(), mapId + 1);
    EXPECT_FALSE(current().chestsAreSkipped().value());
    EXPECT_TRUE(boss().hasFreeChest(bossId));
    // The victory has used one of the three tries.
    EXPECT_EQ(boss().tries()->value(), 2);
    EXPECT_EQ(boss().cooldown()->value(), 0);
    EXPECT_EQ(serverPlayer()["teams"][concat("boss_", bossId)].asInts().size(), recommended().size());

    const int gems = player().starmoney();
    const Ref<CommandBossOpenChest> free = complete(commands().bossOpenChest(current(), 1, true));
    EXPECT_FALSE(free->cost());
    ASSERT_TRUE(free->reward());
    EXPECT_FALSE(free->reward()->isEmpty());
    // The free chest costs nothing, so the balance moves only by the gems it held, which are read
    // from the answer because the drop may vary.
    EXPECT_EQ(player().starmoney(), gems + gemsWon(*free));
    EXPECT_FALSE(boss().hasFreeChest(bossId));
    EXPECT_EQ(current().chestCost()->starmoney, 30);

    int opened = 0;
    current().signal_chestOpened.add(this, [&](CommandBossOpenChest& command) { opened = command.amount(); });
    const Ref<CommandBossOpenChest> pack = complete(commands().bossOpenChest(current(), 10, false));
    EXPECT_EQ(opened, 10);
    // Ten single chests would cost 10 * 30 = 300 gems; the pack takes 270. The gems won in both
    // openings are added apart, so a lucky drop does not hide a wrong charge.
    EXPECT_EQ(player().starmoney(), gems + gemsWon(*free) - 270 + gemsWon(*pack));
    // Counts the payment alone and is not lowered by gems won.
    EXPECT_EQ(boss().starmoneySpent(), 270);
    expectModelMatchesFreshLogin();
}

// The free chest is the next single one: a pack of ten bought while it is due leaves it due.
TEST_F(BossCommands, APaidPackLeavesTheFreeChestDue) {
    complete(commands().bossAttack(current(), recommended()));
    fightToTheEnd(*this);
    const int bossId = current().type()->id;
    complete(commands().bossOpenChest(current(), 10, false));
    EXPECT_TRUE(boss().hasFreeChest(bossId));
    const int gems = player().starmoney();
    const Ref<CommandBossOpenChest> free = complete(commands().bossOpenChest(current(), 1, true));
    EXPECT_FALSE(free->error());
    EXPECT_EQ(player().starmoney(), gems + gemsWon(*free));
    EXPECT_FALSE(boss().hasFreeChest(bossId));
    expectModelMatchesFreshLogin();
}

// The chest window promises that any chest may hold the super prize: it comes beside the chest's own drop.
TEST_F(BossCommands, AChestMayHoldTheSuperPrizeBesideItsOwnDrop) {
    complete(commands().bossAttack(current(), recommended()));
    fightToTheEnd(*this);
    // Added after the victory and before the opening. A chance of 100 makes the prize certain, so
    // a single chest is enough to check.
    server().content().addSplit(Json::parse(R"({"rule": {"bossChest": {"superPrize": {"chance": 100}}}})"));

    const Ref<CommandBossOpenChest> chest = complete(commands().bossOpenChest(current(), 1, true));
    const Json reward = chest->body()["reward"];
    // The first boss's own drops hold at most 60 of a coin and no gems; the super prize far more.
    EXPECT_TRUE(reward["starmoney"].asInt() >= 500 || reward["coin"]["9"].asInt() >= 300 ||
                reward["coin"]["13"].asInt() >= 500 || reward["coin"]["14"].asInt() >= 500)
        << reward.dump();
    expectModelMatchesFreshLogin();
}

// The opened boss takes from the answer only a boss that is itself: one named wrongly, or not at all, would
// leave it with no type under its chest window.
TEST_F(BossCommands, AnOpeningAnswerThatNamesAnotherBossOrNoneLeavesTheOpenedOneAsItWas) {
    complete(commands().bossAttack(current(), recommended()));
    fightToTheEnd(*this);
    const BossTypeDescription* type = current().type();
    const int mapId = current().bossMapId().value();
    // A real answer serves as the pattern, so that the altered ones below differ from it only in
    // their boss. This opening also uses up the free chest, which is why the later ones are paid.
    const Json real = complete(commands().bossOpenChest(current(), 1, true))->body();
    for (const char* boss : {"null", R"({"id": 0})", R"({"id": 99, "bossMapId": 7, "chestid": 7})"}) {
        const Json response = real.clone().set("boss", Json::parse(boss));
        const Json batch = Json::object(
            {{"results", Json::array({Json::object({{"ident", "group_0_body"},
                                                    {"result", Json::object({{"response", response}})}})})}});
        network().answer("bossOpenChest", {.status = 200, .body = batch.dump()});
        complete(commands().bossOpenChest(current(), 1, false));
        EXPECT_EQ(current().type(), type) << boss;
        // The third answer carries bossMapId 7, which must not reach the opened boss.
        EXPECT_EQ(current().bossMapId().value(), mapId) << boss;
    }
}

TEST_F(BossCommands, TheServerTakesNothingOnTrust) {
    const int bossId = current().type()->id;
    int other = 0;
    // Looks for a boss that is not offered today. The 0 stays as the mark that there is none, and
    // the assertion then stops the test before it sends a meaningless id.
    for (const BossTypeDescription* type : DataStorage::boss().getAllTypesList())
        if (!boss().isBossAvailableToday(*type))
            other = type->id;
    ASSERT_NE(other, 0);
    EXPECT_EQ(refusal("bossAttack", Json::object({{"bossId", other}, {"heroes", Json::array({1})}})),
              "NotAvailable")
        << "not today's boss";
    EXPECT_EQ(refusal("bossAttack", Json::object({{"bossId", bossId}, {"heroes", Json::array({6})}})),
              "NotFound")
        << "a hero not owned";
    // A hero whom the player owns but the boss does not recommend, so that the refusal cannot come
    // from the ownership check above.
    int stranger = 0;
    for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList())
        if (!std::ranges::any_of(current().type()->recommendedHeroes,
                                 [&](const HeroDescription* taken) { return taken->id == hero->hero()->id; }))
            stranger = hero->hero()->id;
    ASSERT_NE(stranger, 0);
    EXPECT_EQ(refusal("bossAttack", Json::object({{"bossId", bossId}, {"heroes", Json::array({stranger})}})),
              "NotAvailable")
        << "a hero whom the boss does not take";
    EXPECT_EQ(refusal("bossOpenChest", Json::object({{"bossId", bossId}, {"amount", 1}, {"free", false}})),
              "NotAvailable")
        << "no chests before a victory";
    // Gives the boss chests on the server without a fight. Without them an opening is refused as
    // NotAvailable, which would hide the check of the amounts below; and as no victory was won, no
    // free chest is due.
    arrange([bossId](sandbox::Call& call) {
        call.player.objectAt("boss").objectAt("bosses").objectAt(std::to_string(bossId)).set("chestMapId", 2);
    });
    for (int amount : {0, 5, 1000})
        EXPECT_EQ(
            refusal("bossOpenChest", Json::object({{"bossId", bossId}, {"amount", amount}, {"free", false}})),
            "InvalidArgument")
            << amount;
    EXPECT_EQ(refusal("bossOpenChest", Json::object({{"bossId", bossId}, {"amount", 1}, {"free", true}})),
              "NotAvailable")
        << "no free chest is due";
    // The amount of 100 is a valid one, unlike those above, and is refused for another reason.
    EXPECT_EQ(refusal("bossOpenChest", Json::object({{"bossId", bossId}, {"amount", 100}, {"free", false}})),
              "NotAvailable")
        << "a hundred chests wait for the gems spent";
    // With all three tries spent an attack fails for want of them, so this stands after the
    // attacks that are refused for other reasons.
    arrange([](sandbox::Call& call) { sandbox::Refillable(call, "boss_battle").spend(3); });
    EXPECT_EQ(refusal("bossAttack", Json::object({{"bossId", bossId}, {"heroes", Json::array({1})}})),
              "NotEnough");
}

TEST_F(BossCommands, AClaimedVictoryIsJudgedByItsReplayAndSpendsNothing) {
    const int mapId = current().bossMapId().value();
    // Starts the battle on the server alone, so that there is one to end, while the client has
    // fought nothing and holds only the claim made below.
    onServer([this](sandbox::Call& call) {
        sandbox::Call start(
            call.batch(), "bossAttack",
            Json::object({{"bossId", current().type()->id}, {"heroes", Json::array({1, 3})}}));
        server().registry().dispatch(start);
    });
    auto claim = make<MultiBattleResult>();
    claim->setVictory(3);
    const Ref<CommandBossEndBattle> end = complete(commands().bossEndBattle(claim, current()));
    EXPECT_TRUE(end->rejected());
    EXPECT_EQ(end->commandResult()->bossLevel, current().level()->level);
    // A rejected claim costs no try: all three are left.
    EXPECT_EQ(boss().tries()->value(), 3);
    EXPECT_EQ(current().bossMapId().value(), mapId);
    takeErrors();
    GamePopupManager::closeAll();
    expectModelMatchesFreshLogin();
}

// An attack made just before the turn of the day may be for a boss that tomorrow does not offer; one that
// comes after the turn, as this one lost on the way does, is told plainly and begins no battle.
TEST_F(BossCommands, AnAttackOvertakenByTheTurnOfTheDayIsToldPlainly) {
    // The days of the timetable run from 1, Monday; 1 January 1970, day 0, was a Thursday.
    const auto tomorrow = [this] {
        // Shifts the next turn of the day into the player's local time before the days are
        // counted, so that the weekday is the player's own.
        const int64_t next = GameTimer::instance().nextDayTimestamp() + player().timeZone() * int64_t{3600};
        // Day 0 gives (0 + 3) % 7 + 1 = 4, Thursday, and day 4, a Monday, gives 7 % 7 + 1 = 1.
        return static_cast<int>((next / 86400 + 3) % 7) + 1;
    };
    // Finds one of today's bosses that tomorrow's timetable lacks, or null when all of them stay.
    const auto leaving = [&]() -> const BossTypeDescription* {
        for (const PlayerBossEntry* entry : boss().getTodayBosses())
            if (std::ranges::count(entry->type()->day, tomorrow()) == 0)
                return entry->type();
        return nullptr;
    };
    // Relies on the timetable dropping a boss from one day to the next at some point; with one
    // that never changed, the loop would not end.
    while (!leaving())
        turnTheDay(*this);
    boss().action_selectBoss(*leaving());
    skipToServerTime(GameTimer::instance().nextDayTimestamp() - 1);
    // The first sending is lost one second before the turn, so a repeat would fall in the new day.
    network().inject("bossAttack", Fault::DropRequest);
    const Ref<CommandBossAttack> attack = commands().bossAttack(current(), recommended());
    settle();

    EXPECT_TRUE(attack->error());
    EXPECT_TRUE(showsText("The battle did not begin: a new day has begun, with its own bosses."));
    EXPECT_TRUE(network().calls("bossAttack").size() <= 1) << "no attack goes after the turn";
    // No try was spent, since no battle began.
    EXPECT_EQ(boss().tries()->value(), 3);
    GamePopupManager::closeAll();
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
