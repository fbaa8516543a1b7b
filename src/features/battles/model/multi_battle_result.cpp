/*
 * Gathers what a battle leaves behind: the verdict, the stars, the logs and the damage of each
 * unit. Statistics are read from the engine's data after a wave has run, or from a stored object
 * that holds damage alone.
 */
#include "features/battles/model/multi_battle_result.h"

#include "base/strings.h"
#include "battle/data/battle_data.h"
#include "features/heroes/model/unit_value_object.h"

namespace velmora {

// `occurrence` counts from zero among units with the same hero id. For heroes 4, 7, 4 and a call
// with (4, 1), the first 4 lowers the count to 0, 7 leaves it alone and the last 4 is returned.
// The pointer leads into `team`, so a later `add` may invalidate it.
const BattleDamageStatisticEntry* BattleDamageStatisticTeamEntry::getStat(int heroId, int occurrence) const {
    for (const BattleDamageStatisticEntry& entry : team)
        if (entry.heroId == heroId && occurrence-- == 0)
            return &entry;
    return nullptr;
}

void BattleDamageStatisticTeamEntry::add(const battle::BattleTeamDescription& side) {
    // Every unit has its entry, also one that never came to act, so that the entries keep the teams' order.
    for (const battle::BattleHeroDescription* unit : side.heroes) {
        BattleDamageStatisticEntry& entry = team.emplace_back(unit->id, unit->heroId);
        if (!unit->state)
            continue;
        const battle::BattleHeroStatistics& counted = unit->state->statistics;
        entry.damageDealt = counted.damageDealt;
        entry.damageRecieved = counted.damageRecieved;
        entry.healDeal = counted.healingDealt;
    }
    if (side.stat.titanSpirit.empty())
        return;
    if (!spirit)
        spirit = {.element = side.stat.titanSpirit};
    // Units get new entries with each call, but a side has one spirit entry that sums up: waves of
    // 100 and 50 damage give 150.
    spirit->damageDealt += side.stat.titanSpiritDamageDealt;
    spirit->damageRecieved += side.stat.titanSpiritDamageRecieved;
    spirit->healDeal += side.stat.titanSpiritHealDealt;
}

void BattleDamageStatistics::add(const battle::BattleData& wave) {
    // The attackers carry their counts from wave to wave, while each wave brings new defenders.
    attackers = {};
    attackers.add(*wave.attackers);
    defenders.add(*wave.defenders);
}

BattleDamageStatistics BattleDamageStatistics::deserialize(const Json& object) {
    const auto read = [](const Json& side) {
        BattleDamageStatisticTeamEntry entries;
        for (const auto& [key, damage] : side.members()) {
            // The member name serves as both ids, so {"12": 340} becomes unit 12 of hero 12 with
            // 340 damage dealt.
            const int heroId = Json(key).asInt();
            entries.team.push_back({.id = heroId, .heroId = heroId, .damageDealt = damage.asInt()});
        }
        return entries;
    };
    return {read(object["attackers"]), read(object["defenders"])};
}

void MultiBattleResult::setVictory(int stars) {
    _isVictory = true;
    _stars = stars;
}

void MultiBattleResult::setDefeat(bool battleIsOver) {
    _isVictory = false;
    _stars = 0;
    _battleIsOver = battleIsOver;
}

std::string MultiBattleResult::getBattleLog() const {
    return join(_logs, "\n");
}

void MultiBattleResult::append(Units& units, const Json& teamData) {
    // Adds behind the units already there, so repeated calls collect several teams.
    std::ranges::move(UnitUtils::createUnitEntryVectorFromRawData(teamData), std::back_inserter(units));
}

} // namespace velmora
