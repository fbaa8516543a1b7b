#pragma once

#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class CommunityPage;
class DropChancesPopupClip;
class LinkPanelController;

/// How random drops are decided, with the links of a community page under the text.
class DropChancesPopup : public AsyncClipBasedPopup, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "dropChances";

    /// The key's data is the page, or its name; without either the window has no link row.
    static NavigateExecutor getExecutor();

    explicit DropChancesPopup(const CommunityPage* page);

protected:
    void onAssetLoaded() override;

private:
    const CommunityPage* _page;
    Ref<DropChancesPopupClip> _clip;
    Ref<LinkPanelController> _links;
};

} // namespace velmora
