// What a cast does to the world: damage, effects, projectiles and pictures.

#include "base/numbers.h"
#include "battle/core/exception.h"
#include "battle/engine/hero.h"
#include "battle/engine/projectile.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/skills/effect.h"
#include "battle/skills/skill_cast.h"
#include "battle/view/proxies.h"
#include "battle/view/transform_provider.h"

namespace velmora::battle {

namespace {

constexpr double DOT_TICK = 0.5;

/// Reads the list as it is at each step, since a hook may select anew for the same cast.
template <class Function>
void forEachTarget(const RecycledVector<Hero*>& targets, Function function) {
    // The count is fixed at the start and the size is read again at each step. If a list of three
    // is replaced by one of five, at most three steps are made; if it shrinks to one, the walk
    // ends early.
    const std::size_t count = targets.size();
    for (std::size_t i = 0; i < count && i < targets.size(); ++i)
        function(*targets[i]);
}

template <class Function>
void forEachAvailable(const RecycledVector<Hero*>& targets, Function function) {
    forEachTarget(targets, [&](Hero& hero) {
        // Tested just before each call, so a hero who became unavailable through an earlier call
        // is passed over.
        if (hero.isAvailable())
            function(hero);
    });
}

} // namespace

double SkillCast::skillPrimeValue(BattleSkillDescription& desc) const {
    // The numbers come from `desc` but the stats from the caster, so this fails for a cast without
    // a hero. `desc.prime` must not be null.
    return caster().getSkillValue(desc, *desc.prime);
}

double SkillCast::skillSecondaryValue(BattleSkillDescription& desc) const {
    return caster().getSkillValue(desc, *desc.secondary);
}

DamageType SkillCast::primeType() const {
    return skill->prime->type;
}

int SkillCast::getSkillLevel() const {
    return caster().getSkillLevel(*skill);
}

int SkillCast::getSkillHitrate(BattleSkillDescription& desc) const {
    // The level is that of `desc`, which need not be the cast's own skill. Any other number, -1
    // included, passes through unchanged.
    return desc.hitrate == 1 ? caster().getSkillLevel(desc) : desc.hitrate;
}

int SkillCast::damageTargets(const RecycledVector<Hero*>& victims, double amount, DamageType type) {
    int dealt = 0;
    // Each hit overwrites the result, so hits of 30 and 50 give 50, not 80, and nobody available
    // gives 0. The amount was worked out before the first hit and is the same for each victim.
    forEachAvailable(victims, [&](Hero& victim) { dealt = victim.typeDamage(amount, *this, type); });
    return dealt;
}

void SkillCast::primeDamageAdd(double addition) {
    damageTargets(targets, primeValue() + addition, primeType());
}

int SkillCast::primeDamageMultiply(double factor) {
    return damageTargets(targets, factor * primeValue(), primeType());
}

void SkillCast::primeDamageCrit() {
    // Read once, so a hit that changes the caster's stats does not alter the amount for the next
    // victim. The type is read from `skill` at each hit.
    const double amount = primeValue();
    forEachAvailable(targets, [&](Hero& victim) { victim.critDamage(amount, *this, primeType()); });
}

void SkillCast::primeDamageProxy(BattleSkillDescription& desc, double factor) {
    // Walks a copy of the list, so a hook that selects anew during the hits does not change who is
    // hit. `primeDamageAdd` and `primeDamageMultiply` walk the live list.
    damageTargets(std::vector(targets), factor * skillPrimeValue(desc), desc.prime->type);
}

void SkillCast::secondaryDamage(double factor) {
    damageTargets(targets, factor * secondaryValue(), skill->secondary->type);
}

void SkillCast::secondaryDamageProxy(BattleSkillDescription& desc, double factor) {
    // Walks a copy, as `primeDamageProxy` does.
    damageTargets(std::vector(targets), factor * skillSecondaryValue(desc), desc.secondary->type);
}

int SkillCast::primeDamageCurrentAdd(Hero& victim, double addition) {
    return victim.typeDamage(primeValue() + addition, *this, primeType());
}

int SkillCast::primeDamageCurrentMultiply(Hero& victim, double factor) {
    return primeDamageCurrentProxy(*skill, victim, factor);
}

int SkillCast::primeDamageCurrentProxy(BattleSkillDescription& desc, Hero& victim, double factor) {
    return victim.typeDamage(factor * skillPrimeValue(desc), *this, desc.prime->type);
}

void SkillCast::typeDamage(Hero& victim, DamageType type, double amount, bool redirected,
                           std::string_view element) {
    DamageValue damage = DamageValue::create(amount, *this, type, victim, redirected);
    // Has to be set before `applyDamage`, which takes the finished value.
    damage.element = element;
    victim.applyDamage(damage);
}

Effect* SkillCast::secondaryDot(Fx animation, bool keepHeroDirection) {
    return applyDot(secondaryValue(), skill->duration, animation, keepHeroDirection);
}

Effect* SkillCast::skillPrimeDot(BattleSkillDescription& desc, Fx animation) {
    return applyDot(skillPrimeValue(desc), desc.duration, animation, false);
}

Effect* SkillCast::applyDot(double value, double duration, Fx animation, bool keepHeroDirection) {
    // The second parameter is the duration counted in ticks: a duration of 4 gives 4 / 0.5 = 8.
    // The value is made an integer once, for all targets alike.
    const EffectParams params{toInt32(value), duration / DOT_TICK};
    Effect* last = nullptr;
    for (std::size_t i = targets.size(); i-- > 0;) {
        // The list may shrink while effects are applied. If three targets become one after the
        // first step, index 1 is skipped and index 0 is still served.
        if (i >= targets.size() || !targets[i]->isAvailable())
            continue;
        // The effect itself is permanent and always lands; its length is carried by the tick count
        // in `params`.
        last = targetEffect(*targets[i], "Dot", -1, -1, params, animation);
        if (last && keepHeroDirection)
            last->keepHeroDirection = true;
    }
    // The walk runs backwards, so this belongs to the available target nearest the start of the
    // list.
    return last;
}

Effect* SkillCast::effect(std::string_view ident, EffectParams params, Fx animation) {
    return applyEffect(ident, skill->duration, getHitrate(), params, animation);
}

Effect* SkillCast::applyEffect(std::string_view ident, double duration, int hitrate, EffectParams params,
                               Fx animation) {
    Effect* last = nullptr;
    // Availability is not tested here, unlike in `primeDisableProxy`. If the first target takes
    // the effect and the second does not, the result is null.
    forEachTarget(targets, [&](Hero& bearer) {
        last = targetEffect(bearer, ident, duration, hitrate, params, animation);
    });
    return last;
}

void SkillCast::primeDisableProxy(BattleSkillDescription& desc, EffectParams params, Fx animation) {
    // A skill that names no effect is passed over silently here, while `primeDisableCurrent`
    // throws for it.
    if (desc.effect.empty())
        return;
    forEachAvailable(targets, [&](Hero& victim) {
        targetEffect(victim, desc.effect, desc.duration, getSkillHitrate(desc), params, animation);
    });
}

Effect* SkillCast::primeDisableCurrent(Hero& victim, EffectParams params, Fx animation) {
    if (skill->effect.empty()) {
        throw Exception(ExceptionType::ArgumentError,
                        "the skill \"" + skill->behavior + "\" names no effect");
    }
    return targetEffect(victim, skill->effect, skill->duration, getHitrate(), params, animation);
}

Effect* SkillCast::targetEffect(Hero& bearer, std::string_view ident, double duration, int hitrate,
                                EffectParams params, Fx animation) {
    // The other calls that put a normal effect on a hero come through here, apart from
    // `targetEffectEnvironmental`, which sets one more flag, and `updateEffectDuration`, which
    // leaves the choice to the hero.
    return bearer.applyEffect(EffectFactory::normal(*this, ident, params), duration, hitrate, animation);
}

Effect* SkillCast::targetEffectEnvironmental(Hero& bearer, std::string_view ident, double duration,
                                             int hitrate, EffectParams params, Fx animation) {
    return bearer.applyEffect(EffectFactory::normal(*this, ident, params, true), duration, hitrate,
                              animation);
}

Effect* SkillCast::selfEffect(std::string_view ident, EffectParams params, Fx animation) {
    return targetEffect(caster(), ident, -1, -1, params, animation);
}

Effect* SkillCast::updateEffectDuration(std::string_view ident, double duration, EffectParams params,
                                        Fx animation) {
    const int hitrate = getHitrate();
    Effect* last = nullptr;
    forEachTarget(targets, [&](Hero& bearer) {
        // Must be asked before the update, since afterwards a hero may carry the effect either
        // way.
        const bool renews = bearer.getEffect(ident) != nullptr;
        Effect* applied = bearer.updateEffectDuration(*this, ident, duration, hitrate, params, animation);
        // Only a fresh application counts for the result. If the first target carries the effect
        // and the second does not, the second one's outcome is returned; if both carry it, the
        // result is null.
        if (!renews)
            last = applied;
    });
    return last;
}

TeamEffect* SkillCast::applyTeamEffect(Team& team, std::string_view ident, double duration,
                                       EffectParams params, bool environmental) {
    TeamEffect* applied =
        team.applyEffect(Context::make<TeamEffect>(*this, ident, params, environmental), duration);
    // Null means that the team did not take the effect. That is logged, and the caller gets the
    // null as well.
    if (!applied && BattleLog::doLog())
        BattleLog::logString("team effect canceled " + std::string(ident));
    return applied;
}

ProjectileFactory& SkillCast::projectile() {
    return ProjectileFactory::setup(*this);
}

void SkillCast::fx(Fx ident, const BattleSkillDescription* desc) const {
    forEachAvailable(targets, [&](const Hero& bearer) { fxOn(bearer, ident, desc); });
}

void SkillCast::fxOn(const Hero& bearer, Fx ident, const BattleSkillDescription* desc) const {
    Context::scene().addFx(bearer, ident, *this, desc);
}

void SkillCast::sceneFx(double position, Fx ident, const Hero* yTarget, int direction, double dz) const {
    Context::scene().addSceneFx(position, ident, skill, yTarget, direction, dz);
}

void SkillCast::complexFx(IViewTransformProviderBehavior& provider, Fx ident, std::string_view assetKey,
                          double duration, double zBackOffset,
                          const BattleSkillDescription* proxySkill) const {
    // The wrapper carries the duration and offset and is made in the context, like the provider it
    // refers to. Without `proxySkill` the art is that of the cast's own skill.
    Context::scene().addComplexFx(Context::make<ViewTransformProvider>(provider, duration, zBackOffset),
                                  proxySkill ? proxySkill : skill, ident, assetKey);
}

void SkillCast::tiledFx(IViewTransformProviderBehavior& provider, Fx ident, std::string_view assetKey,
                        double duration) const {
    // The wrapper is made without a `zBackOffset`, and the art is always that of the cast's own
    // skill.
    Context::scene().addTiledFx(Context::make<ViewTransformProvider>(provider, duration), skill, ident,
                                assetKey);
}

} // namespace velmora::battle
