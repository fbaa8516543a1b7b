#pragma once

#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/adventure_window.h"
#include "game/data/reward.h"
#include "game/ui/popups/popup_background.h"

namespace velmora {

class GuiAnimation;
class NewYearClip;

/// The New Year adventure's tree, which grows a stage with each visible step of the growing phase that the
/// player pays for; it leads to the gifts, the clan gift, the rating and the hero of the last step.
class NewYearPopup : public AdventureWindow, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "new_year_adventure";

    explicit NewYearPopup(AdventureId id);
    ~NewYearPopup() override;

    /// Takes the `AdventureId`; in a shop phase that the player may enter, it leads to the shop instead.
    static NavigateExecutor getExecutor();

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void onAssetLoaded() override;
    void onActivate() override;
    void onScreenResize() override;

private:
    void place();
    void placeSideDecorations();
    void wireControls();
    void update();
    void updateSteps();
    void updateTree();
    void updateRatingGlow();
    void updateResourcePanel();

    void onGrow();
    void onGrown();
    void armGrow(bool armed);
    void forgetAwaited();
    void onGift();
    void onGuild();
    void onRating();
    void onHero();
    void onTime();
    void onPhaseStart(const AdventurePhaseDesc* started);

    const AdventurePhaseDesc* _currentPhase = nullptr;
    Ref<NewYearClip> _clip;
    Ref<GuiAnimation> _tree;
    int _treeLevel = 1;
    double _areaWidth = 0;
    LayoutPlaces _layout;
    Ref<AdventureAction> _awaited;
    /// The awaited step's reward as it pays the player, taken before the reward makes its hero his.
    RewardData _awaitedReward;
    Ref<InventoryItem> _heroReward;
    bool _growArmed = false;
};

} // namespace velmora
