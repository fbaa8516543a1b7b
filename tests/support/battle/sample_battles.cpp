/*
 * Builds static data and battle records for a cast of five heroes described in one JSON text. A
 * hero's id is the place of its kit in that text, counted from 1, and a skill's tier is its place
 * in the kit, counted from 0. Both the static data and the records derive their ids from these
 * places, so moving a kit or a skill changes what the ids refer to. Records are drawn from a
 * single sequence seeded by the caller, and the order of its draws decides the line-ups.
 */
#include "support/battle/sample_battles.h"

#include "battle/core/random_sequence.h"

namespace velmora::test {
namespace {

// Serves both as the level of each unit and as the level of its listed skills.
constexpr int LEVEL = 40;

/// A hero's skills by tier, from its auto attack on.
constexpr const char* KITS = R"json([
    {"mainStat": "strength", "skills": [
        {"behavior": "Melee", "range": 10, "area": 60, "cooldown": 2, "animationDelay": 0.5,
         "prime": {"type": "physical", "base": "PA"}},
        {"behavior": "MeleeKnockback", "range": 10, "area": 90, "animationDelay": 0.6, "hitrate": -1,
         "effect": "knockback(120,0.3)", "duration": 0.3, "prime": {"type": "physical", "base": "PA", "K": 1.5}},
        {"behavior": "SelfEffectUpdate", "cooldown": 14, "animationDelay": 0.4, "effect": "Immune", "duration": 3},
        {"behavior": "PassiveSelfBuff", "effect": "hp", "prime": {"scale": 60}}]},
    {"mainStat": "agility", "skills": [
        {"behavior": "MeleeWithFx", "range": 30, "area": 60, "cooldown": 2, "animationDelay": 0.3,
         "prime": {"type": "physical", "base": "PA"}},
        {"behavior": "FuthestGhostPirateStrike", "animationDelay": 0.5, "hits": 4,
         "prime": {"type": "physical", "base": "PA", "K": 0.6}},
        {"behavior": "DamageAreaInFront", "range": 30, "area": 150, "cooldown": 11, "animationDelay": 0.7,
         "effect": "blindness", "duration": 3, "hitrate": 35, "prime": {"type": "physical", "base": "PA"}},
        {"behavior": "PoisonTouch", "duration": 3, "prime": {"scale": 6}}]},
    {"mainStat": "agility", "skills": [
        {"behavior": "ProjectileWithWeapon", "range": 250, "cooldown": 2, "animationDelay": 0.45,
         "projectile": {"x": 60, "y": -90, "speed": 900}, "prime": {"type": "physical", "base": "PA"}},
        {"behavior": "ProjectilePassingThrough", "range": 250, "animationDelay": 0.8,
         "projectile": {"x": 60, "y": -90, "speed": 700}, "prime": {"type": "physical", "base": "PA", "K": 1.2}},
        {"behavior": "ProjectileStun", "range": 250, "cooldown": 12, "cooldownInitial": 5, "animationDelay": 0.5,
         "projectile": {"x": 40, "speed": 650}, "effect": "stun", "duration": 2, "hitrate": 37,
         "prime": {"type": "physical", "base": "PA", "K": 0.5}}]},
    {"mainStat": "intelligence", "skills": [
        {"behavior": "Ray", "range": 300, "cooldown": 2, "animationDelay": 0.55,
         "prime": {"type": "magic", "base": "MP", "K": 0.5}},
        {"behavior": "NearestAoe", "range": 300, "area": 160, "animationDelay": 0.9, "effect": "freeze(0.5)",
         "duration": 4, "hitrate": 1, "prime": {"type": "magic", "base": "MP", "K": 0.8, "scale": 10}},
        {"behavior": "Convert", "range": 300, "cooldown": 17, "animationDelay": 0.6, "duration": 4, "hitrate": 36},
        {"behavior": "NearestBuff", "range": 300, "cooldown": 13, "animationDelay": 0.4, "duration": 6,
         "hitrate": -1, "prime": {"scale": -12.5}, "params": [{"name": "statName", "value": "armor"}]}]},
    {"mainStat": "intelligence", "skills": [
        {"behavior": "Projectile", "range": 350, "cooldown": 2, "animationDelay": 0.5,
         "projectile": {"x": 30, "speed": 600}, "prime": {"type": "magic", "base": "MP", "K": 0.4}},
        {"behavior": "AllyTeamEffect", "animationDelay": 0.7, "effect": "HealOverTime(1500,6,0.5)", "hitrate": -1},
        {"behavior": "AllyTeamEffect", "cooldown": 16, "animationDelay": 0.5, "effect": "attackSpeed(1.3)",
         "duration": 5, "hitrate": -1},
        {"behavior": "ProjectileEffect", "range": 350, "cooldown": 15, "animationDelay": 0.5, "effect": "silence",
         "duration": 3, "hitrate": 1, "projectile": {"speed": 500}},
        {"behavior": "PassiveAllyTeamBuff", "prime": {"scale": 8}, "params": [{"name": "statName", "value": "armor"}]}]}
])json";

