/*
 * Works out which owned titans can gain a level or a star from what the player holds. Spending,
 * rewards and skill point changes merely set a flag, and the next frame tick does one pass over
 * the entries, however many changes came in. Entries signal just the flags that changed, and a
 * full pass also refreshes the overall flag and dispatches signal_update.
 */
#include "features/titans/model/titan_watcher.h"

#include "base/game_timer.h"
#include "features/titans/model/player_titan_data.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"

namespace velmora {

namespace {

bool potionsBringALevel(const Player& player, const PlayerTitanEntry& titan) {
    const LevelStorage& levels = DataStorage::level();
    // The cap is the lower of what the player's team level allows and what the highest team level
    // allows.
    const int cap = std::min(player.levelData().level()->maxTitanLevel,
                             levels.getTeamLevelByLevel(levels.getMaxTeamLevel())->maxTitanLevel);
    if (!titan.level() || !titan.level()->nextLevel || titan.levelNumber() >= cap)
        return false;
    // Experience is a running total, as are the table's thresholds. At 900 with the next level at
    // 1000, three potions of 50 reach 1050 and suffice, while one reaches 950 and does not. The
    // sum is a double so that large stocks cannot overflow an int.
    double experience = titan.experience();
    for (const ConsumableDescription* potion :
         DataStorage::consumable().getItemsByType(ConsumableDescriptionStorage::REWARD_TYPE_TITAN_EXP))
        experience += double(player.inventory->getItemCount(potion)) * potion->rewardAmount;
    return experience >= titan.level()->nextLevel->exp;
}

bool stonesBringAStar(const Player& player, const PlayerTitanEntry& titan) {
    const TitanStarEvolutionData* next = titan.star() ? titan.star()->next : nullptr;
    return next && player.inventory->getFragmentCount(titan.titan()) >= next->star->evolveFragmentCost;
}

} // namespace

void PlayerTitanWatcherEntry::validate(Player& player) {
    // Looked up every time, since a new login replaces the entries and may have fewer titans.
    const PlayerTitanEntry* owned = _playerEntry = player.titans->getById(_titan->id);
    // The order matters to listeners: if potions stop sufficing just as stones begin to, the
    // action signal fires twice, first with no action available and then with one.
    setExpIncreasable(owned && potionsBringALevel(player, *owned));
    setEvolvable(owned && stonesBringAStar(player, *owned));
}

void PlayerTitanWatcherEntry::setEvolvable(bool value) {
    if (std::exchange(_evolvable, value) == value)
        return;
    // actionAvailable() is true if either flag is, so this flag changes it just when the other one
    // is false.
    if (!_expIncreasable)
        signal_updateActionAvailable.dispatch(*this);
    signal_updateEvolvableStatus.dispatch(*this);
}

void PlayerTitanWatcherEntry::setExpIncreasable(bool value) {
    if (std::exchange(_expIncreasable, value) == value)
        return;
    signal_updateExpIncreasable.dispatch(*this);
    if (!_evolvable)
        signal_updateActionAvailable.dispatch(*this);
}

void PlayerTitanWatcher::initialize(Player& player) {
    // initialize may run again for the same player; the guard keeps the subscriptions from
    // doubling.
    if (!_player) {
        _player = &player;
        player.signal_spendCost.add(this, &PlayerTitanWatcher::invalidateAll);
        player.signal_takeReward.add(this, &PlayerTitanWatcher::invalidateAll);
        player.refillable->signal_update.add(this, [this](PlayerRefillableEntry& entry) {
            if (&entry == _player->refillable->skillpoints())
                invalidateAll();
        });
        GameTimer::instance().oneFrameTimer.add(this, &PlayerTitanWatcher::onFrame);
    }
    // Creates the watches up front, so that the overall flag also counts titans that no window has
    // asked about.
    for (const TitanDescription* titan : DataStorage::titan().getList())
        getTitanWatch(titan);
    invalidateAll();
    // Validates right away instead of waiting for the next frame, so the flags are valid when
    // initialize returns.
    onFrame();
}

// Which titan is passed does not matter beyond null or not: the next frame validates the whole set
// in both cases.
void PlayerTitanWatcher::invalidate(const TitanDescription* titan) {
    (titan ? _someInvalidated : _allInvalidated) = true;
}

PlayerTitanWatcherEntry& PlayerTitanWatcher::getTitanWatch(const TitanDescription* titan) {
    Ref<PlayerTitanWatcherEntry>& entry = _entries[titan->id];
    if (!entry)
        entry = make<PlayerTitanWatcherEntry>(titan);
    return *entry;
}

void PlayerTitanWatcher::onFrame() {
    // Both flags are cleared before validation, so an invalidation made by a listener meanwhile is
    // kept for the next frame.
    const bool some = std::exchange(_someInvalidated, false);
    if (std::exchange(_allInvalidated, false)) {
        _hasAvailableTitanUpgrades = validateEntries();
        signal_update.dispatch();
    } else if (some) {
        validateEntries();
    }
}

bool PlayerTitanWatcher::validateEntries() {
    bool anyAction = false;
    // Does not stop at the first titan with an action, since the rest need refreshing too. A
    // listener may ask for a new watch during the loop, because inserting into a std::map leaves
    // its iterators valid.
    for (const auto& [id, entry] : _entries) {
        entry->validate(*_player);
        anyAction |= entry->actionAvailable();
    }
    return anyAction;
}

} // namespace velmora
