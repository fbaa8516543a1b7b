#pragma once

#include "base/object.h"
#include "game/data/description.h"
#include "game/data/reward.h"

#include <optional>

namespace velmora {

class HeroDescription;
class Requirements;

/// A boss at one of its levels.
struct BossLevelDescription {
    explicit BossLevelDescription(const Json& raw);

    int bossLevel;
    /// What its portrait shows.
    int level;
    int star;
    int color;
    /// The key under which `bossLevelData` stood.
    std::string type;
    Json bossLevelData;
    /// 0 unless the type is "battleData".
    int hp;
};

/// A boss of the timetable, of a raid or of an adventure.
class BossDescription : public DescriptionBase {
public:
    explicit BossDescription(const Json& data);

    std::string name() const override { return text("NAME"); }
    std::string description() const { return text("DESCRIPTION"); }
    std::string locationName() const { return text("LOCATION_NAME"); }
    std::string recommendedHeroesText() const { return text("RECOMMENDEDHEROES_TEXT"); }
    /// The kinds of hero that do well against it, by their names.
    std::vector<std::string> recommendedHeroesTypeNames() const;

    /// Null for a boss that asks for nothing. Read at first use, when every type of requirement is known.
    const Requirements* requirements() const;
    /// -1 for a boss without levels.
    int minLevel() const { return _levels.empty() ? -1 : _levels.front().bossLevel; }
    int maxLevel() const { return static_cast<int>(_levels.size()); }
    /// From 1; null outside its levels.
    const BossLevelDescription* getBossEntry(int level) const { return entryAt(_levels, level - 1); }

    int heroId;
    int coinId;
    std::string iconAssetTexture;
    /// For where no level is given, as in raids.
    std::optional<BossLevelDescription> battleStats;
    std::vector<const HeroDescription*> recommendedHeroes;
    int battlegroundAsset;
    std::string mapAsset;
    std::vector<std::string> recommendedHeroesTypes;
    std::vector<std::string> features;

private:
    std::string text(std::string_view kind) const;

    std::vector<BossLevelDescription> _levels;
    Json _rawRequirements;
    mutable Ref<Requirements> _requirements;
};

/// A boss of the weekly timetable.
class BossTypeDescription : public BossDescription {
public:
    explicit BossTypeDescription(const Json& data);

    // Whether `a` comes first.
    static bool sort_byRequiredLevel(const BossTypeDescription* a, const BossTypeDescription* b);
    static bool sort_byFirstDay(const BossTypeDescription* a, const BossTypeDescription* b);

    /// The team level; 0 when it asks for none.
    int requiredLevel() const;

    /// The days of the week, 1 to 7, in order.
    std::vector<int> day;
    /// The data gives it days, even if none.
    bool isInTimetable;
};

struct BossMapEntryDescription {
    int id = 0;
    int stage = 0;
    int bossLevel = 0;
    int chest = 0;
};

struct BossStageDescription {
    /// From 0, whatever numbers the entries carry.
    int stage = 0;
    std::vector<BossMapEntryDescription> entries;
};

class BossChestDescription {
public:
    explicit BossChestDescription(const Json& data);

    /// There is no choice between slots.
    bool definedReward() const { return _slots.size() == 1; }
    /// Nothing outside its slots. One of them may pay in the boss's own coin.
    std::optional<RewardData> getRewardBySlot(int slotIndex, const BossDescription& boss) const;

    int id;
    /// Empty for a free chest.
    ResourceListData cost;
    int quality;

private:
    /// An empty slot stands for the boss's coin.
    std::vector<std::optional<RewardData>> _slots;
    int _skinCoinCount = 0;
};

struct BossRule {
    explicit BossRule(const Json& rule)
        : groupDaysInTimetable(rule["groupDaysInTimetable"].asBool()),
          chestRepeatFromId(rule["chestRepeatFromId"].asInt()) {}

    bool groupDaysInTimetable;
    /// Chests beyond this one stay at its level.
    int chestRepeatFromId;
};

/// The bosses, their map and their chests. Every lookup answers null for what there is not.
class BossStorage : public DescriptionStorage<BossTypeDescription> {
public:
    void init(const Json& data) override;

    /// These two know only the bosses of the timetable.
    const BossTypeDescription* getByType(int typeId) const;
    std::vector<const BossTypeDescription*> getAllTypesList() const;
    const BossTypeDescription* getBossByUnitId(int unitId) const;

    const BossMapEntryDescription* getMapById(int mapEntryId) const;
    const BossStageDescription* getStageByMapId(int mapEntryId) const;
    int getStagesCount() const { return static_cast<int>(_stages.size()); }
    /// 0 for an id that is not on the map.
    int getBossLevelByMapId(int mapId) const;
    int maxBossLevel() const { return _maxBossLevel; }

    const std::vector<BossChestDescription>& chests() const { return _chests; }
    /// Each chest after the first that has a price is one level higher.
    int getChestLevelByNum(int n) const;
    int maxChestLevel() const;

private:
    std::vector<BossStageDescription> _stages;
    std::vector<BossChestDescription> _chests;
    int _maxBossLevel = 0;
};

} // namespace velmora
