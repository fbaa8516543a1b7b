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
    /// The nickname that a player without one takes from his platform account's name: cleaned by
    /// `verifyRoleName`, cut to a nickname's length, with no blank at either end. Empty when too little is
    /// left.
    static std::string nicknameFrom(std::string_view platformName);

private:
    void checkNickname();
    void chooseNickname();

    Player& _player;
};

} // namespace velmora
