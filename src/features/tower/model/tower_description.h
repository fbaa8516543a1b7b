#pragma once

#include "game/data/description.h"
#include "game/data/image_data.h"
#include "game/data/reward.h"

#include <map>
#include <optional>

namespace velmora {

enum class TowerFloorType { BATTLE, BUFF, CHEST };
/// Whatever is neither "battle" nor "buff" is a chest.
TowerFloorType towerFloorTypeByIdent(std::string_view ident);
std::string_view towerFloorIdent(TowerFloorType type);

/// The values are the server's.
enum class TowerBattleDifficulty { NORMAL = 1, HARD = 2 };
inline TowerBattleDifficulty towerDifficultyFromInt(int value) {
    return value == 1 ? TowerBattleDifficulty::NORMAL : TowerBattleDifficulty::HARD;
}

struct TowerBuffEffect {
    // The kinds that act on one hero's carried-over state.
    static constexpr std::string_view STATE_HP = "hp";
    static constexpr std::string_view STATE_ENERGY = "energy";
    static constexpr std::string_view STATE_RESURRECTION = "resurrection";

    double value = 0;
    /// Its kind, and its key among the effects that the player owns.
    std::string effect;
    bool isStateEffect = false;
};

/// Something that a buff floor sells.
class TowerBuffDescription : public DescriptionBase {
public:
    static constexpr std::string_view BUFF_TYPE_TEAM = "team";
    static constexpr std::string_view BUFF_TYPE_HERO = "hero";

    explicit TowerBuffDescription(const Json& data);

    std::string name() const override;
    std::string descText() const override;
    /// What is said when it is bought.
    std::string message() const;

    TowerBuffEffect effect;
    ResourceListData cost;
    std::string type;
    int assetAtlas;
    std::string assetTexture;
    /// Null when the data has none.
    ImageDataRef icon;
};

class TowerFloorDescription {
public:
    explicit TowerFloorDescription(const Json& data);

    /// Null when the next chest has no price.
    const ResourceListData* getChestCost(int chestsAlreadyOpened) const;

    /// From 1.
    int floor;
    TowerFloorType type;
    /// 0 unless it is a battle floor.
    int pointReward;

private:
    /// By the chest's number, from 1.
    std::map<int, ResourceListData> _chestCosts;
};

/// What a day's points earn.
struct TowerRewardDescription {
    int id = 0;
    int pointsEarned = 0;
    RewardData reward;
};

/// The tower's buffs, floors and rewards.
class TowerStorage : public DescriptionStorage<TowerBuffDescription> {
public:
    void init(const Json& data) override;

    const TowerBuffDescription* getBuffById(int id) const { return getById(id); }
    std::vector<const TowerBuffDescription*> getBuffListByEffect(std::string_view effect) const;
    /// Null when there is no such floor.
    const TowerFloorDescription* getFloor(int floorId) const;
    /// The battle floors below that one.
    int countBattleFloorsTill(int floorNumber) const;
    /// The lowest first.
    const std::vector<TowerFloorDescription>& getFloorList() const { return _floors; }
    /// The best first.
    const std::vector<TowerRewardDescription>& getRewardList() const { return _rewards; }
    int floorsCount() const { return static_cast<int>(_floors.size()); }
    int maxFloorNumber() const { return floorsCount(); }

private:
    std::vector<TowerFloorDescription> _floors;
    std::vector<TowerRewardDescription> _rewards;
};

class TowerRuleValueObject {
public:
    explicit TowerRuleValueObject(const Json& rule);

    // What a won battle can bring, as a range such as "2-6".
    std::string getDifficultySkullReward(std::optional<TowerBattleDifficulty> difficulty) const;
    std::string getPointReward(int basePointReward) const;
    int getMaxPointReward(int basePointReward) const { return most(basePointReward); }
    int getMaxSkullReward() const { return most(_buffCoinReward); }

    /// The skull coin, in which buffs are paid.
    int buffCoinId;
    int battlegroundAsset;
    int maxSkipFloor;
    /// For each battle floor that is skipped.
    ResourceListData skipCost;

private:
    int most(double base) const;
    std::string range(double base) const;

    double _buffCoinReward;
    /// By the stars of the battle.
    std::vector<double> _rewardMultiplier;
};

/// The tower's rule in the static data.
const TowerRuleValueObject& towerRule();

} // namespace velmora
