/*
 * Models a hero in one concrete state and computes its stats and power from the static data. A
 * server record is resolved into pointers to a level row, a star and a colour, which stay null
 * where the data has no match, and the calculations allow for that. Stats flow from the colour and
 * gear through the base and star growth into the power. The free functions do the experience
 * arithmetic that decides how much a unit can take in.
 */
#include "features/heroes/model/hero_entry.h"

#include "base/logger.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/skill_description.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"

#include <algorithm>

namespace velmora {

// The level may come under either key; "level" is read when "lvl" is missing or 0.
UnitEntrySourceData::UnitEntrySourceData(const Json& raw)
    : id(raw["id"].asInt()),
      star(raw["star"].asInt()),
      color(raw["color"].asInt()),
      level(raw["lvl"].asInt() != 0 ? raw["lvl"].asInt() : raw["level"].asInt()),
      power(raw["power"].asInt()) {}

// The accessors use the unit without a test, so null is refused here.
UnitEntry::UnitEntry(const UnitDescription* unit) : _unit(unit) {
    ensure(unit, "a unit's record names no unit of its kind");
}

int UnitEntry::levelNumber() const {
    return _level ? _level->level : 0;
}

int UnitEntry::starCount() const {
    return _star ? _star->star->id : 0;
}

// levelAfter does not go down, so a changed row means a higher one.
bool UnitEntry::raiseLevelTo(int experience) {
    const HeroLevel* before = _level;
    _level = levelAfter(experience);
    return _level != before;
}

// With rows at 0, 100 and 300 experience, a unit on the first row moves to the third at 350 and
// stays put at 99. A null level stays null.
const HeroLevel* UnitEntry::levelAfter(int experience) const {
    const HeroLevel* row = _level;
    while (row && row->nextLevel && row->nextLevel->exp <= experience)
        row = row->nextLevel;
    return row;
}

// One point short of the next row: if that starts at 300, the cap is 299. The last row caps at its
// own figure, and no row means no limit.
int experienceCap(const HeroLevel* topLevel) {
    if (!topLevel)
        return std::numeric_limits<int>::max();
    return topLevel->nextLevel ? topLevel->nextLevel->exp - 1 : topLevel->exp;
}

// At 250 of 299, an amount of 100 is cut to 49. Above the cap the room would be negative, hence
// the 0.
int experienceUnderCap(int experience, int amount, int cap) {
    return std::min(amount, std::max(0, cap - experience));
}

// For a cap of 100 from 0 with a largest piece of 30, a total of 120 passes (90 is below 100) and
// 130 fails.
bool allTakenUnderCap(int64_t have, int64_t total, int64_t largest, int64_t cap) {
    return have < cap && have + total - largest < cap;
}

// An empty slot is -1, because 0 stands for inserted gear without enchant points.
PlayerHeroEnchantment::PlayerHeroEnchantment(const Json& slots, const HeroColorData* color) : _color(color) {
    for (int slot = 0; slot < SLOTS_COUNT; ++slot)
        _slots[slot] = slots[slot].asInt(EMPTY);
}

battle::BattleStats PlayerHeroEnchantment::getBattleStats() const {
    if (!_color)
        return {};
    battle::BattleStats stats = _color->battleStatData;
    for (int slot = 0; slot < SLOTS_COUNT; ++slot) {
        const GearItemDescription* gear = _color->itemList[slot];
        if (!gear || _slots[slot] < 0)
            continue;
        const ItemEnchantLevel* enchant = gear->color ? gear->color->getEnchantLevel(_slots[slot]) : nullptr;
        // Gear without an enchant level counts once; a multiplier of 2 at enchant level 3 adds its
        // stats 6 times.
        stats.addMultiply(gear->battleStatData,
                          enchant ? toInt32(gear->enchantMultiplier * enchant->level) : 1);
    }
    return stats;
}

void PlayerHeroEnchantment::promoteColor() {
    if (_color && _color->next)
        promoteColorBoost(_color->next);
}

// The slots are emptied because their numbers refer to the former colour's gear.
void PlayerHeroEnchantment::promoteColorBoost(const HeroColorData* color) {
    _color = color;
    _slots.fill(EMPTY);
}

HeroEntry::HeroEntry(const HeroDescription* hero, const HeroEntrySourceData& source)
    : UnitEntry(hero ? hero : DataStorage::hero().getHeroById(source.id)) {
    _level = DataStorage::level().getHeroLevel(source.level);
    updateBaseData(source);
}

// The base is initialised first, so its null check comes before the starting colour is read.
HeroEntry::HeroEntry(const HeroDescription* hero) : UnitEntry(hero), _equipment({}, hero->startingColor) {
    _star = hero->startingStar;
}

void HeroEntry::updateBaseData(const HeroEntrySourceData& source) {
    const EnumStorage& enums = DataStorage::enums();
    _star = hero()->getStarData(enums.getById_EvolutionStar(source.star));
    _equipment =
        PlayerHeroEnchantment(source.slots, hero()->getColorData(enums.getById_HeroColor(source.color)));
    _precalculatedPower = source.power;
}

battle::BattleStats HeroEntry::getBasicBattleStats() const {
    battle::BattleStats stats = _equipment.getBattleStats();
    stats.add(hero()->baseStats);
    if (_star)
        stats.addMultiply(_star->statGrowthData, levelNumber());
    return stats;
}

int HeroEntry::getPower() const {
    return _precalculatedPower != 0 ? _precalculatedPower : toInt32(getBasicPower());
}

double HeroEntry::getBasicPower() const {
    const SkillDescription* autoAttack = DataStorage::skill().getAutoAttackByHero(id());
    return statsPower(getBasicBattleStats(), DataStorage::rule().powerPerStat) +
           (autoAttack ? autoAttack->power : 0);
}

// The parameter is a copy, so the caller's stats stay as they were; 100 before and 120 after gives
// 20.
battle::BattleStats statsChange(const battle::BattleStats& before, battle::BattleStats after) {
    after.addMultiply(before, -1);
    return after;
}

} // namespace velmora
