#pragma once

#include "features/heroes/model/hero_entry.h"
#include "game/data/description.h"
#include "game/data/reward.h"

#include <limits>
#include <map>

namespace velmora {

class BattlegroundAsset;

/// A chapter of the campaign.
class WorldMapDescription : public DescriptionBase {
public:
    explicit WorldMapDescription(const Json& data);
    void applyLocale() override;

    /// The packed clip file and the clip in it that is drawn as the map.
    std::string assetFile;
    std::string assetClass;
    /// What its missions ask of the player.
    int teamLevel;
    /// "Chapter 2", and the same with the name after it.
    std::string nameShort;
    std::string nameFull;
};

/// The worlds, by ascending id.
class WorldMapStorage : public DescriptionStorage<WorldMapDescription> {
public:
    void init(const Json& data) override;
};

/// An enemy as windows show it; the battle itself is built from the server's data.
using BattleEnemyValueObject = HeroEntry;

struct BattleWave {
    explicit BattleWave(const Json& data);

    std::vector<Ref<BattleEnemyValueObject>> enemyDisplayedList;
    /// Only the enemies that drop something.
    std::map<int, RewardData> dropByEnemyGid;
    /// The "asset" and the "ident" of its music; absent for the usual one.
    Json soundtrackAsset;
};

/// A battle against waves of fixed enemies.
class PVEBattleDescription : public DescriptionBase {
public:
    std::vector<BattleWave> waves;
    /// Of all waves, one after another.
    std::vector<Ref<BattleEnemyValueObject>> enemyList;
    RewardData consolidatedDrop;

protected:
    void readWaves(const Json& list);
};

/// One mission of the campaign.
class MissionDescription : public PVEBattleDescription {
public:
    static constexpr std::string_view SURVIVAL_TYPE_HERO = "hero";
    static constexpr std::string_view SURVIVAL_TYPE_TITAN = "titan";
    static constexpr int maxStarCount = 3;

    explicit MissionDescription(const Json& data);
    void applyLocale() override;

    bool isSurvival() const {
        return survivalType == SURVIVAL_TYPE_HERO || survivalType == SURVIVAL_TYPE_TITAN;
    }
    /// Null when the assets lack it.
    BattlegroundAsset* asset() const;
    /// 0 when the mission names none.
    int battlegroundId() const { return _battlegroundId; }
    /// The clip on its map button: its own, else its battleground's, else empty.
    std::string mapGuiMarker() const;

    int world;
    /// Its place in its world, from 1. Normal and elite missions share the numbering.
    int index;
    /// An elite mission, with only a few tries a day.
    bool isHeroic;
    std::string survivalType;
    int minDifficultyLevel = 0;
    int maxDifficultyLevel = std::numeric_limits<int>::max();
    /// A start takes `tryCost`, a win `cost`, and a raid both.
    ResourceListData tryCost;
    ResourceListData cost;
    ResourceListData totalCost;

private:
    int _battlegroundId;
    std::string _mapGuiMarker;
};

/// The missions. Every list is in the order of play, and every lookup answers null for what is not there.
class MissionStorage : public DescriptionStorage<MissionDescription> {
public:
    void init(const Json& data) override;

    const MissionDescription* getMissionById(int id) const { return DescriptionStorage::getById(id); }
    /// A mission is asked for by its mode, which is always the normal one here.
    const MissionDescription* getById(int id) const = delete;
    const std::vector<const MissionDescription*>& getNormalModeList() const { return getList(); }
    std::vector<const MissionDescription*> getByWorld(int world) const;
    const MissionDescription* getByWorldIndex(int world, int index) const;
    const MissionDescription* getNextMission(const MissionDescription* mission) const {
        return neighbour(mission, 1);
    }
    const MissionDescription* getPreviousMission(const MissionDescription* mission) const {
        return neighbour(mission, -1);
    }

private:
    const MissionDescription* neighbour(const MissionDescription* mission, int step) const;
};

/// One line of the list of places where an item drops.
struct MissionItemDropValueObject {
    /// The line is disabled, whatever `available` says, while the player is too weak for the mission's world.
    MissionItemDropValueObject(const MissionDescription& where, bool available);

    const MissionDescription* mission;
    bool enabled;
    std::string worldName;
    std::string name;
};

} // namespace velmora
