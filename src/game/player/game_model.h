#pragma once

#include "base/expectant.h"

namespace velmora {

class CommandManager;
class GameContext;
class Json;
class NextDayUpdatedManager;
class Player;
class PlayerController;
class RPCCommandBase;

/// Owns the player, logs in, and applies the results of every login to the player's sub-models.
class GameModel : public Object {
public:
    GameModel();

    static GameModel& instance();
    /// The same object for the whole run, also before the first login.
    static Player& player() { return *instance()._player; }

    /// Starts the first login, once the credentials, the static data file and the locale are in.
    void init();
    /// The first login's results have all been applied.
    IExpectant ready() const { return _ready; }

    CommandManager& actionManager() const;
    GameContext& context() const;

private:
    void onLoginComplete(const Json& results);
    void fillPlayer(const Json& results);
    void rpcInitError(RPCCommandBase& command);

    Ref<Player> _player;
    Ref<PlayerController> _playerController;
    Ref<NextDayUpdatedManager> _nextDay;
    Expectant _ready;
};

} // namespace velmora
