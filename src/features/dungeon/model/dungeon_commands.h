#pragma once

#include "game/server/command.h"

namespace velmora {

/// `core().commandManager->dungeon`.
class DungeonCommandList : public Object {
public:
    /// The dungeon state, or an empty body while the dungeon is not open to the player.
    Ref<RPCCommandBase> dungeonGetInfo();
};

} // namespace velmora
