#pragma once

#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class GeneralSettingsTabClip;
class NotificationsSettingsTabClip;
class SettingsPopupClip;

/// The window, and its two halves.
Ref<SettingsPopupClip> create_dialog_settings();
Ref<GeneralSettingsTabClip> create_dialog_settings_general_tab();
Ref<NotificationsSettingsTabClip> create_dialog_settings_notification_tab();

/// The player's switches, and the way to support.
class SettingsPopup : public ClipBasedPopup {
public:
    SettingsPopup() : ClipBasedPopup(nullptr, "settings") {}

private:
    void load() override;
};

} // namespace velmora
