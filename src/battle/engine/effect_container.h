#pragma once

#include "battle/core/recycled.h"
#include "battle/data/skill_description.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::battle {

class Effect;
class Hero;
class Team;
class TeamEffect;

/// A hero or a team, as the container of its effects sees it.
class IStatsInvalidator {
public:
    virtual ~IStatsInvalidator() = default;
    virtual void invalidateStats() = 0;
};

/// The effects on one hero or one team.
///
/// An applied effect's ident begins with a capital, and lookups compare idents as they stand.
class EffectContainer {
public:
    explicit EffectContainer(IStatsInvalidator& owner) : _owner(owner) {}

    /// Null when a present effect refuses the new one.
    Effect* applyToHero(Hero& hero, Effect& effect, double duration);
    TeamEffect* applyToTeam(Team& team, TeamEffect& effect, double duration);

    Effect* getEffect(std::string_view ident) const;
    bool hasEffectWithName(std::string_view ident) const { return getEffect(ident) != nullptr; }
    Effect* getEffectBySkill(const BattleSkillDescription* skill) const;
    Effect* getEffectByIdentAndSkill(std::string_view ident, const BattleSkillDescription* skill) const;
    /// Another effect with the same ident from the same skill.
    Effect* getSameEffect(const Effect& effect) const;

    /// Only takes the effect off the list; an effect calls it as it ends.
    bool removeEffect(const Effect& effect);

    // These cancel effects, and tell whether there were any.
    void removeAllEffects();
    bool removeEffectByName(std::string_view ident);
    bool removeEffects(const std::vector<std::string>& idents);
    /// Spares environmental effects.
    bool removeEffectsFromTeam(const Team& team);
    bool removeEffectByTags(const std::vector<SkillTag>& tags);
    /// Cancels what `getSameEffect` would find. Below version 114 it only gives the first of them.
    Effect* removeEffectDuplicate(const Effect& effect);

    /// Ends every effect without marking it cancelled.
    void dispose();

    /// In the order of arrival, except that the last one fills the place of one that leaves.
    RecycledVector<Effect*> effects;

private:
    template <class Test>
    Effect* findFirst(Test test) const;
    template <class Test>
    bool cancelIf(Test test);
    void append(Effect& effect, double duration);

    IStatsInvalidator& _owner;
};

} // namespace velmora::battle
