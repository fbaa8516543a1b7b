#pragma once

#include "base/property.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class CommandNYFireworksLaunch;
class InventoryItem;
class NYFireworksLaunchPopupClip;
class NYPopupCloseControler;

/// The New Year fireworks: their price, what the launcher and the players they reward get, and whether the
/// others learn who launched them.
class NYFireworksLaunchPopup : public AsyncClipBasedPopup {
public:
    static constexpr const char* WINDOW_NAME = "NYFireworksLaunchPopup";

    NYFireworksLaunchPopup();
    ~NYFireworksLaunchPopup() override;

    /// One launch's price, what the launcher gets, and what each rewarded player gets.
    Ref<InventoryItem> price() const;
    Ref<InventoryItem> decorateActionRewardItem() const;
    Ref<InventoryItem> randomPlayerGiftRewardItem() const;
    bool hideNickname() const { return _property_hideNickname.value(); }
    bool hideClanName() const { return _property_hideClanName.value(); }

    void action_launch();

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    Texture* backdrop() const override;
    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return std::string(WINDOW_NAME); }
    void onAssetLoaded() override;

private:
    void onLaunched(CommandNYFireworksLaunch& command);

    Ref<NYFireworksLaunchPopupClip> _clip;
    Ref<NYPopupCloseControler> _closer;
    Ref<CommandNYFireworksLaunch> _launching;
    Property<bool> _property_hideNickname{false};
    Property<bool> _property_hideClanName{false};
};

} // namespace velmora
