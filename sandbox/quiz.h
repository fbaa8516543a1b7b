#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// The points that the user's answers to the quiz have earned.
int quizPoints(const Json& user);

} // namespace velmora::sandbox
