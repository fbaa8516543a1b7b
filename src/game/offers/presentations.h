#pragma once

#include "base/object.h"

#include <string>

namespace velmora {

class BundleModel;

/// When each offer's presentation was last shown to the player, kept on the device per user:
/// `view().events->specialOffers`.
class SpecialOffersViewManager : public Object {
public:
    static constexpr const char* SHOWN_KEY = "SpecialOfferPresentationShown_";

    void setShown(int offerId);
    /// Server seconds; 0 for one never shown.
    int64_t getShownTime(int offerId) const;
    /// Whether it was shown on the current server day, a day being whole days since 1970 UTC.
    bool shownToday(int offerId) const;
};

/// `view().events->util`.
class EventsViewUtil : public Object {
public:
    static constexpr const char* DEFAULT_DECORATION = "asset_bundle_decoration.rsx";

    /// The asset of the decoration of a bundle's button: that of the first running offer that names the
    /// bundle's offer and has one, else the default.
    std::string getDecoration(const BundleModel& bundle) const;
};

} // namespace velmora
