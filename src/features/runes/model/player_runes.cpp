/*
 * Holds the points of a hero's rune slots and derives levels and stats from them through the rune
 * tables. Only points are stored: levels are looked up on each call, while the stats are cached
 * and rebuilt whenever points or rune types change.
 */
#include "features/runes/model/player_runes.h"

#include "base/json.h"
#include "features/runes/model/rune_description.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"

namespace velmora {

namespace {

int thresholdOf(int level) {
    const RuneLevelDescription* row = DataStorage::rune().getLevel(level);
    return row ? row->enchantValue : 0;
}

} // namespace

void PlayerHeroRunes::initialize(std::vector<const RuneTypeDescription*> runes, const Json& enchantment) {
    // Padding with null gives each slot an entry, so `updateStats` can index by tier; it skips the
    // slots without a type.
    _types = std::move(runes);
    _types.resize(MAX_SLOTS_COUNT);
    if (enchantment.hasValue())
        for (int tier = 0; tier < MAX_SLOTS_COUNT; ++tier)
            _enchantment[tier] = enchantment[tier].asInt();
    updateStats();
}

void PlayerHeroRunes::enchantSlot(int tier, int enchantValue) {
    // The value is added to the slot's points, it does not replace them. An index outside the
    // slots throws here, before anything has changed.
    _enchantment.at(tier) += enchantValue;
    // The stats come before the signal, so listeners already read the new ones.
    updateStats();
    signal_runeUpdated.dispatch(DataStorage::rune().getTier(tier));
}

void PlayerHeroRunes::updateStats() {
    _stats.nullify();
    for (int tier = 0; tier < MAX_SLOTS_COUNT; ++tier)
        if (const RuneTypeDescription* type = _types[tier]; type && _enchantment[tier] > 0)
            _stats.addBuff(type->stat, type->getValueByLevel(getRuneLevel(tier)));
}

int PlayerHeroRunes::getRuneLevel(int tier) const {
    return tier >= 0 && tier < MAX_SLOTS_COUNT ? DataStorage::rune().getLevelByEnchantment(_enchantment[tier])
                                               : 0;
}

int PlayerHeroRunes::getMaxLevel() const {
    return DataStorage::rune().maxLevel();
}

int PlayerHeroRunes::getRuneLevelEnchantment(int tier) const {
    return thresholdOf(getRuneLevel(tier));
}

int PlayerHeroRunes::getRuneNextLevelEnchantment(int tier) const {
    return thresholdOf(DataStorage::rune().getNextLevelByEnchantment(getRuneEnchantment(tier)));
}

int PlayerHeroRunes::upgradableTier(int heroLevel, int colorId) const {
    const int cap = DataStorage::rune().getMaxLevelByHeroLevel(heroLevel);
    // Colour ids are compared as ranks. With a cap of 10 and open slots at levels 10, 8 and 3, the
    // answer is 1: the lowest index wins, not the lowest level.
    for (int tier = 0; tier < MAX_SLOTS_COUNT; ++tier) {
        const RuneTierDescription* slot = DataStorage::rune().getTier(tier);
        if (slot && slot->color && colorId >= slot->color->id && getRuneLevel(tier) < cap)
            return tier;
    }
    return -1;
}

} // namespace velmora
