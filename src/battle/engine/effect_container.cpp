/*
 * Keeps the effects that lie on a unit or a team, from application to removal. Applying one runs
 * hooks that may dispose it, adds it to `effects`, applies it and then invalidates the owner's
 * stats. Removal by name, team or tag cancels the matching effects through `cancelIf`, while
 * `removeEffect` takes a single one out of the list without cancelling it. The list is not in
 * order of age, because removal fills the gap with the last effect.
 */
#include "battle/engine/effect_container.h"

#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/skills/effect.h"
#include "battle/skills/skill_cast.h"

#include <algorithm>

namespace velmora::battle {

namespace {

constexpr int MAX_REMOVALS = 100'000;

// The same ident from the same skill; an effect is not its own duplicate.
bool isDuplicate(const Effect& other, const Effect& effect) {
    return &other != &effect && other.ident == effect.ident &&
           other.skillCast->skill == effect.skillCast->skill;
}

} // namespace

template <class Test>
Effect* EffectContainer::findFirst(Test test) const {
    const auto found = std::ranges::find_if(effects, [&](const Effect* effect) { return test(*effect); });
    return found == effects.end() ? nullptr : *found;
}

template <class Test>
bool EffectContainer::cancelIf(Test test) {
    bool any = false;
    // Going backwards suits the way `removeEffect` works: the last effect, which moves into a gap
    // at `i`, has been tested already. A forward walk would pass over it.
    for (std::size_t i = effects.size(); i-- > 0;) {
        // One cancellation can take several effects with it.
        if (i >= effects.size() || !test(*effects[i]))
            continue;
        effects[i]->cancel();
        any = true;
    }
    return any;
}

void EffectContainer::append(Effect& effect, double duration) {
    // A duration of 0 or less, or `MAX_DURATION`, leaves the effect with the duration it already
    // has.
    if (duration > 0 && duration != Effect::MAX_DURATION)
        effect.updateDuration(duration);
    effects.push_back(&effect);
}

Effect* EffectContainer::applyToHero(Hero& hero, Effect& effect, double duration) {
    EffectHooks::hook_applyEffect(*this, effect);
    EffectHooks::hook_applyEffectToTeamMember(hero, hero.team->effects, effect);
    // A hook has refused the effect by disposing it, so it never enters the list and the caller
    // gets null.
    if (effect.disposed)
        return nullptr;

    // Added before it is applied, so the effect can already be found here while `apply` runs. It
    // may also be disposed during that call, hence the second check at the end.
    append(effect, duration);
    effect.apply(hero);
    _owner.invalidateStats();
    return effect.disposed ? nullptr : &effect;
}

TeamEffect* EffectContainer::applyToTeam(Team& team, TeamEffect& effect, double duration) {
    EffectHooks::hook_applyEffect(*this, effect);
    team.forEachHeroBackwards(
        [&](Hero& hero) { EffectHooks::hook_applyEffectToTeamMember(hero, *this, effect); });
    if (effect.disposed)
        return nullptr;

    append(effect, duration);
    effect.applyToTeam(team);
    _owner.invalidateStats();
    return &effect;
}

Effect* EffectContainer::getEffect(std::string_view ident) const {
    return findFirst([&](const Effect& effect) { return effect.ident == ident; });
}

Effect* EffectContainer::getEffectBySkill(const BattleSkillDescription* skill) const {
    return findFirst([&](const Effect& effect) { return effect.skillCast->skill == skill; });
}

Effect* EffectContainer::getEffectByIdentAndSkill(std::string_view ident,
                                                  const BattleSkillDescription* skill) const {
    return findFirst(
        [&](const Effect& effect) { return effect.ident == ident && effect.skillCast->skill == skill; });
}

Effect* EffectContainer::getSameEffect(const Effect& effect) const {
    return findFirst([&](const Effect& other) { return isDuplicate(other, effect); });
}

// Takes the effect out by moving the last one into its place: removing A from A, B, C leaves C, B.
// For an effect that is not held, it returns false and leaves the stats valid.
bool EffectContainer::removeEffect(const Effect& effect) {
    const auto held = std::ranges::find(effects, &effect);
    if (held == effects.end())
        return false;
    *held = effects.back();
    effects.pop_back();
    _owner.invalidateStats();
    return true;
}

void EffectContainer::removeAllEffects() {
    // Each pass drops the front effect, so the loop runs on only if cancelling adds new ones. The
    // limit turns such an endless cycle into an error.
    for (int removals = 0; !effects.empty(); ++removals) {
        if (removals == MAX_REMOVALS) {
            throw Exception(ExceptionType::LogicalError,
                            "the effect " + effects.front()->ident + " keeps coming back");
        }
        Effect& first = *effects.front();
        first.cancel();
        // An effect that is in the middle of ending ignores the cancellation.
        removeEffect(first);
    }
}

bool EffectContainer::removeEffectByName(std::string_view ident) {
    return cancelIf([&](const Effect& effect) { return effect.ident == ident; });
}

bool EffectContainer::removeEffects(const std::vector<std::string>& idents) {
    return cancelIf(
        [&](const Effect& effect) { return std::ranges::find(idents, effect.ident) != idents.end(); });
}

bool EffectContainer::removeEffectsFromTeam(const Team& team) {
    return cancelIf([&](const Effect& effect) {
        const Hero* caster = effect.skillCast->hero;
        // Environmental effects stay, and so do those whose cast has no hero, as they belong to no
        // team.
        return !effect.environmental && caster && caster->team == &team;
    });
}

bool EffectContainer::removeEffectByTags(const std::vector<SkillTag>& tags) {
    return cancelIf([&](const Effect& effect) {
        const BattleSkillDescription* skill = effect.skillCast->skill;
        return skill && skill->hasTags(tags);
    });
}

Effect* EffectContainer::removeEffectDuplicate(const Effect& effect) {
    // Below version 114 the duplicate is left in place and returned. From 114 on, all duplicates
    // are cancelled and the result is null, so a non-null result means that one is still held.
    if (Version::current() < 114)
        return getSameEffect(effect);
    cancelIf([&](const Effect& other) { return isDuplicate(other, effect); });
    return nullptr;
}

void EffectContainer::dispose() {
    // Disposing runs over a copy, so an effect that changes `effects` on its way out does not
    // upset the iteration.
    const RecycledVector<Effect*> held = effects;
    for (auto effect = held.rbegin(); effect != held.rend(); ++effect)
        (*effect)->dispose();
}

} // namespace velmora::battle
