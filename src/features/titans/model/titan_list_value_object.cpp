/*
 * Joins what a titan list shows about one titan: its entry, its soul stones and its watch. The
 * item listens to these sources and passes their changes on as its own signals without arguments,
 * so a view needs no other subscription. An unowned titan waits for signal_newTitanObtained and
 * then starts following its entry. Items must be disposed, because the player's model outlives
 * them and would keep calling them.
 */
#include "features/titans/model/titan_list_value_object.h"

#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_watcher.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"

#include <algorithm>

namespace velmora {

namespace {

class Subscriber : public Object {};

// Divides as double, because integer division would turn a partial share into 0: 15 of 30 stones
// give half of SHARE_SCALE.
int collectedShare(int have, int needed) {
    return toInt32(double(have) / needed * UnitListRank::SHARE_SCALE);
}

void forward(const Signal<PlayerTitanEntry&>& source, Object* owner, Signal<>& target) {
    // The target is captured by reference, so the owner's subscription has to end before the item
    // that holds the target goes away.
    source.add(owner, [&target](PlayerTitanEntry&) { target.dispatch(); });
}

} // namespace

bool PlayerTitanListValueObject::sort(const PlayerTitanListValueObject* a,
                                      const PlayerTitanListValueObject* b) {
    // Equal values keep the order of ids.
    if (a->sortValue() != b->sortValue())
        return a->sortValue() > b->sortValue();
    return a->id() < b->id();
}

PlayerTitanListValueObject::PlayerTitanListValueObject(const TitanDescription* titan, Player& player)
    : PlayerTitanEntryValueObject(titan),
      _player(player),
      _watch(&player.titans->watcher->getTitanWatch(titan)),
      _fragments(player.inventory->getItemCounterProxy(titan, true)),
      _subscriber(make<Subscriber>()),
      _rank(collectedShare) {
    // An owned titan is followed at once. Otherwise the item waits under its own name rather than
    // the subscriber's, which is why this subscription is removed separately.
    if (PlayerTitanEntry* entry = player.titans->getById(titan->id))
        follow(*entry);
    else
        player.titans->signal_newTitanObtained.add(this, &PlayerTitanListValueObject::onNewTitan);
    _watch->signal_updateActionAvailable.add(
        _subscriber, [this](PlayerTitanWatcherEntry&) { signal_updateActionAvailable.dispatch(); });
    _fragments->signal_update.add(_subscriber, [this] { signal_fragmentCountUpdate.dispatch(); });
}

void PlayerTitanListValueObject::dispose() {
    // Releasing the subscriber ends the subscriptions to the watch, the stone counter and the
    // entry, whose callbacks use this item.
    _subscriber = nullptr;
    _player.titans->signal_newTitanObtained.removeAll(this);
    _fragments->dispose();
}

int PlayerTitanListValueObject::fragmentCount() const {
    return _fragments->amount();
}

int PlayerTitanListValueObject::maxFragments() const {
    return fragmentsForNextStar(*titan(), entry());
}

bool PlayerTitanListValueObject::redDotState() const {
    return _watch->actionAvailable();
}

int PlayerTitanListValueObject::sortValue() const {
    return _rank.of(entry(), fragmentCount(), maxFragments());
}

// Runs at most once per item, either from the constructor or on obtaining the titan; a second call
// would forward each change twice.
void PlayerTitanListValueObject::follow(PlayerTitanEntry& entry) {
    _entry = &entry;
    forward(entry.signal_updateExp, _subscriber, signal_updateExp);
    forward(entry.signal_levelUp, _subscriber, signal_updateLevel);
    forward(entry.signal_evolve, _subscriber, signal_titanEvolve);
}

void PlayerTitanListValueObject::onNewTitan(PlayerTitanEntry& entry) {
    // The signal reports whichever titan was obtained, so others are ignored and the wait goes on.
    if (entry.titan() != titan())
        return;
    _player.titans->signal_newTitanObtained.removeAll(this);
    follow(entry);
    signal_updateOwnershipStatus.dispatch();
}

TitanListTiles makeTitanListTiles(Player& player, bool ownedOnly) {
    TitanListTiles tiles;
    for (const TitanDescription* titan : DataStorage::titan().getPlayableTitans())
        if (!ownedOnly || player.titans->getById(titan->id))
            tiles.push_back(make<PlayerTitanListValueObject>(titan, player));
    // Sorts once, by the values of this moment. Later changes of power or stones do not move the
    // tiles.
    std::ranges::stable_sort(
        tiles, [](const auto& a, const auto& b) { return PlayerTitanListValueObject::sort(a, b); });
    return tiles;
}

void disposeTiles(TitanListTiles& tiles) {
    // The caller's list is emptied before the first dispose, so code reached from there finds no
    // half-disposed tiles. The temporary keeps them alive until the loop ends.
    for (const auto& tile : std::exchange(tiles, {}))
        tile->dispose();
}

} // namespace velmora
