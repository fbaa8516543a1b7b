/*
 * Loads the packed game data, sorts its units into pools and builds battle records from them. One
 * random sequence per record picks the teams and rolls each unit's stats, so the same arguments
 * give the same record. The order of the draws is part of that: an added or moved draw changes the
 * rolls after it.
 */
#include "support/battle/roster.h"

#include "base/codecs.h"
#include "base/collections.h"
#include "support/paths.h"

#include <fstream>
#include <sstream>

namespace velmora::test {
namespace {

constexpr int LEVEL = 60;

Json packedStaticData() {
    std::ostringstream bytes;
    bytes << std::ifstream(contentDir() + "/static/lib.json.gz", std::ios::binary).rdbuf();
    return Json::parse(gunzip(bytes.str()));
}

} // namespace

// data is declared before tables, which is built from it, so that order must stay. A unit that is
// neither hero nor titan lands in _enemies.
Roster::Roster() : data(packedStaticData()) {
    for (const Json& description : data["hero"].items()) {
        const Json type = description["type"];
        (type == "hero" ? _heroes : type == "titan" ? _titans : _enemies).push_back(description);
    }
}

Json Roster::battleRecord(std::uint32_t seed, int version) const {
    battle::RandomSequence random(seed);
    const std::vector<Json>& attackers = seed % 8 == 0 ? _titans : _heroes;
    // Seed 8 gives titans on both sides, seeds 1 and 5 heroes against _enemies, and seeds 2, 3 and
    // 4 heroes against heroes.
    const std::vector<Json>& defenders = seed % 8 == 0 ? _titans : seed % 4 == 1 ? _enemies : _heroes;
    Json record = Json::object({{"seed", seed}, {"result", Json::object({{"serverVersion", version}})}});
    record.set("attackers", team(attackers, random));
    record.set("defenders", Json::array({team(defenders, random)}));
    return record;
}

Json Roster::battleRecord(const std::vector<int>& attackers,
                          const std::vector<std::vector<int>>& waves) const {
    // The first attacker's id doubles as the seed, so an empty attacker list throws here.
    const int seed = attackers.at(0);
    battle::RandomSequence random(seed);
    const auto teamOf = [&](const std::vector<int>& ids) {
        Json units = Json::object();
        for (const int id : ids)
            units.set(id, unit(data["hero"][id], random));
        return units;
    };
    Json record =
        Json::object({{"seed", seed}, {"attackers", teamOf(attackers)}, {"defenders", Json::array()}});
    for (const std::vector<int>& wave : waves)
        record["defenders"].push(teamOf(wave));
    return record.set("result", Json::object({{"serverVersion", battle::Version::last}}));
}

// Takes the pool by value, because each pick is removed from it: no unit comes twice in a team,
// and the caller's pool stays whole. A pool of fewer than five gives a smaller team.
Json Roster::team(std::vector<Json> pool, battle::RandomSequence& random) const {
    Json units = Json::object();
    while (units.size() < 5 && !pool.empty()) {
        const int pick = random.generateInt(0, static_cast<int>(pool.size()) - 1);
        units.set(pool[pick]["id"].asInt(), unit(pool[pick], random));
        swapRemoveAt(pool, pick);
    }
    return units;
}

// Skill ids run on from id * 100 + 1, so unit 12 gets 1201, 1202 and so on up to the first id that
// the data lacks. A gap in the ids would hide the skills behind it.
Json Roster::unit(const Json& description, battle::RandomSequence& random) const {
    const int id = description["id"].asInt();
    Json record = Json::object({{"id", id}, {"level", LEVEL}, {"star", 4}, {"color", 8}});
    // A base stat of 100 becomes 1200 to 2400, in steps of 100.
    for (const auto& [stat, value] : description["baseStats"].members())
        record.set(stat, value.asNumber() * random.generateInt(12, 24));
    // Negative rolls are cut to 0, so about three units in five go without the stat.
    for (const char* stat : {"dodge", "physicalCritChance", "lifesteal"})
        record.set(stat, std::max(0, random.generateInt(-60, 40)));
    // Some skills lag behind the unit's level, so that their hit rolls are open.
    for (int skillId = id * 100 + 1; data["skill"][skillId]; ++skillId)
        record.objectAt("skills").set(skillId, LEVEL - random.generateInt(0, 4));
    record.set("artifacts", Json::array({Json::object({{"star", random.generateInt(0, 3)}, {"level", 10}})}));
    // Only units listed in the titan table get the element fields.
    if (const Json titan = data["titan"][id]) {
        record.merge(Json::object({{"element", titan["element"]},
                                   {"elementAttack", 300},
                                   {"elementArmor", 200},
                                   {"elementSpiritPower", 2000},
                                   {"elementSpiritLevel", LEVEL}}));
    }
    return record;
}

} // namespace velmora::test
