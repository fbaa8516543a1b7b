#pragma once

#include "features/battles/model/multi_battle_result.h"

namespace velmora {

class BattleInstantPlay;
class SpiritEntryValueObject;
class UserInfo;

/// What a row of the statistics shows, in the numbering of the window's tabs.
enum class BattleStatisticKind { Hits, Damage, Heal };

/// One row of the statistics: what a unit, or a side's titan spirit, did, against the battle's largest
/// values.
class BattleStatisticsBaseValueObject : public Object {
public:
    virtual std::string name() const { return ""; }
    /// What the row's portrait shows.
    virtual const Ref<UnitEntryValueObject>& unit() const = 0;

    int damage() const { return stat ? stat->damageDealt : 0; }
    int hits() const { return stat ? stat->damageRecieved : 0; }
    int heal() const { return stat ? stat->healDeal : 0; }
    int value(BattleStatisticKind kind) const;
    /// The largest value of that kind in the battle, on either side, against which the bars are drawn.
    int maximum(BattleStatisticKind kind) const;

    int maxDamage = 0;
    int maxHits = 0;
    int maxHeal = 0;

protected:
    explicit BattleStatisticsBaseValueObject(const BattleDamageStatisticEntry* stat)
        : stat(stat ? std::optional(*stat) : std::nullopt) {}

    /// None for a unit that did nothing the statistics counted, such as one of a wave never reached.
    const std::optional<BattleDamageStatisticEntry> stat;
};

class BattleStatisticsHeroValueObject : public BattleStatisticsBaseValueObject {
public:
    BattleStatisticsHeroValueObject(Ref<UnitEntryValueObject> hero, const BattleDamageStatisticEntry* stat)
        : BattleStatisticsBaseValueObject(stat), hero(std::move(hero)) {}

    std::string name() const override;
    const Ref<UnitEntryValueObject>& unit() const override { return hero; }
    unsigned power() const;

    /// The unit as the battle's result lists it.
    const Ref<UnitEntryValueObject> hero;
};

class BattleStatisticsSpiritValueObject : public BattleStatisticsBaseValueObject {
public:
    BattleStatisticsSpiritValueObject(Ref<SpiritEntryValueObject> entry,
                                      const BattleDamageStatisticEntry& statistics);

    std::string name() const override;
    const Ref<UnitEntryValueObject>& unit() const override { return _unit; }

    /// A spirit has the stars and level of the first titan of its element.
    const Ref<SpiritEntryValueObject> entry;

private:
    const Ref<UnitEntryValueObject> _unit;
};

/// What the statistics window shows of a battle.
class BattleStatisticsValueObject : public Object {
public:
    using Rows = std::vector<Ref<BattleStatisticsHeroValueObject>>;

    bool attackerWin = false;
    Ref<UserInfo> attacker;
    Ref<UserInfo> defender;

    explicit BattleStatisticsValueObject(const MultiBattleResult& result);

    static Ref<BattleStatisticsValueObject> create(const MultiBattleResult& result, bool attackerWin,
                                                   Ref<UserInfo> attacker = {}, Ref<UserInfo> defender = {});
    static Ref<BattleStatisticsValueObject> createFromInstantReplay(const BattleInstantPlay& replay);

    bool hasSpirits() const { return _statistics.attackers.spirit || _statistics.defenders.spirit; }
    bool needHeader() const { return attacker && defender; }
    /// A row for each unit of the side, the most damage first.
    const Rows& attackerTeamStats() const { return _attackerTeamStats; }
    const Rows& defenderTeamStats() const { return _defenderTeamStats; }
    /// Null for a side without a spirit, or whose spirit has no titan of its element.
    const Ref<BattleStatisticsSpiritValueObject>& attackerSpiritStats() const { return _attackerSpirit; }
    const Ref<BattleStatisticsSpiritValueObject>& defenderSpiritStats() const { return _defenderSpirit; }

private:
    const BattleDamageStatistics _statistics;
    Rows _attackerTeamStats;
    Rows _defenderTeamStats;
    Ref<BattleStatisticsSpiritValueObject> _attackerSpirit;
    Ref<BattleStatisticsSpiritValueObject> _defenderSpirit;
};

} // namespace velmora
