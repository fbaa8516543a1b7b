#pragma once

#include "base/json.h"
#include "base/object.h"
#include "base/signal.h"

#include <functional>
#include <vector>

namespace velmora {

class Player;
class RPCCommandBase;
class UnitEntry;

/// Starts a battle of the current floor with the chosen units, on the battle screen or computed at once.
/// It keeps itself alive until the start's answer.
class DungeonStartBattleRoutine : public Object {
public:
    /// The start has been accepted and the battle is under way.
    Signal<> signal_battleIsInProgress;

    DungeonStartBattleRoutine(Player& player, std::vector<Ref<UnitEntry>> units, int enemyIndex);

    /// On the battle screen.
    void start();
    /// Fought unseen, both sides on auto; the result goes straight to the server.
    void autoBattle();
    /// The start has been sent and has had no answer yet.
    bool isStarting() const;

private:
    /// Sends the start, and calls `then` on its answer.
    void send(std::function<void(const Json& record)> then);

    Player& _player;
    std::vector<Ref<UnitEntry>> _units;
    int _enemyIndex;
    WeakRef<RPCCommandBase> _start;
};

} // namespace velmora
