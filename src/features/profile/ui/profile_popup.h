#pragma once

#include "game/ui/popups/popup_mediator.h"

#include <vector>

namespace velmora {

class InventoryItemDescription;
class KeyNavigator;

/// The player's profile, where they choose their name, avatar and border.
class PlayerProfilePopupMediator : public PopupMediator {
public:
    /// An avatar or a border.
    using Look = const InventoryItemDescription*;

    Ref<PopupBase> createPopup() override;

    /// The avatars and then the borders, locked ones included.
    std::vector<Look> looks() const;
    bool isAvailable(Look look) const;
    bool isWorn(Look look) const;
    std::string accountText() const;

    void action_wear(Look look);
    void action_rename();
};

class PlayerProfilePopupClip;
class AvatarPickRendererClip;
class AvatarSelectPopupClip;

/// The player's profile window.
Ref<PlayerProfilePopupClip> create_dialog_player_profile();
/// The profile's look picker.
Ref<AvatarSelectPopupClip> create_popup_avatar_select();
/// A tile of the profile's look picker.
Ref<AvatarPickRendererClip> create_renderer_avatar_select();

/// The keys "profile" and "settings".
void registerProfileWindows(KeyNavigator& keys);

} // namespace velmora
