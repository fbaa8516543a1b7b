/*
 * Gathers what the hero list shows about one hero and passes on changes from several models as its
 * own signals. The sources are the watcher entry, the fragment counter and, once the hero is
 * owned, the player's entry and its gear proxy. A hero that is not owned yet waits for the signal
 * of a new hero and then follows its entry the same way. The constructor subscribes and dispose
 * undoes it.
 */
#include "features/heroes/model/hero_list_value_object.h"

#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"

namespace velmora {

namespace {

class Subscriber : public Object {};

// Multiplying before dividing keeps the fraction: 10 of 30 gives a third of the scale, where 10 /
// 30 alone would be 0. The divisor must not be 0.
int collectedShare(int have, int needed) {
    return have * UnitListRank::SHARE_SCALE / needed;
}

} // namespace

// Whatever argument the source sends is dropped. The target is captured by reference, so it has to
// outlive the subscription.
template <class Source>
void PlayerHeroListValueObject::forward(const Source& source, Signal<>& target) {
    source.add(_subscriber, [&target] { target.dispatch(); });
}

PlayerHeroListValueObject::PlayerHeroListValueObject(const HeroDescription* hero, Player& player)
    : PlayerHeroEntryValueObject(hero),
      _player(player),
      _watch(&player.heroes->watcher->getHeroWatch(hero)),
      _fragments(player.inventory->getItemCounterProxy(hero, true)),
      _subscriber(make<Subscriber>()),
      _rank(collectedShare) {
    // Either branch leads to follow, now or when the hero is obtained, so the entry's signals are
    // not connected twice.
    if (PlayerHeroEntry* entry = player.heroes->getById(hero->id))
        follow(*entry);
    else
        player.heroes->signal_newHeroObtained.add(this, &PlayerHeroListValueObject::onNewHero);
    forward(_watch->signal_updateActionAvailable, signal_updateActionAvailable);
    forward(_watch->signal_updateArtifactUpgradeAvaliable, signal_updateArtifactUpgradeAvaliable);
    forward(_watch->signal_updateSkinsAvailable, signal_updateSkinsAvailable);
    forward(_watch->signal_updateTitanGiftLevelUpAvaliable, signal_updateTitanGiftLevelUpAvailable);
    forward(_fragments->signal_update, signal_fragmentCountUpdate);
}

void PlayerHeroListValueObject::dispose() {
    // Ends what forward has set up. The new hero signal was added under this object itself and
    // needs its own removal.
    _subscriber = nullptr;
    _player.heroes->signal_newHeroObtained.removeAll(this);
    _fragments->dispose();
    if (_inventory)
        _inventory->dispose();
}

// Null also for an owned hero whose record named an unknown colour.
const HeroColor* PlayerHeroListValueObject::color() const {
    return owned() && heroEntry()->color() ? heroEntry()->color()->color : nullptr;
}

int PlayerHeroListValueObject::fragmentCount() const {
    return _fragments->amount();
}

int PlayerHeroListValueObject::maxFragments() const {
    return fragmentsForNextStar(*hero(), entry());
}

bool PlayerHeroListValueObject::redDotState() const {
    return _watch->actionAvailable();
}

bool PlayerHeroListValueObject::titanGiftLevelUpAvaliable() const {
    return _watch->titanGiftLevelUpAvaliable();
}

int PlayerHeroListValueObject::maxExperience() const {
    return _player.heroes->getMaxHeroExp();
}

int PlayerHeroListValueObject::sortValue() const {
    return _rank.of(entry(), fragmentCount(), maxFragments());
}

// An equal set returns early, so sharing out the gear again does not redraw heroes for which
// nothing changed.
void PlayerHeroListValueObject::setGearClaimedElsewhere(std::set<int> slots) {
    if (slots == _gearClaimedElsewhere)
        return;
    _gearClaimedElsewhere = std::move(slots);
    signal_updateGear.dispatch();
}

void PlayerHeroListValueObject::follow(PlayerHeroEntry& entry) {
    _entry = &entry;
    _inventory = make<HeroInventoryProxy>(_player, entry);
    // Both proxy signals lead to one target, so a promotion can fire it twice.
    forward(_inventory->signal_reset, signal_updateGear);
    forward(_inventory->signal_slotStatesUpdate, signal_updateGear);
    forward(entry.signal_updateExp, signal_updateExp);
    forward(entry.signal_levelUp, signal_updateLevel);
    forward(entry.signal_evolve, signal_heroEvolve);
    forward(entry.signal_promote, signal_heroPromote);
}

void PlayerHeroListValueObject::onNewHero(PlayerHeroEntry& entry) {
    // The signal reports whichever hero was obtained, and the others are ignored.
    if (entry.hero() != hero())
        return;
    _player.heroes->signal_newHeroObtained.removeAll(this);
    // Comes before the ownership signal, so that its listeners already find the entry and the
    // gear.
    follow(entry);
    signal_updateOwnershipStatus.dispatch();
}

} // namespace velmora
