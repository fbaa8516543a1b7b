#pragma once

#include <string>

namespace velmora {

class BundleModel;

/// When each offer's presentation was last shown to the player, kept on the device per user.
namespace SpecialOffersViewManager {
inline constexpr const char* SHOWN_KEY = "SpecialOfferPresentationShown_";

void setShown(int offerId);
/// Server seconds; 0 for one never shown.
int getShownTime(int offerId);
} // namespace SpecialOffersViewManager

namespace EventsViewUtil {
/// The asset of the decoration of a bundle's button: that of the first running offer that names the bundle's
/// offer and has one, else "asset_bundle_decoration.rsx".
std::string getDecoration(const BundleModel& bundle);
} // namespace EventsViewUtil

} // namespace velmora
