#pragma once

#include "base/object.h"

namespace velmora {

class ClanRole;
class Player;
struct SocketClientEvent;

/// The war of the player's clan that is under way, which takes the messages about its battles.
class ClanWarValueObject : public Object {
public:
    // TODO(clan_war): the attacks, battle ends and emptied farms of the war's slots
    void handler_message_clanWarAttack(const SocketClientEvent&) {}
    void handler_message_clanWarEndBattle(const SocketClientEvent&) {}
    void handler_message_clanWarFarmEmpty(const SocketClientEvent&) {}
};

/// The local clan war as the player's clan takes part in it. The player's clan data hands it every change
/// of role and the war's push messages.
class PlayerClanWarData : public Object {
public:
    explicit PlayerClanWarData(Player&) {}

    /// Whether the player may set the clan's defence.
    bool canManageDefence() const { return _canManageDefence; }
    /// Null while no war is under way.
    ClanWarValueObject* currentWar() const { return _currentWar; }

    /// Null for no role.
    void action_handleRoleUpdate(const ClanRole* role);

    // Each does nothing until the defenders have been loaded.
    // TODO(clan_war): the defenders, loaded with the war's state, which these change; the current war
    void handler_message_clanWarFillFortification(const SocketClientEvent&) {}
    void handler_message_setDefenseTeam(const SocketClientEvent&) {}
    void handler_message_clanWarChampion(const SocketClientEvent&) {}

private:
    bool _canManageDefence = false;
    Ref<ClanWarValueObject> _currentWar;
};

} // namespace velmora
