/*
 * Chooses heroes of one team for a skill, by distance, health, area, effect or chance, and either
 * returns a hero or writes the targets into the `SkillCast`. A selection first drops the heroes
 * that `heroIsNotAvailable` rejects, then scores them through `leastBelow`, ranks them through
 * `fit` or tests them in `selectWhere`. The ally and area selectors bring their own availability
 * rule and so change what the shared selections accept. Positions lie on one axis, so areas are
 * plain intervals of x. Some single selections leave old targets in place when they find nobody,
 * while others clear them.
 */
#include "battle/skills/target_selector.h"

#include "base/numbers.h"
#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/skills/skill_cast.h"
#include "battle/skills/target_resolver.h"
#include "battle/view/proxies.h"

#include <algorithm>
#include <ranges>

namespace velmora::battle {

namespace {

constexpr double ANY_SQUARED_DISTANCE = 1e11;
constexpr double EMPTY_TEAM_CENTER = 100;

/// The first of the heroes with the least score, if that is below the limit. The heroes may be a filtered
/// view, which spares the nearest-unit questions, asked at every step, a copy of the team.
template <class Heroes, class Score>
Hero* leastBelow(Heroes&& heroes, double limit, Score score) {
    Hero* best = nullptr;
    for (Hero* hero : heroes) {
        const double value = score(*hero);
        // The comparison is strict, so the earlier hero wins a tie, and a hero exactly at the
        // limit is not chosen.
        if (value < limit) {
            limit = value;
            best = hero;
        }
    }
    return best;
}

// Negates the scores and starts from a limit of 0, so only scores above zero count: of 3, 7 and 0
// it picks 7, and of 0 and -2 nobody.
template <class Heroes, class Score>
Hero* greatestPositive(Heroes&& heroes, Score score) {
    return leastBelow(heroes, 0, [&](Hero& hero) { return -static_cast<double>(score(hero)); });
}

template <class Heroes>
Hero* nearestOf(Heroes&& heroes, double base, double limit = MAX_SQUARED_DISTANCE) {
    return leastBelow(heroes, limit, [&](const Hero& hero) { return squaredDistance(base, hero.body.x()); });
}

// A hero standing exactly at `base` scores 0 and is never chosen, so the result is null if all of
// them stand there.
template <class Heroes>
Hero* furthestOf(Heroes&& heroes, double base) {
    return greatestPositive(heroes, [&](const Hero& hero) { return squaredDistance(base, hero.body.x()); });
}

// Takes the list by value, so the team's own list keeps all its heroes.
template <class Test>
std::vector<Hero*> filtered(std::vector<Hero*> heroes, Test test) {
    std::erase_if(heroes, [&](const Hero* hero) { return !test(*hero); });
    return heroes;
}

// The view refers to the list and tests each hero only as it is walked, so the list has to outlive
// the view and stay unchanged meanwhile.
template <class Test>
auto passing(const std::vector<Hero*>& heroes, Test test) {
    return heroes | std::views::filter([test](const Hero* hero) { return test(*hero); });
}

/// As `candidates`, without the copy.
auto available(const TeamTargetSelector& selector, const Hero* self, const Hero* heroToExclude = nullptr) {
    return passing(selector.team->heroes, [&selector, self, heroToExclude](const Hero& hero) {
        return &hero != heroToExclude && !selector.heroIsNotAvailable(hero, self);
    });
}

// Positive ahead and negative behind: a hero at 130 seen from 100 is 30 ahead for direction 1 and
// -30 for direction -1. The result is a whole number, so heroes closer together than one unit can
// tie.
int distanceAhead(const Hero& hero, double position, int direction) {
    return toInt32((hero.body.x() - position) * direction);
}

// Compares squares, which spares the absolute value; the border itself counts as within.
bool isWithin(const Hero& hero, double position, double distance) {
    return (hero.body.x() - position) * (hero.body.x() - position) <= distance * distance;
}

// With no hero the cast is left as it was, including its earlier targets. `selectOrEmpty` clears
// those first.
void selectIfFound(SkillCast& cast, Hero* hero) {
    if (hero)
        cast.select(hero);
}

void selectOrEmpty(SkillCast& cast, Hero* hero) {
    cast.targets.clear();
    selectIfFound(cast, hero);
}

// A hero with `NO_HP` ranks behind every other one in either direction: it never goes ahead of
// anyone, and any hero with another value goes ahead of it.
template <class Compare>
TeamTargetSelector::Ranking byHp(Compare compare) {
    return [compare](const Hero& a, const Hero& b) {
        return a.state->hp != HeroState::NO_HP &&
               (compare(a.state->hp, b.state->hp) || b.state->hp == HeroState::NO_HP);
    };
}

struct Stretch {
    double from;
    double to;
};

// Gives the interval with the lower end first on either side. From x 500 with offsets 200 and 50
// it is 550 to 700 facing right and 300 to 450 facing left.
Stretch stretchAhead(const Hero& hero, bool facesLeft, double farOffset, double closeOffset) {
    const double x = hero.body.x();
    return facesLeft ? Stretch{x - farOffset, x - closeOffset} : Stretch{x + closeOffset, x + farOffset};
}

void show(const SkillCast& cast, Stretch stretch, double margin = 0) {
    Context::scene().area(stretch.from - margin, stretch.to + margin, cast);
}

} // namespace

// With an attacker, its locks and the explicit targetability decide; without one, being available
// is enough.
bool TeamTargetSelector::heroIsNotAvailable(const Hero& hero, const Hero* self) const {
    return self ? !TargetSelectResolver::mayTarget(*self, hero) : !hero.isAvailable();
}

const std::vector<Hero*>& TeamTargetSelector::getHeroes() const {
    return team->heroes;
}

std::vector<Hero*> TeamTargetSelector::candidates(const Hero* self, const Hero* heroToExclude) const {
    return filtered(team->heroes, [&](const Hero& hero) {
        return &hero != heroToExclude && !heroIsNotAvailable(hero, self);
    });
}

template <class Test>
void TeamTargetSelector::selectWhere(SkillCast& cast, Test test) const {
    // The new targets take the room of the old ones, which they replace: most selections would otherwise
    // allocate. Every hero still meets the availability test before any meets `test`.
    RecycledVector<Hero*> chosen = std::move(cast.targets);
    chosen.assign(team->heroes.begin(), team->heroes.end());
    std::erase_if(chosen, [&](const Hero* hero) { return heroIsNotAvailable(*hero, cast.hero); });
    // The cast's target list is moved from until `setTargets` below, so `test` must not read it.
    std::erase_if(chosen, [&](const Hero* hero) { return !test(*hero); });
    cast.setTargets(std::move(chosen));
}

// Takes unavailable heroes as well; only the caster is left out.
void TeamTargetSelector::all(SkillCast& cast) const {
    cast.setTargets(filtered(team->heroes, [&](const Hero& hero) { return &hero != cast.hero; }));
}

bool TeamTargetSelector::withEffect(SkillCast& cast, std::string_view ident) const {
    // An empty team leaves the old targets in place. Otherwise they are replaced, even if no hero
    // has the effect.
    if (team->heroes.empty())
        return false;
    selectWhere(cast, [&](const Hero& hero) { return hero.getEffect(ident) != nullptr; });
    return cast.hasTargets();
}

void TeamTargetSelector::random(SkillCast& cast) const {
    const std::vector<Hero*> heroes = candidates(cast.hero);
    const int count = static_cast<int>(heroes.size());
    // The draw starts at 1, hence the step back to an index. With no candidates nothing is drawn,
    // so the random sequence does not advance.
    selectOrEmpty(cast, count > 0 ? heroes[team->engine->randomSource(1, count) - 1] : nullptr);
}

void TeamTargetSelector::nearest(SkillCast& cast, double base) const {
    selectIfFound(cast, nearestOf(available(*this, cast.hero), base));
}

void TeamTargetSelector::furthest(SkillCast& cast, double base) const {
    selectIfFound(cast, furthestOf(available(*this, cast.hero), base));
}

// Heroes behind or level score zero or less and cannot be chosen; if nobody is ahead, the old
// targets stay.
void TeamTargetSelector::furthestInFront(SkillCast& cast, Hero& hero) const {
    const int direction = hero.getCurrentDirection();
    selectIfFound(cast, greatestPositive(available(*this, cast.hero), [&](const Hero& other) {
                      return distanceAhead(other, hero.body.x(), direction);
                  }));
}

// Orders by distance ahead but filters nothing: with a count of 3 and two heroes ahead, the least
// distant hero behind fills the third place. `cast.index` is put back because `fit` replaces the
// targets.
void TeamTargetSelector::furthestSome(SkillCast& cast, Hero& hero, int count) const {
    const int direction = hero.getCurrentDirection();
    const int walkPosition = cast.index;
    const auto isFurther = [&](const Hero& a, const Hero& b) {
        return distanceAhead(a, hero.body.x(), direction) > distanceAhead(b, hero.body.x(), direction);
    };
    fit(cast, isFurther, count);
    cast.index = walkPosition;
}

void TeamTargetSelector::minHp(SkillCast& cast, int count) const {
    fit(cast, byHp(std::less<>()), count);
}

void TeamTargetSelector::maxHp(SkillCast& cast, int count) const {
    fit(cast, byHp(std::greater<>()), count);
}

void TeamTargetSelector::nearestSome(SkillCast& cast, int count, const Hero* heroToExclude) const {
    fit(
        cast, [&](const Hero& a, const Hero& b) { return cast.compareCloserToHero(a, b); }, count,
        heroToExclude);
}

// Keeps the best `count` heroes in ranked order. With a count of 2, least first, and values 5, 3,
// 4: 5 enters, 3 moves ahead of it, then 4 beats the last entry 5 and takes its place, leaving 3,
// 4.
void TeamTargetSelector::fit(SkillCast& cast, const Ranking& compare, int count,
                             const Hero* heroToExclude) const {
    // By insertion, since the rankings of scripts are not all consistent enough for a sort.
    RecycledVector<Hero*> best;
    for (Hero* hero : candidates(cast.hero, heroToExclude)) {
        // While there is room every hero enters. After that a newcomer has to beat the last entry,
        // whose place it takes; a count of zero or less leaves the list empty.
        if (std::ssize(best) < count) {
            best.push_back(hero);
        } else if (best.empty() || !compare(*hero, *best.back())) {
            continue;
        }
        std::size_t place = best.size() - 1;
        // Shifts entries back only while the newcomer ranks strictly ahead, so equals keep the
        // order of the team.
        for (; place > 0 && compare(*hero, *best[place - 1]); --place)
            best[place] = best[place - 1];
        best[place] = hero;
    }
    cast.setTargets(std::move(best));
}

// A hero counts by its centre, with the border included; `inTouchWithArea` counts its size too. An
// empty team returns before the targets or the scene are touched.
bool TeamTargetSelector::inArea(SkillCast& cast, double position, double distance,
                                const Hero* heroToExclude) const {
    if (team->heroes.empty())
        return false;
    selectWhere(
        cast, [&](const Hero& hero) { return &hero != heroToExclude && isWithin(hero, position, distance); });
    show(cast, {position - distance, position + distance});
    return cast.hasTargets();
}

// Leaves out the hero that owns the source body, and puts `cast.index` back because `inArea`
// replaces the targets.
bool TeamTargetSelector::inAreaAround(SkillCast& cast, const BattleBody* source, double distance) const {
    if (!source)
        return false;
    const int walkPosition = cast.index;
    const bool found = inArea(cast, source->body.x(), distance, source->body.hero);
    cast.index = walkPosition;
    return found;
}

bool TeamTargetSelector::inTouchWithArea(SkillCast& cast, double position, double distance) const {
    if (team->heroes.empty())
        return false;
    // Each hero widens the area by its own size: with a distance of 100, a hero of size 30 is hit
    // up to 130 away.
    selectWhere(cast, [&](const Hero& hero) { return isWithin(hero, position, distance + hero.body.size); });
    show(cast, {position - distance, position + distance}, cast.hero ? cast.hero->body.size : 0);
    return cast.hasTargets();
}

void TeamTargetSelector::inTouchWithFront(SkillCast& cast, Hero& hero, double farOffset,
                                          double closeOffset) const {
    const Stretch stretch = stretchAhead(hero, hero.getCurrentDirection() < 0, farOffset, closeOffset);
    selectWhere(cast, [&](const Hero& other) {
        // A hero whose edge just meets the end of the stretch counts; in `inFrontMelee` it has to
        // overlap.
        return other.body.x() + other.body.size >= stretch.from &&
               other.body.x() - other.body.size <= stretch.to;
    });
    show(cast, stretch, hero.body.size);
}

void TeamTargetSelector::inFrontMelee(SkillCast& cast, Hero& hero, double farOffset,
                                      double closeOffset) const {
    // A direction of 0 counts as left here, but as right in `inTouchWithFront` and `inFront`.
    const bool facesLeft = hero.getCurrentDirection() <= 0;
    const double farMargin = cast.engine->config.heroSize;
    const double closeMargin = Version::current() >= 154 ? 0 : farMargin;
    Stretch stretch = stretchAhead(hero, facesLeft, farOffset, closeOffset);
    // Both ends move inwards, to make up for the target sizes added below. Facing right from 500
    // with offsets 200 and 50 and a hero size of 30, the stretch is 580 to 670, or 550 to 670 from
    // version 154 on, where the close end stays.
    stretch.from += facesLeft ? farMargin : closeMargin;
    stretch.to -= facesLeft ? closeMargin : farMargin;

    selectWhere(cast, [&](const Hero& other) {
        return other.body.x() + other.body.size > stretch.from &&
               other.body.x() - other.body.size < stretch.to;
    });
    show(cast, stretch, hero.body.size);
}

void TeamTargetSelector::inFront(SkillCast& cast, Hero& hero, double farOffset, double closeOffset) const {
    const Stretch stretch = stretchAhead(hero, hero.getCurrentDirection() < 0, farOffset, closeOffset);
    selectWhere(cast, [&](const Hero& other) {
        // Only the centre counts, and one exactly on either end is outside.
        return other.body.x() > stretch.from && other.body.x() < stretch.to;
    });
    show(cast, stretch);
}

// A `sortOrder` of 1 gives the nearest hero ahead and -1 the furthest: distances 40 and 90 score
// 40 and 90, or -40 and -90, and the least score wins. With 0 both the limit and the scores are 0,
// so the result is null.
Hero* TeamTargetSelector::inDirection(const SkillCast& cast, double position, int direction, int sortOrder,
                                      const Hero* excludeHero) const {
    const auto distance = [&](const Hero& hero) { return distanceAhead(hero, position, direction); };
    const std::vector<Hero*> ahead =
        filtered(candidates(cast.hero, excludeHero), [&](const Hero& hero) { return distance(hero) > 0; });
    return leastBelow(ahead, 1e6 * sortOrder * sortOrder,
                      [&](const Hero& hero) { return static_cast<double>(distance(hero)) * sortOrder; });
}

Hero* TeamTargetSelector::getNearest(const Hero& hero) const {
    return nearestOf(available(*this, &hero), hero.body.x());
}

Hero* TeamTargetSelector::getNearestToPosition(double base, const Hero* self) const {
    return nearestOf(available(*this, self), base, ANY_SQUARED_DISTANCE);
}

Hero* TeamTargetSelector::getNearestToPositionAvailable(double base) const {
    const auto counts = [](const Hero& hero) { return !hero.isDead() || !hero.canBeTargeted.isEnabled(); };
    return nearestOf(passing(team->heroes, counts), base);
}

Hero* TeamTargetSelector::getAnyNearestToPosition(double base, const Hero* self) const {
    const auto counts = [&](const Hero& hero) {
        if (Version::current() >= 154)
            return &hero != self && !hero.isDead();
        return TeamTargetSelector::heroIsNotAvailable(hero, self);
    };
    return nearestOf(passing(team->heroes, counts), base, ANY_SQUARED_DISTANCE);
}

double TeamTargetSelector::getCenter() const {
    return team->getCenter(EMPTY_TEAM_CENTER);
}

// Ignores who is asking, so unlike the enemy rule it does not rule out the caster itself.
bool TeamAllyTargetSelector::heroIsNotAvailable(const Hero& hero, const Hero* /*self*/) const {
    return !hero.availableToAllies();
}

void TeamAllyTargetSelector::all(SkillCast& cast) const {
    // Unlike the base version, this can include the caster. From 143 on, allies that are not
    // available are left out; before, the whole team is taken.
    cast.setTargets(Version::current() >= 143 ? candidates(cast.hero) : team->heroes);
}

void TeamAllyTargetSelector::furthestInFront(SkillCast& cast, Hero& hero) const {
    const bool facesRight = hero.getCurrentDirection() > 0;
    const auto isAhead = [&](const Hero& ally) {
        return facesRight ? ally.body.x() >= hero.body.x() : ally.body.x() <= hero.body.x();
    };
    Hero* furthest = furthestOf(filtered(candidates(cast.hero), isAhead), hero.body.x());
    // Falls back to the hero itself, so there is always a target. That also happens when the only
    // allies found stand at exactly the same place.
    cast.select(furthest ? furthest : &hero);
}

void TeamAllyTargetSelector::minHp(SkillCast& /*cast*/, int /*count*/) const {
    throw Exception(ExceptionType::LogicalError, "This method is not intended for use with ally team");
}

void TeamAllyTargetSelector::minHpRelative(SkillCast& cast, int count) const {
    fit(
        cast,
        [](Hero& a, Hero& b) {
            // A statement of its own fixes which hero is asked first, since C++ leaves the order
            // of the two operands of `<` open.
            const double first = a.getRelativeHealth();
            return first < b.getRelativeHealth();
        },
        count);
}

void TeamAllyTargetSelector::minRelativeHpExcludes(SkillCast& cast, const Hero* heroToExclude) const {
    const std::vector<Hero*> allies = candidates(cast.hero, heroToExclude);
    if (Version::current() < 135) {
        // Before 135, the first ally with the least share wins, whatever its `battleOrder`.
        selectOrEmpty(cast, leastBelow(allies, 10000, [](Hero& ally) { return ally.getRelativeHealth(); }));
        return;
    }

    Hero* best = nullptr;
    for (Hero* ally : allies) {
        if (best) {
            // Cross products, so that equal shares compare as equal.
            const double own = static_cast<double>(ally->state->hp) * best->getMaxHp();
            const double other = static_cast<double>(best->state->hp) * ally->getMaxHp();
            // Skips an ally with a greater share of health: 30 of 40 against 50 of 100 compares
            // 3000 with 2000, so the second stays best. Equal shares go to the lower
            // `battleOrder`, and if that is equal too, to the ally met first.
            if (own > other || (own == other && ally->desc->battleOrder >= best->desc->battleOrder))
                continue;
        }
        best = ally;
    }
    selectOrEmpty(cast, best);
}

// Goes by absolute health, not by share. The first ally wins a tie, and with no ally left the
// targets are emptied.
void TeamAllyTargetSelector::minHpExcludes(SkillCast& cast, const Hero* heroToExclude) const {
    selectOrEmpty(cast, leastBelow(available(*this, cast.hero, heroToExclude), HeroStats::INFINITE_HP,
                                   [](const Hero& ally) { return ally.state->hp; }));
}

// Searches only within the default distance limit, where the base version uses the wider
// `ANY_SQUARED_DISTANCE`.
Hero* TeamAllyTargetSelector::getNearestToPosition(double base, const Hero* self) const {
    return nearestOf(available(*this, self), base);
}

// Locks and `canBeTargetedExplicitly` play no part for areas: any available hero except the asking
// one can be hit.
bool TeamTargetAreaSelector::heroIsNotAvailable(const Hero& hero, const Hero* self) const {
    return &hero == self || !hero.isAvailable();
}

} // namespace velmora::battle