// Hero 3 at tier 2 has skill 32. The ids stay distinct only while tiers are below 10; the longest
// kit has five skills. The static data and the records must both use this, or a unit's skill
// levels would refer to skills that do not exist.
int skillId(int heroId, int tier) {
    return heroId * 10 + tier;
}

// Fills five slots with heroes who share fixed base numbers and differ in their rolled stats.
Json sampleTeam(const Json& kits, battle::RandomSequence& random) {
    Json team = Json::object();
    for (int id = 1; id <= 5; ++id) {
        // Slot 3 normally holds hero 3, but a roll of 0 out of 0 to 3 draws any of the five
        // instead, so a hero may appear twice in a team or not at all. The second draw happens
        // only after that 0, so it also shifts the rolls that follow.
        const int heroId = random.generateInt(0, 3) == 0 ? random.generateInt(1, 5) : id;
        Json unit = Json::object({{"id", heroId},
                                  {"level", LEVEL},
                                  {"hp", 4000},
                                  {"physicalAttack", 300},
                                  {"magicPower", 800},
                                  {"armor", 400}});
        // The order of these names is the order of the draws, so rearranging them gives other
        // stats for the same seed.
        for (const char* stat : {"strength", "agility", "intelligence", "dodge", "physicalCritChance"}) {
            unit.set(stat, random.generateInt(40, 200));
        }
        // Starts at 1, so the auto attack at tier 0 gets no entry. Hero 3, with three skills, gets
        // 31 and 32. Kits are counted from 0 and heroes from 1, hence the heroId - 1.
        for (int tier = 1; tier < static_cast<int>(kits[heroId - 1]["skills"].size()); ++tier) {
            unit.objectAt("skills").set(skillId(heroId, tier), LEVEL);
        }
        // Keyed by slot and not by hero, so that two copies of one hero both keep their place.
        team.set(id, unit);
    }
    return team;
}

} // namespace

Json sampleBattleStaticData() {
    // A plain raw string will do here. KITS needs its own delimiter, because values such as
    // "knockback(120,0.3)" contain the bracket and quote that would end a plain one.
    Json data = Json::parse(R"({"battleConfig": [{"ident": "pve", "config": {}}]})");
    int heroId = 0;
    for (const Json& kit : Json::parse(KITS).items()) {
        // Raised before use, so the first kit becomes hero 1, as sampleTeam expects.
        ++heroId;
        // The battle order follows the kits: 500 for hero 1, up to 2500 for hero 5.
        data.arrayAt("hero").push(Json::object({{"id", heroId},
                                                {"type", "hero"},
                                                {"mainStat", kit["mainStat"]},
                                                {"battleOrder", heroId * 500}}));
        int tier = 0;
        for (const Json& behavior : kit["skills"].items()) {
            // The kit's entry goes in whole as the behavior, while id, hero and tier come from its
            // place.
            data.arrayAt("skill").push(Json::object(
                {{"id", skillId(heroId, tier)}, {"hero", heroId}, {"tier", tier}, {"behavior", behavior}}));
            ++tier;
        }
    }
    return data;
}

Json sampleBattleRecord(std::uint32_t seed, int version) {
    const Json kits = Json::parse(KITS);
    battle::RandomSequence random(seed);
    Json record = Json::object({{"seed", seed}, {"result", Json::object({{"serverVersion", version}})}});
    // Attackers are drawn before defenders from the same sequence. Swapping the two lines would
    // change both teams for a given seed, and with them the recorded digests.
    record.set("attackers", sampleTeam(kits, random));
    record.set("defenders", Json::array({sampleTeam(kits, random)}));
    return record;
}

} // namespace velmora::test
