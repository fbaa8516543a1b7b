#pragma once

#include "base/signal.h"
#include "features/heroes/model/unit_description.h"
#include "game/player/user_info.h"

namespace velmora {

class Player;
class PlayerHeroEntry;
class UnitEntryValueObject;
struct ArenaDescription;
struct SocketClientEvent;

using EnemyTeam = std::vector<Ref<UnitEntryValueObject>>;

/// An opponent as the server offers one: another player's public data, place, power and defence teams.
class PlayerArenaEnemy : public UserInfo {
public:
    /// From an enemy record; without one, an enemy with place 0 and no teams.
    explicit PlayerArenaEnemy(const Json& record = {});

    static std::vector<Ref<PlayerArenaEnemy>> parseRawEnemies(const Json& list);

    int place() const { return _place; }
    int power() const { return _power; }
    int teamCount() const { return static_cast<int>(_teams.size()); }
    /// The same empty team for every index that the record does not hold.
    const EnemyTeam& getTeam(int teamIndex) const;
    /// The teams before the first that is hidden.
    int visibleTeams() const;

private:
    /// Public data for a record that came without it, made up from the id.
    void makeUpUser();

    int _place = 0;
    int _power = 0;
    std::vector<EnemyTeam> _teams;
};

using ArenaEnemies = std::vector<Ref<PlayerArenaEnemy>>;

/// The player's standing in the classic arena: place, defence and the enemies on offer.
class PlayerArenaData : public Object {
public:
    Signal<> onEnemiesUpdate;
    Signal<> onDefendersUpdate;
    Signal<> onPlaceUpdate;

    explicit PlayerArenaData(Player& player, int teamsCount = 1) : _player(player), _teamsCount(teamsCount) {}

    /// Takes the login's "arenaGetAll", and follows the place pushes from then on.
    void init(const Json& data);
    /// Applies a state record.
    virtual void update(const Json& data);
    virtual const ArenaDescription& description() const;

    int getPlace() const { return _place; }
    void setPlace(int newPlace);
    int bestPlace() const { return _bestPlace; }
    /// Null until the first list arrives.
    const std::optional<ArenaEnemies>& getEnemies() const { return _enemies; }
    void setEnemies(ArenaEnemies enemies);
    const std::vector<UnitList>& getDefenders() const { return _teams; }
    /// The first team's owned heroes at the arena's level, from the last to the first.
    UnitList getValidDefenders(const Player& player) const;

    /// Whether an owned hero is at the level that each arena asks for; false for no hero.
    static bool filter_availableForArena(const PlayerHeroEntry* hero);
    static bool filter_availableForGrand(const PlayerHeroEntry* hero);
    /// Whether the player owns a hero that may fight in that arena.
    static bool hasHeroesToParticipateInArena(const Player& player);
    static bool hasHeroesToParticipateInGrand(const Player& player);

protected:
    /// The push names the arena by this.
    virtual std::string_view pushType() const { return "arena"; }
    static UnitList readTeam(const Json& units);

    Player& _player;
    const int _teamsCount;
    int _place = 0;
    int _bestPlace = 0;
    std::vector<UnitList> _teams;

private:
    void onAsyncPlaceChanged(const SocketClientEvent& event);

    std::optional<ArenaEnemies> _enemies;
};

/// The grand arena: three defence teams, and coins that the place earns by the hour.
class PlayerGrandData : public PlayerArenaData {
public:
    static constexpr int TEAMS_COUNT = 3;

    Signal<> onCoinsUpdate;

    explicit PlayerGrandData(Player& player) : PlayerArenaData(player, TEAMS_COUNT) {}

    void update(const Json& data) override;
    const ArenaDescription& description() const override;

    /// What can be collected now; the place held now rates the whole time since the last count.
    int currentCoins() const;
    /// What can be collected at another moment, in server seconds, at the place held now.
    int coinsAt(double moment) const;
    int coinsByHour() const;
    void updateCoins(double newCount, int64_t newTime);

protected:
    std::string_view pushType() const override { return "grand"; }

private:
    /// Unknown until a record names them.
    std::optional<double> _coins;
    double _lastUpdateTime = 0;
};

} // namespace velmora
