/*
 * Holds one recorded battle as two JSON texts that belong together: the description gives the
 * starting teams, the result the attackers' input and the end state. Both carry the same "v" and
 * the same seed, 4725635, and the result names units by the "id" of the description, not by their
 * place in the list: the attackers stand there by rising "battleOrder" with the ids 2, 1, 0. The
 * views point at literals, so they stay valid for the whole run. The header must stay included,
 * since its `extern` gives these constants external linkage.
 */
#include "features/debug/model/stored_battle.h"

namespace velmora {

// Recorded with the engine's version 159: three against two at level 81, with six manual casts.
const std::string_view STORED_BATTLE_DESCRIPTION = R"(
{ "v": 159, "seed": 4725635, "attackers": { "input": [], "heroes": [ { "id": 2, "heroId": 20, "name": "Azrak",
"level": 81, "skin": 0, "battleOrder": 707, "type": "hero", "scale": 1, "element": null, "stats": {
"agility": 1066, "armor": 296, "dodge": 144, "magicPenetration": 0, "anticrit": 0, "strength": 344.5,
"physicalAttack": 1176, "accuracy": 0, "magicPower": 0, "armorPenetration": 360, "hp": 9500, "lifesteal": 0,
"physicalCritChance": 56, "antidodge": 0, "intelligence": 312.5, "magicResist": 268, "mainStat": "agility" },
"skills": [ { "level": 0, "tier": 0, "behavior": "DemonSpearAutoAttack", "range": 140, "cooldown": 2.2,
"animationDelay": 0.4, "prime": { "type": "physical", "K": 1, "scale": 0, "c": 0, "base": "PA" }, "hitrate": 0,
"area": 30, "calculatedParams": { "h": {} } }, { "level": 20, "tier": 1, "behavior": "DemonSpearUlt",
"cooldown": 0, "animationDelay": 0.6, "prime": { "type": "physical", "K": 0.6, "scale": 9, "c": 15, "base": "PA"
}, "secondary": { "type": "dot", "K": 0.25, "scale": 3.5, "c": 0, "base": "PA" }, "hitrate": 1, "duration": 3,
"calculatedParams": { "h": {} } }, { "level": 20, "tier": 2, "behavior": "DemonSpearBlind", "range": 140,
"cooldown": 14, "cooldownInitial": 5, "animationDelay": 0.4, "prime": { "type": "physical", "K": 0.5,
"scale": 7, "c": 0, "base": "PA" }, "effect": "Blindness", "hitrate": 1, "duration": 3, "area": 280,
"calculatedParams": { "h": {} } }, { "level": 20, "tier": 3, "behavior": "DemonSpearPercentage", "range": 140,
"cooldown": 17, "cooldownInitial": 8, "animationDelay": 0.4, "prime": { "K": 1, "scale": 0.1, "c": 10,
"base": null }, "hitrate": 0, "calculatedParams": { "h": {} } } ], "state": null }, { "id": 1, "heroId": 5,
"name": "Vixa", "level": 81, "skin": 0, "battleOrder": 1100, "type": "hero", "scale": 1, "element": null,
"stats": { "agility": 1066, "armor": 296, "dodge": 154, "magicPenetration": 0, "anticrit": 0, "strength": 344.5,
"physicalAttack": 1176, "accuracy": 0, "magicPower": 0, "armorPenetration": 360, "hp": 9350, "lifesteal": 0,
"physicalCritChance": 56, "antidodge": 0, "intelligence": 312.5, "magicResist": 268, "mainStat": "agility" },
"skills": [ { "level": 0, "tier": 0, "behavior": "Melee", "range": 110, "cooldown": 2.2, "animationDelay": 0.4,
"prime": { "type": "physical", "K": 1, "scale": 0, "c": 0, "base": "PA" }, "hitrate": 0, "area": 30,
"calculatedParams": { "h": {} } }, { "level": 20, "tier": 1, "behavior": "FuthestGhostPirateStrike",
"cooldown": 0, "animationDelay": 0.5, "prime": { "type": "physical", "K": 0.55, "scale": 8, "c": 10,
"base": "PA" }, "hitrate": 0, "hits": 5, "calculatedParams": { "h": {} } }, { "level": 20, "tier": 2,
"behavior": "Projectile", "range": 350, "cooldown": 10, "cooldownInitial": 3, "animationDelay": 0.3, "prime": {
"type": "physical", "K": 1, "scale": 13, "c": 0, "base": "PA" }, "projectile": { "x": 40, "y": -70, "z": 0,
"speed": 700 }, "hitrate": 0, "calculatedParams": { "h": {} } }, { "level": 20, "tier": 3,
"behavior": "ProjectileStun", "range": 350, "cooldown": 17, "cooldownInitial": 9, "animationDelay": 0.3,
"prime": { "type": "physical", "K": 0.5, "scale": 8, "c": 0, "base": "PA" }, "projectile": { "x": 40, "y": -70,
"z": 0, "speed": 700 }, "effect": "Stun", "hitrate": 1, "duration": 1.5, "calculatedParams": { "h": {} } } ],
"state": null }, { "id": 0, "heroId": 21, "name": "Somnus", "level": 81, "skin": 0, "battleOrder": 2217,
"type": "hero", "scale": 1, "element": null, "stats": { "agility": 342.5, "armor": 330, "dodge": 0,
"magicPenetration": 160, "anticrit": 0, "strength": 362.5, "physicalAttack": 20, "accuracy": 0,
"magicPower": 3078, "armorPenetration": 0, "hp": 11630, "lifesteal": 0, "physicalCritChance": 0, "antidodge": 0,
"intelligence": 1026, "magicResist": 376, "mainStat": "intelligence" }, "skills": [ { "level": 0, "tier": 0,
"behavior": "Projectile", "range": 420, "cooldown": 2.4, "animationDelay": 0.4, "prime": { "type": "physical",
"K": 1, "scale": 0, "c": 0, "base": "PA" }, "projectile": { "x": 40, "y": -70, "z": 0, "speed": 900 },
"hitrate": 0, "calculatedParams": { "h": {} } }, { "level": 20, "tier": 1, "behavior": "UltDreamDevourer",
"cooldown": 0, "animationDelay": 0.6, "prime": { "type": "magic", "K": 0.6, "scale": 9, "c": 15, "base": "MP" },
"hitrate": 1, "duration": 4, "hits": 4, "calculatedParams": { "h": {} } }, { "level": 20, "tier": 2,
"behavior": "NearestAoe", "range": 420, "cooldown": 13, "cooldownInitial": 5, "animationDelay": 0.4, "prime": {
"type": "magic", "K": 0.7, "scale": 11, "c": 0, "base": "MP" }, "hitrate": 0, "area": 120, "calculatedParams": {
"h": {} } }, { "level": 20, "tier": 3, "behavior": "PassiveSelfBuff", "cooldown": 0, "animationDelay": 0,
"prime": { "K": 1, "scale": 10, "c": 30, "base": null }, "hitrate": 0, "calculatedParams": { "h": {
"statName": "magicPower" } } } ], "state": null } ] }, "defenders": { "input": [], "heroes": [ { "id": 0,
"heroId": 4, "name": "Borrum", "level": 81, "skin": 0, "battleOrder": 400, "type": "hero", "scale": 1,
"element": null, "stats": { "agility": 314.5, "armor": 464, "dodge": 0, "magicPenetration": 0, "anticrit": 0,
"strength": 1028, "physicalAttack": 854, "accuracy": 0, "magicPower": 0, "armorPenetration": 290, "hp": 20380,
"lifesteal": 0, "physicalCritChance": 0, "antidodge": 0, "intelligence": 314.5, "magicResist": 450,
"mainStat": "strength" }, "skills": [ { "level": 0, "tier": 0, "behavior": "Melee", "range": 110,
"cooldown": 2.2, "animationDelay": 0.4, "prime": { "type": "physical", "K": 1, "scale": 0, "c": 0, "base": "PA"
}, "hitrate": 0, "area": 30, "calculatedParams": { "h": {} } }, { "level": 20, "tier": 1,
"behavior": "NearestAoe", "cooldown": 0, "animationDelay": 0.6, "prime": { "type": "physical", "K": 1.1,
"scale": 16, "c": 30, "base": "PA" }, "effect": "Stun", "hitrate": 1, "duration": 2, "area": 140,
"calculatedParams": { "h": {} } }, { "level": 20, "tier": 2, "behavior": "MeleeDefaultFx", "range": 110,
"cooldown": 11, "cooldownInitial": 5, "animationDelay": 0.5, "prime": { "type": "physical", "K": 1.1,
"scale": 14, "c": 0, "base": "PA" }, "hitrate": 0, "area": 90, "calculatedParams": { "h": {} } }, { "level": 20,
"tier": 3, "behavior": "NearestBuff", "range": 200, "cooldown": 16, "cooldownInitial": 7, "animationDelay": 0.4,
"prime": { "K": 1, "scale": -8, "c": -20, "base": null }, "hitrate": 1, "duration": 8, "calculatedParams": {
"h": { "statName": "armor" } } } ], "state": null }, { "id": 1, "heroId": 18, "name": "Isolde", "level": 81,
"skin": 0, "battleOrder": 2187, "type": "hero", "scale": 1, "element": null, "stats": { "agility": 342.5,
"armor": 330, "dodge": 0, "magicPenetration": 160, "anticrit": 0, "strength": 362.5, "physicalAttack": 20,
"accuracy": 0, "magicPower": 3078, "armorPenetration": 0, "hp": 11630, "lifesteal": 0, "physicalCritChance": 0,
"antidodge": 0, "intelligence": 1026, "magicResist": 376, "mainStat": "intelligence" }, "skills": [ {
"level": 0, "tier": 0, "behavior": "Projectile", "range": 420, "cooldown": 2.4, "animationDelay": 0.4,
"prime": { "type": "physical", "K": 1, "scale": 0, "c": 0, "base": "PA" }, "projectile": { "x": 40, "y": -70,
"z": 0, "speed": 900 }, "hitrate": 0, "calculatedParams": { "h": {} } }, { "level": 20, "tier": 1,
"behavior": "DeerOfIceUlt", "cooldown": 0, "animationDelay": 0.6, "prime": { "type": "magic", "K": 0.55,
"scale": 8, "c": 15, "base": "MP" }, "hitrate": 0, "hits": 5, "area": 70, "calculatedParams": { "h": {} } }, {
"level": 20, "tier": 2, "behavior": "DeerOfIceCurse", "range": 420, "cooldown": 15, "cooldownInitial": 4,
"animationDelay": 0.4, "prime": { "K": 1, "scale": 10, "c": 40, "base": null }, "hitrate": 1, "duration": 8,
"area": 200, "calculatedParams": { "h": {} } }, { "level": 20, "tier": 3, "behavior": "DeerOfIceIceGround",
"range": 420, "cooldown": 18, "cooldownInitial": 8, "animationDelay": 0.4, "prime": { "type": "magic",
"K": 0.15, "scale": 2, "c": 0, "base": "MP" }, "hitrate": 1, "duration": 6, "calculatedParams": { "h": {} } } ],
"state": null } ] } }
)";

// The end state belongs to the seed and teams above and to this input, so a change to one of them
// calls for a newly recorded result. The input is a flat list: "auto" is followed by two numbers
// and each of the six "cast" entries by three, so an entry can't be added or cut without its
// numbers. The attackers with the ids 0 and 1 are listed at the end; id 2 and both defenders are
// absent. The "hp" here is not bounded by the "hp" among the stats: id 0 ends with 21570 against
// 11630 there.
const std::string_view STORED_BATTLE_RESULT = R"(
{ "v": 159, "seed": 4725635, "attackers": { "input": [ "auto", 0, 0, "cast", 34, 3, 1, "cast", 64, 6, 0, "cast",
156, 15, 2, "cast", 156, 15, 0, "cast", 218, 18, 1, "cast", 218, 18, 0 ], "heroes": { "0": { "hp": 21570,
"energy": 100, "isDead": false }, "1": { "hp": 10374, "energy": 534, "isDead": false } } }, "defenders": {
"input": [], "heroes": {} } }
)";

} // namespace velmora
