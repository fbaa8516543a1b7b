#pragma once

#include "base/signal.h"
#include "features/heroes/model/unit_list_rank.h"
#include "features/heroes/model/unit_value_object.h"

#include <set>

namespace velmora {

class HeroInventoryProxy;
class InventoryItemCountProxy;
class Player;
class PlayerHeroWatcherEntry;

/// A hero of the hero list, owned or not, that follows the player's model until it is disposed.
class PlayerHeroListValueObject : public PlayerHeroEntryValueObject {
public:
    Signal<> signal_updateActionAvailable;
    Signal<> signal_updateArtifactUpgradeAvaliable;
    Signal<> signal_updateSkinsAvailable;
    Signal<> signal_updateTitanGiftLevelUpAvailable;
    Signal<> signal_updateExp;
    Signal<> signal_updateLevel;
    Signal<> signal_fragmentCountUpdate;
    Signal<> signal_updateOwnershipStatus;
    Signal<> signal_heroPromote;
    Signal<> signal_heroEvolve;
    /// The gear slots or their states have changed.
    Signal<> signal_updateGear;

    /// Whether `a` comes first: those that can be summoned, the owned by power, the rest by their fragments.
    static bool sort(const PlayerHeroListValueObject* a, const PlayerHeroListValueObject* b) {
        return a->sortValue() > b->sortValue();
    }

    PlayerHeroListValueObject(const HeroDescription* hero, Player& player);
    void dispose() override;

    // Both are null while the hero is not owned.
    const HeroColor* color() const;
    HeroInventoryProxy* inventory() const { return _inventory; }
    int fragmentCount() const;
    /// What summoning or the next star takes; 0 at the top star.
    int maxFragments() const;
    bool canCraft() const { return fragmentCount() >= maxFragments(); }
    bool redDotState() const;
    bool titanGiftLevelUpAvaliable() const;
    int maxExperience() const;
    bool isMaxExperience() const { return exp() >= maxExperience(); }
    /// The hero's `UnitListRank`, its share of stones cut toward zero.
    int sortValue() const;
    /// Whether the piece that the gear slot `slot` could take from the stock is this hero's to take, rather
    /// than claimed by a hero before it in the list (`HeroListPopupMediator::shareOutGear`).
    bool gearAtHand(int slot) const { return !_gearClaimedElsewhere.contains(slot); }
    /// Fires `signal_updateGear` when the slots change.
    void setGearClaimedElsewhere(std::set<int> slots);

private:
    template <class Source>
    void forward(const Source& source, Signal<>& target);
    void follow(PlayerHeroEntry& entry);
    void onNewHero(PlayerHeroEntry& entry);

    Player& _player;
    Ref<PlayerHeroWatcherEntry> _watch;
    Ref<InventoryItemCountProxy> _fragments;
    Ref<HeroInventoryProxy> _inventory;
    /// Owns the subscriptions, which end with it.
    Ref<Object> _subscriber;
    UnitListRank _rank;
    std::set<int> _gearClaimedElsewhere;
};

} // namespace velmora
