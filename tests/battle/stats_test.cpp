/*
 * Checks the plain data of a battle, from raw JSON through to derived values: hero stats, percent
 * buffs, skill actions, stored hero states and the battle config. Stats and actions are read
 * leniently, so that missing or unusable entries fall back to a default, whereas the config throws
 * on what it cannot read. Serialized forms are compared as whole JSON objects, which also shows
 * which fields are left out.
 */
#include "battle/core/config.h"
#include "battle/core/context.h"
#include "battle/data/action.h"
#include "battle/data/hero_state.h"
#include "battle/data/stats.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

TEST(Stats, AreReadLenientlyAndDerivedFromTheMainAttribute) {
    HeroStats stats = HeroStats::fromRawData(Json::parse(R"({"hp": 1234.9, "armor": "15", "magicPower": null,
        "dodge": "much", "strength": 10.5, "agility": 20, "intelligence": 5, "mainStat": {"name": "agility"}})"));
    // The text "15" is read as a number, while null and "much" count as 0. Then 10.5 strength adds
    // 420 hp to 1234, and agility as the main attribute counts three times for physical attack: 2
    // * 20 + 20 = 60. A dodge of 0 is not serialized.
    stats.processHeroStats();

    EXPECT_EQ(stats.serialize(),
              Json::parse(R"({"strength": 10.5, "agility": 20, "intelligence": 5, "hp": 1654,
        "physicalAttack": 60, "armor": 35, "magicPower": 15, "magicResist": 5, "antidodge": 20, "anticrit": 20})"));
    // Without a main attribute the 30 is still added as if it were one: 2 * 2 + 30 = 34.
    EXPECT_EQ(HeroStats::fromBaseStats(1, 2, 30, MainStat::none).physicalAttack, 34);
}

TEST(Stats, HpStaysWholeAndTheRestRoundsHalvesUp) {
    HeroStats stats = HeroStats::buff("hp", 10.9);
    // The exact result would be 10.9 - 1.5 = 9.4, but hp holds whole numbers.
    stats.addMultiply(HeroStats::buff("hp", 3), -0.5);
    EXPECT_EQ(stats.hp, 9);

    // Neither this anticrit nor the mainStat buff below shows up in the serialized result.
    stats.add(HeroStats::buff("anticrit", 50));
    stats.addBuff("mainStat", 1);
    // The nearest double to 1.005 lies just under it, so it rounds down to 1. The -0.125 is an
    // exact half and goes up, towards zero, to -0.12.
    stats.armor = 1.005;
    stats.dodge = -0.125;
    stats.round();
    EXPECT_EQ(stats.serialize(), Json::parse(R"({"hp": 9, "armor": 1, "dodge": -0.12})"));
}

TEST(Stats, TheOldestBattlesDoNotCopyTheMainStat) {
    BattleContext context;
    // The scope makes this context the current one, which is how copyFromHeroStats gets to see the
    // version set in the loop.
    const BattleScope scope(context);
    for (const auto& [version, expected] : {std::pair{91, MainStat::none}, {92, MainStat::agility}}) {
        context.version = version;
        HeroStats stats;
        stats.copyFromHeroStats({.mainStat = MainStat::agility});
        EXPECT_EQ(stats.mainStat, expected);
    }
}

TEST(Stats, PercentBuffsComeFromATeamsEffects) {
    EXPECT_FALSE(PercentBuffData::fromEffects(Json::parse(R"({"weather": 3})")));

    BattleStats stats{.physicalAttack = 100, .magicPower = 100, .armor = 100};
    PercentBuffData::fromEffects(
        Json::parse(R"({"percentBuff_physicalAttack": 25, "percentBuff_allAttacks": "50"})"))
        ->apply(stats);
    // The percentages are added up before they are applied: 25 + 50 gives 175, where one after the
    // other would give 187.5.
    EXPECT_EQ(stats, (BattleStats{.physicalAttack = 175, .magicPower = 150, .armor = 100}));
}

