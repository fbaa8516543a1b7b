/*
 * Loads the level tables and answers questions about prices, bonuses and rewards by level. `init`
 * passes each table through one template that reads the common fields, lets a `readRow` overload
 * for the row type add or replace values, then orders and links the rows. `initRewards` is a
 * second pass over the team levels and needs the finished table.
 */
#include "game/data/level_storage.h"

#include "base/collections.h"
#include "base/strings.h"
#include "game/data/data_storage.h"
#include "game/data/reward_modifier.h"

namespace velmora {

namespace {

void readRow(HeroLevel&, const Json&) {}

void readRow(PlayerTeamLevel& row, const Json& data) {
    row.maxStamina = data["maxStamina"].asInt();
    row.maxHeroLevel = data["maxHeroLevel"].asInt();
    row.maxTitanLevel = data["maxTitanLevel"].asInt();
    row.goldConst = data["goldConst"].asNumber();
}

// Replaces the `exp` that `readTable` has just read, so the table is sorted by VIP points.
void readRow(VIPLevel& row, const Json& data) {
    row.exp = data["vipPoints"].asInt();
    row.rewardModifier = data["rewardModifier"].asInts();
}

void readRow(AlchemyLevel& row, const Json& data) {
    // The id serves as both level and threshold, so sorting by `exp` puts these rows in order of
    // id.
    row.level = row.exp = data["id"].asInt();
    row.cost.addRawData(data["cost"]);
}

void readRow(ClanLevel& row, const Json& data) {
    row.exp = data["activityPointsCap"].asInt();
    row.levelUpCost.addRawData(data["levelUpCost"]);
    row.maxPlayersCount = data["maxPlayersCount"].asInt();
}

void readRow(SkillLevelCost& row, const Json& data) {
    // The tiers are member names, hence text: "2" with the value 500 becomes 500 gold under the
    // key 2.
    for (const auto& [tier, gold] : data["tierCost"].members())
        row.tierCost[toInt32(parseNumber(tier))].gold = gold.asInt();
}

template <class Row>
void readTable(std::vector<Row>& rows, const Json& levelData, std::string_view name) {
    for (const auto& [key, data] : numberedEntries(levelData, name)) {
        Row& row = rows.emplace_back();
        row.level = data["level"].asInt();
        row.exp = data["exp"].asInt();
        readRow(row, data);
    }
    // Skill costs keep their table order, as they are not looked up by experience. Elsewhere the
    // stable sort leaves rows of equal `exp` in the order they were read.
    if constexpr (!std::is_same_v<Row, SkillLevelCost>)
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.exp < b.exp; });
    // Comes last because adding or sorting rows moves them within the vector.
    linkLevels(rows);
}

} // namespace

// The first billing modifier decides and further ones are not combined with it; without one the
// factor is 1.
double VIPLevel::getGemsMultiplyer() const {
    for (const RewardModifierDescription* modifier : DataStorage::rewardModifier().getByVipLevel(this))
        if (modifier && modifier->isOnBilling())
            return modifier->multiplier;
    return 1;
}

const ResourceListData* SkillLevelCost::getTierCost(int tier) const {
    return findValue(tierCost, tier);
}

LevelRequirement::LevelRequirement(const Json& data) : teamLevel(data["teamLevel"].asInt()) {}

void LevelStorage::init(const Json& levelData) {
    readTable(_hero, levelData, "hero");
    readTable(_titan, levelData, "titan");
    readTable(_team, levelData, "teamDelta");
    readTable(_vip, levelData, "vip");
    readTable(_alchemy, levelData, "alchemy");
    readTable(_clan, levelData, "clan");
    readTable(_skillCost, levelData, "skillLevelCost");
}

void LevelStorage::initRewards(const Json& levelData) {
    // Rows for unknown levels are skipped. The index relies on levels that run from 1 without a
    // gap: level 5 must be at position 4.
    for (const Json& data : levelData["teamDelta"].items())
        if (const int level = data["level"].asInt(); getTeamLevelByLevel(level))
            _team[level - 1].reward = RewardData(data["reward"]);
}

// The rows are in order of VIP points, so the first match is the lowest level that has the
// modifier.
const VIPLevel* LevelStorage::getVipLevelWithRewardMod(const RewardModifierDescription& mod) const {
    for (const VIPLevel& row : _vip)
        if (contains(row.rewardModifier, mod.id))
            return &row;
    return nullptr;
}

const AlchemyLevel* LevelStorage::getAlchemyLevel(int level) const {
    const AlchemyLevel* row = entryAt(_alchemy, level);
    // A level without a row gets the last one: with 40 rows, level 55 costs what the 40th does. An
    // empty table gives null.
    return row || _alchemy.empty() ? row : &_alchemy.back();
}

const ResourceListData* LevelStorage::getSkillLevelCost(int level, int tier) const {
    const SkillLevelCost* row = entryAt(_skillCost, level);
    return row ? row->getTierCost(tier) : nullptr;
}

} // namespace velmora
