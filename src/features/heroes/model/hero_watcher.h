#pragma once

#include "base/signal.h"
#include "features/heroes/model/hero_description.h"

#include <map>

namespace velmora {

class HeroEntryValueObject;
class Player;
class PlayerHeroEntry;
class PlayerHeroWatcher;

/// What the player can do about one gear slot.
enum class HeroInventorySlotState {
    /// The item can be neither made nor found now.
    EMPTY,
    /// The item is at hand and can be put in.
    FILL,
    FULL,
    /// The item drops in a mission that is open.
    SEEK,
    /// Everything that the item is made of does.
    SEEK_FRAGMENTS,
    CRAFT,
    /// All the parts are there, but the recipe cannot be paid as it stands.
    CRAFT_GOLD_NEEDED,
    /// The item is at hand, but the hero's level is too low.
    LEVEL_NEEDED,
};
std::string_view toString(HeroInventorySlotState state);

/// Whether skills are open to the player, and there is a point to spend on one.
bool hasSkillPoint(const Player& player);

/// What can be done for one hero right now. The object outlives logins, so windows may keep it.
class PlayerHeroWatcherEntry : public Object {
public:
    using SlotStates = std::vector<HeroInventorySlotState>;

    explicit PlayerHeroWatcherEntry(const HeroDescription* hero) : _hero(hero) {}

    const HeroDescription* hero() const { return _hero; }
    /// Null while the hero is not owned.
    PlayerHeroEntry* playerEntry() const { return _playerEntry; }

    /// Whether the hero earns a red dot.
    bool actionAvailable() const;
    bool summonable() const { return _summonable; }
    bool evolvable() const { return _evolvable; }
    bool promotable() const { return _promotable; }
    bool skillUpgradeAvailable() const { return _skillUpgrade; }
    bool skinUpgradeAvailable() const { return _skinUpgrade; }
    bool runeUpgradeAvailable() const { return _runeUpgrade; }
    bool titanGiftLevelUpAvaliable() const { return _titanGiftLevelUp; }
    bool artifactUpgradeAvaliable() const { return _artifactUpgrade; }
    bool inventorySlotActionAvailable() const;
    bool inventorySlotEquipAvailable() const;
    HeroInventorySlotState inventorySlotState(int slot) const;
    /// The gear of the empty slots, in slot order.
    const std::vector<const GearItemDescription*>& itemsNeeded() const { return _itemsNeeded; }

    Signal<PlayerHeroWatcherEntry&> signal_updateActionAvailable;
    Signal<PlayerHeroWatcherEntry&> signal_updateSkillsAvailable;
    Signal<PlayerHeroWatcherEntry&> signal_updateSkinsAvailable;
    Signal<PlayerHeroWatcherEntry&> signal_updatePromotableStatus;
    Signal<PlayerHeroWatcherEntry&> signal_updateEvolvableStatus;
    /// The state of a gear slot has changed.
    Signal<PlayerHeroWatcherEntry&> signal_updateInventorySlotActionAvailable;
    Signal<PlayerHeroWatcherEntry&> signal_updateTitanGiftLevelUpAvaliable;
    Signal<PlayerHeroWatcherEntry&> signal_updateArtifactUpgradeAvaliable;

private:
    friend class PlayerHeroWatcher;

    void validate(Player& player);
    void checkSlots(const PlayerHeroEntry* owned, Player& player);
    void setInventorySlots(SlotStates slots);
    void setEvolvable(bool value);
    void setFlag(bool& flag, bool value, Signal<PlayerHeroWatcherEntry&>& signal);
    void announceAction(bool before);

    const HeroDescription* _hero;
    Ref<PlayerHeroEntry> _playerEntry;
    bool _invalidated = true;
    bool _summonable = false;
    bool _evolvable = false;
    bool _promotable = false;
    bool _skillUpgrade = false;
    bool _skinUpgrade = false;
    bool _runeUpgrade = false;
    bool _titanGiftLevelUp = false;
    bool _artifactUpgrade = false;
    SlotStates _slots;
    std::vector<const GearItemDescription*> _itemsNeeded;
};

/// The watcher's answers, looked up by gear.
class PlayerHeroWatchInventory {
public:
    explicit PlayerHeroWatchInventory(PlayerHeroWatcher& parent) : _parent(parent) {}

    /// The heroes that lack the item, or something made of it.
    std::vector<Ref<HeroEntryValueObject>> getHeroList(const GearItemDescription* gear) const;

private:
    PlayerHeroWatcher& _parent;
};

/// Keeps track of how each hero can be improved, recomputing at most once a frame.
class PlayerHeroWatcher : public Object {
public:
    void init(Player& player);
    void invalidate(const HeroDescription* hero);
    void invalidateAll();

    /// Up to date even between frames.
    PlayerHeroWatcherEntry& getHeroWatch(const HeroDescription* hero);
    /// By hero id.
    const std::map<int, Ref<PlayerHeroWatcherEntry>>& dict() const { return _entries; }
    bool hasAvailableHeroUpgrades() const { return _hasAvailableHeroUpgrades; }

    PlayerHeroWatchInventory inventory{*this};
    /// `hasAvailableHeroUpgrades` may have changed.
    Signal<> signal_update;

private:
    PlayerHeroWatcherEntry& entryOf(const HeroDescription* hero);
    void validate();

    WeakRef<Player> _player;
    std::map<int, Ref<PlayerHeroWatcherEntry>> _entries;
    bool _pending = false;
    bool _hasAvailableHeroUpgrades = false;
};

} // namespace velmora
