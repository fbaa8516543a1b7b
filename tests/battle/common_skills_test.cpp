/*
 * Checks the shared skill behaviours by giving units a slot, a behaviour name and JSON settings,
 * then reading damage, positions and effects. Active skills are started with cast, or with
 * castAndApply when the result of the cast matters, and run lets projectiles, delays and ticks
 * play out. Passive ones need no cast and show in the stats or in the reaction to a hit. Wherever
 * a fight is set up in a loop it is built anew, so cases do not influence each other.
 */
#include "battle/scripts/common/common.h"
#include "support/battle/test_battle.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using test::TestBattle;

TEST(CommonSkills, MeleeShovesAllWhoCrowdItByTheFirstsDistanceThenStrikes) {
    TestBattle fight;
    auto& hero = fight.attacker().skill(
        0, "MeleeDefaultFx", R"({"area": 150, "animationDelay": 0.5, "prime": {"c": 100, "type": "magic"}})");
    // The hero stands at 300. The first two enemies are too close and get pushed, the one at 410
    // is already far enough away, and the one at 500 is outside the area of 150.
    auto& first = fight.defender().at(375);
    auto& second = fight.defender().at(390);
    auto& clear = fight.defender().at(410);
    auto& far = fight.defender().at(500);

    fight.cast(hero, 0);
    // Still before the animation delay of 0.5 s, so nobody may have moved. The next run crosses
    // it.
    fight.run(0.39);
    EXPECT_EQ(first.x(), 375);
    fight.run(0.2);

    // Pushed for 0.1 s of the 0.12 s that 30 units would take.
    EXPECT_NEAR(first.x(), 402.5, 1e-6);
    // Moved by the same 27.5 as the first, although it stood 15 further away and needed less.
    EXPECT_NEAR(second.x(), 417.5, 1e-6);
    EXPECT_EQ(clear.x(), 410);
    EXPECT_EQ(first.lostHp() + second.lostHp() + clear.lostHp(), 300);
    EXPECT_EQ(far.lostHp(), 0);
    EXPECT_EQ(fight.scene.count("sceneFx FX"), 1);
}

TEST(CommonSkills, EachReachesTheEnemiesThatItShould) {
    const struct {
        const char* behavior;
        // Expected losses after four seconds, nearest enemy first. The amount 100.9 counts as 100,
        // and the 300 in the last row is three hits on the farthest enemy.
        std::vector<int> lostHp;
        // Whether the configured root is present after one second. ProjectileStun applies that
        // root as well, so its name does not decide the effect.
        std::vector<bool> rooted;
    } cases[] = {
        {"Projectile", {100, 0, 0}, {0, 0, 0}},
        {"ProjectileWithWeapon", {100, 0, 0}, {0, 0, 0}},
        {"ProjectileDot", {100, 0, 0}, {0, 0, 0}},
        {"ProjectileStun", {100, 0, 0}, {1, 0, 0}},
        {"ProjectileEffect", {100, 0, 0}, {1, 0, 0}},
        {"ProjectilePassingThrough", {100, 100, 100}, {0, 0, 0}},
        {"Ray", {100, 0, 0}, {0, 0, 0}},
        {"SpiderChildMelee", {100, 0, 0}, {0, 0, 0}},
        {"MeleeWithFx", {100, 0, 0}, {0, 0, 0}},
        {"MeleeKnockback", {100, 0, 0}, {1, 0, 0}},
        {"NearestAoe", {100, 100, 0}, {1, 1, 0}},
        {"DamageAreaInFront", {100, 100, 0}, {1, 1, 0}},
        {"FuthestGhostPirateStrike", {0, 0, 300}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behavior);
        TestBattle fight;
        auto& hero =
            fight.attacker().at(660).skill(2, c.behavior, R"({"area": 100, "hits": 3, "effect": "root",
            "duration": 3, "projectile": {"x": 60, "speed": 500}, "prime": {"c": 100.9, "type": "magic"}})");
        test::TestUnit* enemies[] = {&fight.defender(), &fight.defender(), &fight.defender()};

        fight.castAndApply(hero, 2);
        // Roots last 3 s and are read now, while they hold. Damage is read after three more
        // seconds, because ProjectileDot needs time to reach its full 100.
        fight.run(1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(enemies[i]->has("Root"), c.rooted[i]) << i;
        }
        fight.run(3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(enemies[i]->lostHp(), c.lostHp[i]) << i;
        }
    }
}

