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

/// The player's switches, the account's time zone, and the way to support.
class SettingsPopup : public ClipBasedPopup {
public:
    SettingsPopup() : ClipBasedPopup(nullptr, "settings") {}

private:
    void load() override;
    void showTimeZone(SettingsPopupClip& clip) const;

    /// The zone the player has chosen, which the account keeps until it is applied.
    int _timeZone = 0;
};

} // namespace velmora
