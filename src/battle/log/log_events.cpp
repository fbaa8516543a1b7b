/*
 * Turns log records into readable text. Two visitors do the work: `ShortText` writes terse lines
 * with bare numbers, and `LongText` writes sentences that take hero and skill names from a
 * resolver. `std::visit` picks the overload for the kind of record held, so a new kind in
 * `BattleLogRecord` needs an overload in both visitors before this compiles. Nothing here keeps
 * state between calls.
 */
#include "battle/log/log_events.h"

#include "base/strings.h"

#include <array>

namespace velmora::battle {
namespace {

// `name` goes into the short text and `locale` into the long one.
struct Outcome {
    const char* name;
    const char* locale;
};

// The rows must stand in the order of `DamageEventType`, whose value is the index: TYPE_DODGE is 2
// and finds "dodge". The index is not checked here; the log reader turns values beyond TYPE_ZERO
// into TYPE_NULL before they arrive. The table is static, so the returned reference stays valid.
const Outcome& describe(DamageEventType type) {
    static constexpr std::array<Outcome, 4> outcomes{{
        {"unknown", "Not applied for an unknown reason"},
        {"miss", "Miss"},
        {"dodge", "Dodge"},
        {"zero", "Zero damage"},
    }};
    return outcomes[static_cast<std::size_t>(type)];
}

// Teams 1, 2 and 3, 4 give "1,2 vs 3,4". An empty team leaves its side of " vs " blank.
std::string lineUps(const BattleLogEventTimesUp& e) {
    return concat(join(e.attackers, ","), " vs ", join(e.defenders, ","));
}

// Hero ids keep their sign in these lines, so a minus marks a defender: "dead -7" is the
// defenders' hero 7.
struct ShortText {
    static const char* side(bool attackers) { return attackers ? "ATK" : "DEF"; }

    std::string operator()(const BattleLogEventString& e) const { return e.string; }
    std::string operator()(const BattleLogEventHeroInput& e) const { return concat("manual ", e.heroId); }
    std::string operator()(const BattleLogEventInputAuto& e) const {
        return concat("auto ", side(e.attackers));
    }
    // A cast of tier 2 by the defenders' hero 5 reads "cast -5:2".
    std::string operator()(const BattleLogEventHeroSkillCast& e) const {
        return concat("cast ", e.heroId, ":", e.skillTierId);
    }
    std::string operator()(const BattleLogEventHeroUlt& e) const {
        return concat("ultStart ", e.heroId, " not immediate");
    }
    std::string operator()(const BattleLogEventHeroUltImmediate& e) const {
        return concat("ultStart ", e.heroId, " immediate no interrupts");
    }
    std::string operator()(const BattleLogEventHeroUltImmediateInterrupting& e) const {
        return concat("ultStart ", e.heroId, " immediate");
    }
    std::string operator()(const BattleLogEventTimesUp& e) const { return "timesUp " + lineUps(e); }
    std::string operator()(const BattleLogEventTeamEmpty& e) const {
        return concat("teamEmpty ", side(e.attackersEmpty));
    }
    std::string operator()(const BattleLogEventHeroDead& e) const { return concat("dead ", e.heroId); }
    std::string operator()(const BattleLogEventHeroMove& e) const {
        return concat("speed ", e.heroId, " ", e.speed, " at ", e.position);
    }
    // The delta follows "+=" with its own sign, so a hero with 1000 health who loses 200 reads
    // "1000+=-200".
    std::string operator()(const BattleLogEventHeroHp& e) const {
        return concat("Hp ", e.heroId, " ", e.oldValue, "+=", e.delta);
    }
    std::string operator()(const BattleLogEventHeroEnergy& e) const {
        return concat("E  ", e.heroId, " ", e.oldValue, "+=", e.delta);
    }
    // The bearer of the effect comes first; the hero and the skill tier behind it follow "from".
    std::string operator()(const BattleLogEventHeroEffect& e) const {
        return concat("effect ", e.heroId, " ", e.effect, " from ", e.hero2Id, ":", e.sourceSkillId);
    }
    std::string operator()(const BattleLogEventHeroEffectRemove& e) const {
        return concat("effect ", e.heroId, " ", e.effect, " remove");
    }
    std::string operator()(const BattleLogEventHeroEffectCancel& e) const {
        return concat("effect ", e.heroId, " ", e.effect, " cancel from ", e.hero2Id, ":", e.sourceSkillId);
    }
    // The dealer stands before ">" and the target after it. One letter of the damage type follows
    // the applied amount directly, and the amount before reductions comes last.
    std::string operator()(const BattleLogEventHeroDamage& e) const {
        return concat("Dmg ", e.heroId, ":", e.sourceSkillTier, " > ", e.hero2Id, " ", e.resultValue,
                      toString(e.damageType).substr(0, 1), " of ", e.sourceValue);
    }
    // The leading spaces set the outcome under the damage line that it belongs to, since it names
    // no hero itself.
    std::string operator()(const BattleLogEventHeroDamageEvent& e) const {
        return concat("   ", describe(e.type).name);
    }
    // The action's number appears in the long text alone.
    std::string operator()(const BattleLogEventCustomHeroInput& e) const {
        return concat("trigger ", e.heroId);
    }
    std::string operator()(const BattleLogEventTeamInput& e) const {
        return concat("teamInput ", e.actionId, " ", side(e.attackers));
    }
};

// Holds the resolver by reference, so it must not outlive the call that was given the resolver.
struct LongText {
    const BattleLogNameResolver& names;

