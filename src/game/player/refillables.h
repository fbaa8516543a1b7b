#pragma once

#include "base/signal.h"
#include "game/data/refillable_storage.h"
#include "game/data/reward.h"

#include <map>

namespace velmora {

class Player;

/// The player's state of one refillable. The value is worked out on reading, from the amount stored at the
/// last refill point and the time since. Change it through `PlayerRefillableData`.
class PlayerRefillableEntry : public Object {
public:
    /// The client counts a unit this many seconds after the server does, so that it never spends too early.
    static constexpr int CLIENT_REFILL_DELAY = 1;
    static constexpr int UNLIMITED = -1;

    Signal<> signal_update;

    PlayerRefillableEntry(const RefillableDescription& desc, const Player& player);

    /// Takes over the server's state of the entry.
    void init(const Json& serverEntry);
    void spend(int amount);
    void dispose() override;

    int id() const { return _desc.id; }
    const RefillableDescription* desc() const { return &_desc; }

    int value() const;
    /// Time refills stop here; purchases and rewards may go above.
    virtual int maxValue() const;
    /// Seconds until the next unit, 0 at the maximum.
    int refillTimeLeft() const;
    int64_t lastRefill() const { return _lastRefill; }

    /// What a purchase adds.
    int refillAmount() const { return _desc.refillAmount != 0 ? _desc.refillAmount : maxValue(); }
    /// The price of the next purchase.
    virtual ResourceListData refillCost() const;
    /// Purchases made today.
    int refillCount() const { return _refillCount; }
    int maxRefillCount() const;
    bool canRefill() const { return maxRefillCount() == UNLIMITED || _refillCount < maxRefillCount(); }

    /// The lowest VIP level that allows so many purchases a day (by default, as many as were made), or -1.
    int getVipLevelToRefill(int times = -1) const;
    int getVipLevelRefillCount(int vipLevel) const {
        return vipLevel < 0 ? 0 : _desc.maxRefillCountByLevel(vipLevel);
    }
    /// The lowest VIP level that allows more purchases than the player's, or -1.
    int nextVipLevel() const { return getVipLevelToRefill(maxRefillCount() + 1); }

protected:
    const Player& _player;

private:
    friend class PlayerRefillableData;

    void add(int amount);
    /// To a refill point in the server's time, which the client counts from a second later.
    void setLastRefill(int64_t time) { _lastRefill = time + CLIENT_REFILL_DELAY; }
    void setRefillCount(int count) { _refillCount = count; }
    void storeAccrued();
    int64_t nextUnitTime() const;
    void updateAlarm();
    void onAlarm();

    Signal<PlayerRefillableEntry&> signal_timedRefill;
    const RefillableDescription& _desc;
    /// At the refill point, without what time has added since.
    int _amount = 0;
    int64_t _lastRefill = 0;
    int _refillCount = 0;
};

/// Energy, whose maximum grows with the team level.
class PlayerEnergyRefillableEntry : public PlayerRefillableEntry {
public:
    using PlayerRefillableEntry::PlayerRefillableEntry;

    int maxValue() const override;
};

/// The outcome of one use of the alchemy.
struct AlchemyRewardValueObject {
    int costItemCount() const { return cost.starmoney; }
    int rewardItemCount() const { return reward.gold; }

    RewardData reward;
    /// Of the whole request.
    ResourceListData cost;
    int crit = 0;
    int tryNumber = 0;
};

/// The alchemy, which turns gems into gold at the prices of a level table.
class PlayerAlchemyRefillableEntry : public PlayerRefillableEntry {
public:
    using PlayerRefillableEntry::PlayerRefillableEntry;

    ResourceListData refillCost() const override { return getCostForAttempt(refillCount() + 1); }
    ResourceListData getCostForAttempt(int attempt) const;

    /// The results of this session, newest first.
    const std::vector<AlchemyRewardValueObject>& sessionRewards() const { return _sessionRewards; }
    void addRewards(const std::vector<AlchemyRewardValueObject>& results);

private:
    std::vector<AlchemyRewardValueObject> _sessionRewards;
};

/// All of the player's refillables. Every change ignores a null entry.
class PlayerRefillableData : public Object {
public:
    Signal<PlayerRefillableEntry&> signal_update;
    /// The same, for the town chest's free opening only.
    Signal<PlayerRefillableEntry&> signal_chestUpdate;

    explicit PlayerRefillableData(const Player& player) : _player(player) {}

    /// Builds the entries anew from the user object's "refillable".
    void init(const Json& serverList);
    /// Reads the same list at the day reset; entries that it does not name stay as they are.
    void reset(const Json& serverList);

    PlayerRefillableEntry* getById(int id) const;
    PlayerRefillableEntry* getByIdent(std::string_view ident) const;
    PlayerRefillableEntry* stamina() const { return getByIdent(RefillableDescription::STAMINA); }
    PlayerRefillableEntry* skillpoints() const { return getByIdent(RefillableDescription::SKILLPOINT); }
    PlayerAlchemyRefillableEntry* alchemy() const;
    const std::map<int, Ref<PlayerRefillableEntry>>& entries() const { return _entries; }

    void spend(PlayerRefillableEntry* entry, int amount);
    /// Spends the whole value, which starts a cooldown.
    void empty(PlayerRefillableEntry* entry);
    /// Counts a purchase and adds what it buys.
    void refill(PlayerRefillableEntry* entry);
    void add(PlayerRefillableEntry* entry, int amount);

    // These take the id of the refillable that counts the free openings, a chest's `freeRefill`.
    void freeChestOpen(int freeRefillId);
    /// The next free opening comes one whole interval after this one.
    void freeLootBoxOpen(int freeRefillId);
    void tutorialDropChestTimer(int freeRefillId);
    bool hasFreeChests() const;

private:
    void createEntry(const Json& serverEntry);
    void onChanged(PlayerRefillableEntry& entry);
    void onLevelChange();
    PlayerRefillableEntry* townChestEntry() const;

    const Player& _player;
    std::map<int, Ref<PlayerRefillableEntry>> _entries;
};

} // namespace velmora
