#pragma once

#include "base/object.h"

#include <string>

namespace velmora {

class Player;

/// Gives a player who has no nickname that of their platform account, or the default one.
class PlayerController : public Object {
public:
    explicit PlayerController(Player& player);

    /// Makes a name from elsewhere fit the game's rules. What is left may be empty.
    static std::string verifyRoleName(std::string_view text);

private:
    void checkNickname();
    void chooseNickname();

    Player& _player;
};

} // namespace velmora
