#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// The highest floor of the clan dungeon that the user has reached.
int dungeonBestFloor(const Json& user);

} // namespace velmora::sandbox
