/*
 * Checks the shared battle effects by their visible results: blocked flags, hit points, positions,
 * speeds and which effects are still present. A Duel sets up the units, effects are applied by
 * name through onHero or fromEnemy, run lets battle time pass, and the assertions then read the
 * units. Time adds up within one Duel, so the order and length of the run calls are part of the
 * expected numbers. Tests with a table of case structs build a new Duel per row, which keeps one
 * row's effects out of the next.
 */
#include "battle/core/exception.h"
#include "battle/scripts/common/common.h"
#include "support/battle/test_battle.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

/// The hero stands at 300 and its ally behind it, the enemy at 700.
struct Duel : test::TestBattle {
    using TestBattle::TestBattle;

    Effect* onHero(std::string_view ident, EffectParams params = {}, double duration = -1) {
        return applyEffect(hero, hero, ident, duration, params);
    }
    // The result is null when the effect was refused or left nothing behind, so tests that go on
    // to use it rely on it having landed.
    Effect* fromEnemy(std::string_view ident, EffectParams params = {}, double duration = -1) {
        return applyEffect(enemy, hero, ident, duration, params);
    }
    int hitHero(double amount, DamageType type = DamageType::PHYSICAL) {
        return hit(enemy, hero, amount, type);
    }
    /// Gives the hero an auto attack, which it walks up to the enemy to use.
    void letHeroWalk() { hero.skill(0, "PassiveSkill", R"({"range": 1})"); }

    // Members are initialised in declaration order, so the first attacker() call yields the hero
    // and the second the ally. Swapping the two lines would swap their places on the field.
    test::TestUnit& hero = attacker();
    test::TestUnit& ally = attacker();
    test::TestUnit& enemy = defender();
};

// Joins the names of the disabled flags, each with a trailing space, in the order of the list
// below. Expected strings must follow that order and keep the last space; an empty string means
// that nothing is blocked.
std::string blockedFlags(const Hero& hero) {
    std::string names;
    for (const Disabler* flag : std::initializer_list<const Disabler*>{
             &hero.canUseSkills, &hero.canUseMagic, &hero.canDodge, &hero.canWalk, &hero.canMove,
             &hero.canBeMoved, &hero.canBeTargeted, &hero.skills->canCast, &hero.skills->canCastManual}) {
        names += flag->isEnabled() ? "" : std::string(flag->name) + " ";
    }
    return names;
}

TEST(CommonEffects, ControlBlocksItsFlagsForItsDuration) {
    const struct {
        // Must stay the last member: rows that give two strings get the empty default, meaning
        // that the flags are free again afterwards.
        const char *ident, *during, *after = "";
    } cases[] = {
        {"stun", "canUseSkills canDodge canWalk "},
        {"knockup", "canUseSkills canMove "},
        {"levitation(0.5)", "canUseSkills canWalk canMove canBeTargeted "},
        {"silence", "canUseMagic "},
        {"root", "canWalk "},
        {"ghost", "canBeTargeted "},
        {"knockback(0,10,1)", "canUseSkills canWalk canMove "},
        {"slideback(0,10,1)", "canWalk canMove "},
        {"TutorialMissionBlockSkills", "canCast "},
        {"TutorialMissionBlockUlt", "canCastManual "},
        {"EpicBoss(0)", "canWalk canMove canBeMoved ", "canWalk canMove canBeMoved "},
        {"NoSuchScript", ""},
    };
    for (const auto& c : cases) {
        Duel duel;
        duel.fromEnemy(c.ident, {}, 1);
        EXPECT_EQ(blockedFlags(duel.hero), c.during) << c.ident;
        // Exactly the duration passed above, so an effect that outlives its time by even one step
        // fails here. EpicBoss(0) is the row that keeps its blocks regardless.
        duel.run(1);
        EXPECT_EQ(blockedFlags(duel.hero), c.after) << c.ident;
    }
}

TEST(CommonEffects, AUnitFightsItsOwnTeamUntilItsLastConversionEnds) {
    Duel duel;
    duel.fromEnemy("Convert", {}, 1);
    duel.fromEnemy("Convert", {}, 2);
    // At 1.5 s the one-second conversion is over and the two-second one still holds, so the hero
    // must not have changed back yet.
    duel.run(1.5);
    EXPECT_EQ(duel.hero->skills->enemyTeam, duel.hero->team);
    EXPECT_FALSE(duel.hero.has("Stun"));
    // Goes to 2.05 s, just past the last conversion, while the stun that follows it is still
    // present.
    duel.run(0.55);
    EXPECT_EQ(duel.hero->skills->enemyTeam, duel.enemy->team);
    EXPECT_TRUE(duel.hero.has("Stun"));
}

