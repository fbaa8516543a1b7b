#pragma once

#include "features/heroes/model/hero_watcher.h"

namespace velmora {

class Texture;

/// One gear slot of an owned hero: the item that belongs in it, and what can be done about that.
class HeroInventorySlotValueObject : public Object {
public:
    Signal<> signal_updateSlotState;

    HeroInventorySlotValueObject(const GearItemDescription* item, PlayerHeroEntry& hero, int slot,
                                 HeroInventorySlotState state);

    const GearItemDescription* item() const { return _item; }
    PlayerHeroEntry& hero() const { return *_hero; }
    int slot() const { return _slot; }
    HeroInventorySlotState slotState() const { return _slotState; }
    void setSlotState(HeroInventorySlotState state);

    std::string name() const;
    Texture* qualityFrame() const;
    int enchantValue() const;
    int requiredLevel() const;

    void dispose() override { signal_updateSlotState.clear(); }

private:
    const GearItemDescription* _item;
    Ref<PlayerHeroEntry> _hero;
    int _slot;
    HeroInventorySlotState _slotState;
};

using HeroSlotList = std::vector<Ref<HeroInventorySlotValueObject>>;

/// One colour of a hero with the gear that it takes, a set of the hero window's gear list.
class HeroGearListValueObject {
public:
    explicit HeroGearListValueObject(const HeroColorData& color) : _color(&color) {}

    /// By slot; null where the data names no gear.
    const auto& itemList() const { return _color->itemList; }
    const HeroColor* color() const { return _color->color; }
    /// The colour's place in the hero's line of colours.
    const HeroColorData& colorData() const { return *_color; }

private:
    const HeroColorData* _color;
};

/// The gear slots of a hero's present colour, kept current until it is disposed.
class HeroInventoryProxy : public Object {
public:
    /// A promotion has replaced the slots.
    Signal<> signal_reset;
    Signal<> signal_slotStatesUpdate;

    HeroInventoryProxy(Player& player, PlayerHeroEntry& hero);

    /// In slot order, without the slots for which the data names no gear.
    const HeroSlotList& inventory() const { return _inventory; }

    void dispose() override;

private:
    void build();
    void updateStates();

    Player& _player;
    Ref<PlayerHeroEntry> _hero;
    Ref<PlayerHeroWatcherEntry> _watch;
    HeroSlotList _inventory;
};

} // namespace velmora
