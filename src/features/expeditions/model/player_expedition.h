#pragma once

#include "base/property.h"
#include "game/data/reward.h"

namespace velmora {

class ExpeditionValueObject;
class RPCCommandBase;
class CommandExpeditionFarm;

/// One expedition of the player, from the server's record: "id", "slotId", "storyId", "rarity", "power",
/// "duration" and "endTime" (seconds), "reward", "heroes" and "status".
class PlayerExpeditionEntry : public Object {
public:
    static constexpr int STATUS_NEW = 1;
    static constexpr int STATUS_IN_PROGRESS = 2;
    static constexpr int STATUS_READY_TO_FARM = 3;
    static constexpr int STATUS_FARMED = 4;

    PlayerExpeditionEntry() = default;
    explicit PlayerExpeditionEntry(const Json& record);
    ~PlayerExpeditionEntry() override;

    /// The shared empty entry, for an id that no expedition has.
    static PlayerExpeditionEntry& NULL_ENTRY();
    static bool sort_bySlotId(const Ref<PlayerExpeditionEntry>& a, const Ref<PlayerExpeditionEntry>& b) {
        return a->slotId < b->slotId;
    }

    bool isNull() const { return this == &NULL_ENTRY(); }
    bool isNew() const { return status.value() == STATUS_NEW; }
    bool isInProgress() const { return status.value() == STATUS_IN_PROGRESS; }
    bool isReadyToFarm() const { return status.value() == STATUS_READY_TO_FARM; }
    bool isFarmed() const { return status.value() == STATUS_FARMED; }
    bool locksHero(int heroId) const;

    void setInProgress(int64_t endTime, std::vector<int> heroes);
    void setFarmed();
    /// Stops the alarm at the end time.
    void dispose() override;

    int id = 0;
    int slotId = 0;
    int storyId = 0;
    int rarity = 0;
    int power = 0;
    int64_t duration = 0;
    int64_t endTime = 0;
    RewardData reward;
    std::vector<int> heroes;
    IntProperty status{STATUS_NEW};
    BooleanProperty readyToFarm;
    BooleanProperty heroesAreLocked;

private:
    /// Turns ready at the end time, by the game clock's alarm.
    void watchEndTime();
    void onEndTime();
};

/// The player's expeditions, one per slot, ordered by slot id.
class PlayerExpeditionData : public Object {
public:
    using EntryList = std::vector<Ref<PlayerExpeditionEntry>>;

    /// A full team: an expedition starts with no fewer heroes.
    static constexpr int minTeamSizeToStartExpedition = 5;

    /// Something that decides the expeditions' red dot may have changed.
    Signal<> signal_redDotStateChange;

    void init(const Json& raw);
    Ref<RPCCommandBase> requestUpdate();
    Ref<RPCCommandBase> sendHeroes(const PlayerExpeditionEntry& entry, const std::vector<int>& heroes);
    Ref<CommandExpeditionFarm> farm(const ExpeditionValueObject& expedition);

    const VectorProperty<Ref<PlayerExpeditionEntry>>& list() const { return _list; }
    EntryList getExpeditionList() const { return _list.value(); }
    PlayerExpeditionEntry& getExpeditionByHero(int heroId) const;

    // Only the expedition commands call these.
    void updateExpeditions(const Json& raw);
    void handleHeroesSent(int expeditionId, const std::vector<int>& heroes, int64_t endTime);
    void handleFarm(int expeditionId, const Json& newExpedition);

    void dispose() override;

private:
    PlayerExpeditionEntry& findById(int id) const;
    Ref<PlayerExpeditionEntry> watched(const Json& record);
    void clear();
    void onReadyToFarm(const bool&) { signal_redDotStateChange.dispatch(); }

    VectorProperty<Ref<PlayerExpeditionEntry>> _list;
};

} // namespace velmora
