#pragma once

#include "features/battles/model/battle_results.h"
#include "features/campaign/model/player_missions.h"
#include "features/heroes/model/player_hero_entry.h"
#include "game/server/cost_command.h"

namespace velmora {

class BattleExpectant;
class CommandBattleGetReplay;

/// The mission battle that is being fought.
class PlayerMissionBattle : public Object {
public:
    PlayerMissionBattle(const MissionDescription& mission, PlayerHeroList heroes)
        : desc(&mission), id(mission.id), heroes(std::move(heroes)) {}

    const MissionDescription* const desc;
    const int id;
    const PlayerHeroList heroes;
    /// Won before this battle.
    bool isReplay = false;
};

/// Asks for a mission's battle. Making it opens the battle's preloader, which waits for the answer.
class CommandMissionStart : public CostCommand {
public:
    CommandMissionStart(const MissionDescription& mission, const PlayerHeroList& heroes);

    const MissionDescription* mission() const { return _mission; }

    /// The server keeps the team that an accepted start names, and so does the client.
    void clientExecute(Player& player) override;

private:
    const MissionDescription* _mission;
    const UnitList _team;
    Ref<BattleExpectant> _expectant;
};

/// Submits the battle that is being fought. The win cost is paid only after a win.
class CommandMissionEnd : public CostCommand {
public:
    explicit CommandMissionEnd(Ref<MultiBattleResult> result);

    const PlayerMissionBattle& battle() const { return *_battle; }
    bool victory() const { return _result->victory(); }
    /// Null unless the server took the battle.
    MissionBattleResultValueObject* battleResult() const { return _battleResult; }
    /// The server answered with an error, so the battle counts for nothing.
    bool rejected() const { return body()["error"].hasValue(); }

    void clientExecute(Player& player) override;

private:
    Ref<PlayerMissionBattle> _battle;
    Ref<MultiBattleResult> _result;
    Ref<MissionBattleResultValueObject> _battleResult;
};

/// Repeats a mission won with three stars, `times` over, without a battle.
class CommandMissionRaid : public CostCommand {
public:
    /// What `times` runs cost: the whole cost of each, and at VIP level 0 the raid tickets as well.
    static ResourceListData raidCost(const MissionDescription& mission, int times, const Player& player);

    CommandMissionRaid(const MissionDescription& mission, int times);

    const MissionDescription& mission() const { return *_mission; }
    int times() const { return _times; }
    /// One reward a run, in the order of the answer.
    const std::vector<RewardData>& rewardList() const { return _rewardList; }
    /// What the raid as a whole brings besides.
    const RewardData& raidReward() const { return _raidReward; }

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

private:
    const MissionDescription* _mission;
    int _times;
    std::vector<RewardData> _rewardList;
    RewardData _raidReward;
};

/// Buys back the tries of an elite mission, at the price of today's next purchase.
class CommandMissionBuyTries : public CostCommand {
public:
    explicit CommandMissionBuyTries(PlayerEliteMissionEntry& entry);

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

private:
    Ref<PlayerEliteMissionEntry> _entry;
};

class CommandMissionBuyRaidTickets : public CostCommand {
public:
    static constexpr const char* CMD_NAME = "missionBuyRaidTickets";

    CommandMissionBuyRaidTickets();

    void clientExecute(Player& player) override;
};

/// What the victory window of a mission is opened with.
struct MissionVictory {
    Ref<MissionBattleResultValueObject> result;
    /// The playable that the mission has brought, if any.
    Ref<class PlayableData> playable;
    /// The mission replayed, on whose world the map comes back; none for where the campaign goes on.
    const MissionDescription* replayed = nullptr;
};

/// What the defeat window of a mission is opened with.
struct MissionDefeat {
    Ref<BattleResultValueObject> result;
    /// The map comes back on its world.
    const MissionDescription* mission = nullptr;
};

/// Everything that the player can do with missions: `core().commandManager->mission`.
class MissionCommandList : public Object {
public:
    Ref<CommandMissionStart> missionStart(const MissionDescription& mission, const PlayerHeroList& heroes);
    /// Sends the refresh of the playables right after it.
    Ref<CommandMissionEnd> missionEnd(Ref<MultiBattleResult> result);
    /// Sends the refresh of the playables right before it.
    Ref<CommandMissionRaid> missionRaid(const MissionDescription& mission, int times);
    Ref<CommandMissionBuyTries> missionBuyEliteTries(PlayerEliteMissionEntry& entry);
    Ref<CommandMissionBuyRaidTickets> buyRaidTickets();
    /// Says so when the battle is no longer stored.
    Ref<CommandBattleGetReplay> battleGetReplay(const std::string& replayId, const std::string& playerId);
};

} // namespace velmora
