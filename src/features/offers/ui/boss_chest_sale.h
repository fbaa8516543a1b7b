#pragma once

#include "game/ui/widgets/popup_clip_base.h"

#include <string>
#include <vector>

namespace velmora {

class CostButton;
class GuiAnimation;
class SpecialOfferCostReplaceTownChestPackChestIconView;

/// While a boss chest sale runs, the boss chest window ("bossChest") sells its packs of ten and a hundred
/// through sale buttons that cross out the regular price, and shows the sale's badge over the chest. Whether
/// it decorates is decided when the window is built.
class OfferCostReplaceBossChestAddGraphicsBossChestController : public Object, public IWindowController {
public:
    /// The window's buttons, which the sale replaces in place, and its idle chest.
    void setTargets(Ref<CostButton>& pack10, Ref<CostButton>& pack100, GuiAnimation& idleChest);

    std::vector<Ref<RequestableAsset>> init(const std::string& windowName) override;
    void start(RewardAnimations* rewardAnimations) override;
    void reset() override;
    void dispose() override;

private:
    std::string _windowName;
    Ref<SpecialOfferCostReplaceTownChestPackChestIconView> _badge;
    Ref<CostButton>* _pack10 = nullptr;
    Ref<CostButton>* _pack100 = nullptr;
    WeakRef<GuiAnimation> _idleChest;
};

/// While a boss chest sale runs, every boss's start button in the timetable ("bossTimetable") carries the
/// sale's badge.
class OfferCostReplaceBossChestAddGraphicsBossTimeTableController : public Object, public IWindowController {
public:
    std::vector<Ref<RequestableAsset>> init(const std::string& windowName) override;
    void start(RewardAnimations* rewardAnimations) override;
    void reset() override;
    void dispose() override;

private:
    std::string _windowName;
    std::vector<Ref<SpecialOfferCostReplaceTownChestPackChestIconView>> _badges;
};

} // namespace velmora
