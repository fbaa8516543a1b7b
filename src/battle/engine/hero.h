#pragma once

#include "battle/data/action.h"
#include "battle/data/hero_state.h"
#include "battle/data/stats.h"
#include "battle/engine/battle_body.h"
#include "battle/engine/damage.h"
#include "battle/engine/effect_container.h"
#include "battle/engine/hooks.h"
#include "battle/skills/effect_params.h"
#include "battle/view/idents.h"
#include "battle/view/manual_action.h"
#include "battle/view/view_position.h"

#include <string_view>

namespace velmora::battle {

class BattleHeroDescription;
class BattleSkillDescription;
class IHeroProxy;
class SkillSet;
class TargetSelectResolver;
class Team;
struct ProjectileParam;

/// The values that a hero lets scripts change before it uses them.
struct HeroHooks {
    Hook<HeroAnimationIdent> setAnimation;
    /// Positive heals, negative hurts.
    Hook<int> modifyHp;
    Hook<EnergyModifyValue> increaseEnergy;
    Hook<EnergyModifyValue> decreaseEnergy;
    /// The gain that is about to be added, after the cap.
    Hook<int> energyChanged;
    /// What an ultimate costs.
    Hook<int> burnUltEnergy;
    /// The view asks these two, so their listeners must change nothing else.
    Hook<double> getVisualPosition;
    Hook<int> getVisualDirection;
    Hook<int> getCurrentDirection;
    /// A listener keeps the hero alive at 0 hp by setting false.
    Hook<bool> die;
    /// A damage of this hero's that is about to be applied.
    Hook<DamageValue> dealDamage;
    /// A cast has started.
    Hook<SkillCast> castSkill;
};

/// One fighting unit: a hero, a titan, a boss, a pet or a summoned creature.
///
/// The const operations are the ones that a view may call; the others can change the battle, if
/// only by refreshing a cache.
class Hero : public BattleBody, public IStatsInvalidator {
public:
    Hero(Team& team, BattleEngine& engine);

    /// Joins the team and builds skills, stats and state.
    Hero& loadData(BattleHeroDescription& description);
    /// Starts walking. Whoever creates a hero after time 0 calls it.
    void onStartListener();

    // Stats

    HeroStats& updatedStats();
    void updateStats();
    void invalidateStats() override { statsInvalidated = true; }
    const HeroStats& getPrimaryStats() const;
    int getMaxHp() { return updatedStats().hp; }
    /// The maximum hp as last computed, for health bars.
    int getVisibleMaxHp() const;
    double getRelativeHealth();
    /// The skill's level after the hooks of the hero's effects.
    int getSkillLevel(BattleSkillDescription& skill);
    /// The action's value for this hero at that level.
    double getSkillValue(BattleSkillDescription& skill, const Action& action);

    // Facing and walking

    void adjustToTarget();
    /// Faces the direction and walks that way at the hero's speed.
    void walk(int direction);
    void stopMovement() override;
    void setCurrentDirection(int direction) { lastDirection = direction; }
    void updateCurrentDirection();
    int getCurrentDirection() override;
    int getVisualDirection() const override;
    double getVisualPosition() const override;

    // Place in the battle

    bool isDead() const { return state && state->isDead; }
    /// Whether enemies can pick the hero.
    bool isAvailable() const override { return !isDead() && canBeTargeted.isEnabled(); }
    bool availableToAllies() const { return !isDead() && canBeTargetedByAliases.isEnabled(); }
    /// The nearest enemy that this hero may target.
    Hero* getTargetHero() const;
    int getIndexInTeam() const;

    // Hit points; the damage operations give the damage dealt

    /// Gives the change that was made.
    int modifyHp(double delta);
    void heal(double value, SkillCast& source);
    /// These two do nothing when the cast is this hero's own.
    int typeDamage(double damage, SkillCast& source, DamageType type, bool redirected = false);
    int critDamage(double damage, SkillCast& source, DamageType type, bool redirected = false);
    int silentDamage(double damage, SkillCast& source);
    int damageOverTime(double damage, SkillCast& source);
    int applyDamage(DamageValue& damage);
    void beforeTakeDamage(DamageValue& damage);
    /// The one-second stun of a heavy hit.
    void ministun(const DamageValue& damage);

    // Energy

