/*
 * Puts two attackers and four enemies on fixed places and checks whom each way of selecting finds,
 * by id and in order. Selections write their result into the lineup's cast, from which the ids are
 * read back, so cases get a fresh lineup of their own. Later tests block, kill, move or convert
 * units before selecting, and compare versions on both sides of a change in the rules. The
 * shuffles are checked by the ranges they draw from, which the battle records.
 */
#include "battle/core/exception.h"
#include "support/battle/probe_scripts.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::StrikeBattle;
using test::TestUnit;
using Ids = std::vector<int>;

/// A caster at 300 with an ally behind it, against four enemies at 700, 780, 860 and 940.
struct Lineup : StrikeBattle {
    explicit Lineup(int version = Version::last) : StrikeBattle(version) {}

    // Ids are counted per team, so 1 is the caster among the allies but the enemy at 700 among the
    // enemies.
    Ids selected() const {
        Ids ids;
        for (const Hero* hero : cast.targets)
            ids.push_back(hero->desc->id);
        return ids;
    }

    // The order of these members matters: units take their places and ids as they are created, and
    // the cast needs its caster, as the enemy selector needs the cast.
    TestUnit& caster = attacker().startHp(5000).skill(0, "Strike", R"({"range": 400})");
    TestUnit& ally = attacker(R"({"hp": 2000})").startHp(1000);
    TestUnit& first = defender().startHp(50);
    // With -1 hp this enemy comes last in minHp and is not among the first two of maxHp either.
    TestUnit& second = defender().startHp(-1);
    TestUnit& third = defender().startHp(30);
    TestUnit& fourth = defender().startHp(30);
    SkillCast& cast = looseCast(caster);
    TeamTargetSelector& enemies = *cast.enemyTeam;
};

TEST(Targeting, SelectionsOfALineup) {
    // Areas include their edge: 80 around 780 takes in 700 and 860. Touching adds a hero size of
    // 25, so 55 around 940 reaches 860. Front ranges leave their ends out: between 400 and 640
    // from the caster at 300, the enemies at 700 and 940 are missed. Equal distances, hp or shares
    // go to the earlier unit, as with 5000 and with 1000 of 2000, both a half.
    const struct {
        const char* name;
        void (*select)(Lineup&);
        Ids expected;
    } cases[] = {
        {"nearest, tie", [](Lineup& l) { l.enemies.nearest(l.cast, 820); }, {2}},
        {"nearest, too far", [](Lineup& l) { l.enemies.nearest(l.cast, 700 - 4096); }, {}},
        {"furthest", [](Lineup& l) { l.enemies.furthest(l.cast, 900); }, {1}},
        {"furthestSome", [](Lineup& l) { l.enemies.furthestSome(l.cast, l.caster, 2); }, {4, 3}},
        {"minHp", [](Lineup& l) { l.enemies.minHp(l.cast, 4); }, {3, 4, 1, 2}},
        {"maxHp", [](Lineup& l) { l.enemies.maxHp(l.cast, 2); }, {1, 3}},
        {"none wanted", [](Lineup& l) { l.enemies.nearestSome(l.cast, 0); }, {}},
        {"inArea", [](Lineup& l) { l.enemies.inArea(l.cast, 780, 80); }, {1, 2, 3}},
        {"inAreaAround", [](Lineup& l) { l.enemies.inAreaAround(l.cast, &l.second.hero(), 80); }, {1, 3}},
        {"inTouchWithArea", [](Lineup& l) { l.enemies.inTouchWithArea(l.cast, 940, 55); }, {3, 4}},
        {"inTouchWithFront", [](Lineup& l) { l.enemies.inTouchWithFront(l.cast, l.caster, 455); }, {1, 2}},
        {"inFrontMelee", [](Lineup& l) { l.enemies.inFrontMelee(l.cast, l.caster, 480); }, {1}},
        {"inFront", [](Lineup& l) { l.enemies.inFront(l.cast, l.caster, 640, 400); }, {2, 3}},
        {"furthest in direction",
         [](Lineup& l) { l.cast.select(l.enemies.inDirection(l.cast, 900, -1, -1)); },
         {1}},
        {"equal shares", [](Lineup& l) { l.cast.allyTeam->minRelativeHpExcludes(l.cast, nullptr); }, {1}},
        {"least hp", [](Lineup& l) { l.cast.allyTeam->minHpExcludes(l.cast, nullptr); }, {2}},
        {"nobody ahead", [](Lineup& l) { l.cast.allyTeam->furthestInFront(l.cast, l.caster); }, {1}},
    };
    for (const auto& each : cases) {
        // A new lineup for each case, as the last selection would otherwise remain in the cast.
        Lineup lineup;
        each.select(lineup);
        EXPECT_EQ(lineup.selected(), each.expected) << each.name;
    }
}

TEST(Targeting, GatedSelectionsFollowTheVersion) {
    // From 870 the third enemy is 10 away and the blocked fourth 70, so the answer tells which of
    // the two was considered.
    const auto anyNearest = [](Lineup& l) {
        l.fourth->canBeTargeted.block(&l);
        l.cast.select(l.enemies.getAnyNearestToPosition(870, &l.caster.hero()));
    };
    // Up to version 142 the block has no effect on selecting all allies; from 143 on it takes the
    // ally out.
    const auto allAllies = [](Lineup& l) {
        l.ally->canBeTargetedByAliases.block(&l);
        l.cast.allyTeam->all(l.cast);
    };
    const struct {
        int version;
        void (*select)(Lineup&);
        Ids expected;
    } cases[] = {
        // Below 154 only those that the caster may not target count.
        {153, anyNearest, {4}},
        {154, anyNearest, {3}},
        {142, allAllies, {1, 2}},
        {143, allAllies, {1}},
    };
    for (const auto& each : cases) {
        Lineup lineup(each.version);
        each.select(lineup);
        EXPECT_EQ(lineup.selected(), each.expected) << each.version;
    }
}

