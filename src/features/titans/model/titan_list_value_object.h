#pragma once

#include "base/signal.h"
#include "features/heroes/model/unit_list_rank.h"
#include "features/titans/model/titan_value_object.h"

namespace velmora {

class InventoryItemCountProxy;
class Player;
class PlayerTitanWatcherEntry;

/// A titan of the titan list, owned or not, that follows the player's model until it is disposed.
class PlayerTitanListValueObject : public PlayerTitanEntryValueObject {
public:
    Signal<> signal_updateActionAvailable;
    Signal<> signal_updateExp;
    Signal<> signal_updateLevel;
    Signal<> signal_fragmentCountUpdate;
    Signal<> signal_updateOwnershipStatus;
    Signal<> signal_titanEvolve;

    /// Whether `a` comes first: those that can be summoned, the owned by power, the rest by their stones.
    static bool sort(const PlayerTitanListValueObject* a, const PlayerTitanListValueObject* b);

    PlayerTitanListValueObject(const TitanDescription* titan, Player& player);
    void dispose() override;

    int fragmentCount() const;
    /// What summoning or the next star takes; 0 at the top star.
    int maxFragments() const;
    bool canCraft() const { return fragmentCount() >= maxFragments(); }
    bool redDotState() const;
    /// The titan's `UnitListRank`, its share of stones reckoned as a fraction and then cut toward zero.
    int sortValue() const;

private:
    void follow(PlayerTitanEntry& entry);
    void onNewTitan(PlayerTitanEntry& entry);

    Player& _player;
    Ref<PlayerTitanWatcherEntry> _watch;
    Ref<InventoryItemCountProxy> _fragments;
    /// Owns the subscriptions, which end with it.
    Ref<Object> _subscriber;
    UnitListRank _rank;
};

using TitanListTiles = std::vector<Ref<PlayerTitanListValueObject>>;

/// The tiles of the playable titans, in the order of `PlayerTitanListValueObject::sort`; with `ownedOnly`
/// just those that the player has.
TitanListTiles makeTitanListTiles(Player& player, bool ownedOnly);
void disposeTiles(TitanListTiles& tiles);

} // namespace velmora
