/*
 * Samples the transforms of visual effects at chosen moments of a fight. Two units are given
 * proxies whose anchors are set by hand, and the expected coordinates follow from them. A provider
 * wraps an effect and is asked for the current transform: null means that the effect is over, and
 * switchAsset names an ending animation to change to.
 */
#include "battle/scripts/common/common.h"
#include "battle/view/empty_proxies.h"
#include "support/battle/test_battle.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

class FxTest : public testing::Test {
protected:
    void SetUp() override {
        hero->setProxy(&heroView);
        enemy->setProxy(&enemyView);
        heroView.anchors = {.ground = {300, 80, 5}, .marker = {320, 0, 5}};
        enemyView.anchors = {.ground = {700, 80, 5}, .chest = {620, 400, 5}};
    }

    // Declared before the fight, so both proxies are destroyed after the units that were given
    // their addresses.
    EmptyHeroProxy heroView;
    EmptyHeroProxy enemyView;
    test::TestBattle fight;
    test::TestUnit& hero = fight.attacker();
    test::TestUnit& ally = fight.attacker();
    test::TestUnit& enemy = fight.defender();
};

TEST_F(FxTest, ABulletArcsAndLeavesItsHitWhenItsTimeIsUp) {
    BallisticBullet bullet(2, 100, hero, enemy, nullptr);
    ViewTransformProvider provider(bullet, 2);
    EXPECT_NEAR(bullet.target.x, 620, 20);
    EXPECT_FALSE(provider.hasProgress());

    fight.run(1);
    // A straight line from the marker at 0 to the chest at 400 would be at 200 halfway; the arc
    // takes 200 off that.
    EXPECT_NEAR(provider.getTransform()->ty, 200 - 200, 1e-6);
    fight.run(0.99);
    EXPECT_GT(provider.getTransform()->b, 0);
    EXPECT_EQ(fight.scene.count("complexFx"), 0);
    fight.run(0.02);
    EXPECT_EQ(provider.getTransform(), nullptr);
    EXPECT_EQ(fight.scene.count("complexFx BULLET_HIT"), 1);
}

TEST_F(FxTest, FixedFxSlowDownAndSwitchToTheirEndingOnce) {
    CustomTransformWithSpeedFx drifting(ViewTransform::at({10, 0}), 100, 0, 2);
    CustomTransformWithEndingFx ending({}, Fx::FX1, 1);
    ViewTransformProvider driftingProvider(drifting);
    ViewTransformProvider endingProvider(ending);

    fight.run(3);
    // Slowing evenly from 100 to a standstill within 2 covers 100 * 2 / 2 = 100, so it rests at 10
    // + 100 and the third second adds nothing.
    EXPECT_EQ(driftingProvider.getTransform()->tx, 110);
    endingProvider.getTransform();
    // Taking the name out clears it, so the next call would show if the switch were asked for
    // twice.
    EXPECT_EQ(std::exchange(endingProvider.switchAsset, {}), "FX_END");
    endingProvider.getTransform();
    EXPECT_EQ(endingProvider.switchAsset, "");
}

TEST_F(FxTest, AProjectileKeepsItsSpeedAndAnAuraRingIsSizedForItsRadius) {
    ViewTransform start = ViewTransform::at({10, 20, 5}, -1);
    start.c = 0.5;
    UniformProjectileFx projectile(start, {100, -10, 2});
    AuraEffectFx aura(enemy, 300);
    ViewTransformProvider projectileProvider(projectile);
    ViewTransformProvider auraProvider(aura);

    fight.run(3);
    const ViewTransform m = *projectileProvider.getTransform();
    EXPECT_NEAR(m.tx, 310, 1e-6);
    EXPECT_NEAR(m.ty, -10, 1e-6);
    EXPECT_NEAR(m.tz, 11, 1e-6);
    EXPECT_EQ(std::tuple(m.a, m.c), std::tuple(-1.0, 0.5)) << "the start's scale and shear stay";
    enemyView.anchors.ground = {650, 80, 30};
    // Radius 300 gives scale 1.5. The ring follows the ground anchor to its new place, with 100
    // taken off the depth: 30 - 100 = -70.
    EXPECT_EQ(*auraProvider.getTransform(), (ViewTransform{1.5, 0, 0, 1.5, 650, 80, -70}));
}

