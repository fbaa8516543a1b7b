#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

// A player's "billing" keeps the count and the time of his payments, whether the airship's gift was taken
// today, and under "subscription" the subscription bought last: its "id", "level", "endTime", "renewTime" and
// whether the day's reward was taken ("dailyFarmed").

/// Whether the player's subscription runs now.
bool subscriptionActive(const Call& call);
/// Whether the day's reward of the subscription with this id is the player's to take: his subscription is
/// that one, it runs, and neither its window nor a quest has taken the reward today.
bool subscriptionDailyRewardDue(const Call& call, int id);
/// Grants the day's reward of the player's subscription and marks it taken; nothing when it is not due.
Json takeSubscriptionDailyReward(Call& call);
/// How many payments the player has made.
int paymentCount(const Call& call);

} // namespace velmora::sandbox
