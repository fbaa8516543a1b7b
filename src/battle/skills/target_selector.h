#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace velmora::battle {

class BattleBody;
class Hero;
class SkillCast;
class Team;

/// Fills a cast's target list with the units of one team that the caster may target.
///
/// Lists come in team order unless a ranking is named, and the earlier unit wins a tie. The operations
/// that tell whether they found anybody leave the cast alone when the team has no units at all.
class TeamTargetSelector {
public:
    /// Whether the first hero ranks strictly before the second.
    using Ranking = std::function<bool(Hero&, Hero&)>;

    explicit TeamTargetSelector(Team& team) : team(&team) {}
    virtual ~TeamTargetSelector() = default;

    /// Whether this selector skips the hero for that caster, who may be null.
    virtual bool heroIsNotAvailable(const Hero& hero, const Hero* self) const;
    const std::vector<Hero*>& getHeroes() const;

    /// Everybody but the caster, available or not.
    virtual void all(SkillCast& cast) const;
    bool withEffect(SkillCast& cast, std::string_view ident) const;

    // One target. When nobody qualifies `random` empties the list; the others leave it as it was.

    void random(SkillCast& cast) const;
    void nearest(SkillCast& cast, double base) const;
    void furthest(SkillCast& cast, double base) const;
    virtual void furthestInFront(SkillCast& cast, Hero& hero) const;

    // The best few. Units without hp rank last by hp.

    /// Leaves the cast's walk where it stands.
    void furthestSome(SkillCast& cast, Hero& hero, int count) const;
    virtual void minHp(SkillCast& cast, int count = 1) const;
    void maxHp(SkillCast& cast, int count = 1) const;
    void fit(SkillCast& cast, const Ranking& compare, int count, const Hero* heroToExclude = nullptr) const;
    /// `fit` by distance from the caster.
    void nearestSome(SkillCast& cast, int count, const Hero* heroToExclude = nullptr) const;

    // A stretch of the battle line. "Touch" and "melee" count a body's edge, the others its centre.

    bool inArea(SkillCast& cast, double position, double distance, const Hero* heroToExclude = nullptr) const;
    /// Everybody but the source; leaves the cast's walk where it stands.
    bool inAreaAround(SkillCast& cast, const BattleBody* source, double distance) const;
    bool inTouchWithArea(SkillCast& cast, double position, double distance) const;
    void inTouchWithFront(SkillCast& cast, Hero& hero, double farOffset, double closeOffset = 0) const;
    void inFrontMelee(SkillCast& cast, Hero& hero, double farOffset, double closeOffset = 0) const;
    void inFront(SkillCast& cast, Hero& hero, double farOffset, double closeOffset = 0) const;

    // Questions that leave the cast alone.

    /// The nearest unit strictly in the direction, or with a `sortOrder` of -1 the furthest.
    Hero* inDirection(const SkillCast& cast, double position, int direction, int sortOrder = 1,
                      const Hero* excludeHero = nullptr) const;
    Hero* getNearest(const Hero& hero) const;
    virtual Hero* getNearestToPosition(double base, const Hero* self) const;
    /// The nearest by position alone, whatever the targeting rules say.
    Hero* getNearestToPositionAvailable(double base) const;
    /// The nearest living unit. Below version 154: the nearest of those that `self` may not target.
    Hero* getAnyNearestToPosition(double base, const Hero* self) const;
    double getCenter() const;

    Team* team;

protected:
    /// The units that are not skipped for that caster.
    std::vector<Hero*> candidates(const Hero* self, const Hero* heroToExclude = nullptr) const;

private:
    template <class Test>
    void selectWhere(SkillCast& cast, Test test) const;
};

/// Chooses among a team for its own units; the caster counts as one of them.
class TeamAllyTargetSelector : public TeamTargetSelector {
public:
    using TeamTargetSelector::TeamTargetSelector;

    bool heroIsNotAvailable(const Hero& hero, const Hero* self) const override;

    void all(SkillCast& cast) const override;
    /// Selects the hero itself when no ally is ahead of it.
    void furthestInFront(SkillCast& cast, Hero& hero) const override;
    /// Fails: allies are ranked by relative health.
    void minHp(SkillCast& cast, int count = 1) const override;
    void minHpRelative(SkillCast& cast, int count = 1) const;
    /// These two empty the list when nobody qualifies.
    void minRelativeHpExcludes(SkillCast& cast, const Hero* heroToExclude) const;
    void minHpExcludes(SkillCast& cast, const Hero* heroToExclude) const;

    Hero* getNearestToPosition(double base, const Hero* self) const override;
};

/// Chooses among a team for blows that hit an area, which target locks do not narrow.
class TeamTargetAreaSelector : public TeamTargetSelector {
public:
    using TeamTargetSelector::TeamTargetSelector;

    bool heroIsNotAvailable(const Hero& hero, const Hero* self) const override;
};

} // namespace velmora::battle
