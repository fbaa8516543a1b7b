#pragma once

#include "features/battles/model/multi_battle_result.h"

namespace velmora {

class BattleInstantPlay;
class UserInfo;

enum class BattleStatisticKind { Hits, Damage, Heal };

/// One row of the statistics: a unit, or a side's titan spirit.
struct BattleStatisticsRow {
    std::string name() const;
    int value(BattleStatisticKind kind) const;

    BattleDamageStatisticEntry stat;
    /// A spirit has the stars and level of the first titan of its element.
    Ref<UnitEntryValueObject> hero = {};
};

struct BattleStatisticsSide {
    /// One row for each kind of unit, the most damage first.
    std::vector<BattleStatisticsRow> team;
    std::optional<BattleStatisticsRow> spirit;
};

/// What the statistics window shows of a battle.
class BattleStatisticsValueObject : public Object {
public:
    bool attackerWin = false;
    Ref<UserInfo> attacker;
    Ref<UserInfo> defender;
    const BattleStatisticsSide attackerSide;
    const BattleStatisticsSide defenderSide;

    explicit BattleStatisticsValueObject(const MultiBattleResult& result);

    static Ref<BattleStatisticsValueObject> create(const MultiBattleResult& result, bool attackerWin,
                                                   Ref<UserInfo> attacker = {}, Ref<UserInfo> defender = {});
    static Ref<BattleStatisticsValueObject> createFromInstantReplay(const BattleInstantPlay& replay);

    bool hasSpirits() const { return _statistics.attackers.spirit || _statistics.defenders.spirit; }
    bool needHeader() const { return attacker && defender; }
    /// The largest value of that kind on either side, against which the bars are drawn.
    int maximum(BattleStatisticKind kind) const;

private:
    BattleDamageStatistics _statistics;
};

} // namespace velmora