TEST(CommonEffects, HastesAddUpAndFreezesMultiply) {
    Duel duel;
    duel.onHero("AttackSpeed", {1.5});
    duel.looseCast(duel.hero, R"({"prime": {"c": 150}})").selfEffect("Speed");
    duel.onHero("AttackSpeedOnly", {3});
    duel.fromEnemy("freeze(0.5)", {}, 1);
    duel.fromEnemy("freeze(0.5)", {}, 1);
    // The gains over 1 are summed: 1 + 0.5 + 0.5 + 2 = 4. The two freezes then multiply, 4 * 0.5 *
    // 0.5 = 1.
    EXPECT_EQ(duel.hero->skills->castSpeed.value(), 1);
    // A quarter of the 320 that returns once both freezes have run out. The factor 3 of
    // AttackSpeedOnly affects casting but not this value.
    EXPECT_EQ(duel.hero->speed.value(), 80);
    duel.run(1);
    EXPECT_EQ(duel.hero->speed.value(), 320);
}

TEST(CommonEffects, TicksAddUpToTheirTotalTheLargerFirst) {
    Duel duel;
    duel.fromEnemy("Dot", {10, 4});
    // 10 in four ticks does not divide evenly, so the ticks are 3, 3, 2 and 2. The effect is still
    // present right after its last tick.
    for (const int lost : {3, 6, 8, 10}) {
        duel.run(0.5);
        EXPECT_EQ(duel.hero.lostHp(), lost);
        EXPECT_TRUE(duel.hero.has("Dot"));
    }
    // Heals 7 in two ticks 0.2 s apart, which turns the 10 lost into 3. The Dot with zero ticks on
    // the next line must do no damage and go away.
    duel.onHero("HealOverTime", {7, 2, 0.2});
    duel.fromEnemy("Dot", {99, 0});
    duel.run(0.7);
    EXPECT_EQ(duel.hero.lostHp(), 3);
    EXPECT_TRUE(duel.hero->effects.effects.empty());

    duel.looseCast(duel.enemy, R"({"params": [{"name": "damage", "value": 10.9}]})")
        .targetEffect(duel.hero, "Poison", 2);
    duel.run(3);
    // The poison adds 30 to the 3 still missing: three times 10, with the fraction of 10.9
    // dropped.
    EXPECT_EQ(duel.hero.lostHp(), 33);
}

TEST(CommonEffects, StatEffectsActAndRefuseMissingRecords) {
    Duel duel;
    duel.hero.startEnergy(100).desc.stats.agility = 10;
    duel.data.attackers->applyEffects(Json::object({{"percentBuff_allAttacks", 50}}));
    duel.onHero("Buff", {HeroStats::buff("agility", 10)});
    EXPECT_EQ(duel.hero->updatedStats().physicalAttack, 60);

    // Null is the success case here: the energy is taken at once and no effect stays on the hero.
    // The fraction is dropped, 100 - 30 = 70.
    EXPECT_EQ(duel.fromEnemy("DecreaseEnergy", {30.9}), nullptr);
    EXPECT_EQ(duel.hero.energy(), 70);

    duel.fromEnemy("Blindness");
    // Blindness voids the physical blow only; the magic one below lands in full.
    EXPECT_EQ(duel.hit(duel.hero, duel.enemy, 10), 0);
    EXPECT_EQ(duel.hit(duel.hero, duel.enemy, 10, DamageType::MAGIC), 10);

    EXPECT_THROW(duel.onHero("Buff"), Exception);
    EXPECT_THROW(duel.onHero("PercentBuff"), Exception);
}

TEST(CommonEffects, AShieldAbsorbsItsTypeAndReplacesItsPredecessor) {
    Duel duel;
    SkillCast& cast = duel.looseCast(duel.hero);
    cast.selfEffect("Shield", {500, DamageType::ANY});
    // Same cast and same effect name, so it takes the place of the 500 shield. If both stood, the
    // physical hit below would be absorbed too.
    const Effect* shield = cast.selfEffect("Shield", {100, DamageType::MAGIC});

    EXPECT_EQ(duel.hitHero(60), 60);
    EXPECT_EQ(duel.hitHero(60, DamageType::MAGIC), 0);
    // 60 of the 100 points are used up, leaving 0.4. The next 60 meets 40 points, lets 20 through
    // and removes the shield, so the pointer must not be used after that hit.
    EXPECT_EQ(shield->execution->getVisibleProgress(), 0.4);
    EXPECT_EQ(duel.hitHero(60, DamageType::MAGIC), 20);
    EXPECT_FALSE(duel.hero.has("Shield"));
}

