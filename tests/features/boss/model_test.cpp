/*
 * Checks the client's model of the bosses: who is on offer and chosen, what an entry keeps between
 * updates, and when the bosses are asked for anew. The tests of the first fixture start from the
 * veteran's login and either turn the sandbox's days or feed hand-written JSON straight into the
 * model, so that each update builds on the state that the one before left. The last test arranges
 * its own login below the first boss's level and counts the calls sent as the team level rises.
 */
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/unit_source_data.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "support/client/client_fixture.h"
#include "support/client/time_skips.h"

#include <algorithm>

namespace velmora::test {

namespace {

class BossModel : public ClientTest {
protected:
    BossModel() { login(Profile::Veteran); }

    PlayerBossData& boss() const { return *player().boss; }
    static const BossTypeDescription& type(int id) { return *DataStorage::boss().getByType(id); }
    // The rest is spliced in before the closing brace, so it has to begin with a comma. It may
    // name a key again, as the tests do with "chests", and they count on the later value being the
    // one that is read.
    static Json entry(int id, std::string_view rest = "") {
        return Json::parse(
            concat(R"({"id": )", id, R"(, "bossMapId": 2, "chestid": 0, "chests": [])", rest, "}"));
    }
    static Json list(std::initializer_list<Json> entries) {
        Json all = Json::array();
        for (const Json& e : entries)
            all.push(e);
        return all;
    }
    // Keeps the order of the offer, since the tests compare whole vectors.
    std::vector<int> todayIds() const {
        std::vector<int> ids;
        for (const PlayerBossEntry* e : boss().getTodayBosses())
            ids.push_back(e->type()->id);
        return ids;
    }
    /// The timetable's bosses of the game day that is on now.
    std::vector<int> expectedToday() const {
        std::vector<int> ids;
        // The start of the running game day, moved by the player's zone so that dividing by 86400
        // counts local days and not those of UTC.
        const int64_t dayStart =
            GameTimer::instance().nextDayTimestamp() - 86400 + player().timeZone() * 3600;
        // Monday is 1 and Sunday 7. Day 0, 1 January 1970, was a Thursday: (0 + 3) % 7 + 1 = 4;
        // day 3, the Sunday, gives 7 and day 4 starts again at 1.
        const int day = static_cast<int>((dayStart / 86400 + 3) % 7) + 1;
        for (const BossTypeDescription* b : DataStorage::boss().getAllTypesList())
            if (std::ranges::count(b->day, day) > 0)
                ids.push_back(b->id);
        return ids;
    }
};

TEST_F(BossModel, TheLoginAndEachDayResetBringTheBossesOfThatWeekDay) {
    ASSERT_TRUE(boss().ready().isReady());
    expectModelMatchesFreshLogin();
    // Seven turns meet every weekday once, whichever day the login falls on; the expected bosses
    // are worked out afresh after each turn.
    for (int day = 0; day < 7; ++day) {
        const std::vector<int> expected = expectedToday();
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(todayIds(), expected) << day;
        EXPECT_EQ(boss().canChangeBoss().value(), expected.size() > 1);
        if (expected.size() == 1)
            EXPECT_TRUE(boss().hasSelectedBoss()) << "the only boss of the day is chosen for the player";
        EXPECT_EQ(boss().tries()->value(), 3);
        turnTheDay(*this);
    }
}

TEST_F(BossModel, TheCurrentBossStaysWhileOfferedAndFollowsAnOnlyBoss) {
    // A lone boss is chosen at once, so this replaces whatever the login left chosen. The next
    // list lacks boss 3 and offers two, so the choice is dropped and none is made in its place.
    boss().updateCurrent(list({entry(3)}));
    boss().updateCurrent(list({entry(1), entry(2)}));
    EXPECT_FALSE(boss().hasSelectedBoss());
    EXPECT_TRUE(boss().canChangeBoss().value());

    boss().action_selectBoss(type(3));
    EXPECT_FALSE(boss().hasSelectedBoss()) << "not on offer today";
    boss().action_selectBoss(type(2));
    EXPECT_EQ(boss().currentBoss().value()->type()->id, 2);

    // The choice survives a new list as long as its boss is in it; the list after this one leaves
    // boss 2 out and so clears it.
    boss().updateCurrent(list({entry(2), entry(3)}));
    EXPECT_EQ(boss().currentBoss().value()->type()->id, 2);
    boss().updateCurrent(list({entry(1), entry(3)}));
    EXPECT_FALSE(boss().hasSelectedBoss());

    // The unknown 99 does not count as an offer either: boss 3 is the only one left, so he is
    // chosen and there is nothing to change to.
    boss().updateCurrent(list({entry(3), entry(99)}));
    EXPECT_EQ(todayIds(), std::vector<int>{3}) << "an unknown id is left out";
    EXPECT_EQ(boss().currentBoss().value()->type()->id, 3);
    EXPECT_FALSE(boss().canChangeBoss().value());
}

TEST_F(BossModel, AnEntryKeepsWhatItsRawFormLeavesOut) {
    PlayerBossEntry fresh;
    EXPECT_TRUE(fresh.mayOpenChest());

    // With no "mapId" given, the chest's map is 0 and the chests count as skipped; the level comes
    // from the "bossMapId" of 2 that entry() writes.
    PlayerBossEntry e(entry(1, R"(, "mayOpenChest": false, "cost": {"starmoney": 30, "gold": 5})"));
    EXPECT_FALSE(e.mayOpenChest());
    EXPECT_EQ(e.chestMapId().value(), 0);
    EXPECT_TRUE(e.chestsAreSkipped().value());
    EXPECT_EQ(e.level()->bossLevel, 2);
    // The address is kept to show that the next update leaves the price object itself in place,
    // not just an equal one.
    const ResourceListData* cost = &*e.chestCost();
    const Ref<BossPossibleRewardValueObject> reward = e.possibleReward();

    // Leaves out "mayOpenChest", which therefore stays false. The gems are 30 as before, so the
    // whole old price stays, and the gold reads 5 although this update says 9.
    e.update(entry(1, R"(, "chestid": 1, "mapId": 2, "cost": {"gold": 9, "starmoney": 30})"));
    EXPECT_FALSE(e.mayOpenChest());
    EXPECT_EQ(e.chestMapId().value(), 2);
    EXPECT_TRUE(e.chestsAreSkipped().value()) << "only a victory offers the chests again";
    EXPECT_EQ(e.chestCost()->gold, 5) << "the same gems keep the price";
    EXPECT_EQ(&*e.chestCost(), cost);
    EXPECT_EQ(e.possibleReward(), reward);
    e.setupChestsState();
    EXPECT_FALSE(e.chestsAreSkipped().value());

    // A missing "cost" clears the price, unlike a missing "mayOpenChest", which keeps its value.
    // The chests differ from the empty list before, so the possible reward is built anew.
    e.update(entry(1, R"(, "chests": [{"gold": 10}])"));
    EXPECT_FALSE(e.chestCost());
    EXPECT_NE(e.possibleReward(), reward);
    EXPECT_TRUE(e.possibleReward()->oneItem());

    // Each chest fills its own place: the empty second one leaves item 2 unset without moving the
    // hero of the third forward.
    e.update(entry(1, R"(, "chests": [{"gold": 10}, {}, {"hero": {"3": 1}}])"));
    const BossPossibleRewardValueObject& possible = *e.possibleReward();
    EXPECT_EQ(possible.possibleRewardItem1()->amount(), 10);
    EXPECT_FALSE(possible.possibleRewardItem2()) << "a reward that shows nothing";
    ASSERT_TRUE(possible.heroDescription());
    EXPECT_EQ(possible.heroDescription()->id, 3);
}

TEST_F(BossModel, ChestInformationKeepsTheFlagsItDoesNotName) {
    boss().updateChestInfo(Json::parse(R"({"starmoneySpent": 120, "freeChests": {"1": true, "2": true}})"));
    // The flags are merged and the sum is replaced: chest 1, not named here, stays free, while the
    // gems spent become 150 and not 270.
    boss().updateChestInfo(Json::parse(R"({"starmoneySpent": 150, "freeChests": {"2": false}})"));
    EXPECT_EQ(boss().starmoneySpent(), 150);
    EXPECT_TRUE(boss().hasFreeChest(1));
    EXPECT_FALSE(boss().hasFreeChest(2));
    EXPECT_FALSE(boss().hasFreeChest(3));
    EXPECT_EQ(boss().getLevelByBoss(type(3)), DataStorage::boss().getBossLevelByMapId(1));
}

TEST_F(BossModel, ABossUnitStandsAtItsLevelWithFullHealth) {
    const BossTypeDescription& boss = type(2);
    const std::optional<UnitSourceData> unit = UnitSourceData::createFromBossDescription(boss, 3);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->id, boss.heroId);
    EXPECT_EQ(unit->level, boss.getBossEntry(3)->level);
    EXPECT_EQ(unit->state->hp, boss.getBossEntry(3)->hp);
    EXPECT_EQ(unit->state->maxHp, unit->state->hp);
    // One level past the last gives no unit, rather than one held at the highest level.
    EXPECT_FALSE(UnitSourceData::createFromBossDescription(boss, boss.maxLevel() + 1));
    EXPECT_FALSE(UnitSourceData::createFromBossDescription(boss)) << "a timetable boss has no battle stats";
}

using BossRequirements = ClientTest;

// Each timetable boss that the player's level does not reach yet asks for the bosses once, when it is
// reached. The experience is taken as a reward is, without a call of its own.
TEST_F(BossRequirements, EachBossAsksForTheBossesOnceTheLevelItNeedsIsReached) {
    // One level below the first boss, who opens at 22, with no experience, so the first step
    // crosses his threshold.
    loginArranged(Profile::New,
                  [](sandbox::Call& call) { call.player.set("level", 21).set("experience", 0); });
    // The login's own calls are taken off, so reach() returns a running total since then and not
    // the calls of one step.
    const size_t atLogin = network().calls("bossGetAll").size();
    const auto reach = [&](int level) {
        const auto start = [](int level) { return DataStorage::level().getTeamLevelByLevel(level)->exp; };
        // A level's exp is the total at which it starts, while the player's experience counts from
        // the start of the current level. With starts of 1000 and 1500, say, and 100 already
        // gained, 400 are missing.
        const int xp = start(level) - start(player().teamLevel()) - player().experience();
        // The sandbox learns the level first, as when it grants the experience itself.
        onServer([level](sandbox::Call& call) { call.player.set("level", level).set("experience", 0); });
        player().takeReward(RewardData(Json::parse(concat(R"({"experience": )", xp, "}"))));
        settle();
        EXPECT_EQ(player().teamLevel(), level);
        return network().calls("bossGetAll").size() - atLogin;
    };
    // The bosses open at 22, 30 and 40. So 25 adds no call, and 41, which jumps over 40 without
    // stopping there, still adds one.
    EXPECT_EQ(reach(22), 1u);
    EXPECT_EQ(reach(25), 1u);
    EXPECT_EQ(reach(30), 2u);
    EXPECT_EQ(reach(41), 3u);
}

} // namespace
} // namespace velmora::test
