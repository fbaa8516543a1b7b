/*
 * The avatar and border shown are kept as ids, and changing either one dispatches its signal,
 * while the init setters stay silent.
 */
#include "game/player/avatar_data.h"

#include "game/data/data_storage.h"
#include "game/data/profile_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"

namespace velmora {

const PlayerAvatarDescription* PlayerAvatarData::avatarDesc() const {
    return DataStorage::playerAvatar().getById(_avatarId);
}

// The id is stored first, so listeners that call avatarDesc() get the new avatar.
void PlayerAvatarData::changeAvatar(int id) {
    _avatarId = id;
    signal_updateAvatar.dispatch();
}

bool PlayerAvatarData::isAvailable(const PlayerAvatarDescription& avatar) const {
    return _available.contains(avatar.id);
}

void PlayerAvatarBorderData::changeBorder(int id) {
    _borderId = id;
    signal_updateBorder.dispatch();
}

bool PlayerAvatarBorderData::isAvailable(const BorderDescription& border) const {
    // The default border passes without an inventory item; another needs a count of at least 1.
    return border.id == BorderDescription::DEFAULT_ID || _player.inventory->getItemCount(&border) > 0;
}

} // namespace velmora