    static const char* side(bool attackers) { return attackers ? "of the attackers" : "of the defenders"; }

    // Takes the common base, which lets the three kinds of ultimate record share one sentence and
    // differ in `mode`.
    std::string ultStarted(const BattleLogEventHero& e, const char* mode) const {
        return concat("Ultimate of hero ", names.hero(e.heroId), " started (", mode, ")");
    }
    // Serves health and energy alike: their records share field names, though one holds ints and
    // the other doubles. A loss shows as a negative delta.
    std::string changed(const char* what, const auto& e) const {
        return concat(what, " of hero ", names.hero(e.heroId), " changed by `", e.delta, "` (was ",
                      e.oldValue, ")");
    }

    std::string operator()(const BattleLogEventString& e) const { return e.string; }
    std::string operator()(const BattleLogEventHeroInput& e) const {
        return "Ultimate used by hand by hero " + names.hero(e.heroId);
    }
    std::string operator()(const BattleLogEventInputAuto& e) const {
        return concat("Auto mode switched ", side(e.attackers));
    }
    std::string operator()(const BattleLogEventHeroSkillCast& e) const {
        return concat("Hero ", names.hero(e.heroId), " cast skill ", names.skill(e.skillTierId, e.heroId));
    }
    std::string operator()(const BattleLogEventHeroUlt& e) const { return ultStarted(e, "arena mode"); }
    std::string operator()(const BattleLogEventHeroUltImmediate& e) const {
        return ultStarted(e, "manual mode without interrupting");
    }
    std::string operator()(const BattleLogEventHeroUltImmediateInterrupting& e) const {
        return ultStarted(e, "manual mode");
    }
    std::string operator()(const BattleLogEventTimesUp& e) const {
        return "Time is up. The teams left: " + lineUps(e);
    }
    std::string operator()(const BattleLogEventTeamEmpty& e) const {
        return concat("The team ", side(e.attackersEmpty), " is empty");
    }
    std::string operator()(const BattleLogEventHeroDead& e) const {
        return concat("Hero ", names.hero(e.heroId), " is dead");
    }
    std::string operator()(const BattleLogEventHeroMove& e) const {
        // The comparison with zero is exact. In a log that was read, speeds are whole thousandths,
        // so a speed of 0.0004 was stored as 0 and reads as a stop.
        const std::string change = e.speed == 0 ? " stopped" : concat(" got speed ", e.speed);
        return concat("Hero ", names.hero(e.heroId), change, " at position ", e.position);
    }
    std::string operator()(const BattleLogEventHeroHp& e) const { return changed("Health", e); }
    std::string operator()(const BattleLogEventHeroEnergy& e) const { return changed("Energy", e); }
    // The skill is looked up with `hero2Id`, the hero who cast it, and not with the bearer: a tier
    // has a meaning only together with its hero.
    std::string operator()(const BattleLogEventHeroEffect& e) const {
        return concat("Effect ", e.effect, " put on hero ", names.hero(e.heroId), " by ",
                      names.skill(e.sourceSkillId, e.hero2Id), " of hero ", names.hero(e.hero2Id));
    }
    std::string operator()(const BattleLogEventHeroEffectRemove& e) const {
        return concat("Effect ", e.effect, " removed from hero ", names.hero(e.heroId));
    }
    std::string operator()(const BattleLogEventHeroEffectCancel& e) const {
        return concat("Effect ", e.effect, " on hero ", names.hero(e.heroId), " cancelled by hero ",
                      names.hero(e.hero2Id), " with ", names.skill(e.sourceSkillId, e.hero2Id));
    }
    // The skill is given as its tier number without asking the resolver, and the amount before
    // reductions is left out.
    std::string operator()(const BattleLogEventHeroDamage& e) const {
        return concat("Hero ", names.hero(e.heroId), " dealt ", e.resultValue, " ", toString(e.damageType),
                      " damage to hero ", names.hero(e.hero2Id), " with skill ", e.sourceSkillTier);
    }
    // The sentence stands alone; the heroes concerned are in the damage event just before it.
    std::string operator()(const BattleLogEventHeroDamageEvent& e) const { return describe(e.type).locale; }
    std::string operator()(const BattleLogEventCustomHeroInput& e) const {
        return concat("Action ", e.actionId, " used by hand by hero ", names.hero(e.heroId));
    }
    std::string operator()(const BattleLogEventTeamInput& e) const {
        return concat("Team action ", e.actionId, " used ", side(e.attackers));
    }
};

} // namespace

// The id arrives as the record holds it, so an override must expect negative ids for defenders and
// 0 where no hero was known. The default prints the number with its sign.
std::string BattleLogNameResolver::hero(int heroId) const {
    return concat(heroId);
}

// The default ignores the hero. An override can use it to tell equal tiers of different heroes
// apart.
std::string BattleLogNameResolver::skill(int skillTierId, int /*heroId*/) const {
    return concat("skill ", skillTierId);
}

std::string BattleLogEvent::toStringShort() const {
    return std::visit(ShortText{}, record);
}

// The visitor is a temporary that lasts until the text is built, so `names` needs to live no
// longer than this call.
std::string BattleLogEvent::toString(const BattleLogNameResolver& names) const {
    return std::visit(LongText{names}, record);
}

} // namespace velmora::battle