TEST(CommonSkills, ThoseThatNeedATargetStopWithoutOne) {
    for (const char* behavior :
         {"Convert", "NearestAoe", "NearestBuff", "DamageAreaInFront", "FuthestGhostPirateStrike", "Ray"}) {
        TestBattle fight;
        auto& hero = fight.attacker().skill(2, behavior, R"({"area": 900, "prime": {"c": 1}})");
        // The area of 900 would reach the enemy, so being untargetable is the only reason for the
        // cast to find nobody and end at once.
        fight.defender()->canBeTargeted.block(&fight);

        EXPECT_FALSE(fight.castAndApply(hero, 2).active) << behavior;
    }
}

TEST(CommonSkills, TheWeaponShotEndsItsCastSinceVersion126) {
    for (int version : {125, 126}) {
        TestBattle fight(version);
        auto& hero = fight.attacker().skill(0, "ProjectileWithWeapon",
                                            R"({"projectile": {"speed": 500}, "prime": {"c": 1}})");
        fight.defender();
        // Read right after the shot, before any time passes: from 126 on the cast is already over,
        // before that it is still active.
        EXPECT_EQ(fight.castAndApply(hero, 0).active, version < 126) << version;
    }
}

TEST(CommonSkills, PoisonTouchRestartsItsOwnPoisonWithEachHit) {
    TestBattle fight;
    auto& hero = fight.attacker().skill(3, "PoisonTouch", R"({"duration": 2, "prime": {"c": 40}})");
    auto& enemy = fight.defender();

    fight.hit(hero, enemy, 1);
    // The poison deals 40 over 2 s in half-second ticks of 10, so two ticks, 20 in total, have
    // landed by now.
    fight.run(1.2);
    fight.hit(hero, enemy, 1);
    fight.run(5);

    // Two hits of 1, the 20 from the interrupted poison and the full 40 of the restarted one. Two
    // poisons side by side would give 82.
    EXPECT_EQ(enemy.lostHp(), 2 + 20 + 40);
    EXPECT_FALSE(enemy.has("Dot"));
}

TEST(CommonSkills, PassivesRaiseStatsFromTheStart) {
    TestBattle fight;
    auto& leader = fight.attacker().skill(
        3, "PassiveAllyTeamBuff",
        R"({"prime": {"c": 120}, "params": [{"name": "statName", "value": "armor"}]})");
    auto& ally =
        fight.attacker().skill(3, "PassiveSelfBuff", R"({"effect": "hp", "prime": {"scale": 50}})", 10);
    auto& enemy =
        fight.defender(R"({"hp": 1001, "physicalAttack": 300})")
            .skill(3, "PveModifier", R"({"prime": {"c": 0.5}, "secondary": {"c": 0.25}, "effect": "Elite"})")
            .skill(4, "PveEffectWithParams", R"({"prime": {"c": 0.5}, "effect": "freeze"})");

    EXPECT_EQ(leader->updatedStats().armor, 120);
    EXPECT_EQ(ally->updatedStats().armor, 120);
    // The last argument of skill above multiplies the scale: 50 * 10 = 500 on top of 10000.
    // Current hit points rise along with the maximum, so none count as lost.
    EXPECT_EQ(ally.hp(), 10500);
    EXPECT_EQ(ally.lostHp(), 0);
    EXPECT_EQ(enemy->updatedStats().armor, 0);
    // Half again of 1001 is 1501.5, cut to a whole number. Attack uses the secondary value: 300 *
    // 1.25 = 375.
    EXPECT_EQ(enemy->getMaxHp(), 1501);
    EXPECT_EQ(enemy->updatedStats().physicalAttack, 375);
    EXPECT_EQ(enemy->speed.value(), 80);
    EXPECT_TRUE(enemy.has("Elite"));
}

