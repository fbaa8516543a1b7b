#pragma once

#include "game/data/description.h"
#include "game/data/reward.h"

#include <map>

namespace velmora {

class RewardModifierDescription;

/// One row of a level table.
struct LevelBase {
    int level = 0;
    /// The experience, or the points, at which the level begins.
    int exp = 0;
};

/// A row that knows its neighbours.
template <class Row>
struct LinkedLevel : LevelBase {
    const Row* nextLevel = nullptr;
    const Row* prevLevel = nullptr;
};

template <class Row>
void linkLevels(std::vector<Row>& rows) {
    for (size_t i = 1; i < rows.size(); ++i) {
        rows[i].prevLevel = &rows[i - 1];
        rows[i - 1].nextLevel = &rows[i];
    }
}

/// The last row that `exp` has reached, or null.
template <class Row>
const Row* levelReached(const std::vector<Row>& rows, int exp) {
    const Row* reached = nullptr;
    for (const Row& row : rows) {
        if (row.exp > exp)
            break;
        reached = &row;
    }
    return reached;
}

struct HeroLevel : LinkedLevel<HeroLevel> {};
using TitanLevel = HeroLevel;

struct PlayerTeamLevel : LinkedLevel<PlayerTeamLevel> {
    /// The experience from this level to the next; 0 at the last.
    int delta() const { return nextLevel ? nextLevel->exp - exp : 0; }

    int maxStamina = 0;
    int maxHeroLevel = 0;
    int maxTitanLevel = 0;
    double goldConst = 0;
    /// Granted on reaching the level.
    RewardData reward;
};

struct VIPLevel : LinkedLevel<VIPLevel> {
    /// The factor on bought gems at this level.
    double getGemsMultiplyer() const;

    std::vector<int> rewardModifier;
};

struct AlchemyLevel : LinkedLevel<AlchemyLevel> {
    ResourceListData cost;
};

struct ClanLevel : LinkedLevel<ClanLevel> {
    /// The first level's is the price of founding a clan.
    ResourceListData levelUpCost;
    int maxPlayersCount = 0;
};

struct SkillLevelCost : LinkedLevel<SkillLevelCost> {
    const ResourceListData* getTierCost(int tier) const;

    std::map<int, ResourceListData> tierCost;
};

struct ItemEnchantLevel : LinkedLevel<ItemEnchantLevel> {
    int enchantValue() const { return exp; }
};

/// Something that opens at a team level.
class LevelRequirement : public DescriptionBase {
public:
    explicit LevelRequirement(const Json& data);

    int teamLevel;
};

/// The game's progressions. Every lookup answers null where there is no such row.
class LevelStorage {
public:
    void init(const Json& levelData);
    /// A pass of its own, because the rewards name items and those are read after the levels.
    void initRewards(const Json& levelData);

    const HeroLevel* getHeroLevel(int level) const { return entryAt(_hero, level - 1); }
    const HeroLevel* getHeroLevelByExp(int exp) const { return levelReached(_hero, exp); }
    const TitanLevel* getTitanLevel(int level) const { return entryAt(_titan, level - 1); }
    const TitanLevel* getTitanLevelByExp(int exp) const { return levelReached(_titan, exp); }

    const PlayerTeamLevel* getTeamLevelByLevel(int level) const { return entryAt(_team, level - 1); }
    const PlayerTeamLevel* getTeamLevel(int experience) const { return levelReached(_team, experience); }
    int getMaxTeamLevel() const { return _team.empty() ? 0 : _team.back().level; }

    const VIPLevel* getVipLevel(int level) const { return entryAt(_vip, level); }
    const VIPLevel* getVipLevelByVipPoints(int vipPoints) const { return levelReached(_vip, vipPoints); }
    /// The lowest VIP level that grants the modifier.
    const VIPLevel* getVipLevelWithRewardMod(const RewardModifierDescription& mod) const;

    const ClanLevel* getClanLevel(int level) const { return entryAt(_clan, level - 1); }
    /// The row at that position, counted from 0; the last row for any other position.
    const AlchemyLevel* getAlchemyLevel(int level) const;
    /// What raising a skill of `tier` from `level` costs.
    const ResourceListData* getSkillLevelCost(int level, int tier) const;

private:
    std::vector<HeroLevel> _hero;
    std::vector<TitanLevel> _titan;
    std::vector<PlayerTeamLevel> _team;
    std::vector<VIPLevel> _vip;
    std::vector<AlchemyLevel> _alchemy;
    std::vector<ClanLevel> _clan;
    std::vector<SkillLevelCost> _skillCost;
};

} // namespace velmora
