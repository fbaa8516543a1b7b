#pragma once

#include "base/json.h"
#include "base/object.h"
#include "game/data/reward.h"

#include <optional>

namespace velmora {

class UnitEntryValueObject;

namespace battle {
class BattleData;
class BattleTeamDescription;
} // namespace battle

/// What one unit, or one titan spirit, did in a battle.
struct BattleDamageStatisticEntry {
    int id = 0;
    int heroId = 0;
    /// Only a spirit has one.
    std::string element = {};
    int damageDealt = 0;
    int damageRecieved = 0;
    int healDeal = 0;
};

/// The totals of one side: an entry for each of its units, in the order of their teams, wave after wave, so
/// that two units of one kind have an entry each.
struct BattleDamageStatisticTeamEntry {
    /// The first entry of that kind, or the one behind `occurrence` others of it; null for none.
    const BattleDamageStatisticEntry* getStat(int heroId, int occurrence = 0) const;
    void add(const battle::BattleTeamDescription& side);

    std::vector<BattleDamageStatisticEntry> team;
    std::optional<BattleDamageStatisticEntry> spirit;
};

struct BattleDamageStatistics {
    /// From `{"attackers": {hero id: damage}, "defenders": {...}}`.
    static BattleDamageStatistics deserialize(const Json& object);

    /// Takes in a finished wave.
    void add(const battle::BattleData& wave);

    BattleDamageStatisticTeamEntry attackers;
    BattleDamageStatisticTeamEntry defenders;
};

/// The outcome of a battle over all its waves: what its end request sends, and what its windows show.
class MultiBattleResult : public Object {
public:
    using Units = std::vector<Ref<UnitEntryValueObject>>;

    Units attackers;
    /// Of all waves.
    Units defenders;
    BattleDamageStatistics battleStatistics;

    void parseAttackers(const Json& teamData) { append(attackers, teamData); }
    void parseDefenders(const Json& teamData) { append(defenders, teamData); }
    void addBattleProgress(Json waveResult) { _progress.push(std::move(waveResult)); }
    void addBattleLog(std::string log) { _logs.push_back(std::move(log)); }
    void setVictory(int stars);
    /// A battle is over when a team has fallen, and not when its time has run out.
    void setDefeat(bool battleIsOver);
    void setReward(RewardData reward) { _reward = std::move(reward); }

    /// The end request's "result".
    Json result() const { return Json::object({{"win", _isVictory}, {"stars", _stars}}); }
    /// The end request's "progress": one entry for each wave that was fought.
    const Json& progress() const { return _progress; }
    bool victory() const { return _isVictory; }
    /// -1 until there is a verdict.
    int stars() const { return _stars; }
    /// Meaningful after a defeat.
    bool timesUp() const { return !_battleIsOver; }
    const std::optional<RewardData>& reward() const { return _reward; }
    /// One line for each wave.
    std::string getBattleLog() const;

private:
    static void append(Units& units, const Json& teamData);

    Json _progress = Json::array();
    std::vector<std::string> _logs;
    std::optional<RewardData> _reward;
    int _stars = -1;
    bool _isVictory = false;
    bool _battleIsOver = false;
};

} // namespace velmora
