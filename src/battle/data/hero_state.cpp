/*
 * Keeps what changes about a unit during battle: hp, energy, death and named flags. A state is
 * read from JSON, changed by the battle, then written back or compared with a stored one. Stored
 * states are compared more loosely than two live ones, because numbers may have changed form on
 * the way.
 */
#include "battle/data/hero_state.h"

#include "battle/data/stat_text.h"

#include <algorithm>

namespace velmora::battle {
namespace {

/// The server may hand a number back as its text.
bool sameValue(const Json& a, const Json& b) {
    // The number 5 equals the text "5", but two texts must match exactly: "5" and "5.0" differ.
    return a == b ||
           (a.hasValue() && b.hasValue() && (a.isNumber() || b.isNumber()) && a.asNumber() == b.asNumber());
}

bool sameFlags(const Json& own, const Json& other) {
    // With equal sizes it is enough to look up each own flag in the other object; an extra flag
    // there would show in the size.
    if (own.hasValue() != other.hasValue() || own.size() != other.size()) {
        return false;
    }
    return std::ranges::all_of(
        own.members(), [&](const JsonMember& flag) { return sameValue(flag.value, other[flag.key]); });
}

} // namespace

std::string BattleHeroStatistics::toString() const {
    const std::pair<const char*, double> counters[] = {
        {"healingDealt", healingDealt},
        {"physicalDamageDealt", physicalDamageDealt},
        {"healingReceived", healingReceived},
        {"damageRecieved", damageRecieved},
        {"energyGained", energyGained},
        {"magicDamageDealt", magicDamageDealt},
        {"physicalDamageRecieved", physicalDamageRecieved},
        {"damageResisted", damageResisted},
        {"physicalDamageResisted", physicalDamageResisted},
        {"damageMissed", damageMissed},
        {"damageDodged", damageDodged},
        {"damageDealt", damageDealt},
        {"magicDamageResisted", magicDamageResisted},
        {"physicalDamageAbsorbed", physicalDamageAbsorbed},
        {"magicDamageRecieved", magicDamageRecieved},
        {"magicDamageAbsorbed", magicDamageAbsorbed},
        {"energySpent", energySpent},
    };
    std::string text = "HeroStatistics  damagePerSkills: " + join(damageBySkill, ",");
    for (const auto& [name, value] : counters) {
        text += statLine(name, value);
    }
    return text;
}

HeroState HeroState::fromRawData(const Json& raw) {
    HeroState state(raw["hp"].asInt(), raw["energy"].asNumber(), raw["isDead"].asBool());
    // The flags go in one by one through `setValue`, so the state builds its own object and does
    // not share the raw one.
    for (const auto& [name, value] : raw["extra"].members()) {
        state.setValue(name, value);
    }
    return state;
}

void HeroState::setValue(std::string_view name, Json value) {
    // Copies of this state share the old object and must not see the change.
    flags = flags.clone().set(name, std::move(value));
}

double HeroState::getValue(std::string_view name) const {
    return flags[name].asNumber();
}

// Energy is dropped with the hp; flags stay.
void HeroState::setDead() {
    hp = DEAD_HP;
    energy = 0;
    isDead = true;
}

// Flags are not carried over, so the target keeps its own.
void HeroState::apply(HeroState& target) const {
    target.hp = hp;
    target.energy = energy;
    target.isDead = isDead;
}

bool HeroState::equalRaw(const Json& rawState) const {
    // The result lists only states that `doSerialize` accepts, so a unit without an entry matches
    // exactly when its state would be left out again.
    if (!rawState.hasValue()) {
        return !doSerialize();
    }
    // Energy is compared as an integer on both sides, so a difference in the fraction does not
    // fail a replay.
    return hp == rawState["hp"].asInt() && toInt32(energy) == rawState["energy"].asInt() &&
           isDead == rawState["isDead"].asBool() && sameFlags(flags, rawState["extra"]);
}

bool HeroState::equal(const HeroState& other) const {
    // Here energy must match exactly, fraction included.
    return hp == other.hp && energy == other.energy && isDead == other.isDead &&
           sameFlags(flags, other.flags);
}

Json HeroState::serialize() const {
    // The clone keeps edits to the returned JSON away from this state's flags.
    return Json::object({{"hp", hp}, {"energy", energy}, {"isDead", isDead}, {"extra", flags.clone()}});
}

} // namespace velmora::battle
