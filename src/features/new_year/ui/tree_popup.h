#pragma once

#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class CommandNYTreeDecorate;
class InventoryItemCountProxy;
class NYGiftDescription;
class NYPopupCloseControler;
class NYTreeButtonController;
class NYTreeUpgradePopupClip;
class NYTreeUpgradePopupDropAnimationController;
class UserNYGiftAnimationView;
struct NY2018TreeDecorateAction;

/// The clan's New Year tree: its level and the toys' progress towards the next, the gift that the next
/// level brings, two kinds of toys and the fireworks. Toys fall onto the tree as they are bought.
class NYTreeUpgradePopup : public AsyncClipBasedPopup, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "NYTreeUpgradePopup";

    NYTreeUpgradePopup();
    ~NYTreeUpgradePopup() override;

    static NavigateExecutor getExecutor();
    /// The tree is the clan's: without one, the way to a clan.
    static void navigate(const PopupStashEventParams& source);

    /// The clan's level as players count it, from 1.
    int nyTreeDisplayedLevel() const;
    double treeExpPercent() const;
    /// Rounded to two decimals, as short as it goes: "33.33%", "12.5%", "50%".
    std::string treeExpPercentText() const;
    /// How many toys the first offer sells at once: as many hundreds, fives or ones as the player can pay.
    int decorateMultiplierNYTreeCoin() const;
    /// The gift of the next level; null when it has none.
    const NYGiftDescription* currentGift() const;

    /// Null without an action. The tree changes once the toys have begun to land.
    Ref<CommandNYTreeDecorate> action_decorateNYTree(const NY2018TreeDecorateAction* action, int multiplier);
    bool canDecorateNYTree(const NY2018TreeDecorateAction* action, int multiplier) const;
    void applyCommandTreeUpdate(CommandNYTreeDecorate& command);
    void action_fireworks();
    void action_showNYGifts();
    void action_showNYGiftInfo(const NYGiftDescription& gift);

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    Texture* backdrop() const override;
    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return std::string(WINDOW_NAME); }
    void onAssetLoaded() override;
    void onActivate() override;
    void onScreenResize() override;

private:
    void place();
    void setPanelOffsets();
    void onDecorate(const NY2018TreeDecorateAction& action, int multiplier, DisplayObject& source);
    void onTreeExpChange();
    void onCoinsChange();
    void updateProgress();
    void updateGift();

    Ref<NYTreeUpgradePopupClip> _clip;
    Ref<UserNYGiftAnimationView> _gift;
    Ref<InventoryItemCountProxy> _coins;
    int _nyTreeLevel = 0;
    Ref<NYTreeButtonController> _tree;
    Ref<NYPopupCloseControler> _closer;
    Ref<NYTreeUpgradePopupDropAnimationController> _drops;
};

} // namespace velmora
