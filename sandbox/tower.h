#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// Puts the player on a floor of today's climb, as if the floors below had been passed.
void enterTowerFloor(Call& call, int floor);

} // namespace velmora::sandbox
