#pragma once

#include "features/tower/model/tower_description.h"
#include "game/player/user_info.h"

namespace velmora {

/// The floor that the player stands on, as the server's tower state describes it.
class PlayerTowerFloor : public Object {
public:
    /// `canProceed` may have changed.
    Signal<> signal_updateCanProceed;

    /// Set by the tower model on floor 1 when the full-skip button belongs there.
    bool canAddValkyrie = false;
    bool mayFullSkip = false;

    virtual void parseRawData(const Json&) {}
    virtual void updateDescription(const TowerFloorDescription* description) { _description = description; }
    const TowerFloorDescription* description() const { return _description; }

    virtual bool canProceed() const { return true; }
    virtual bool canInteract() const { return true; }
    virtual std::optional<TowerFloorType> type() const { return std::nullopt; }

protected:
    const TowerFloorDescription* _description = nullptr;
};

/// One unit of an enemy team.
struct TowerEnemyUnit {
    int id = 0;
    int level = 0;
    int star = 0;
    int color = 0;
    int power = 0;
};

/// One of the two teams that a battle floor offers.
class PlayerTowerBattleEnemy : public Object {
public:
    /// `owner` is the record of "users" under the enemy's "userId", absent when there is none.
    PlayerTowerBattleEnemy(const Json& owner, const Json& enemy, TowerBattleDifficulty difficulty,
                           int basePointReward);

    const TowerBattleDifficulty difficulty;
    const std::string userId;
    /// Null when the state names no owner.
    const Ref<UserInfo> owner;
    const std::vector<TowerEnemyUnit> units;
    const int power;
    // The most that beating it can bring.
    const int maxPointReward;
    const int maxSkullReward;
};

class PlayerTowerBattleFloor : public PlayerTowerFloor {
public:
    static constexpr int STATE_SELECT_ENEMY = 0;
    static constexpr int STATE_BATTLE = 1;
    static constexpr int STATE_COMPLETE = 2;

    void parseRawData(const Json& data) override;
    void updateState(const Json& data);
    /// Fixes the difficulty; none changes nothing.
    void chooseDifficulty(std::optional<TowerBattleDifficulty> difficulty);
    void setCompleted();

    int state() const { return _state; }
    std::optional<TowerBattleDifficulty> difficulty() const { return _difficulty; }
    /// Null until a state with enemies has been read.
    PlayerTowerBattleEnemy* normalEnemy() const { return _normalEnemy; }
    PlayerTowerBattleEnemy* hardEnemy() const { return _hardEnemy; }
    PlayerTowerBattleEnemy* enemy(TowerBattleDifficulty difficulty) const {
        return difficulty == TowerBattleDifficulty::NORMAL ? normalEnemy() : hardEnemy();
    }
    bool difficultySelected() const { return _state > STATE_SELECT_ENEMY; }
    bool canFight() const { return _state == STATE_BATTLE; }
    bool completed() const { return _state == STATE_COMPLETE; }

    bool canProceed() const override { return completed(); }
    bool canInteract() const override { return !completed(); }
    std::optional<TowerFloorType> type() const override { return TowerFloorType::BATTLE; }

private:
    int _state = STATE_SELECT_ENEMY;
    std::optional<TowerBattleDifficulty> _difficulty;
    Ref<PlayerTowerBattleEnemy> _normalEnemy;
    Ref<PlayerTowerBattleEnemy> _hardEnemy;
};

class PlayerTowerChestEntry : public Object {
public:
    Signal<> signal_updated;
    /// The price of the next chest has changed, since another chest was opened.
    Signal<> signal_costUpdated;

    PlayerTowerChestEntry() = default;
    explicit PlayerTowerChestEntry(const Json& record) { parseRawData(record); }

    void parseRawData(const Json& record);
    void updateWithReward(std::optional<RewardData> reward, bool opened, double critMultiplier = 1);

    /// Its place on the floor, from 0.
    int num = 0;
    bool opened = false;
    double critMultiplier = 1;
    /// Only for an opened chest.
    std::optional<RewardData> reward;
};

class PlayerTowerChestFloor : public PlayerTowerFloor {
public:
    void parseRawData(const Json& data) override;
    void updateChestReward(int chestNum, std::optional<RewardData> reward, bool opened,
                           double critMultiplier = 1);

    const std::vector<Ref<PlayerTowerChestEntry>>& chests() const { return _chests; }
    /// Gold, tower coins and an item, in that order.
    const std::vector<RewardData>& rewards() const { return _rewards; }
    int chestsOpened() const;

    /// On the top floor the climb ends.
    bool canProceed() const override;
    std::optional<TowerFloorType> type() const override { return TowerFloorType::CHEST; }

private:
    std::vector<Ref<PlayerTowerChestEntry>> _chests;
    std::vector<RewardData> _rewards;
};

class PlayerTowerBuffEntry : public Object {
public:
    Signal<> signal_updated;

    PlayerTowerBuffEntry() = default;
    explicit PlayerTowerBuffEntry(const Json& record) { parseRawData(record); }

    void parseRawData(const Json& record);
    /// A buff of type "hero" is bought for one chosen hero.
    bool needHeroSelection() const;

    /// Null for a buff that the static data lacks.
    const TowerBuffDescription* buff = nullptr;
    int id = 0;
    bool bought = false;
};

class PlayerTowerBuffFloor : public PlayerTowerFloor {
public:
    void parseRawData(const Json& data) override;
    /// From now on the floor may be left: its window has been seen.
    void updateCanProceed();

    const std::vector<Ref<PlayerTowerBuffEntry>>& buffs() const { return _buffs; }

    bool canProceed() const override { return _canProceed; }
    std::optional<TowerFloorType> type() const override { return TowerFloorType::BUFF; }

private:
    std::vector<Ref<PlayerTowerBuffEntry>> _buffs;
    bool _canProceed = false;
};

} // namespace velmora
