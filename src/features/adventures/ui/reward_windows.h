#pragma once

#include "features/adventures/ui/adventure_keys.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class AdventureRewardClip;

/// The rules of an adventure, drawn from its own asset. Its data is [asset name, translation key].
namespace AdventureRulesPopup {
inline constexpr const char* WINDOW_NAME = "adventure_rules";
NavigateExecutor getExecutor();
} // namespace AdventureRulesPopup

/// Congratulates the player on a reward, which then flies to the panels.
class AdventureRewardPopup : public AsyncClipBasedPopup {
public:
    static constexpr const char* WINDOW_NAME = "adventure_reward";
    static constexpr int FLIGHT_DELAY_MS = 500;

    AdventureRewardPopup(RewardData reward, AdventureId id);

    /// Takes an `AdventureActionReward`.
    static NavigateExecutor getExecutor();
    /// Takes the `BattleResultData` of a won boss battle, and closes the battle screen behind the window.
    static NavigateExecutor getBattleResultExecutor();

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void onAssetLoaded() override;

private:
    void fly();

    const AdventureDesc& _desc;
    RewardData _reward;
    Ref<AdventureRewardClip> _clip;
};

} // namespace velmora
