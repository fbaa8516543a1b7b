/*
 * Applies effects to a unit in a small fight and checks what they change while they live and what
 * is left once they end. The fixture supplies one attacker as caster and one defender as bearer; a
 * test applies effects, moves battle time on with run() and reads the bearer again. Some tests
 * drive the hooks, numbers and flags that effects act through directly. The last two build one
 * fight per version and compare both sides of a version limit.
 */
#include "battle/core/exception.h"
#include "support/battle/test_battle.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

class EffectTest : public ::testing::Test {
protected:
    // Dereferences what applyEffect() returns, so it suits only effects that stay: one that
    // cancels itself while being applied comes back as null.
    Effect& put(std::string_view ident, double duration = -1) {
        return *fight.applyEffect(caster, bearer, ident, duration);
    }

    test::TestBattle fight;
    test::TestUnit& caster = fight.attacker();
    test::TestUnit& bearer = fight.defender();
};

TEST_F(EffectTest, WrittenParametersFollowTheGivenOnes) {
    // The hero in the braces is read first, then the written values from left to right: 1.9 from
    // "1.9px", the text with its leading blank, and 0 for "infinite" read as an int.
    Effect& effect = *fight.applyEffect(caster, bearer, "mark(1.9px, x,infinite)", -1, {&caster.hero()});
    EXPECT_EQ(effect.ident, "Mark");
    EXPECT_EQ(effect.readParam<Hero*>(), &caster.hero());
    EXPECT_EQ(effect.readParamNumber(), 1.9);
    EXPECT_EQ(effect.readParamText(), " x");
    EXPECT_EQ(effect.readParamInt(), 0);
    EXPECT_EQ(effect.readParamOr<Hero*>(nullptr), nullptr);
    EXPECT_THROW(effect.readParam<HeroStats>(), Exception);
}

TEST_F(EffectTest, RenewalReplacesTheTimeLeftAndOthersMayScaleIt) {
    // Ward is there first, so its hook halves Mark's 6 to 3. The renewal at 2 is halved as well
    // and replaces the 1 that was left, so Mark ends at 2 + 3 = 5: still there at 4.9, gone at 5.
    put("Ward").hooks.applyEffect = [](Effect& incoming) { incoming.durationMultiplier = 0.5; };
    Effect& effect = put("Mark", 6);
    fight.run(2);
    effect.updateDuration(6);
    fight.run(2.9);
    EXPECT_FALSE(effect.disposed);
    fight.run(0.1);
    EXPECT_FALSE(bearer.has("Mark"));
}

TEST_F(EffectTest, EverythingThatAnEffectHoldsEndsWithIt) {
    Effect& effect = put("Mark", 1);
    int calls = 0;
    effect.block(bearer->canDodge);
    bearer->speed.multiply(0.5, &effect);
    // Added without an owner, so it outlasts the effect. From a base of 160 the speed is (160 +
    // 40) * 0.5 = 100 now and 200 once the owned factor is gone.
    bearer->speed.add(40);
    bearer->hooks.modifyHp.addFor(effect, [](int& change) { change = 0; });
    effect.listen(bearer->onEnergyFull, [&] { ++calls; });
    effect.deferredAction(2, [&] { ++calls; });
    EXPECT_EQ(bearer->speed.value(), 100);
    EXPECT_EQ(bearer->modifyHp(-10), 0);

    fight.run(3);
    bearer->increaseEnergy(1000, nullptr);
    EXPECT_TRUE(bearer->canDodge.isEnabled());
    EXPECT_EQ(bearer->speed.value(), 200);
    EXPECT_EQ(bearer->modifyHp(-10), -10);
    EXPECT_EQ(calls, 0);
}

// A second listener would run ahead of those that the effect gathered since, and change their order.
TEST_F(EffectTest, BlockingAgainAfterAManualUnblockListensToTheEffectOnce) {
    Effect& effect = put("Mark", 1);
    Disabler& flag = bearer->canDodge;
    const std::size_t listeners = effect.onRemove.count();
    flag.blockByEffect(effect);
    flag.unblock(&effect);
    flag.blockByEffect(effect);
    EXPECT_EQ(effect.onRemove.count(), listeners + 1);
    EXPECT_FALSE(flag.isEnabled());
    fight.run(2);
    EXPECT_TRUE(flag.isEnabled());
}

TEST_F(EffectTest, WalkRevisitsAnEffectThatARemovalMovedDown) {
    std::string order;
    // The walk goes from the newest effect to the oldest. With A, B, C it calls C, then B, whose
    // hook removes A; C moves into the free first place and is called again there.
    Effect& a = put("A");
    put("B").hooks.applyDamage = [&] {
        order += 'B';
        a.cancel();
    };
    put("C").hooks.applyDamage = [&] { order += 'C'; };
    fight.hit(caster, bearer, 1);
    EXPECT_EQ(order, "CBC");
}

