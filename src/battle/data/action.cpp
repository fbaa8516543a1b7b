/*
 * Turns the JSON form of a skill's formula into an `Action`, evaluates it against a unit's stats
 * and writes it back. Names and enum numbers are matched by position in two tables, so reading and
 * writing go through the same order.
 */
#include "battle/data/action.h"

#include "base/json.h"
#include "battle/data/stats.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::battle {
namespace {

// Indexed by the value of `DamageType`, so the order must follow the enum. `NONE` is 255, outside
// the table, and has to be handled before indexing.
constexpr std::array<std::string_view, 9> DAMAGE_TYPE_NAMES{
    "any", "magic", "physical", "dot", "silent", "elemental", "fire", "water", "earth"};
constexpr std::array<std::string_view, 4> BASE_NAMES{"", "HP", "MP", "PA"};

// Replaces NaN as well, which would otherwise spread through every value computed from the
// formula.
double numberOr(const Json& value, double fallback) {
    const double number = value.asNumber(fallback);
    return std::isnan(number) ? fallback : number;
}

} // namespace

// For an unknown name the search ends at index 9, one past the table, which `damageTypeById` turns
// into `NONE`.
DamageType damageTypeByIdent(std::string_view name) {
    return damageTypeById(
        static_cast<int>(std::ranges::find(DAMAGE_TYPE_NAMES, name) - DAMAGE_TYPE_NAMES.begin()));
}

DamageType damageTypeById(int id) {
    return id >= 0 && id < std::ssize(DAMAGE_TYPE_NAMES) ? static_cast<DamageType>(id) : DamageType::NONE;
}

std::string_view toString(DamageType type) {
    return type == DamageType::NONE ? "unknown" : DAMAGE_TYPE_NAMES[static_cast<std::size_t>(type)];
}

Action Action::create(const Json& raw) {
    const auto base = std::ranges::find(BASE_NAMES, raw["base"].asString());
    return {base == BASE_NAMES.end() ? Base::none : static_cast<Base>(base - BASE_NAMES.begin()),
            damageTypeByIdent(raw["type"].asString()), numberOr(raw["K"], 1), numberOr(raw["scale"], 0),
            numberOr(raw["c"], 0)};
}

double Action::getValue(const BattleStats& sourceStats, int level) const {
    const auto valueWith = [&](double stat) { return K * stat + scale * level + c; };
    switch (base) {
    case Base::HP: return valueWith(sourceStats.hp);
    case Base::MP: return valueWith(sourceStats.magicPower);
    case Base::PA: return valueWith(sourceStats.physicalAttack);
    case Base::none: break;
    }
    // Without a base stat K plays no part: K 1, scale 2 and c 5 at level 10 give 25.
    return getValue(level);
}

Json Action::toJSON() const {
    return Json::object({
        {"type", type == DamageType::NONE ? Json() : Json(toString(type))},
        {"K", K},
        {"scale", scale},
        {"c", c},
        {"base", base == Base::none ? Json(nullptr) : Json(BASE_NAMES[static_cast<std::size_t>(base)])},
    });
}

} // namespace velmora::battle
