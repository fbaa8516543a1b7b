#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// The highest floor of the clan dungeon that the player has reached.
int dungeonBestFloor(const Call& call);

} // namespace velmora::sandbox
