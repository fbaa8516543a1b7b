/*
 * Lets the engine run undrawn: it calls the same interfaces as with a view, and the calls draw and
 * store nothing. Requests for a sound or a body proxy get null, which the scene interface permits,
 * while positions and anchors come back as default values unless a script has placed a hero's
 * anchors. Each class also hands out one shared object through `instance()`.
 */
#pragma once

#include "battle/view/proxies.h"

// The proxies of a battle without a view. They accept every call and do nothing.

namespace velmora::battle {

class EmptyEffectProxy : public IEffectProxy {
public:
    // Built on the first call and returned by every later one; callers must not delete it.
    static EmptyEffectProxy& instance();

    void switchAsset(std::string_view) override {}
    void setTime(double) override {}
    void playOnce(std::string_view) override {}
};

class EmptyProjectileProxy : public IProjectileProxy {
public:
    static EmptyProjectileProxy& instance();

    void projectileHit() override {}
    void switchAsset(EffectAnimationIdent) override {}
    // The same default position wherever the projectile is, so it tells nothing about its place on
    // the battle line.
    ViewPosition getViewPosition() const override { return {}; }
};

class EmptyHeroProxy : public IHeroProxy {
public:
    /// A script that makes a unit without a picture gives it a proxy of its own and places these.
    HeroViewAnchors anchors;

    // Returned as the interface, which hides `anchors`: a write to the shared object would show up
    // for every hero that uses it.
    static IHeroProxy& instance();

    void ultAnimation(const SkillCast&) override {}
    void stopAnimation(HeroAnimationIdent, bool) override {}
    void setYPosition(double) override {}
    void setYDefault(double) override {}
    void setWeaponRotation(double, double, int, double) override {}
    void setAsset(const SwitchHeroAssetIdent&, bool) override {}
    void setAnimation(HeroAnimationIdent, std::string_view, bool) override {}
    void onTakeHeal(int) override {}
    void onTakeDamage(const DamageValue&) override {}
    void onHpModify(int) override {}
    void onEnergyModify(int) override {}
    void onDie() override {}
    // Hands out the member itself without refreshing it, so a held reference sees later writes to
    // `anchors`.
    const HeroViewAnchors& getAnchors() override { return anchors; }
    void energyGenerated(int) override {}
    void energyBurned(int) override {}
    void energyBlocked(int) override {}
};

class EmptySceneProxy : public ISceneProxy {
public:
    // Callers that hold this type instead of `ISceneProxy` must pass every argument, because the
    // overrides repeat no defaults: `shakeScreen(5)` compiles only through the interface.
    static EmptySceneProxy& instance();

    void shakeScreen(double, double, double) override {}
    void setSceneTimeOffset(double) override {}
    void setHeroCameraTracking(const Hero&, bool) override {}
    ISoundProxy* playSound(const Hero&, std::string_view, double, bool) override { return nullptr; }
    IBattleBodyProxy* getBodyProxy(const BattleBody&) override { return nullptr; }
    void freezeScreen(double) override {}
    void displayEvent(const BattleDisplayEvent&) override {}
    void area(double, double, const SkillCast&) override {}
    void addTiledFx(ViewTransformProvider&, const BattleSkillDescription*, EffectAnimationIdent,
                    std::string_view) override {}
    void addSceneFx(double, EffectAnimationIdent, const BattleSkillDescription*, const Hero*, int,
                    double) override {}
    void addProjectileHitFx(const ProjectileEntity&, const Hero&, const BattleSkillDescription*) override {}
    void addProjectileFx(const ProjectileEntity&, EffectAnimationIdent, const BattleSkillDescription*,
                         double) override {}
    void addProjectile(ProjectileEntity&, const BattleSkillDescription*, ProjectileMovementIdent,
                       EffectAnimationIdent) override {}
    // Leaves the hero's proxy as it was, so a hero added here must get one by another way.
    void addHero(Hero&) override {}
    void addFx(const Hero&, EffectAnimationIdent, const SkillCast&, const BattleSkillDescription*) override {}
    void addEffect(Effect&, const Hero&, EffectAnimationIdent) override {}
    void addComplexFx(ViewTransformProvider&, const BattleSkillDescription*, EffectAnimationIdent,
                      std::string_view) override {}
    void addBossHpBar(const Hero&) override {}
    // Null, as from `getBodyProxy`, so a caller must check before it sets a height or speed.
    IBattleBodyProxy* addBody(const BattleBody&, const Team&) override { return nullptr; }
};

} // namespace velmora::battle
