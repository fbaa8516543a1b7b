#pragma once

#include "game/data/reward.h"

#include <functional>

namespace velmora {

class HeroBundlePopupDescription;
class Player;
class PlayerSpecialOfferCostReplaceTownChestPack;
class PopupMediator;
struct OfferSpot;

/// What the offers do to windows of other features, supplied by the offers' views at start-up.
struct SpecialOfferWindows {
    /// The hero offer's window, not yet open.
    std::function<Ref<PopupMediator>(Player&, Ref<HeroBundlePopupDescription>)> makeHeroOfferPopup;
    /// The reward window after a purchase that used a next-payment offer up.
    std::function<void(std::string title, RewardData reward)> showPurchaseReward;
    /// Puts the sale's pack button in place of the town chest window's own.
    std::function<void(PlayerSpecialOfferCostReplaceTownChestPack&, const OfferSpot&)>
        replaceTownChestPackButton;
};
SpecialOfferWindows& specialOfferWindows();

} // namespace velmora