TEST(CommonSkills, SelfEffectUpdateRenewsOnlyAnEffectSpelledWithItsCapital) {
    for (const auto& [effect, expected] : {std::pair{"Visual", 1u}, {"visual", 2u}}) {
        TestBattle fight;
        auto& hero = fight.attacker().skill(2, "SelfEffectUpdate",
                                            Json::object({{"effect", effect}, {"duration", 5}}).dump());
        fight.defender();

        fight.castAndApply(hero, 2);
        fight.run(3);
        EXPECT_FALSE(fight.castAndApply(hero, 2).active);
        // The recast comes after 3 s. "Visual" finds the running effect and renews it, while
        // "visual" does not match and a second one is added.
        EXPECT_EQ(hero->effects.effects.size(), expected);
        // Now at 7 s, past the end of the first 5 s but before 8 s, so only a renewed or second
        // effect can still be here.
        fight.run(4);
        EXPECT_TRUE(hero.has("Visual"));
    }
}

TEST(CommonSkills, AModifierReachesTheSkillOfItsTier) {
    struct Upgradable : SkillScript {
        // Stays null until a modifier reaches this skill, which makes a missing call visible to
        // the assertion below.
        BattleSkillDescription* upgrade = nullptr;
        void modify(BattleSkillDescription& modifier) override { upgrade = &modifier; }
    };
    TestBattle fight;
    // The name has to be registered before the battle starts and looks up the script for the
    // skill.
    fight.scripts().skill<Upgradable>("Upgradable");
    auto& hero = fight.attacker()
                     .skill(2, "Upgradable")
                     .skill(3, "ValueSkillModifierWithArea", R"({"params": [{"name": "tier", "value": 2}]})")
                     .skill(4, "DamageSkillModifier", R"({"params": [{"name": "tier", "value": 1}]})");
    fight.defender();
    fight.start();

    const BattleSkillDescription* upgrade = dynamic_cast<Upgradable&>(scriptOf(*hero.desc.skills[0])).upgrade;
    // Skills are listed in the order they were added, so index 1 is the modifier with tier 2. An
    // assertion that stops the test is needed, as the pointer is dereferenced next.
    ASSERT_EQ(upgrade, hero.desc.skills[1]);
    EXPECT_EQ(dynamic_cast<ValueSkillModifierWithArea&>(scriptOf(*upgrade)).skillCast->skill, upgrade);
}

TEST(CommonSkills, TheTutorialHeroHoldsThePlayerBackAndLeavesWhenBeaten) {
    TestBattle fight;
    auto& front = fight.attacker().skill(2, "SelfEffect", R"({"effect": "Visual"})");
    auto& back = fight.attacker();
    auto& possessed = fight.defender()
                          .skill(0, "PassiveSkill")
                          .skill(2, "Ray", R"({"prime": {"c": 7}})")
                          .skill(4, "TutorialMissionHero");

    // The possessed enemy opens with its Ray, hence the loss of 7, and the player's casts are
    // blocked meanwhile.
    fight.run(0.2);
    EXPECT_EQ(front.lostHp(), 7);
    EXPECT_FALSE(front->skills->canCast.isEnabled());
    fight.run(2);
    EXPECT_FALSE(front->skills->canCastManual.isEnabled());
    fight.castAndApply(front, 2);
    EXPECT_TRUE(back->skills->canCast.isEnabled());
    // This cast is started but not applied, so the other hero is held back while it is under way.
    fight.cast(front, 2);
    EXPECT_FALSE(back->skills->canCast.isEnabled());

    fight.hit(front, possessed, 50);
    EXPECT_TRUE(possessed->isAvailable());
    // The second blow of 50 beats it. It becomes unavailable with only 100 hit points lost, and
    // the battle is over once it has had time to leave.
    fight.hit(front, possessed, 50);
    EXPECT_FALSE(possessed->isAvailable());
    fight.run(1.3);
    EXPECT_EQ(possessed.lostHp(), 100);
    EXPECT_TRUE(fight.data.isOver());
}

} // namespace
} // namespace velmora::battle
