#pragma once

#include "features/heroes/model/hero_entry.h"

namespace velmora {

class Player;
class PlayerHeroEntry;
class Texture;
struct UnitSourceData;

/// A unit as tiles and team slots show it: its description, with the entry of one state or with none.
class UnitEntryValueObject : public Object {
public:
    /// A hero's or a titan's value object; null for no description. `UnitUtils` makes them of entries and of
    /// the server's records.
    static Ref<UnitEntryValueObject> create(const UnitDescription* unit, UnitEntry* entry = nullptr);

    /// Whether `a` stands behind `b`, so that a sorted team ends with its front line.
    static bool sort(const UnitEntryValueObject* a, const UnitEntryValueObject* b) {
        return a->battleOrder() > b->battleOrder();
    }
    static bool sortReversed(const UnitEntryValueObject* a, const UnitEntryValueObject* b) {
        return sort(b, a);
    }

    explicit UnitEntryValueObject(const UnitDescription* unit = nullptr, UnitEntry* entry = nullptr)
        : _entry(entry), _unit(unit) {}

    const UnitDescription* unit() const { return _unit; }
    UnitEntry* entry() const { return _entry; }
    bool empty() const { return !_unit; }
    bool owned() const { return _entry; }
    int id() const { return _unit ? _unit->id : 0; }
    virtual std::string name() const { return _unit ? _unit->name() : ""; }
    virtual std::string descText() const;
    int battleOrder() const { return _unit ? _unit->battleOrder : 0; }
    virtual int starCount() const { return _entry ? _entry->starCount() : 0; }
    virtual int level() const { return _entry ? _entry->levelNumber() : 0; }
    int getPower() const { return _entry ? _entry->getPower() : 0; }

    /// What a portrait shows; null for none.
    virtual ImageDataRef icon() const { return _unit ? _unit->icon : nullptr; }
    virtual Texture* qualityFrame() const;
    virtual Texture* qualityFrame_small() const;
    virtual Texture* qualityBackground() const;
    virtual Texture* levelBackgroundAssetTexture() const;

protected:
    /// The experience at which the next level begins, or `exp` itself at the last.
    int nextLevelExp(int exp) const;

    Ref<UnitEntry> _entry;

private:
    const UnitDescription* _unit;
};

class HeroEntryValueObject : public UnitEntryValueObject {
public:
    explicit HeroEntryValueObject(const HeroDescription* hero, HeroEntry* entry = nullptr)
        : UnitEntryValueObject(hero, entry) {}

    const HeroDescription* hero() const { return static_cast<const HeroDescription*>(unit()); }
    HeroEntry* heroEntry() const { return static_cast<HeroEntry*>(entry()); }
};

/// A hero that may be the player's own. Its experience is 0 when it is not.
class PlayerHeroEntryValueObject : public HeroEntryValueObject {
public:
    using HeroEntryValueObject::HeroEntryValueObject;

    PlayerHeroEntry* playerEntry() const;
    int exp() const;
    int expNextLvl() const { return playerEntry() ? nextLevelExp(exp()) : 0; }
};

/// Heroes and titans told apart wherever one of either may come: in the server's records, in entries and in
/// descriptions; and the looks and the order of units that are known only by their short records.
namespace UnitUtils {

using UnitEntryValueObjects = std::vector<Ref<UnitEntryValueObject>>;

/// A titan's description for a record whose "type" is "titan", a hero's for any other or none.
std::unique_ptr<UnitDescription> createDescription(const Json& raw);
/// The entry of the unit that the record's "id" names, in the record's state; the static data decides
/// whether it is a titan. Null for an id that the static data lacks.
Ref<UnitEntry> createEntry(const Json& raw);
/// A titan's value object for a titan's entry, a hero's for any other.
Ref<UnitEntryValueObject> createEntryValueObject(UnitEntry& entry);
/// Null for an id that the static data lacks.
Ref<UnitEntryValueObject> createEntryValueObjectFromRawData(const Json& raw);
/// One for each record of an object of them keyed by unit id, in its order; units that the static data
/// lacks are left out.
UnitEntryValueObjects createUnitEntryVectorFromRawData(const Json& records);
/// The player's titan for a titan, else the player's hero; null for a unit that the player lacks.
UnitEntry* getPlayerUnitEntry(const Player& player, const UnitDescription& unit);
std::vector<const UnitDescription*> heroVectorToUnitVector(const std::vector<const HeroDescription*>& heroes);
UnitEntryValueObjects heroEntryVectorToUnitEntryVector(const std::vector<Ref<HeroEntryValueObject>>& heroes);

std::vector<UnitSourceData> unitEntryToUnitSourceData(const std::vector<Ref<UnitEntry>>& units);

// Null for an id that the static data lacks.
Texture* getQualityBackground(const UnitSourceData& unit);
Texture* getQualityFrame(const UnitSourceData& unit);
Texture* getLevelBackgroundAsset(const UnitSourceData& unit);

/// Whether `a` comes first.
bool sortByBattleOrder(const UnitSourceData& a, const UnitSourceData& b);
bool sortByReversBattleOrder(const UnitSourceData& a, const UnitSourceData& b);

} // namespace UnitUtils

} // namespace velmora
