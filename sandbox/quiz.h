#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// The points that the player's answers to the quiz have earned.
int quizPoints(const Call& call);

} // namespace velmora::sandbox
