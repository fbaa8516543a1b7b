#include "features/battles/model/battle_statistics.h"

#include "features/artifacts/model/titan_artifact_description.h"
#include "features/battles/model/instant_battle.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/titans/model/titan_value_object.h"
#include "game/data/data_storage.h"

#include <algorithm>
#include <set>

namespace velmora {
namespace {

int valueOf(const BattleDamageStatisticEntry& entry, BattleStatisticKind kind) {
    switch (kind) {
    case BattleStatisticKind::Hits: return entry.damageRecieved;
    case BattleStatisticKind::Heal: return entry.healDeal;
    default: return entry.damageDealt;
    }
}

std::optional<BattleStatisticsRow> spiritRow(const MultiBattleResult::Units& units,
                                             const BattleDamageStatisticEntry& spirit) {
    for (const Ref<UnitEntryValueObject>& unit : units) {
        const auto* titan = as<TitanEntry>(unit->entry());
        if (titan && titan->raw().element.element == spirit.element)
            return BattleStatisticsRow{
                .stat = spirit,
                .hero = make<SpiritEntryValueObject>(
                    DataStorage::titanArtifact().getSpiritByElement(spirit.element), titan->raw().element)};
    }
    return {};
}

BattleStatisticsSide sideOf(const MultiBattleResult::Units& units,
                            const BattleDamageStatisticTeamEntry& totals) {
    BattleStatisticsSide side;
    std::set<int> listed;
    for (const Ref<UnitEntryValueObject>& unit : units) {
        const BattleDamageStatisticEntry* stat = totals.getStat(unit->id());
        if (listed.insert(unit->id()).second)
            side.team.push_back({stat ? *stat : BattleDamageStatisticEntry(), unit});
    }
    std::ranges::stable_sort(side.team, std::greater(), [](const auto& row) { return row.stat.damageDealt; });
    if (totals.spirit)
        side.spirit = spiritRow(units, *totals.spirit);
    return side;
}

} // namespace

std::string BattleStatisticsRow::name() const {
    return hero ? hero->name() : "";
}

int BattleStatisticsRow::value(BattleStatisticKind kind) const {
    return valueOf(stat, kind);
}

BattleStatisticsValueObject::BattleStatisticsValueObject(const MultiBattleResult& result)
    : attackerSide(sideOf(result.attackers, result.battleStatistics.attackers)),
      defenderSide(sideOf(result.defenders, result.battleStatistics.defenders)),
      _statistics(result.battleStatistics) {}

Ref<BattleStatisticsValueObject> BattleStatisticsValueObject::create(const MultiBattleResult& result,
                                                                     bool attackerWin, Ref<UserInfo> attacker,
                                                                     Ref<UserInfo> defender) {
    auto statistics = make<BattleStatisticsValueObject>(result);
    statistics->attackerWin = attackerWin;
    statistics->attacker = std::move(attacker);
    statistics->defender = std::move(defender);
    return statistics;
}

Ref<BattleStatisticsValueObject>
BattleStatisticsValueObject::createFromInstantReplay(const BattleInstantPlay& replay) {
    return create(*replay.result(), replay.result()->victory(), replay.attackerInfo, replay.defenderInfo);
}

int BattleStatisticsValueObject::maximum(BattleStatisticKind kind) const {
    int largest = 0;
    for (const BattleDamageStatisticTeamEntry* side : {&_statistics.attackers, &_statistics.defenders}) {
        for (const BattleDamageStatisticEntry& entry : side->team)
            largest = std::max(largest, valueOf(entry, kind));
        if (side->spirit)
            largest = std::max(largest, valueOf(*side->spirit, kind));
    }
    return largest;
}

} // namespace velmora