TEST(CommonEffects, ImmunitiesStopWhatTheyNameAndNothingElse) {
    const struct {
        const char* ident;
        // Damage that gets through from a hit of 10 of each type. The two flags after it tell
        // whether a root lands when it comes from the enemy or from the ally.
        int physical, magic;
        bool enemyEffect, allyEffect;
    } cases[] = {
        {"ImmunePhysical", 0, 10, true, true},       {"ImmuneMagic", 10, 0, true, true},
        {"ImmuneEffects", 10, 10, false, true},      {"Ghost", 0, 0, false, false},
        {"ImmuneAllExclude(10)", 0, 0, false, true}, {"ImmuneAllExclude(0)", 10, 10, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ident);
        Duel duel;
        duel.onHero(c.ident);
        EXPECT_EQ(duel.hitHero(10), c.physical);
        EXPECT_EQ(duel.hitHero(10, DamageType::MAGIC), c.magic);
        EXPECT_EQ(duel.fromEnemy("root") != nullptr, c.enemyEffect);
        EXPECT_EQ(duel.applyEffect(duel.ally, duel.hero, "root") != nullptr, c.allyEffect);
    }

    Duel duel;
    // The first letter's case does not matter in these names and arguments are ignored: "Stun"
    // stops "stun" and "freeze" stops "Freeze(0.5)", even when the hero applies it to itself.
    duel.onHero("ImmuneToEffect", {std::vector<std::string>{"Stun", "freeze"}});
    EXPECT_FALSE(duel.fromEnemy("stun"));
    EXPECT_FALSE(duel.onHero("Freeze(0.5)"));
    EXPECT_TRUE(duel.fromEnemy("root"));
}

TEST(CommonEffects, RolledImmunitiesRollOnTheAttackersLevel) {
    Duel duel;
    duel.onHero("Immune");
    // The first hit draws 4 and is blocked, the second draws 5 and lands, so 4 is the highest
    // blocking roll. The draw runs from 1 to 13, that is 4 + 10 - 1.
    duel.rolls = {4, 5};
    EXPECT_EQ(duel.hitHero(10), 0);
    EXPECT_EQ(duel.hitHero(10), 10);
    EXPECT_EQ(duel.draws[0], std::pair(1, 4 + 10 - 1));

    Hero* excluded = &duel.hero.hero();
    duel.looseCast(duel.hero).applyTeamEffect(*excluded->team, "ImmuneAllExclude", -1, {-1, excluded});
    // Makes the hero's own Immune fail, so the 10 that lands shows that the team effect passed
    // over the excluded hero. The ally is covered by it and takes nothing.
    duel.rolls = {5};
    EXPECT_EQ(duel.hitHero(10), 10);
    EXPECT_EQ(duel.hit(duel.enemy, duel.ally, 10), 0);
}

TEST(CommonEffects, AHitCounterAndItsEffectEndEachOther) {
    Duel duel;
    // The counter is given the Visual it guards. The second hit uses it up and both must vanish,
    // leaving the effect list empty.
    const Effect* counter = duel.onHero("DurabilityByHit", {duel.onHero("Visual"), 2});
    duel.hitHero(1);
    EXPECT_EQ(counter->execution->getVisibleProgress(), 10000);
    duel.hitHero(1);
    EXPECT_TRUE(duel.hero->effects.effects.empty());

    Effect* timed = duel.onHero("Visual", {}, 1);
    duel.onHero("DurabilityByHit", {timed, 2});
    auto* bar = duel.onHero("TimeProgressDecrease", {}, 2)->script<EffectTimeProgressDecrease>();
    // The bar would last 2 s by itself. Tied to the one-second Visual it goes with it, and so does
    // the hit counter, which has taken no hit in this half.
    bar->disposeWithEffect(*timed);
    duel.run(0.5);
    EXPECT_NEAR(*bar->getVisibleProgress(), 0.75, 1e-6);
    duel.run(0.5);
    EXPECT_TRUE(duel.hero->effects.effects.empty());
}

TEST(CommonEffects, ABossRefusesDisplacementByExactSpellingAndShortensTheRest) {
    Duel duel;
    duel.onHero("BossControlReduce", {-20, 0.2});
    duel.onHero("ControlReduce", {0.5});
    EXPECT_EQ(duel.hero.x(), 280);
    // One Duel serves the whole loop, since the names are compared as spelled: a different first
    // letter is enough to get through, and the listed spelling of ultGlutton has a capital.
    for (const auto& [ident, lands] : {std::pair{"knockback", false},
                                       {"Knockback", true},
                                       {"levitation", false},
                                       {"UltGlutton", false},
                                       {"ultGlutton", true}}) {
        EXPECT_EQ(duel.fromEnemy(ident) != nullptr, lands) << ident;
    }
    // Both reductions multiply: 10 * 0.2 * 0.5 = 1 second.
    EXPECT_NEAR(duel.fromEnemy("stun", {}, 10)->getDurationLeft(), 1, 1e-9);
}

