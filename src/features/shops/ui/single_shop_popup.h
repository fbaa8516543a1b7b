#pragma once

#include "game/tutorial/actions.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class SingleShopClip;
class SingleShopPopupData;

/// One shop alone, in the look that its data describes: a title, a caption and the goods.
class SingleShopPopup : public AsyncClipBasedPopup, public ITutorialNodePresenter {
public:
    static constexpr const char* WINDOW_NAME = "single_shop";

    explicit SingleShopPopup(Ref<SingleShopPopupData> data);

    /// Takes a `Ref<SingleShopPopupData>` as the navigation's data; it checks no level.
    static NavigateExecutor getExecutor();

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    TutorialNode tutorialNode() const override;

private:
    void onAssetLoaded() override;
    void dispose() override;
    /// A shop for clan members only, as the titans' soul shop is, closes once the player has left the clan.
    void closeIfClosed();

    Ref<SingleShopPopupData> _data;
    Ref<SingleShopClip> _clip;
};

} // namespace velmora
