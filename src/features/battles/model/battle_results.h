#pragma once

#include "features/battles/model/multi_battle_result.h"

#include <cstdint>

namespace velmora {

class UserInfo;

/// A battle's outcome on its way to the window that shows it.
class BattleResultValueObject : public Object {
public:
    BattleResultValueObject() = default;
    explicit BattleResultValueObject(Ref<MultiBattleResult> outcome)
        : stars(outcome->stars()), win(outcome->victory()), result(std::move(outcome)) {}

    bool timeIsUp() const { return result && result->timesUp(); }

    /// The server's record that it was read from, if any.
    Json source;
    int stars = 0;
    bool win = false;
    Ref<MultiBattleResult> result;
    /// Server times, known for the entries of a log.
    int64_t startTime = 0;
    int64_t endTime = 0;
};

using TowerBattleResultValueObject = BattleResultValueObject;
using DungeonBattleResultValueObject = BattleResultValueObject;
using ClanWarBattleResultValueObject = BattleResultValueObject;

class MissionBattleResultValueObject : public BattleResultValueObject {
public:
    using BattleResultValueObject::BattleResultValueObject;

    RewardData reward;
};

/// Something that a log orders by time.
class ITimeData {
public:
    virtual ~ITimeData() = default;
    virtual int64_t time() const = 0;
};

class ArenaBattleResultValueObject : public BattleResultValueObject, public ITimeData {
public:
    /// From the answer to an attack.
    static Ref<ArenaBattleResultValueObject> parseArenaCommandResult(const Json& answer);
    /// From a stored battle.
    static Ref<ArenaBattleResultValueObject> parseArenaLogEntry(const Json& entry);

    std::string replayId;
    std::optional<ResourceListData> reward;
    int oldPlace = 0;
    int newPlace = 0;
    /// The server disowned the battle, so it has no places, stars or points.
    bool invalid = false;
    /// The ids of the attacked and of the attacking player.
    std::string typeId;
    std::string userId;
    Ref<UserInfo> attacker;
    Ref<UserInfo> defender;
    int points = 0;
    int pointsDelta = 0;

    /// What a log orders its entries by: the end of the battle.
    int64_t time() const override { return endTime; }
};

} // namespace velmora
