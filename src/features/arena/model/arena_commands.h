#pragma once

#include "features/arena/model/player_arena_data.h"
#include "features/battles/model/battle_results.h"
#include "game/player/player_commands.h"

namespace velmora {

class CommandArenaFindEnemies : public RPCCommandBase {
public:
    CommandArenaFindEnemies() : RPCCommandBase("arenaFindEnemies") {}

    void clientExecute(Player& player) override;
};

/// Attacks one of the offered enemies. The server decides the battle; the answer brings its record.
class CommandArenaAttack : public RPCCommandBase {
public:
    CommandArenaAttack(Ref<PlayerArenaEnemy> enemy, const UnitList& heroes);

    const Ref<PlayerArenaEnemy>& enemy() const { return _enemy; }
    /// Null for an answer that the server refused with "error".
    const Ref<ArenaBattleResultValueObject>& battleResult() const { return _battleResult; }
    /// The first battle of the answer; absent without one.
    Json battle() const { return body()["battles"][0]; }
    Json battles() const { return body()["battles"]; }

    void clientExecute(Player& player) override;

protected:
    void successHandler() override;

private:
    Ref<PlayerArenaEnemy> _enemy;
    const UnitList _team;
    Ref<ArenaBattleResultValueObject> _battleResult;
};

class CommandArenaSetHeroes : public RPCCommandBase {
public:
    explicit CommandArenaSetHeroes(const UnitList& heroes);

    void clientExecute(Player& player) override;
};

class CommandArenaBuyBattles : public RefillableRefillCommand {
public:
    CommandArenaBuyBattles() : RefillableRefillCommand("arenaBuyBattles") {}

protected:
    PlayerRefillableEntry* getPlayerRefillable(Player& player) const override;
};

class CommandArenaSkipCooldown : public RefillableRefillCommand {
public:
    CommandArenaSkipCooldown() : RefillableRefillCommand("arenaSkipCooldown") {}

protected:
    PlayerRefillableEntry* getPlayerRefillable(Player& player) const override;
};

/// The player's latest classic battles, attacks and defences alike.
class CommandArenaGetLog : public RPCCommandBase {
public:
    static constexpr int LIMIT = 20;

    CommandArenaGetLog();

    const std::vector<Ref<ArenaBattleResultValueObject>>& resultLog() const { return _resultLog; }

protected:
    void successHandler() override;

private:
    std::vector<Ref<ArenaBattleResultValueObject>> _resultLog;
};

/// One grand arena attack, with its battles in order.
class GrandBattleResult : public Object {
public:
    /// At least one record.
    GrandBattleResult(const Player& player, Ref<UserInfo> attacker, Ref<UserInfo> defender,
                      const std::vector<Json>& records);

    const Ref<UserInfo>& attacker() const { return _attacker; }
    const Ref<UserInfo>& defender() const { return _defender; }
    bool isDefensiveBattle() const { return _isDefensiveBattle; }
    /// From the player's side.
    bool win() const { return _win; }
    int oldPlace() const { return _oldPlace; }
    int newPlace() const { return _newPlace; }
    int64_t endTime() const { return _endTime; }
    const std::vector<Ref<ArenaBattleResultValueObject>>& battles() const { return _battles; }

    /// The other side.
    UserInfo* displayedUser() const { return _isDefensiveBattle ? _attacker : _defender; }
    /// +1 for a won attack, -1 for a lost defence.
    int placeDirection() const;
    int place() const { return placeDirection() == 1 ? _newPlace : _oldPlace; }
    /// A lost defence whose record kept the attacker's place takes the place the player held.
    void applyPlaceFix(int place);

private:
    Ref<UserInfo> _attacker;
    Ref<UserInfo> _defender;
    bool _isDefensiveBattle = false;
    bool _win = false;
    int _oldPlace = 0;
    int _newPlace = 0;
    int64_t _endTime = 0;
    std::vector<Ref<ArenaBattleResultValueObject>> _battles;
};

class CommandGrandFindEnemies : public RPCCommandBase {
public:
    CommandGrandFindEnemies() : RPCCommandBase("grandFindEnemies") {}

    void clientExecute(Player& player) override;
};

class CommandGrandSetHeroes : public RPCCommandBase {
public:
    explicit CommandGrandSetHeroes(const std::vector<UnitList>& teams);

    void clientExecute(Player& player) override;
};

/// Attacks a grand enemy with three teams. The server fights the whole series at once.
class CommandGrandAttack : public RPCCommandBase {
public:
    Signal<GrandBattleResult&> signal_battleReady;

    CommandGrandAttack(Ref<PlayerArenaEnemy> enemy, const std::vector<UnitList>& teams);

    const Ref<PlayerArenaEnemy>& enemy() const { return _enemy; }
    /// The answer was taken but holds no battle to show.
    bool hasNoBattles() const;

    void clientExecute(Player& player) override;

private:
    Ref<PlayerArenaEnemy> _enemy;
    const std::vector<UnitList> _teams;
};

class CommandGrandBuyBattles : public RefillableRefillCommand {
public:
    CommandGrandBuyBattles() : RefillableRefillCommand("grandBuyBattles") {}

protected:
    PlayerRefillableEntry* getPlayerRefillable(Player& player) const override;
};

class CommandGrandSkipCooldown : public RefillableRefillCommand {
public:
    CommandGrandSkipCooldown() : RefillableRefillCommand("grandSkipCooldown") {}

protected:
    PlayerRefillableEntry* getPlayerRefillable(Player& player) const override;
};

/// Collects the coins that the grand place has earned.
class CommandGrandFarmCoins : public CostCommand {
public:
    CommandGrandFarmCoins() : CostCommand("grandFarmCoins") {}

    void clientExecute(Player& player) override;

protected:
    void successHandler() override;
};

/// The grand log, one entry an attack.
class CommandGrandGetLogs : public RPCCommandBase {
public:
    static constexpr int MAX_LOGS_PER_REQUEST = 40;

    Signal<const std::vector<Ref<GrandBattleResult>>&> signal_resultLogs;

    CommandGrandGetLogs();

    /// Groups the battles of one attack, and gives lost defences the places they cost.
    static std::vector<Ref<GrandBattleResult>> parseLogs(const Player& player, const Json& body);

protected:
    void successHandler() override;
};

// Each makes its command and sends it.
Ref<CommandArenaBuyBattles> refillableArenaBattlesBuy();
Ref<CommandArenaSkipCooldown> refillableArenaSkipCooldown();
Ref<CommandGrandBuyBattles> refillableGrandBattlesBuy();
Ref<CommandGrandSkipCooldown> refillableGrandSkipCooldown();

/// The users of a log answer by id.
std::map<std::string, Ref<UserInfo>> readLogUsers(const Json& users);

} // namespace velmora
