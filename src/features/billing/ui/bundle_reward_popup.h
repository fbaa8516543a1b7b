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
};

/// Presents what a purchase brought, which flies to the resource panels a second later.
class HeroBundleRewardPopup : public AsyncPopupBase {
public:
    static constexpr int FLIGHT_DELAY_MS = 1000;

    explicit HeroBundleRewardPopup(HeroBundleRewardPopupDescription content,
                                   const std::string& assetName = "dialog_bundle_reward.rsx",
                                   std::optional<std::string> windowName = {})
        : AsyncPopupBase(assetName, nullptr, true, std::move(windowName)), _content(std::move(content)) {}

    void dispose() override;

protected:
    virtual void onButton() { close(); }

private:
    void onAssetLoaded() override;
    void onActivate() override;
    void letItemsFly();

    HeroBundleRewardPopupDescription _content;
    Ref<HeroBundleRewardPopupClip> _clip;
    Timer _flight;
};

} // namespace velmora
