#pragma once

#include "features/battles/model/battle_results.h"
#include "features/heroes/model/player_hero_entry.h"
#include "game/offers/cost_replace.h"
#include "game/player/player_commands.h"
#include "game/server/cost_command.h"

namespace velmora {

class BattleExpectant;
class PlayerBossEntry;

/// Takes today's bosses.
class CommandBossGetCurrent : public RPCCommandBase {
public:
    CommandBossGetCurrent() : RPCCommandBase("bossGetCurrent") {}

    void clientExecute(Player& player) override;
};

/// Every boss's progress, with today's bosses and the chest information in the same request.
class CommandBossGetAll : public RPCCommandBase {
public:
    CommandBossGetAll();

    void clientExecute(Player& player) override;
};

/// Asks for a battle with a boss. Making it opens the battle, whose preloader waits for the answer.
class CommandBossAttack : public RPCCommandBase {
public:
    CommandBossAttack(const PlayerBossEntry& boss, const PlayerHeroList& heroes);

    void clientExecute(Player& player) override;

private:
    Ref<BattleExpectant> _expectant;
};

/// The result of a boss battle, with the level that the boss showed in it.
class BossBattleResultValueObject : public BattleResultValueObject {
public:
    BossBattleResultValueObject(Ref<MultiBattleResult> outcome, int bossLevel)
        : BattleResultValueObject(std::move(outcome)), bossLevel(bossLevel) {}

    int bossLevel;
};

/// Submits a finished boss battle; the server judges it by replaying it. A victory asks for today's bosses
/// in the same request, as it moves the boss on.
class CommandBossEndBattle : public RPCCommandBase {
public:
    CommandBossEndBattle(Ref<MultiBattleResult> result, PlayerBossEntry& boss);

    const Ref<MultiBattleResult>& battleResult() const { return _result; }
    bool victory() const { return _result->victory(); }
    bool rejected() const { return body().hasValue() && body()["error"].hasValue(); }
    /// Null until the answer.
    BossBattleResultValueObject* commandResult() const { return _commandResult; }

    void clientExecute(Player& player) override;

private:
    Ref<MultiBattleResult> _result;
    PlayerBossEntry& _boss;
    Ref<BossBattleResultValueObject> _commandResult;
};

/// The price of 1, 10 or 100 boss chests from the rule "bossChest", as a running boss chest sale sets the
/// packs'.
ReplacedCost bossChestCost(int amount);

class CommandBossOpenChest : public CostCommand {
public:
    /// `amount` is 1, 10 or 100; `free` counts only for one chest.
    CommandBossOpenChest(PlayerBossEntry& boss, int amount, bool free);

    PlayerBossEntry& boss() const { return _boss; }
    int amount() const { return _amount; }

    void clientExecute(Player& player) override;

protected:
    void successHandler() override;

private:
    void readReward();

    PlayerBossEntry& _boss;
    int _amount;
};

class CommandBossBuyTries : public RefillableRefillCommand {
public:
    CommandBossBuyTries() : RefillableRefillCommand("bossBuyTries") {}

protected:
    PlayerRefillableEntry* getPlayerRefillable(Player& player) const override;
};

/// `core().commandManager->boss`.
class BossCommandList : public Object {
public:
    Ref<CommandBossGetCurrent> bossGetCurrent();
    Ref<CommandBossGetAll> bossGetAll();
    Ref<CommandBossAttack> bossAttack(const PlayerBossEntry& boss, const PlayerHeroList& heroes);
    Ref<CommandBossEndBattle> bossEndBattle(Ref<MultiBattleResult> result, PlayerBossEntry& boss);
    Ref<CommandBossOpenChest> bossOpenChest(PlayerBossEntry& boss, int amount, bool free);
    Ref<CommandBossBuyTries> refillableBossBuyTries();
};

} // namespace velmora
