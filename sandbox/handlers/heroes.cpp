/*
 * Registers the hero calls and fills a starting account with heroes. The handlers that change an
 * owned hero fetch it through heroOf, check what the call demands and then write to that same
 * Json, which is a handle into the player's data, so nothing is stored back at the end. A failed
 * check throws and ends the call.
 */
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>

namespace velmora::sandbox {
namespace {

Json heroOf(const Call& call) {
    return ownedHero(call, call.intArg("heroId"));
}

// Looks the id up in the library instead of through heroOf, since a hero to be summoned is not
// owned yet.
Json heroCraft(Call& call) {
    const int id = call.intArg("heroId");
    require(call.describe("hero", id)["type"] == "hero", "InvalidArgument", "that is no hero");
    summon(call, id);
    return {};
}

Json heroEvolve(Call& call) {
    evolve(call, heroOf(call));
    return {};
}

Json heroPromote(Call& call) {
    Json hero = heroOf(call);
    const int color = hero["color"].asInt() + 1;
    // Counts the filled slots only; an empty slot has no key in the object.
    require(hero["slots"].size() == GEAR_SLOTS, "NotAvailable", "the hero lacks gear");
    require(call.describe("hero", hero["id"].asInt())["color"][color].hasValue(), "MaxLevel",
            "the hero has the last colour");
    // The new colour must be in place before openSkills sees the hero, and its gear starts again
    // from empty slots.
    hero.set("color", color).set("slots", Json::object());
    openSkills(call, hero);
    return {};
}

Json heroUpgradeSkill(Call& call) {
    requireMechanic(call, "skills");
    Json hero = heroOf(call);
    for (const auto& [id, tier] : skillsOf(call, hero["id"].asInt())) {
        if (tier != call.intArg("skill"))
            continue;
        const int level = hero["skills"][id].asInt();
        // Level 0 means a closed skill. A hero of level 30 can raise a skill from 29 to 30, but no
        // further.
        require(level > 0 && level < hero["level"].asInt(), "NotAvailable",
                "the skill is closed or at the hero's level");
        Refillable(call, "skill_point").spend(1);
        // The price is looked up by the current level: going from 4 to 5 costs what the record of
        // level 4 lists for this tier.
        const Json prices = findRecord(call.lib()["level"]["skillLevelCost"], "level", level)["tierCost"];
        charge(call, Json::object({{"gold", prices[tier]}}));
        hero.objectAt("skills").set(id, level + 1);
        return {};
    }
    throw CallError("NotFound", "the hero has no such skill");
}

Json consumableUseHeroXp(Call& call) {
    const Json hero = heroOf(call);
    addExperience(call, hero, drinkPotions(call, hero, "heroExperience"));
    return {};
}

/// Five champions with work left in every tab, and a bench at all stages.
Json veteranHero(const Call& call, int id) {
    // Hero 8, for example, gets 55 - 40 = 15, 2 + 2 = 4 and 6 - 4 = 2.
    if (id > 5)
        return makeUnit(call, id, 55 - 5 * (id % 9), 2 + id % 3, 6 - id % 9 / 2);
    Json hero = makeUnit(call, id, 61 - id, id <= 2 ? 5 : 4, id <= 3 ? 7 : 6);
    // Hero 1 has every slot filled and each hero after it one fewer, so only the first can be
    // promoted at once.
    for (int slot = 0; slot < GEAR_SLOTS + 1 - id; ++slot)
        hero.objectAt("slots").set(slot, 0);
    for (const auto& [skill, level] : hero["skills"].members())
        hero.objectAt("skills").set(skill, level.asInt() - 4);
    hero.set("runes", Json::array({3000, 1500 + 40 * id, 300, 0, 0}));
    if (id <= 3)
        hero.arrayAt("artifacts").set(0, Json::object({{"level", 40 - 10 * id}, {"star", 4 - id}}));
    hero.arrayAt("artifacts").set(1, Json::object({{"level", 20}, {"star", 2}}));
    hero.objectAt("skins").set(id, 6 - id);
    return hero;
}

void startHeroes(Call& call, Profile profile) {
    if (profile == Profile::New) {
        grant(call, Json::parse(R"({"hero": {"1": 1, "2": 1, "3": 1}, "fragmentHero": {"4": 6}})"));
        saveTeam(call, "mission", {1, 2, 3});
        return;
    }
    for (const int id : obtainableUnits(call, "hero")) {
        // Every sixth hero is still to be summoned, and some have the stones for another star.
        if (id % 6 != 0)
            call.player.objectAt("heroes").set(id, veteranHero(call, id));
        // Hero 6, not summoned, gets 160 - 12 = 148 and hero 7 gets 14. The cap of 70 keeps the
        // larger formula from falling below 20.
        grant(call, resource("fragmentHero", id, id % 3 == 0 ? 160 - 2 * std::min(id, 70) : 7 + id % 20));
    }
    for (const char* mode : {"mission", "arena", "tower"})
        saveTeam(call, mode, {1, 2, 3, 4, 5});
}

} // namespace

void registerHeroes(Registry& registry) {
    registry.profile(startHeroes);
    registry.on("heroGetAll", [](Call& call) { return listUnits(call, "heroes"); });
    registry.on("teamGetAll", [](Call& call) { return call.player.objectAt("teams"); });
    registry.on("heroCraft", heroCraft);
    registry.on("heroEvolve", heroEvolve);
    registry.on("heroPromote", heroPromote);
    registry.on("heroUpgradeSkill", heroUpgradeSkill);
    registry.on("consumableUseHeroXp", consumableUseHeroXp);
}

} // namespace velmora::sandbox