TEST_F(EffectTest, TeamEffectActsOnEachMemberAndCanRefuseEffects) {
    SkillCast& cast = fight.looseCast(caster);
    TeamEffect& aura = *cast.applyTeamEffect(*bearer->team, "Banner", 1);
    aura.hooks.updateHeroStats = [](HeroStats& stats) { stats.strength += 10; };
    aura.hooks.applyEffect = [&](Effect& incoming) {
        // During a hook call, target is the member being acted on; afterwards it is null again.
        // Cancelling the incoming effect here makes the call that applies it return null, for
        // single and team effects alike.
        if (aura.target == &bearer.hero())
            incoming.cancel();
    };

    EXPECT_EQ(bearer->getMaxHp(), 10400);
    EXPECT_EQ(cast.targetEffect(bearer, "Mark"), nullptr);
    EXPECT_EQ(cast.applyTeamEffect(*bearer->team, "Other"), nullptr);
    EXPECT_EQ(aura.target, nullptr);
    EXPECT_TRUE(aura.sameTeam(&bearer.hero()));
    fight.run(1);
    EXPECT_EQ(bearer->getMaxHp(), 10000);
}

TEST_F(EffectTest, MassRemovalsPickByTeamTagAndSkill) {
    SkillCast& curse = fight.looseCast(caster, R"({"tags": ["curse"]})");
    const Effect& old = *curse.targetEffect(bearer, "Mark");
    const Effect& other = put("Mark");
    const Effect& fresh = *curse.targetEffect(bearer, "Mark");
    const Effect& weather = *fight.looseCast(caster).targetEffectEnvironmental(bearer, "Rain");

    // The effect named old comes from the same skill as fresh and goes; other has the same name
    // but not that skill, and stays.
    bearer->effects.removeEffectDuplicate(fresh);
    EXPECT_TRUE(old.canceled && !fresh.disposed && !other.disposed);
    bearer->effects.removeEffectByTags({SkillTag::CURSE});
    EXPECT_TRUE(fresh.canceled && !other.disposed);
    bearer->effects.removeEffectsFromTeam(*caster->team);
    EXPECT_TRUE(other.canceled && !weather.disposed);
    fight.kill(bearer);
    // Death disposes of an effect without cancelling it, so the two flags tell apart how it ended.
    EXPECT_TRUE(weather.disposed && !weather.canceled);
}

TEST_F(EffectTest, ScriptThatEndsItselfAtOnceCountsAsNotApplied) {
    struct Fizzle : EffectScript {
        // Runs while applyEffect() is still at work, so the effect has ended before there is
        // anything to return.
        explicit Fizzle(Effect& owner) : EffectScript(owner) { effect.cancel(); }
    };
    fight.scripts().effect<Fizzle>("Fizzle");
    EXPECT_EQ(fight.applyEffect(caster, bearer, "fizzle", 3), nullptr);
    EXPECT_TRUE(bearer->effects.effects.empty());
}

TEST_F(EffectTest, PortionsAddUpAndEndTheEffect) {
    Effect& effect = put("Drip");
    std::vector<int> portions;
    // An even share of 23 in 4 would be 5.75; the whole portions still sum to 23. The first falls
    // at 0, the last at 1.5, and the effect ends one interval later, at 2.
    inPortions(effect, {23, 4}, 0.5, [&](int portion) { portions.push_back(portion); });
    fight.run(1.9);
    EXPECT_EQ(portions, (std::vector{6, 6, 6, 5}));
    EXPECT_FALSE(effect.disposed);
    fight.run(0.1);
    EXPECT_TRUE(effect.disposed);
}

TEST_F(EffectTest, HookListenersRunByPriorityThenAge) {
    Hook<int> hook;
    const Callback<int&> twice = [](int& value) { value *= 2; };
    hook.add(twice);
    hook.add([](int& value) { value += 1; });
    // Priority 0 runs ahead of the default, and equal priorities run oldest first: (1 + 10) * 2 +
    // 1 = 23.
    hook.add([](int& value) { value += 10; }, 0);
    EXPECT_EQ(hook.call(1), 23);
    hook.remove(twice);
    EXPECT_EQ(hook.call(1), 12);
}

