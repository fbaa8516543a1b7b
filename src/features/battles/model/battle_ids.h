#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace velmora {

/// The kind of a registered battle, such as "raid_boss". Its result windows are filed under it.
struct BattleType {
    static BattleType valueOf(std::string_view alias) { return {std::string(alias)}; }
    std::string toString() const { return alias; }
    auto operator<=>(const BattleType&) const = default;

    std::string alias;
};

/// Names one battle of a kind.
struct BattleId {
    static BattleId valueOf(int alias) { return {alias}; }
    std::string toString() const { return std::to_string(alias); }
    auto operator<=>(const BattleId&) const = default;

    int alias = 0;
};

} // namespace velmora