TEST(Targeting, MeleeReachesAnOverlappingEnemyFromVersion154) {
    for (const int version : {153, 154}) {
        Lineup lineup(version);
        lineup.caster->canMove.block(&lineup);
        // Now 10 behind the caster's centre but still overlapping it. The other enemies start at
        // 780, far outside the 100 asked for.
        lineup.first.at(290);
        lineup.cast.enemyArea->inFrontMelee(lineup.cast, lineup.caster, 100);
        EXPECT_EQ(lineup.cast.hasTargets(), version == 154);
    }
}

TEST(Targeting, LockNarrowsAimAndRangesButNotAreasWhileItsTargetCanBeSeen) {
    Lineup lineup;
    TargetSelectResolver& resolver = *lineup.caster->targetSelector;
    const PrimeRange& range = *lineup.caster->skills->getAutoAttack()->range;
    // Locks are counted: after two calls and one release the fourth enemy is still the target.
    resolver.prioritizeTarget(lineup.fourth);
    resolver.prioritizeTarget(lineup.fourth);
    resolver.deprioritizeTarget(lineup.fourth);
    EXPECT_EQ(lineup.caster->getTargetHero(), &lineup.fourth.hero());
    // The first enemy stands within the range of 400, but a locked range looks at the fourth
    // alone, which is 640 away.
    EXPECT_FALSE(range.isOccupied());
    lineup.cast.enemyArea->nearest(lineup.cast, 0);
    EXPECT_EQ(lineup.selected(), Ids{1});

    lineup.fourth->canBeTargeted.block(&lineup);
    // While the locked target cannot be seen, the range falls back to the other three. The lock
    // itself stays and takes hold again after the unblock.
    EXPECT_EQ(range.objects().size(), 3U);
    lineup.fourth->canBeTargeted.unblock(&lineup);
    EXPECT_EQ(range.objects().size(), 1U);
    resolver.deprioritizeTarget(lineup.fourth);
    EXPECT_EQ(lineup.caster->getTargetHero(), &lineup.first.hero());
    EXPECT_TRUE(range.isOccupied());
}

TEST(Targeting, ConvertedUnitTurnsOnItsAlliesButNotOnItself) {
    for (const int version : {118, 159}) {
        Lineup lineup(version);
        lineup.caster->skills->changeTargetTeam(*lineup.caster->team);
        EXPECT_THAT(lineup.caster->skills->getAutoAttack()->range->objects(),
                    testing::ElementsAre(&lineup.ally->body));
        SkillCast& cast = lineup.cast;
        // The cast was made before the change of sides, so it has to be reset to take over the new
        // target team.
        cast.reset(*lineup.caster->skills->getAutoAttack(), *lineup.caster->skills);
        EXPECT_EQ(nearestEnemyOrStop(cast), &lineup.ally.hero());
    }
}

TEST(Targeting, WalksSkipTheUnavailableAndStopTheCastAtTheEnd) {
    Lineup lineup;
    SkillCast& cast = lineup.cast;
    lineup.enemies.all(cast);
    lineup.first->canBeTargeted.block(&lineup);
    lineup.kill(lineup.third);

    Ids visited;
    // This walk starts over at the end of the list, hence the limit of three: 2, 4 and 2 again.
    for (int i = 0; i < 3 && cast.getNextTarget(); ++i)
        visited.push_back(cast.target->desc->id);
    // Rewinds the cast for a walk that goes through the list once. It takes in the first enemy
    // despite its block, skips the dead third one, and stops the cast when nobody is left.
    cast.index = -1;
    while (cast.getNextAllyOnceOrStop())
        visited.push_back(cast.target->desc->id);
    EXPECT_EQ(visited, (Ids{2, 4, 2, 1, 2, 4}));
    EXPECT_FALSE(cast.active);
}

TEST(Targeting, ShuffleDrawsDifferByVersion) {
    using Draws = std::vector<std::pair<int, int>>;
    // For two places out of four targets, version 123 draws once from the first two, 148 once from
    // all four, and 149 once for each place from those not yet placed. The number of draws matters
    // as much as the result, since each moves the random sequence on.
    for (const auto& [version, draws] :
         {std::pair{123, Draws{{0, 1}}}, {148, Draws{{0, 3}}}, {149, Draws{{0, 3}, {1, 3}}}}) {
        Lineup lineup(version);
        lineup.enemies.all(lineup.cast);
        lineup.cast.shuffleTargets(2);
        EXPECT_EQ(lineup.draws, draws) << version;
    }
}

TEST(Targeting, AScriptsShuffleDrawsOnceForEachPlaceButTheLast) {
    Lineup lineup;
    std::vector<int> one{1};
    std::vector<int> three{1, 2, 3};
    // A list of one leaves nothing to choose and draws nothing.
    shuffle(one);
    shuffle(three);
    EXPECT_EQ(lineup.draws, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));
}

} // namespace
} // namespace velmora::battle