// The skill set scales its plans by the value before a change, so that value is part of every battle.
TEST_F(EffectTest, ANumberKeepsItsValueFromBeforeEachChangeOfModifiersAndSignalsOnlyChanges) {
    HookableNumber& speed = bearer->speed;
    int changes = 0;
    speed.onChange.add([&](HookableNumber&) { ++changes; });
    Effect& slow = put("Slow");
    Effect& haste = put("Haste");
    // The speed is 160 already, so this signals nothing. The three changes are 160 to 80, 80 to
    // 100 and, when slow ends, 100 to 200; Idle holds no modifier, so its end changes nothing.
    speed.setValue(160);
    speed.multiply(0.5, &slow);
    speed.add(40, &haste);
    EXPECT_EQ(speed.value(), 100);
    EXPECT_EQ(speed.previousValue(), 80);

    slow.cancel();
    put("Idle").cancel();
    EXPECT_EQ(speed.value(), 200);
    EXPECT_EQ(speed.previousValue(), 100);
    EXPECT_EQ(changes, 3);

    // Flat factors add their surplus: 1 + 0.2 + 0.2 = 1.4, not 1.2 * 1.2 = 1.44.
    speed.flatMultiply(1.2);
    speed.flatMultiply(1.2);
    EXPECT_DOUBLE_EQ(speed.value(), 200 * 1.4);
}

TEST_F(EffectTest, AFlagIsBlockedWhileItHasReasonsAndSetEnabledMovesOnlyTheFlag) {
    Disabler flag("test");
    std::string heard;
    flag.onDisable.add([&] { heard += '-'; });
    flag.onEnable.add([&] { heard += '+'; });
    const int a = 0;
    const int b = 0;

    flag.block(&a);
    // A reason counts once however often it is given, so a single unblock lifts it; unblocking one
    // that is not held does nothing.
    flag.block(&a);
    flag.unblock(&a);
    flag.block(&a);
    flag.block(&b);
    flag.unblock(&a);
    flag.unblock(&a);
    EXPECT_FALSE(flag.isEnabled());
    flag.unblock(&b);
    EXPECT_EQ(heard, "-+-+");

    // Disabled by hand, the next block finds it disabled already; its unblock enables it.
    flag.setEnabled(false);
    flag.block(&a);
    flag.unblock(&a);
    EXPECT_EQ(heard, "-+-+-+");

    // Enabled by hand while a reason is held, it stays enabled until the reasons are gone and a new one
    // comes.
    flag.block(&a);
    flag.setEnabled(true);
    // Joins a reason already held, so it is not the first one and disables nothing.
    flag.block(&b);
    flag.unblock(&a);
    flag.unblock(&b);
    EXPECT_TRUE(flag.isEnabled());
    flag.block(&a);
    EXPECT_EQ(heard, "-+-+-+-+-");
}

TEST_F(EffectTest, ANonPositiveOrEndlessDurationPlansNoEnd) {
    // The time left reads 0 for an effect without a planned end, so 0 does not mean that it is
    // over.
    for (const double duration : {0.0, -1.0, Effect::MAX_DURATION})
        EXPECT_EQ(put("Mark", duration).getDurationLeft(), 0) << duration;
    fight.run(10);
    EXPECT_EQ(bearer->effects.effects.size(), 3U);
}

TEST(EffectVersions, ADuplicateOfTheSameSkillIsCancelledFromVersion114AndOnlyFoundBelow) {
    for (const int version : {113, 114}) {
        test::TestBattle fight(version);
        test::TestUnit& bearer = fight.defender();
        SkillCast& cast = fight.looseCast(fight.attacker());
        Effect& old = *cast.targetEffect(bearer, "Mark");
        const Effect& fresh = *cast.targetEffect(bearer, "Mark");
        // Below 114 the caller gets the older effect back, still alive; from 114 it is cancelled
        // at once and null is returned.
        EXPECT_EQ(bearer->effects.removeEffectDuplicate(fresh), version < 114 ? &old : nullptr) << version;
        EXPECT_EQ(old.canceled, version >= 114) << version;
        EXPECT_FALSE(fresh.disposed) << version;
    }
}

TEST(EffectVersions, EndedTakeDamageHookStillRunsFromVersion152) {
    for (const int version : {151, 152}) {
        test::TestBattle fight(version);
        test::TestUnit& caster = fight.attacker();
        test::TestUnit& bearer = fight.defender();
        Effect& shield = *fight.applyEffect(caster, bearer, "Halve");
        shield.hooks.takeDamage = [](DamageValue& damage) { damage.resultValue /= 2; };
        // Break is newer, so its hook runs first and cancels Halve in the middle of the walk. At
        // 151 Halve is then passed over and 100 lands; at 152 its hook still runs and leaves 50.
        fight.applyEffect(caster, bearer, "Break")->hooks.takeDamage = [&] { shield.cancel(); };
        EXPECT_EQ(fight.hit(caster, bearer, 100), version == 152 ? 50 : 100);
    }
}

} // namespace
} // namespace velmora::battle
