/*
 * Turns reports from a running battle into timed log records and into the statistics kept on
 * heroes and teams. A report passes its facts to `record`, which adds the time of the engine's
 * timeline and hands them to the writer of the current context, provided that logging is on.
 * Counting stands outside `record`, so switching the log does not change the totals. The helpers
 * at the top translate engine objects into the plain numbers that records hold: signed hero ids,
 * skill tiers and side flags.
 */
#include "battle/log/battle_log.h"

#include "base/numbers.h"
#include "battle/data/battle_data.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/log/log_format.h"
#include "battle/skills/effect.h"
#include "battle/skills/skill_cast.h"

#include <algorithm>

namespace velmora::battle {
namespace {

struct Recorder {
    bool on = false;
    BattleLogWriter writer;
};

// The lookup is repeated at each call, so a change of the current context also changes which log
// receives the reports.
Recorder& recorder() {
    return Context::local<Recorder>();
}

/// The event is only put together when it will be written.
void record(auto makeEvent) {
    if (Recorder& log = recorder(); log.on) {
        log.writer.write(Context::engine().timeline.time, makeEvent());
    }
}

// The sign of `direction` decides the side: above zero means the attackers, zero or less the
// defenders.
bool attacks(const Team& team) {
    return team.direction > 0;
}

// Hero 7 becomes 7 among the attackers and -7 among the defenders. A null hero, or one without a
// description, becomes 0, so damage with no hero behind it can still be logged.
int reference(const Hero* hero) {
    if (!hero || !hero->desc) {
        return 0;
    }
    return toInt32(static_cast<double>(hero->desc->id) * (attacks(*hero->team) ? 1 : -1));
}

// A cast without a skill shares tier 0 with a skill of that tier, both in the records and in
// `damageBySkill`.
int tierOf(const SkillCast& cast) {
    return cast.skill ? cast.skill->tier : 0;
}

// Ids stay unsigned here, unlike those from `reference`, because the record keeps the two teams in
// separate lists.
std::vector<int> lineUp(const Team& team) {
    std::vector<int> ids;
    for (const Hero* hero : team.heroes) {
        ids.push_back(hero->desc->id);
    }
    return ids;
}

// The inner braces fill the `BattleLogEventHero` base, which holds the one field of these records.
template <class Event>
void recordHero(const Hero& hero) {
    record([&] { return Event{{reference(&hero)}}; });
}

// The values must keep the field order of `BattleLogEventEffectBySkill`: the bearer first, then
// the hero behind `by`. Both are ints, so a swap would still compile.
template <class Event>
void recordEffect(const Hero& hero, const Effect& effect, const SkillCast& by) {
    record([&] { return Event{{reference(&hero), reference(by.hero), effect.ident, tierOf(by)}}; });
}

void recordDamage(const DamageValue& damage) {
    record([&] {
        return BattleLogEventHeroDamage{reference(damage.source->hero),
                                        reference(damage.currentTarget),
                                        tierOf(*damage.source),
                                        damage.resultValue,
                                        damage.sourceValue,
                                        damage.type};
    });
}

// The order of the tests matters: a damage flagged as both missed and dodged is logged as a miss,
// and a zero result shows up when neither flag is set.
DamageEventType outcomeOf(const DamageValue& damage) {
    if (damage.missed) {
        return DamageEventType::TYPE_MISS;
    }
    if (damage.dodged) {
        return DamageEventType::TYPE_DODGE;
    }
    return damage.resultValue <= 0 ? DamageEventType::TYPE_ZERO : DamageEventType::TYPE_NULL;
}

/// Counters wrap at 32 bits.
void count(int& counter, double amount) {
    counter = toInt32(counter + amount);
}

void countTaken(BattleHeroStatistics& target, const DamageValue& damage) {
    // With a source value of 100 and a result of 70, 70 count as received and 30 as resisted. A
    // result above the source value gives a negative amount and lowers the resisted counter.
    const double resisted = static_cast<double>(damage.sourceValue) - damage.resultValue;
    if (damage.type == DamageType::PHYSICAL) {
        count(target.physicalDamageRecieved, damage.resultValue);
        count(target.physicalDamageResisted, resisted);
    } else if (damage.type == DamageType::MAGIC) {
        count(target.magicDamageRecieved, damage.resultValue);
        count(target.magicDamageResisted, resisted);
    }
    // Damage that is neither physical nor magic still enters the total, so the total can exceed
    // the sum of the two kinds.
    count(target.damageRecieved, damage.resultValue);
}

void countDealt(BattleHeroStatistics& source, const DamageValue& damage) {
    if (damage.type == DamageType::PHYSICAL) {
        count(source.physicalDamageDealt, damage.resultValue);
    } else if (damage.type == DamageType::MAGIC) {
        count(source.magicDamageDealt, damage.resultValue);
    }
    count(source.damageDealt, damage.resultValue);
    // A tier outside the table is left out of the split by skill, but its damage is already in
    // `damageDealt`.
    if (const int tier = tierOf(*damage.source); tier >= 0 && tier < std::ssize(source.damageBySkill)) {
        count(source.damageBySkill[tier], damage.resultValue);
    }
}

} // namespace

bool BattleLog::doLog() {
    return recorder().on;
}

void BattleLog::setDoLog(bool on) {
    recorder().on = on;
}

// The exchange leaves an empty writer behind, so the next log also starts with a text table of its
// own. The logging switch keeps its state.
std::string BattleLog::getLog() {
    return std::exchange(recorder().writer, {}).getEncodedString();
}

void BattleLog::clear() {
    recorder().writer = {};
}

void BattleLog::logString(std::string_view text) {
    record([&] { return BattleLogEventString{std::string(text)}; });
}

void BattleLog::heroInput(const Hero& hero) {
    recordHero<BattleLogEventHeroInput>(hero);
}

void BattleLog::customHeroInput(const Hero& hero, int actionId) {
    record([&] { return BattleLogEventCustomHeroInput{reference(&hero), actionId}; });
}

void BattleLog::toggleAuto(const Team& team) {
    record([&] { return BattleLogEventInputAuto{attacks(team)}; });
}

void BattleLog::teamInput(const Team& team, int actionId) {
    record([&] { return BattleLogEventTeamInput{attacks(team), actionId}; });
}

void BattleLog::heroSkillCast(const Hero& hero, const SkillCast& cast) {
    record([&] { return BattleLogEventHeroSkillCast{reference(&hero), tierOf(cast)}; });
}

void BattleLog::heroUlt(const Hero& hero) {
    recordHero<BattleLogEventHeroUlt>(hero);
}

void BattleLog::heroUltImmediate(const Hero& hero) {
    recordHero<BattleLogEventHeroUltImmediate>(hero);
}

void BattleLog::heroUltImmediateInterrupting(const Hero& hero) {
    recordHero<BattleLogEventHeroUltImmediateInterrupting>(hero);
}

void BattleLog::timesUp(const Team& attackers, const Team& defenders) {
    record([&] { return BattleLogEventTimesUp{lineUp(attackers), lineUp(defenders)}; });
}

void BattleLog::teamEmpty(const Team& team) {
    record([&] { return BattleLogEventTeamEmpty{attacks(team)}; });
}

void BattleLog::heroDead(const Hero& hero) {
    recordHero<BattleLogEventHeroDead>(hero);
}

void BattleLog::heroMove(const BattleBody& body, double speed, double position) {
    if (body.isHero) {
        record([&] {
            return BattleLogEventHeroMove{reference(&static_cast<const Hero&>(body)), speed, position};
        });
    }
}

// The record holds whole numbers, while the statistics add the unrounded delta. Losses are not
// counted here; `damage` counts what a hero takes.
void BattleLog::heroHp(Hero& hero, double oldValue, double delta) {
    record([&] { return BattleLogEventHeroHp{reference(&hero), toInt32(oldValue), toInt32(delta)}; });
    if (delta > 0) {
        hero.state->statistics.healingReceived += delta;
    }
}

void BattleLog::heroEnergy(Hero& hero, double oldValue, double delta) {
    record([&] {
        const auto whole = [](double value) { return static_cast<double>(toInt32(value)); };
        return BattleLogEventHeroEnergy{reference(&hero), whole(oldValue), whole(delta)};
    });
    BattleHeroStatistics& statistics = hero.state->statistics;
    if (delta > 0) {
        // Energy beyond the maximum is not counted: with room for 50, a delta of 80 adds 50. The
        // room comes from `state->energy` as it stands during the call, so the order of this
        // report and the energy change affects the count.
        statistics.energyGained += std::min(delta, HeroStats::DEFAULT_MAX_ENERGY - hero.state->energy);
    } else if (delta < 0) {
        statistics.energySpent -= delta;
    }
}

// The effect's own cast is named as the cause, so `skillCast` must be set even while logging is
// off.
void BattleLog::heroEffect(const Hero& hero, const Effect& effect) {
    recordEffect<BattleLogEventHeroEffect>(hero, effect, *effect.skillCast);
}

void BattleLog::heroEffectRemove(const Hero& hero, const Effect& effect) {
    record([&] { return BattleLogEventHeroEffectRemove{reference(&hero), effect.ident}; });
}

void BattleLog::heroEffectCancel(const Hero& hero, const Effect& effect, const SkillCast& canceller) {
    recordEffect<BattleLogEventHeroEffectCancel>(hero, effect, canceller);
}

void BattleLog::damage(const DamageValue& damage) {
    recordDamage(damage);
    countTaken(damage.currentTarget->state->statistics, damage);
    // Damage without a source hero counts for the target alone.
    if (const Hero* source = damage.source->hero) {
        countDealt(source->state->statistics, damage);
    }
}

void BattleLog::damageEvent(const DamageValue& damage) {
    recordDamage(damage);
    // This record names no hero and refers to the damage record just before it, so nothing may be
    // logged between the two.
    record([&] { return BattleLogEventHeroDamageEvent{outcomeOf(damage)}; });
    BattleHeroStatistics& target = damage.currentTarget->state->statistics;
    count(target.damageMissed, damage.missed ? damage.resultValue : 0);
    count(target.damageDodged, damage.dodged ? damage.resultValue : 0);
}

// The spirit's reports write no log record. They go to the team's description, where a later
// element replaces the earlier one.
void BattleLog::activateTitanSpirit(Team& team, std::string_view element) {
    team.desc->stat.titanSpirit = element;
}

void BattleLog::titanSpiritHeal(Team& team, int healed) {
    count(team.desc->stat.titanSpiritHealDealt, healed);
}

void BattleLog::titanSpiritReceivedDamage(Team& team, int damage) {
    count(team.desc->stat.titanSpiritDamageRecieved, damage);
}

void BattleLog::titanSpiritDealDamage(Team& team, int damage) {
    count(team.desc->stat.titanSpiritDamageDealt, damage);
}

} // namespace velmora::battle
