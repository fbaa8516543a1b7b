#pragma once

#include "base/signal.h"
#include "battle/data/stats.h"

#include <array>
#include <vector>

namespace velmora {

struct RuneTierDescription;
struct RuneTypeDescription;

/// The enchant points in the five rune slots of an owned hero. A tier is a slot's index.
class PlayerHeroRunes {
public:
    static constexpr int MAX_SLOTS_COUNT = 5;

    /// Without a list of points the slots keep theirs.
    void initialize(std::vector<const RuneTypeDescription*> runes, const Json& enchantment);
    void enchantSlot(int tier, int enchantValue);

    const battle::BattleStats& stats() const { return _stats; }
    int getRuneLevel(int tier) const;
    int getMaxLevel() const;
    int getRuneEnchantment(int tier) const { return _enchantment.at(tier); }
    /// The points at which the slot's level begins, and the next; at the last level both are the same.
    int getRuneLevelEnchantment(int tier) const;
    int getRuneNextLevelEnchantment(int tier) const;
    /// The first slot that the hero's colour has opened, below the level that the hero's level allows; -1 if
    /// none.
    int upgradableTier(int heroLevel, int colorId) const;
    bool canUpgradeAny(int heroLevel, int colorId) const { return upgradableTier(heroLevel, colorId) >= 0; }

    Signal<const RuneTierDescription*> signal_runeUpdated;

private:
    void updateStats();

    std::vector<const RuneTypeDescription*> _types;
    std::array<int, MAX_SLOTS_COUNT> _enchantment{};
    battle::BattleStats _stats;
};

} // namespace velmora
