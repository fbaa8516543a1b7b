#pragma once

#include "features/tower/model/tower_floors.h"
#include "game/data/inventory.h"

namespace velmora {

class Player;

/// A chest of a chest floor as its window shows it.
class TowerChestValueObject : public Object {
public:
    Signal<TowerChestValueObject&> signal_selected;

    TowerChestValueObject(const Player& player, PlayerTowerChestEntry& entry, PlayerTowerChestFloor& floor);

    PlayerTowerChestEntry& entry() const { return *_entry; }
    bool opened() const { return _entry->opened; }
    const std::optional<RewardData>& reward() const { return _entry->reward; }
    double critValue() const { return _entry->critMultiplier; }
    bool crit() const { return critValue() > 1; }
    /// What the chest after the second needs.
    int vipLevel() const;
    bool vipLocked() const;
    /// The price of the next opening, whichever chest it is; none once no price is left.
    std::optional<ResourceListData> cost() const;
    Ref<InventoryItem> costItem() const;
    Signal<>& signal_rewardUpdated() const { return _entry->signal_updated; }
    Signal<>& signal_costUpdated() const { return _entry->signal_costUpdated; }

    /// Asks for it to be opened, unless it is open already.
    void select();

private:
    const Player& _player;
    Ref<PlayerTowerChestEntry> _entry;
    Ref<PlayerTowerChestFloor> _floor;
};

/// A buff of a buff floor as its window shows it.
class TowerBuffValueObject : public Object {
public:
    Signal<TowerBuffValueObject&> signal_selected;

    explicit TowerBuffValueObject(PlayerTowerBuffEntry& entry) : _entry(&entry) {}

    PlayerTowerBuffEntry& entry() const { return *_entry; }
    /// Null for a buff that the static data lacks.
    const TowerBuffDescription* libDesc() const { return _entry->buff; }
    int id() const { return _entry->id; }
    std::string name() const;
    std::string desc() const;
    std::string message() const;
    Ref<InventoryItem> cost() const;
    /// In the coin that the rule names for buffs.
    int skullCost() const;
    bool skullCostNotNull() const { return skullCost() > 0; }
    bool bought() const { return _entry->bought; }
    Signal<>& signal_updated() const { return _entry->signal_updated; }

    /// Tells the window, bought or not.
    void select() { signal_selected.dispatch(*this); }

private:
    Ref<PlayerTowerBuffEntry> _entry;
};

} // namespace velmora
