#pragma once

#include "base/signal.h"

#include <map>

namespace velmora {

class Player;
class PlayerTitanEntry;
class TitanDescription;

/// What can be done for one titan right now. The object outlives logins, so windows may keep it.
class PlayerTitanWatcherEntry : public Object {
public:
    explicit PlayerTitanWatcherEntry(const TitanDescription* titan) : _titan(titan) {}

    /// Null while the titan is not owned.
    PlayerTitanEntry* playerEntry() const { return _playerEntry; }
    /// The player has the soul stones for the next star; gold is not considered.
    bool evolvable() const { return _evolvable; }
    /// The player's potions would bring the next level.
    bool expIncreasable() const { return _expIncreasable; }
    bool actionAvailable() const { return _evolvable || _expIncreasable; }

    Signal<PlayerTitanWatcherEntry&> signal_updateActionAvailable;
    Signal<PlayerTitanWatcherEntry&> signal_updateExpIncreasable;
    Signal<PlayerTitanWatcherEntry&> signal_updateEvolvableStatus;

private:
    friend class PlayerTitanWatcher;

    void validate(Player& player);
    void setEvolvable(bool value);
    void setExpIncreasable(bool value);

    const TitanDescription* _titan;
    Ref<PlayerTitanEntry> _playerEntry;
    bool _evolvable = false;
    bool _expIncreasable = false;
};

/// Keeps track of how each titan can be improved, recomputing at most once a frame.
class PlayerTitanWatcher : public Object {
public:
    void initialize(Player& player);
    /// Without a titan, `hasAvailableTitanUpgrades` is recomputed as well.
    void invalidate(const TitanDescription* titan = nullptr);

    PlayerTitanWatcherEntry& getTitanWatch(const TitanDescription* titan);
    bool hasAvailableTitanUpgrades() const { return _hasAvailableTitanUpgrades; }

    /// `hasAvailableTitanUpgrades` may have changed.
    Signal<> signal_update;

private:
    void invalidateAll() { invalidate(); }
    void onFrame();
    /// True when some titan can be improved.
    bool validateEntries();

    WeakRef<Player> _player;
    std::map<int, Ref<PlayerTitanWatcherEntry>> _entries;
    bool _allInvalidated = false;
    bool _someInvalidated = false;
    bool _hasAvailableTitanUpgrades = false;
};

} // namespace velmora
