#pragma once

#include "features/campaign/model/mission_description.h"
#include "features/heroes/model/player_hero_entry.h"
#include "game/player/refillables.h"

namespace velmora {

class BattleExpectant;
class BattleThread;
class CommandMissionEnd;
class PlayerMissionBattle;

/// The tries that one elite mission has left today.
class PlayerEliteMissionRefillableEntry : public PlayerRefillableEntry {
public:
    /// Reads "triesSpent" and "resetToday" of the mission's record; without them nothing has been used.
    PlayerEliteMissionRefillableEntry(const Json& record, const Player& player);

    /// Applies a bought refill, which brings all tries back.
    void refill() { set(0, refillCount() + 1); }
    /// Takes the new day's count from the mission's record.
    void reset(const Json& record) { set(record["triesSpent"].asInt(), record["resetToday"].asInt()); }

private:
    void set(int triesSpent, int refills);
};

/// The player's progress on a mission that has been fought; with no stars, it has never been won.
class PlayerMissionEntry : public Object {
public:
    Signal<PlayerMissionEntry&> signal_updateProgress;

    PlayerMissionEntry(const MissionDescription& desc, const Json& record)
        : _desc(desc), _stars(record["stars"].asInt()) {}

    const MissionDescription* desc() const { return &_desc; }
    int id() const { return _desc.id; }
    int stars() const { return _stars; }
    /// Stars never go down.
    void updateProgress(const Json& record);

private:
    const MissionDescription& _desc;
    int _stars;
};

class PlayerEliteMissionEntry : public PlayerMissionEntry {
public:
    PlayerEliteMissionEntry(const MissionDescription& desc, const Json& record, const Player& player)
        : PlayerMissionEntry(desc, record),
          eliteTries(make<PlayerEliteMissionRefillableEntry>(record, player)) {}

    bool canRefill() const { return eliteTries->canRefill(); }
    void spendEliteTries(int times = 1) { eliteTries->spend(times); }

    const Ref<PlayerEliteMissionRefillableEntry> eliteTries;
};

/// The player's progress in the campaign: which missions are open, and where an item can be found. It also
/// follows the mission battle that is being fought, from its start to its victory or defeat window.
class PlayerMissionData : public Object {
public:
    /// A mission has been fought for the first time; `signal_missionProgress` follows.
    Signal<PlayerMissionEntry&> signal_newMissionEntry;
    /// A mission's battle has ended, won or lost.
    Signal<PlayerMissionEntry&> signal_missionProgress;

    explicit PlayerMissionData(const Player& player) : _player(player) {}

    /// Takes the answer of "missionGetAll".
    void init(const Json& records);
    /// A new day brings the elite tries back, as many as the records of "missionGetAll" leave.
    void reset(const Json& records);

    // Null for a mission that has never been fought.
    PlayerMissionEntry* getByDesc(const MissionDescription* mission) const;
    PlayerMissionEntry* normalMissionGetById(int id) const;
    PlayerEliteMissionEntry* eliteMissionGetById(int id) const;
    const std::map<int, Ref<PlayerMissionEntry>>& entries() const { return _entries; }

    /// Whether it, or the one before it, has been won. The world's team level is the map's to check.
    bool isMissionAvailable(const MissionDescription* mission) const;
    /// Both are null once the campaign is finished.
    const MissionDescription* getNextPlayableMission() const;
    const WorldMapDescription* getCurrentWorldMap() const;

    std::vector<MissionItemDropValueObject> getItemDropList(const InventoryItemDescription* item) const;
    bool itemIsDropableRightNow(const InventoryItemDescription* item) const;

    bool eliteMissionCanRefill(int id) const;
    void missionEliteRefill(int id);
    void missionRaid(const MissionDescription* mission, int times);
    /// Applies the end of a battle; `result` is its record with "win" and "stars".
    void updateMissionProgress(const MissionDescription& mission, const Json& result);

    /// Opens the battle of a mission that is being started; it runs when the expectant has its record.
    void missionStart(const MissionDescription& mission, const PlayerHeroList& heroes,
                      Ref<BattleExpectant> expectant);
    /// The battle that was started last; null before the first.
    PlayerMissionBattle* currentMission() const { return _currentMission; }

private:
    void onBattleComplete(BattleThread& thread);
    void onBattleRetreat(BattleThread& thread);
    void onMissionEnd(CommandMissionEnd& end);
    PlayerMissionEntry& createEntry(const MissionDescription& mission, const Json& record);
    bool isWon(const MissionDescription* mission) const;
    void spendEliteTries(int id, int times);

    const Player& _player;
    std::map<int, Ref<PlayerMissionEntry>> _entries;
    Ref<PlayerMissionBattle> _currentMission;
};

} // namespace velmora
