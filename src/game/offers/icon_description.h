#pragma once

#include "base/json.h"
#include "base/signal.h"
#include "game/assets/rsx_game_asset.h"

#include <limits>

namespace velmora {

class OfferLibItem;
class PopupStashEventParams;

namespace SpecialOfferIconPlace {
inline constexpr std::string_view SIDE_BAR = "sideBar";
}

/// An offer's icon for the side bar or the home screen.
class SpecialOfferIconDescription : public Object {
public:
    /// The priority of an icon that gives none: after every other.
    static constexpr int NO_PRIORITY = std::numeric_limits<int>::max();

    Signal<const PopupStashEventParams&> signal_click;

    explicit SpecialOfferIconDescription(const OfferLibItem* offer, const Json& rawData = {});
    static bool sort_byPriority(const SpecialOfferIconDescription* a, const SpecialOfferIconDescription* b) {
        return a->priority < b->priority;
    }

    void action_click(const PopupStashEventParams& stashParams) { signal_click.dispatch(stashParams); }

    const OfferLibItem* specialOffer;
    std::string icon;
    AssetClipLink asset;
    bool sideIsLeft = false;
    std::vector<std::string> places{std::string(SpecialOfferIconPlace::SIDE_BAR)};
    std::string iconLabelLocaleId;
    std::string methodName;
    Json methodArguments;
    /// A window key.
    std::string openWindow;
    int priority;
};

} // namespace velmora