TEST_F(FxTest, AnFxOnAHeroFollowsItAndLeavesItsEndingBehind) {
    Effect* effect = fight.applyEffect(hero, enemy, "Visual");
    OnHeroFx fx(enemy, {.tz = 25});
    // With false it is placed once and does not follow: it stays at 700 when the enemy moves to
    // 650.
    OnHeroFx plain(enemy, {}, false);
    fx.disposeWithEffect(*effect).disposeWithUnsyncTransform().setEndFx("FX_END");
    plain.disposeWithHero(enemy);
    ViewTransformProvider provider(fx);
    ViewTransformProvider plainProvider(plain);

    enemyView.anchors.ground.x = 650;
    EXPECT_EQ(*provider.getTransform(), ViewTransform::at({650, 80, 30}, -1));
    EXPECT_EQ(plainProvider.getTransform()->tx, 700);

    effect->dispose();
    provider.getTransform();
    EXPECT_EQ(std::exchange(provider.switchAsset, {}), "FX_END");
    enemyView.anchors.ground.x = 0;
    // The ending no longer follows: it stays at 650, the last place before the effect ended,
    // although the anchor is at 0 now.
    EXPECT_EQ(provider.getTransform()->tx, 650);
    EXPECT_EQ(provider.switchAsset, "");

    fight.kill(enemy);
    EXPECT_EQ(plainProvider.getTransform(), nullptr);
}

TEST_F(FxTest, ARaysShaftSpansItsEndsAndOutlastsItsTarget) {
    SkillCast& cast = fight.looseCast(hero);
    RayShaft shaft(hero, enemy, cast);
    RayHit hit(enemy, cast);
    ViewTransformProvider shaftProvider(shaft);
    ViewTransformProvider hitProvider(hit);
    // The shaft is stretched from the hero to the enemy's chest, and its scale depends on the
    // width of the picture given here.
    shaftProvider.init({.width = 100});

    const ViewTransform m = *shaftProvider.getTransform();
    EXPECT_NEAR(m.tx + m.a * 100 * ASSET_SCALE, 620, 1e-9);
    EXPECT_NEAR(m.ty + m.b * 100 * ASSET_SCALE, 400, 1e-9);
    EXPECT_EQ(hitProvider.getTransform()->tz, 31);

    // Loss of the target ends the hit at once, while the shaft lasts until its cast stops.
    enemy->canBeTargeted.block(this);
    EXPECT_EQ(hitProvider.getTransform(), nullptr);
    EXPECT_NE(shaftProvider.getTransform(), nullptr);
    cast.stop();
    EXPECT_EQ(shaftProvider.getTransform(), nullptr);
}

TEST_F(FxTest, ABarrierGlidesAheadOfTheFrontHero) {
    Effect* effect = fight.applyEffect(ally, ally, "Visual");
    TeamBarrierFx barrier(*effect, 1, 130);
    ViewTransformProvider front(barrier);
    ViewTransformProvider back(barrier.back());

    hero.at(400);
    // The goal is 40 ahead of the front hero, 400 + 40, and this reading moves the barrier 30% of
    // the way from 340, to 370. The back shares that place and makes no step of its own.
    EXPECT_NEAR(front.getTransform()->tx, 340 * 0.7 + 440 * 0.3, 1e-9);
    EXPECT_NEAR(back.getTransform()->tx, 370, 1e-9);
    effect->dispose();
    EXPECT_EQ(front.getTransform(), nullptr);
    EXPECT_EQ(back.getTransform(), nullptr);
}

} // namespace
} // namespace velmora::battle
