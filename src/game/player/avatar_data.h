#pragma once

#include "base/signal.h"

#include <set>
#include <vector>

namespace velmora {

class BorderDescription;
class Player;
class PlayerAvatarDescription;

/// The avatar that the player shows and those that they have unlocked.
class PlayerAvatarData : public Object {
public:
    Signal<> signal_updateAvatar;

    int avatarId() const { return _avatarId; }
    const PlayerAvatarDescription* avatarDesc() const;
    void initAvatarId(int id) { _avatarId = id; }
    void changeAvatar(int id);

    bool isAvailable(const PlayerAvatarDescription& avatar) const;
    void setAvailableList(const std::vector<int>& ids) { _available = {ids.begin(), ids.end()}; }
    void addAvailable(int id) { _available.insert(id); }

private:
    int _avatarId = 0;
    std::set<int> _available;
};

/// The border around the player's avatar.
class PlayerAvatarBorderData : public Object {
public:
    Signal<> signal_updateBorder;

    explicit PlayerAvatarBorderData(Player& player) : _player(player) {}

    int borderId() const { return _borderId; }
    void initBorderId(int id) { _borderId = id; }
    void changeBorder(int id);

    /// The default border always is; any other while the player owns its item.
    bool isAvailable(const BorderDescription& border) const;

private:
    Player& _player;
    int _borderId = 0;
};

} // namespace velmora
