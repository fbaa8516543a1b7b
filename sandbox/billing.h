#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

// A player's "billing" keeps the count and the time of his payments, whether the airship's gift was taken
// today, and under "subscription" the subscription bought last: its "id", "level", "endTime", "renewTime" and
// whether the day's reward was taken ("dailyFarmed").

/// Whether the player's subscription runs now.
bool subscriptionActive(const Call& call);
/// How many payments the player has made.
int paymentCount(const Call& call);

} // namespace velmora::sandbox
