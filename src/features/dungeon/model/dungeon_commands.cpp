#include "features/dungeon/model/dungeon_commands.h"

namespace velmora {

Ref<RPCCommandBase> DungeonCommandList::dungeonGetInfo() {
    return sendCommand("dungeonGetInfo");
}

} // namespace velmora