TEST(Action, ValuesItsBaseStatLevelAndConstant) {
    const BattleStats stats{.hp = 1000, .physicalAttack = 30, .magicPower = 200};
    // The value is stat * K + scale * level + c, here at level 10: 30 * 2 + 3 * 10 + 4 = 94. A
    // missing K counts as 1 but an explicit 0 stays 0, and an unknown base contributes nothing.
    const std::pair<const char*, double> cases[] = {
        {R"({})", 0},
        {R"({"base": "MP"})", 200},
        {R"({"base": "MP", "K": 0, "c": 7})", 7},
        {R"({"base": "PA", "K": 2, "scale": 3, "c": 4, "type": "physical"})", 94},
        {R"({"base": "HP", "K": 0.25, "scale": null})", 250},
        {R"({"base": "luck", "K": 5, "scale": 2000, "type": "rude"})", 20000},
    };
    for (const auto& [raw, expected] : cases) {
        const Action action = Action::create(Json::parse(raw));
        EXPECT_EQ(action.getValue(stats, 10), expected) << raw;
        EXPECT_EQ(Action::create(action.toJSON()), action) << raw;
    }
}

TEST(HeroState, MatchesAStoredStateByWholeEnergyAndExactFlags) {
    const HeroState plain(70, 500.9);
    HeroState flagged = plain;
    flagged.setValue("sun", 1);
    const struct {
        const char* raw;
        bool plain;
        // Flags must agree in both directions: a missing, additional or different one breaks the
        // match, though "1" equals 1. A flag of 0 does not pass for an absent one.
        bool flagged;
    } cases[] = {
        {R"({"hp": 70, "energy": 500, "isDead": false})", true, false},
        {R"({"hp": 70, "energy": 501, "isDead": false})", false, false},
        {R"({"hp": 70, "energy": 500, "isDead": true})", false, false},
        {R"({"hp": 70, "energy": 500, "extra": {}})", false, false},
        {R"({"hp": 70, "energy": 500, "extra": {"sun": "1"}})", false, true},
        {R"({"hp": 70, "energy": 500, "extra": {"sun": 0}})", false, false},
        {R"({"hp": 70, "energy": 500, "extra": {"sun": 1, "moon": 1}})", false, false},
        {"null", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plain.equalRaw(Json::parse(c.raw)), c.plain) << c.raw;
        EXPECT_EQ(flagged.equalRaw(Json::parse(c.raw)), c.flagged) << c.raw;
    }
    // A stored null stands for a state without hp as well as for an invalid one.
    EXPECT_TRUE(HeroState(HeroState::NO_HP).equalRaw(nullptr));
    EXPECT_TRUE(HeroState::invalid().equalRaw(nullptr));
    EXPECT_TRUE(HeroState::fromRawData(flagged.serialize()).equal(flagged));
}

TEST(BattleConfig, TakesOverridesAndRefusesWhatItDoesNotKnow) {
    const auto config =
        BattleConfig::fromJson(Json::parse(R"({"battleDuration": "90", "energyPerAttack": 50.7,
        "immediateAttackersUltimates": 0, "controllEffects": ["Root"]})"));
    EXPECT_EQ(config.battleDuration, 90);
    EXPECT_EQ(config.energyPerAttack, 50);
    EXPECT_FALSE(config.immediateAttackersUltimates);
    // The given list replaces the default one instead of adding to it.
    EXPECT_EQ(config.controllEffects, std::vector<std::string>{"Root"});
    EXPECT_EQ(config.heroSize, 25);

    EXPECT_ANY_THROW(BattleConfig::fromJson(Json::object({{"gravity", 1}})));
    EXPECT_ANY_THROW(BattleConfig::fromJson(Json::object({{"heroSize", "wide"}})));
}

} // namespace
} // namespace velmora::battle
