#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// How long a user stays away to be greeted, when he comes back, by the welcome back.
inline constexpr int64_t LONG_ABSENCE = 30 * DAY;

/// What an opening of the chest costs this player now: a running offer may sell it cheaper.
Json chestOpeningCost(const Call& call, const Json& chest, bool pack);

/// A price that a running cost-replace offer may lower: the newest whose "offerData" has a "cost" under the
/// group and key ("bossChest" and "10", say) sells for that; otherwise the regular price.
Json offerPrice(const Call& call, std::string_view group, const std::string& key, const Json& regular);

/// Whether the offer runs for the player now.
bool offerRunning(const Call& call, int offerId);
/// When the offer's present run for the player began, or 0 while it does not run.
int64_t offerStartTime(const Call& call, int offerId);
/// Which of its row's runs the offer's present run is, counted from 0: always 0 for an offer that runs once,
/// or while it does not run.
int64_t offerRun(const Call& call, int offerId);
/// Starts the offer for the player now, unless it runs already; the answer tells the client of the start.
void startOffer(Call& call, int offerId);
/// Whether the product may be sold now: one that offers sell, in place of another, added to the catalogue or
/// as their own pack, is sold only while such an offer runs.
bool offerProductOnSale(const Call& call, int productId);
/// Whether an offer of the type runs for the player now.
bool offerTypeRunning(const Call& call, std::string_view type);
/// When the first running offer of the type began, or 0 while none runs.
int64_t offerTypeStart(const Call& call, std::string_view type);
/// When the last running offer of the type ends, or 0 while none runs.
int64_t offerTypeEnd(const Call& call, std::string_view type);

} // namespace velmora::sandbox
