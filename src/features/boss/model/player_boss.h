#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/object.h"
#include "base/property.h"
#include "base/signal.h"
#include "game/data/reward.h"

#include <map>
#include <optional>

namespace velmora {

class BattleExpectant;
class BattleThread;
class BossTypeDescription;
class HeroDescription;
class InventoryItem;
class CommandBossEndBattle;
class CommandBossOpenChest;
class PlayerHeroEntry;
struct BossLevelDescription;
class Player;
class PlayerRefillableEntry;

/// The keys under which the boss's windows are opened, so that the model need not know them.
struct BossWindowKeys {
    /// Take the end command of a won or a lost battle.
    static constexpr const char* VICTORY = "bossVictory";
    static constexpr const char* DEFEAT = "bossDefeat";
    /// Takes the boss's entry.
    static constexpr const char* CHEST = "bossChest";
};

/// The rewards that the server lists for a boss's chests.
class BossPossibleRewardValueObject : public Object {
public:
    explicit BossPossibleRewardValueObject(const Json& raw);

    const Json& raw() const { return _raw; }
    bool oneItem() const { return _rewards.size() == 1; }
    const std::vector<RewardData>& rewards() const { return _rewards; }
    /// The first item that each of the first three rewards shows; null for a missing one or one that shows
    /// nothing.
    Ref<InventoryItem> possibleRewardItem1() const { return firstItem(0); }
    Ref<InventoryItem> possibleRewardItem2() const { return firstItem(1); }
    Ref<InventoryItem> possibleRewardItem3() const { return firstItem(2); }
    /// A hero among the rewards, the last one found; null when there is none.
    const HeroDescription* heroDescription() const;

private:
    Ref<InventoryItem> firstItem(size_t index) const;

    Json _raw;
    std::vector<RewardData> _rewards;
};

/// One boss's progress on its map.
class PlayerBossEntry : public Object {
public:
    PlayerBossEntry() = default;
    explicit PlayerBossEntry(const Json& raw) { update(raw); }

    const BossTypeDescription* type() const { return _type; }
    const BossLevelDescription* level() const { return _level; }
    const IntProperty& bossMapId() const { return _bossMapId; }
    const IntProperty& chestMapId() const { return _chestMapId; }
    const BooleanProperty& chestsAreSkipped() const { return _chestsAreSkipped; }
    /// Null while the server names no price.
    const std::optional<ResourceListData>& chestCost() const { return _chestCost; }
    bool mayOpenChest() const { return _mayOpenChest; }
    /// Null until the first entry with a "chests" list.
    const Ref<BossPossibleRewardValueObject>& possibleReward() const { return _possibleReward; }

    Signal<> signal_update;
    Signal<CommandBossOpenChest&> signal_chestOpened;

    void update(const Json& raw);
    void handleOpenedChest(CommandBossOpenChest& command) { signal_chestOpened.dispatch(command); }
    void skipChests() { _chestsAreSkipped.setValue(true); }
    /// After a victory the chests of the new entry are offered again.
    void setupChestsState();

private:
    const BossTypeDescription* _type = nullptr;
    const BossLevelDescription* _level = nullptr;
    IntProperty _bossMapId;
    IntProperty _chestMapId;
    BooleanProperty _chestsAreSkipped;
    std::optional<ResourceListData> _chestCost;
    bool _mayOpenChest = true;
    Ref<BossPossibleRewardValueObject> _possibleReward;
};

/// `Player::boss`: the bosses of today, the progress with every boss, the tries and the chest information.
class PlayerBossData : public Object {
public:
    explicit PlayerBossData(Player& owner) : _owner(owner) {}

    /// Runs while a login's result is applied, so once per login.
    void init();

    PlayerRefillableEntry* tries() const;
    PlayerRefillableEntry* cooldown() const;
    const Property<PlayerBossEntry*>& currentBoss() const { return _currentBoss; }
    const BooleanProperty& canChangeBoss() const { return _canChangeBoss; }
    int starmoneySpent() const { return _starmoneySpent; }
    IExpectant ready() const { return _ready; }
    bool hasSelectedBoss() const { return _currentBoss.value() != nullptr; }
    bool hasFreeChest(int bossId) const;

    Signal<> update;
    Signal<> chestUpdate;

    /// Ignored for a boss that is not on offer today.
    void action_selectBoss(const BossTypeDescription& bossType);
    void action_skipChestsLocal();
    int getLevelByBoss(const BossTypeDescription& boss) const;
    bool isBossAvailableToday(const BossTypeDescription& bossType) const {
        return getBoss(bossType) != nullptr;
    }
    const std::vector<PlayerBossEntry*>& getTodayBosses() const { return _today; }
    PlayerBossEntry* getBoss(const BossTypeDescription& bossType) const;
    /// Null for an id that no timetable boss has.
    PlayerBossEntry* getEntry(int bossId) const;

    void reset(const Json& raw) { updateCurrent(raw); }
    void requestUpdate();
    /// Opens the battle for the attack command, which then asks for it.
    void startBattle(const std::vector<Ref<PlayerHeroEntry>>& team, const BossTypeDescription& bossType,
                     Ref<BattleExpectant> battleExpectant);

    // For the boss commands.
    void updateAll(const Json& list);
    void updateCurrent(const Json& raw);
    void updateChestInfo(const Json& raw);

private:
    void requestAll();
    void onBattleComplete(BattleThread& thread);
    void onBattleEnd(CommandBossEndBattle& end);

    Player& _owner;
    std::vector<Ref<PlayerBossEntry>> _entries;
    std::vector<PlayerBossEntry*> _today;
    Property<PlayerBossEntry*> _currentBoss;
    BooleanProperty _canChangeBoss;
    int _starmoneySpent = 0;
    std::map<int, bool> _freeChests;
    Expectant _ready;
};

} // namespace velmora
