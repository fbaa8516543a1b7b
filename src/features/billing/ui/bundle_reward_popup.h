#pragma once

#include "game/data/reward.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class HeroBundleRewardPopupClip;

/// What the window after a purchase says and shows. The texts are translated already.
struct HeroBundleRewardPopupDescription {
    std::string title;
    std::string description;
    std::string buttonLabel;
    RewardData reward;
    // The items are shown heaviest first; an opener may change the weights.
    int heroSortWeight = 2000;
    int skinSortWeight = 1000;
    int starmoneySortWeight = 10000;
    int skinCoinSortWeight = 0;
    int pseudoResourceSortWeight = 100;

    /// The reward's items, heaviest first, the reward's own order among equals.
    InventoryItemList sortedItems() const;
};

/// Presents what a purchase brought, which flies to the resource panels a second later.
class HeroBundleRewardPopup : public AsyncPopupBase {
public:
    static constexpr int FLIGHT_DELAY_MS = 1000;

    explicit HeroBundleRewardPopup(HeroBundleRewardPopupDescription content,
                                   const std::string& assetName = "dialog_bundle_reward.rsx",
                                   std::optional<std::string> windowName = {})
        : AsyncPopupBase(assetName, nullptr, true, std::move(windowName)), _content(std::move(content)) {}

protected:
    virtual void onButton() { close(); }
    /// Of the asset, for so many items.
    virtual std::string clipName(size_t items) const;

private:
    void onAssetLoaded() override;
    void onActivate() override;
    void awaitFlight();
    void letItemsFly();

    HeroBundleRewardPopupDescription _content;
    Ref<HeroBundleRewardPopupClip> _clip;
    bool _flown = false;
};

/// The same in the welcome-back offer's own look, from the asset that the offer names.
class WelcomeBackRewardPopup : public HeroBundleRewardPopup {
public:
    static constexpr const char* WINDOW_NAME = "offer_welcome_back_reward";

    WelcomeBackRewardPopup(HeroBundleRewardPopupDescription content, const std::string& assetIdent);
};

} // namespace velmora
