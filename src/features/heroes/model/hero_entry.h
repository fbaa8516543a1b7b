#pragma once

#include "base/json.h"
#include "base/object.h"
#include "features/heroes/model/hero_description.h"

namespace velmora {

struct HeroLevel;

/// What every record of a unit that the server sends holds.
struct UnitEntrySourceData {
    UnitEntrySourceData() = default;
    explicit UnitEntrySourceData(const Json& raw);

    int id = 0;
    int star = 0;
    int color = 0;
    int level = 0;
    /// As the server counts it; 0 when it sent none.
    int power = 0;
};

/// One hero or titan in one concrete state.
class UnitEntry : public Object {
public:
    const UnitDescription* unit() const { return _unit; }
    int id() const { return _unit->id; }
    std::string name() const { return _unit->name(); }
    /// Null when the record named a level or a star that the static data lacks.
    const HeroLevel* level() const { return _level; }
    const HeroStarEvolutionData* star() const { return _star; }
    /// 0 where those are null.
    int levelNumber() const;
    int starCount() const;
    /// The row that the unit would stand on with that much experience; never a lower one than now.
    const HeroLevel* levelAfter(int experience) const;

    /// The plain sum, before strength, agility and intelligence are turned into other stats.
    virtual battle::BattleStats getBasicBattleStats() const = 0;
    /// The basic stats; only an owned unit's have the main stat applied.
    virtual battle::BattleStats battleStats() const { return getBasicBattleStats(); }
    virtual int getPower() const = 0;
    int getSortPower() const { return getPower(); }

protected:
    explicit UnitEntry(const UnitDescription* unit);

    /// True when the level rose.
    bool raiseLevelTo(int experience);

    const HeroLevel* _level = nullptr;
    const HeroStarEvolutionData* _star = nullptr;

private:
    const UnitDescription* _unit;
};

/// The most experience that a unit may have while `topLevel` is the highest level allowed.
int experienceCap(const HeroLevel* topLevel);
/// How much of `amount` a unit can still take. One that is above the cap keeps what it has.
int experienceUnderCap(int experience, int amount, int cap);
/// Whether each piece of what is poured in, from `have` towards `cap`, still adds something: none does at the
/// cap, and a piece poured after it is reached would be spent for nothing, which the server refuses. The last
/// piece may cross the cap; `largest` is the worth of the most valuable one, which could be that piece.
bool allTakenUnderCap(int64_t have, int64_t total, int64_t largest, int64_t cap);
battle::BattleStats statsChange(const battle::BattleStats& before, battle::BattleStats after);

/// The server's record of any hero, owned or not.
struct HeroEntrySourceData : UnitEntrySourceData {
    HeroEntrySourceData() = default;
    explicit HeroEntrySourceData(const Json& raw) : UnitEntrySourceData(raw), slots(raw["slots"]) {}

    /// Enchant points by slot number; a missing slot is empty.
    Json slots;
};

/// A hero's colour and the six gear slots of that colour.
class PlayerHeroEnchantment {
public:
    static constexpr int SLOTS_COUNT = HeroColorData::SLOTS_COUNT;

    explicit PlayerHeroEnchantment(const Json& slots = {}, const HeroColorData* color = nullptr);

    const HeroColorData* color() const { return _color; }
    /// The colour's bonus and the inserted gear.
    battle::BattleStats getBattleStats() const;
    bool isSlotBusy(int slot) const { return _slots.at(slot) != EMPTY; }
    int getSlotEnchant(int slot) const { return isSlotBusy(slot) ? _slots[slot] : 0; }

    void insertItem(int slot) { _slots.at(slot) = 0; }
    void enchantItem(int slot, int points) {
        if (isSlotBusy(slot))
            _slots[slot] += points;
    }
    void promoteColor();
    void promoteColorBoost(const HeroColorData* color);

private:
    static constexpr int EMPTY = -1;

    const HeroColorData* _color;
    std::array<int, SLOTS_COUNT> _slots;
};

/// A hero with a level, a star, a colour and gear: an enemy, another player's hero, a preview.
class HeroEntry : public UnitEntry {
public:
    /// Without a description, the hero is the one of the record's id.
    HeroEntry(const HeroDescription* hero, const HeroEntrySourceData& source);
    /// At its starting star and colour, with no level.
    explicit HeroEntry(const HeroDescription* hero);

    const HeroDescription* hero() const { return static_cast<const HeroDescription*>(unit()); }
    /// Null when the record named a colour that the hero lacks.
    const HeroColorData* color() const { return _equipment.color(); }

    battle::BattleStats getBasicBattleStats() const override;
    /// The server's figure if it sent one.
    int getPower() const override;

protected:
    /// Reads all but the level.
    void updateBaseData(const HeroEntrySourceData& source);
    double getBasicPower() const;

    PlayerHeroEnchantment _equipment;

private:
    int _precalculatedPower = 0;
};

} // namespace velmora