TEST(CommonEffects, APushSlowsDownAndStopsAtTheBorder) {
    const struct {
        // The push points away from source. A distance of 84 splits into steps of 24, 20, 16, 12,
        // 8 and 4; without the last one the unit moves 80. For 2100 the steps start at 600 and
        // 500, which would cross the border, and then 400 fits.
        double source, distance, duration, expectedX;
    } cases[] = {
        {0, 84, 0.2, 300 + 80},     // The last of its six velocities gets no time.
        {300, 84, 0.2, 300 - 80},   // From the unit's own spot it goes left.
        {0, 80, 0.02, 300 + 40},    // Too short for a step.
        {700, 2100, 0.2, 300 - 400} // Only the step that fits before -100 is taken.
    };
    for (const auto& c : cases) {
        Duel duel;
        duel.config.leftBattleBorder = -101;
        duel.fromEnemy("knockback", {c.source, c.distance, c.duration});
        duel.run(1);
        EXPECT_NEAR(duel.hero.x(), c.expectedX, 1e-6) << c.distance;
    }
}

TEST(CommonEffects, AKnockedBackUnitFacesTheEnemyFromVersion151) {
    for (const auto& [version, direction] : {std::pair{150, -1}, {151, 1}}) {
        Duel duel(version);
        duel.letHeroWalk();
        duel.run(0);
        // The source at 700 pushes the hero to the left. Up to version 150 it looks the way it
        // flies, from 151 on it keeps looking at the enemy.
        duel.fromEnemy("knockback", {700, 100, 0.5});
        EXPECT_EQ(duel.hero->getVisualDirection(), direction) << version;
    }
}

TEST(CommonEffects, AnObstacleStopsAWalkerAtItsEdgeEveryTime) {
    Duel duel;
    duel.letHeroWalk();
    // The obstacle is centred on 1200 and reaches 750 to each side, so its near edge is at 450.
    duel.looseCast(duel.enemy).applyTeamEffect(*duel.hero->team, "Obstacle", -1, {1200, 750});
    duel.run(2);
    EXPECT_EQ(duel.hero.x(), 450);

    // Throws the hero clear of the edge, so that the second walk has to be stopped afresh.
    duel.fromEnemy("knockback", {700, 100, 0.2});
    duel.run(0.3);
    EXPECT_LT(duel.hero.x(), 400);
    duel.run(2);
    EXPECT_EQ(duel.hero.x(), 450);
}

TEST(CommonEffects, AFollowerKeepsToItsLeaderUntilItIsReleased) {
    Duel duel;
    duel.letHeroWalk();
    duel.run(0);
    Effect* follow = duel.onHero("FollowAlly", {&duel.ally.hero(), 30, 30, 10});
    duel.run(2);
    EXPECT_NEAR(duel.hero.x(), 220 - 30 + 11, 1e-6);
    // It has walked backwards to its leader and still faces the enemy.
    EXPECT_EQ(duel.hero->getVisualDirection(), 1);

    follow->cancel();
    // The stop does not take hold at once: the hero still walks back towards the enemy, and only
    // the final state has the three flags blocked.
    duel.onHero("PermanentStop");
    duel.run(5);
    EXPECT_GT(duel.hero.x(), 500);
    EXPECT_EQ(blockedFlags(duel.hero), "canWalk canMove canBeMoved ");
}

TEST(CommonEffects, AnimationEffectsRewriteRequestsWhileTheyLast) {
    Duel duel;
    // Asking has side effects: the replacement list holds one entry, so the first ATTACK request
    // consumes it and the second comes back unchanged.
    const auto shown = [&](Animation request) { return duel.hero->hooks.setAnimation.call(request); };
    duel.onHero("AlterAttackAnimations", {Animation::SKILL1}, 1);
    duel.onHero("NoHitAnimation", {}, 1);
    EXPECT_EQ(shown(Animation::ATTACK), Animation::SKILL1);
    EXPECT_EQ(shown(Animation::ATTACK), Animation::ATTACK);
    EXPECT_EQ(shown(Animation::HURT), Animation::DEFAULT);
    duel.run(1);
    EXPECT_EQ(shown(Animation::HURT), Animation::HURT);
}

TEST(CommonEffects, AFlipHoldsAUnitThatTurnsAround) {
    Duel duel;
    duel.letHeroWalk();
    duel.onHero("FlipAnimation");
    duel.run(0.1);
    // Moves the enemy to the other side of the hero, so that adjusting to the target forces a
    // turn. The flip then blocks walking until its animation time has passed.
    duel.enemy.at(-90);
    duel.hero->adjustToTarget();
    EXPECT_EQ(duel.scene.count("animation RUN_FLIP"), 1);
    EXPECT_FALSE(duel.hero->canWalk.isEnabled());
    duel.run(0.32);
    EXPECT_TRUE(duel.hero->canWalk.isEnabled());
}

} // namespace
} // namespace velmora::battle
