#include "features/clan_war/model/player_clan_war_data.h"

#include "features/clan/model/clan_rules.h"

namespace velmora {

void PlayerClanWarData::action_handleRoleUpdate(const ClanRole* role) {
    _canManageDefence = role && role->permission_edit_champion_status;
}

} // namespace velmora
