/*
 * Lays out a battle's totals as rows for display. The constructor copies the totals, finds the
 * largest values over both sides, and builds the unit rows and spirit row of each side against
 * that one `Maxima`, so that the bars of both sides share a scale. A row keeps its own copy of its
 * entry and of the maxima, so it shows the battle as it stood when the row was made.
 */
#include "features/battles/model/battle_statistics.h"

#include "features/artifacts/model/titan_artifact_description.h"
#include "features/battles/model/instant_battle.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/titans/model/titan_value_object.h"
#include "game/data/data_storage.h"

#include <algorithm>
#include <map>

namespace velmora {
namespace {

int valueOf(const BattleDamageStatisticEntry& entry, BattleStatisticKind kind) {
    switch (kind) {
    case BattleStatisticKind::Hits: return entry.damageRecieved;
    case BattleStatisticKind::Heal: return entry.healDeal;
    // Damage lands here, as would a kind that is added without a case of its own.
    default: return entry.damageDealt;
    }
}

// The largest damage, hits and heal, each found on its own, so they may come from different units:
// damage 500 with hits 90 and damage 200 with hits 300 give 500 and 300. A battle without entries
// leaves them at 0, so test a maximum before dividing by it.
struct Maxima {
    int damage = 0;
    int hits = 0;
    int heal = 0;

    explicit Maxima(const BattleDamageStatistics& statistics) {
        for (const BattleDamageStatisticTeamEntry* side : {&statistics.attackers, &statistics.defenders}) {
            for (const BattleDamageStatisticEntry& entry : side->team)
                take(entry);
            // Spirits count towards the same maxima as units, so a strong spirit shortens the
            // units' bars.
            if (side->spirit)
                take(*side->spirit);
        }
    }

    void take(const BattleDamageStatisticEntry& entry) {
        damage = std::max(damage, entry.damageDealt);
        hits = std::max(hits, entry.damageRecieved);
        heal = std::max(heal, entry.healDeal);
    }

    template <class Row>
    Ref<Row> give(Ref<Row> row) const {
        row->maxDamage = damage;
        row->maxHits = hits;
        row->maxHeal = heal;
        return row;
    }
};

/// Each unit of the list has its row, in the order of most damage dealt. A unit is paired with its own entry:
/// the entries keep the order of the units, so the second unit of a kind has the second entry of that kind.
BattleStatisticsValueObject::Rows rowsOf(const MultiBattleResult::Units& units,
                                         const BattleDamageStatisticTeamEntry& totals, const Maxima& maxima) {
    BattleStatisticsValueObject::Rows rows;
    // Counts the units of each id met so far. For the ids 7, 9, 7 the loop asks for entry 0 of 7,
    // entry 0 of 9 and entry 1 of 7, as a new key starts at 0 and the postfix increment hands over
    // the old count.
    std::map<int, int> seen;
    for (const Ref<UnitEntryValueObject>& unit : units)
        rows.push_back(maxima.give(
            make<BattleStatisticsHeroValueObject>(unit, totals.getStat(unit->id(), seen[unit->id()]++))));
    // Must follow the pairing, which relies on the units' own order. Units with equal damage keep
    // that order, and a unit without an entry sorts as 0 damage.
    std::ranges::stable_sort(rows, std::greater(), &BattleStatisticsBaseValueObject::damage);
    return rows;
}

/// The side's spirit totals, shown with the stars and level of the side's first titan of the spirit's
/// element.
Ref<BattleStatisticsSpiritValueObject> spiritRowOf(const MultiBattleResult::Units& units,
                                                   const BattleDamageStatisticTeamEntry& totals,
                                                   const Maxima& maxima) {
    if (!totals.spirit)
        return nullptr;
    for (const Ref<UnitEntryValueObject>& unit : units) {
        // Units whose entry is no `TitanEntry` are passed over.
        const auto* titan = as<TitanEntry>(unit->entry());
        if (titan && titan->raw().element.element == totals.spirit->element)
            return maxima.give(make<BattleStatisticsSpiritValueObject>(
                make<SpiritEntryValueObject>(
                    DataStorage::titanArtifact().getSpiritByElement(totals.spirit->element),
                    titan->raw().element),
                *totals.spirit));
    }
    // The totals have a spirit but no titan lends it stars and level, so it gets no row.
    // `hasSpirits()` is still true then, so test the row itself for null.
    return nullptr;
}

} // namespace

int BattleStatisticsBaseValueObject::value(BattleStatisticKind kind) const {
    return stat ? valueOf(*stat, kind) : 0;
}

int BattleStatisticsBaseValueObject::maximum(BattleStatisticKind kind) const {
    switch (kind) {
    case BattleStatisticKind::Hits: return maxHits;
    case BattleStatisticKind::Heal: return maxHeal;
    default: return maxDamage;
    }
}

std::string BattleStatisticsHeroValueObject::name() const {
    return hero->name();
}

unsigned BattleStatisticsHeroValueObject::power() const {
    // A negative power is raised to 0 first, as the cast alone would turn -1 into a huge number.
    return static_cast<unsigned>(std::max(0, hero->getPower()));
}

// In the initialisers `entry` means the parameter, which is copied to the member before it is
// moved into `_unit`. Both then refer to one object; `_unit` exists because `unit()` must return a
// reference to a `Ref` of the base type.
BattleStatisticsSpiritValueObject::BattleStatisticsSpiritValueObject(
    Ref<SpiritEntryValueObject> entry, const BattleDamageStatisticEntry& statistics)
    : BattleStatisticsBaseValueObject(&statistics), entry(entry), _unit(std::move(entry)) {}

std::string BattleStatisticsSpiritValueObject::name() const {
    return entry->name();
}

BattleStatisticsValueObject::BattleStatisticsValueObject(const MultiBattleResult& result)
    : _statistics(result.battleStatistics) {
    // Needs both sides' totals before the first row is made, since `give` copies the values into
    // each row.
    const Maxima maxima(_statistics);
    _attackerTeamStats = rowsOf(result.attackers, _statistics.attackers, maxima);
    _attackerSpirit = spiritRowOf(result.attackers, _statistics.attackers, maxima);
    _defenderTeamStats = rowsOf(result.defenders, _statistics.defenders, maxima);
    _defenderSpirit = spiritRowOf(result.defenders, _statistics.defenders, maxima);
}

Ref<BattleStatisticsValueObject> BattleStatisticsValueObject::create(const MultiBattleResult& result,
                                                                     bool attackerWin, Ref<UserInfo> attacker,
                                                                     Ref<UserInfo> defender) {
    auto statistics = make<BattleStatisticsValueObject>(result);
    statistics->attackerWin = attackerWin;
    // Either user may be left out, and then `needHeader()` is false.
    statistics->attacker = std::move(attacker);
    statistics->defender = std::move(defender);
    return statistics;
}

Ref<BattleStatisticsValueObject>
BattleStatisticsValueObject::createFromInstantReplay(const BattleInstantPlay& replay) {
    // The replay must already hold a result, as it is dereferenced at once.
    return create(*replay.result(), replay.result()->victory(), replay.attackerInfo, replay.defenderInfo);
}

} // namespace velmora
