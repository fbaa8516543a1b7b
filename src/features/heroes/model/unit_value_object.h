#pragma once

#include "features/heroes/model/hero_entry.h"

namespace velmora {

/// A unit as tiles and team slots show it: its description, with the entry of one state or with none.
class UnitEntryValueObject : public Object {
public:
    explicit UnitEntryValueObject(const UnitDescription* unit = nullptr, UnitEntry* entry = nullptr)
        : _unit(unit), _entry(entry) {}

    const UnitDescription* unit() const { return _unit; }
    UnitEntry* entry() const { return _entry; }
    bool empty() const { return !_unit; }
    bool owned() const { return _entry; }
    int id() const { return _unit ? _unit->id : 0; }
    std::string name() const { return _unit ? _unit->name() : ""; }
    int starCount() const { return _entry ? _entry->starCount() : 0; }
    int level() const { return _entry ? _entry->levelNumber() : 0; }
    int getPower() const { return _entry ? _entry->getPower() : 0; }

private:
    const UnitDescription* _unit;
    Ref<UnitEntry> _entry;
};

class HeroEntryValueObject : public UnitEntryValueObject {
public:
    explicit HeroEntryValueObject(const HeroDescription* hero, HeroEntry* entry = nullptr)
        : UnitEntryValueObject(hero, entry) {}

    const HeroDescription* hero() const { return static_cast<const HeroDescription*>(unit()); }
    HeroEntry* heroEntry() const { return static_cast<HeroEntry*>(entry()); }
};

} // namespace velmora
