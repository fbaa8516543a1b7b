#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

// A bundle of the static section "bundle" is on sale for a player who gets the timed packs, from
// their registration for its "duration" in seconds, until they have bought it "buyLimit" times (once by
// default). A bundle that names an "offerId" is sold only while that offer runs, and again in each of its
// runs. The player's "bundles" keeps, by bundle id, how often they bought it in which run ("run") and when a
// promo code unlocked it: such a bundle is on sale for any player, from the redemption.

/// The "bundle" list of "billingGetAll": every bundle that the player has been offered.
Json bundleRecords(Call& call);
/// Whether a product may be sold now: it belongs to no bundle, or its bundle is on sale.
bool onSale(const Call& call, const Json& product);
/// Refuses the purchase of a bundle's product that is not on sale, and counts one that is. The answer then
/// carries the bundle's new state as "bundleUpdate".
void countBundlePurchase(Call& call, const Json& product);
/// Puts the bundle on sale for the player, unless it is already, and tells the client by "bundleUpdate".
/// Whether it is on sale then: one that the player has bought as often as it sells is not.
bool unlockBundle(Call& call, int id);
/// Gives the heroes, stars and skins of a reward's "bundleHeroReward" as the client works them out on hearing
/// it, with the hero's soul stones where the player owns the hero already or the star is not his next, and
/// returns the reward to answer with. A skin of a hero not owned is listed as the skin's fragment instead.
Json grantBundleHeroRewards(Call& call, const Json& reward);
/// Grants a reward, its "bundleHeroReward" as a pack's purchase gives them.
void grantWithBundleHeroes(Call& call, const Json& reward);

} // namespace velmora::sandbox