    void increaseEnergy(double delta, SkillCast* source);
    void decreaseEnergy(double delta, SkillCast* source);
    void decreaseEnergyWithText(double delta, SkillCast* source);
    void defaultUltEnergyDecrease(SkillCast& source);
    void applyBonusEnergy(double value, SkillCast& source, bool showText);
    int getEnergyByDamage(double damage);
    bool fullEnergy() const { return state->energy >= HeroStats::DEFAULT_MAX_ENERGY; }
    double getRelativeEnergy() const { return state->energy / HeroStats::DEFAULT_MAX_ENERGY; }

    // Effects

    /// Whether something of that hitrate lands on this hero; draws only when the outcome is open.
    bool rollHitrate(int hitrate);
    /// Null when the roll fails, a hook refuses the effect or the hero has left the battle.
    Effect* applyEffect(Effect& effect, double duration = -1, int hitrate = -1,
                        EffectAnimationIdent animation = {});
    /// Renews the effect of that ident and gives null, or applies a new one and gives that.
    Effect* updateEffectDuration(SkillCast& source, std::string_view ident, double duration = -1,
                                 int hitrate = -1, EffectParams params = {},
                                 EffectAnimationIdent animation = {});
    Effect* getEffect(std::string_view ident) const { return effects.getEffect(ident); }

    // Death, in the order of its steps

    void claimDead();
    void disable() { canUseSkills.block(this); }
    void animateDeath();
    void remove();
    void dispose() override;

    // The player's input

    bool userActionAvailable() const;
    void actionUserInput();
    void customActionUserInput(int actionId);
    void addCustomInputAction(CustomManualAction& action);

    // The view

    /// Plays what the `setAnimation` hook makes of the animation.
    void setAnimation(HeroAnimationIdent ident);
    /// Null keeps the present view.
    void setProxy(IHeroProxy* proxy);
    const HeroViewAnchors& anchors() const;
    double getProjectileSpawnOffset(const ProjectileParam& projectile) const;
    ViewPosition getProjectileSpawnPosition(const ProjectileParam* projectile) const;
    ViewPosition globalToLocal(const ViewPosition& point) const;

    std::string toString() const override;

    Team* team;
    Team* enemyTeam;
    /// These three are set by `loadData`. The state is the description's own.
    BattleHeroDescription* desc = nullptr;
    HeroState* state = nullptr;
    SkillSet* skills = nullptr;
    /// Null below version 119.
    TargetSelectResolver* targetSelector = nullptr;
    /// Null below version 143.
    HeroMovement* movement = nullptr;
    IHeroProxy* viewProxy;

    /// As last computed; `updatedStats` gives the current ones.
    HeroStats stats;
    bool statsInvalidated = true;
    EffectContainer effects{*this};
    HeroHooks hooks;
    HookableNumber speed;
    /// What the hero's killer gains.
    double energyPerKill;
    bool needGuiPanel = true;

    SignalNotifier<> onEnergyFull{"Hero.onEnergyFull"};
    SignalNotifier<> onHpZero{"Hero.onHpZero"};
    SignalNotifier<> onDie{"Hero.onDie"};

    /// By allies.
    Disabler canBeTargetedByAliases{"canBeTargetedByAliases"};
    Disabler canBeTargetedExplicitly{"canBeTargetedExplicitly"};
    Disabler canBeTargeted{"canBeTargeted"};
    Disabler canDodge{"canDodge"};
    Disabler canUseMagic{"canUseMagic"};
    Disabler canUseSkills{"canUseSkills"};
    /// By force; only scripts read it.
    Disabler canBeMoved{"canBeMoved"};
    /// While blocked the facing is frozen and the hero neither starts nor stops by itself.
    Disabler canMove{"canMove"};
    Disabler canWalk{"canWalk"};
    Disabler showShadow{"showShadow"};
    Disabler showContainers{"showContainers"};
    Disabler showEffects{"showEffects"};

private:
    void subscribe();
    void onHPZeroListener();
    void onCanUseSkillsDisabled();
    /// The facing of versions below 143; 0 when the rule has no answer.
    int legacyDirection() const;
    int gainHp(int amount);
    int loseHp(int change);

    InputActionHolder _actions;
    bool _updatingStats = false;
    /// Set while the view hooks run, which answer the plain value when they ask for it again.
    mutable bool _drawingPosition = false;
    mutable bool _drawingDirection = false;
};

} // namespace velmora::battle
