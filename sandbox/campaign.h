#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// The stars of the player's best win of the mission: 0 until he has won it. Whatever opens with a mission's
/// win (the next mission, a playable, a quest, an offer's requirement) asks here.
int missionStars(const Call& call, int missionId);

} // namespace velmora::sandbox
