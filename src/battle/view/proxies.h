#pragma once

#include "battle/view/idents.h"
#include "battle/view/view_position.h"

// The engine computes a battle and never draws it: all that the player sees goes through these interfaces.
// What a view answers is used only for what is shown, so a battle ends the same with and without one.

namespace velmora::battle {

class BattleBody;
class BattleSkillDescription;
class Effect;
class Hero;
class ProjectileEntity;
class SkillCast;
class Team;
class ViewTransformProvider;
struct BattleDisplayEvent;
struct DamageValue;

/// One playing sound.
class ISoundProxy {
public:
    virtual ~ISoundProxy() = default;

    virtual void stopWithFade(double duration = 1) = 0;
    virtual void stop() = 0;
    virtual void play() = 0;
};

/// The view of one body. Bodies move on one axis; the view adds a height.
class IBattleBodyProxy {
public:
    virtual ~IBattleBodyProxy() = default;

    /// Makes the height follow another body's at an offset; null ends that.
    virtual void setYTargetBody(const BattleBody* body, double stiffness, double offset) = 0;
    /// Moves up or down for `duration` seconds, starting after `delay`; `weight` scales the speed.
    virtual void setYSpeed(double speed, double duration, double delay = 0, double weight = 1) = 0;
    virtual void setYPosition(double y) = 0;
    /// How strongly the body is pushed away from its allies in height.
    virtual void setYAllyCollisionIntensity(double intensity) = 0;
    virtual void setMass(double mass) = 0;
    virtual ViewPosition getViewPosition() const = 0;
};

/// The view of one shown effect.
class IEffectProxy {
public:
    virtual ~IEffectProxy() = default;

    virtual void switchAsset(std::string_view ident) = 0;
    virtual void setTime(double time) = 0;
    virtual void playOnce(std::string_view assetIdent) = 0;
};

/// The view of one projectile.
class IProjectileProxy {
public:
    virtual ~IProjectileProxy() = default;

    virtual void projectileHit() = 0;
    virtual void switchAsset(EffectAnimationIdent ident) = 0;
    virtual ViewPosition getViewPosition() const = 0;
};

/// The view of one hero.
class IHeroProxy {
public:
    virtual ~IHeroProxy() = default;

    virtual void ultAnimation(const SkillCast& skillCast) = 0;
    virtual void stopAnimation(HeroAnimationIdent ident, bool onlyIfInLoop) = 0;
    virtual void setYPosition(double value) = 0;
    /// The height at which the hero rests.
    virtual void setYDefault(double value) = 0;
    virtual void setWeaponRotation(double rotation, double duration, int tweenStyle, double delay) = 0;
    virtual void setAsset(const SwitchHeroAssetIdent& asset, bool setDefault = false) = 0;
    /// A `postfix` such as "_JUMP" names a variant of the animation.
    virtual void setAnimation(HeroAnimationIdent ident, std::string_view postfix = {},
                              bool looping = false) = 0;
    virtual void onTakeHeal(int value) = 0;
    /// Sent after every dealing, also for a miss, a dodge or an immunity.
    virtual void onTakeDamage(const DamageValue& damage) = 0;
    /// The change after the caps; 0 when the hero is declared dead. Likewise for energy.
    virtual void onHpModify(int value) = 0;
    virtual void onEnergyModify(int value) = 0;
    virtual void onDie() = 0;
    /// The proxy's own anchors, refreshed on every call.
    virtual const HeroViewAnchors& getAnchors() = 0;
    virtual void energyGenerated(int value) = 0;
    virtual void energyBurned(int value) = 0;
    virtual void energyBlocked(int value) = 0;
};

/// The view of the whole battle.
///
/// A `skill` is the one whose asset holds the animation, a `position` lies on the battle line. The proxies
/// that it answers belong to the view and may be null.
class ISceneProxy {
public:
    virtual ~ISceneProxy() = default;

    virtual void shakeScreen(double intensity, double hits = 1, double duration = 0) = 0;
    /// Sent before each event: how far the frame's time is ahead of it.
    virtual void setSceneTimeOffset(double timeOffset) = 0;
    virtual void setHeroCameraTracking(const Hero& hero, bool doTrackThisHero) = 0;
    virtual ISoundProxy* playSound(const Hero& assetProvider, std::string_view ident, double volume = 1,
                                   bool loop = false) = 0;
    virtual IBattleBodyProxy* getBodyProxy(const BattleBody& body) = 0;
    virtual void freezeScreen(double duration) = 0;
    virtual void displayEvent(const BattleDisplayEvent& event) = 0;
    /// A target selection of the cast covered this stretch of the battle line.
    virtual void area(double left, double right, const SkillCast& skillCast) = 0;
    /// Repeated pieces laid along the provider's transform, such as a chain.
    virtual void addTiledFx(ViewTransformProvider& provider, const BattleSkillDescription* skill,
                            EffectAnimationIdent ident, std::string_view key = {}) = 0;
    /// With `yTarget` the fx is shown at that hero's height.
    virtual void addSceneFx(double position, EffectAnimationIdent ident, const BattleSkillDescription* skill,
                            const Hero* yTarget = nullptr, int direction = 0, double dz = 0) = 0;
    /// The hit of a projectile that meets its target at the moment it is made.
    virtual void addProjectileHitFx(const ProjectileEntity& projectile, const Hero& target,
                                    const BattleSkillDescription* skill) = 0;
    virtual void addProjectileFx(const ProjectileEntity& projectile, EffectAnimationIdent ident,
                                 const BattleSkillDescription* skill, double dz = 0) = 0;
    /// The view may give the projectile a proxy.
    virtual void addProjectile(ProjectileEntity& projectile, const BattleSkillDescription* skill,
                               ProjectileMovementIdent movement = ProjectileMovementIdent::DEFAULT,
                               EffectAnimationIdent fxIdent = {}) = 0;
    /// The view gives the hero its proxy before it returns.
    virtual void addHero(Hero& hero) = 0;
    virtual void addFx(const Hero& hero, EffectAnimationIdent ident, const SkillCast& skillCast,
                       const BattleSkillDescription* customSkill = nullptr) = 0;
    /// The view may give the effect a proxy.
    virtual void addEffect(Effect& effect, const Hero& target, EffectAnimationIdent ident = {}) = 0;
    /// An fx that the provider places each frame; a `key` names an asset other than the skill's.
    virtual void addComplexFx(ViewTransformProvider& provider, const BattleSkillDescription* skill,
                              EffectAnimationIdent ident, std::string_view key = {}) = 0;
    virtual void addBossHpBar(const Hero& hero) = 0;
    virtual IBattleBodyProxy* addBody(const BattleBody& body, const Team& team) = 0;
};

} // namespace velmora::battle
