#pragma once

#include "base/object.h"
#include "game/ui/shell/startup_dialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

class NotificationTriggerId;
class PushNotificationPermissionPopupClip;

Ref<PushNotificationPermissionPopupClip> create_dialog_push_notifications();

/// The tutorial's own question whether the game may send notifications; a yes goes on to the device's
/// permission step.
class PushNotificationPermissionPopup {
public:
    static void show();
};

/// `pushNotifications` of the view: the windows that ask whether the player wants notifications, and the
/// steps that follow a yes.
class NotificationsPopupControler : public Object {
public:
    NotificationsPopupControler();

    /// Asks, and on a yes switches the trigger's notifications on and goes on to the permission step.
    void showAcceptChain(const NotificationTriggerId* id);
    /// Asks to switch the trigger's notifications on again, and ends there.
    void showSettingChain(const NotificationTriggerId* id);
    /// Tells the player where the device's own switch is.
    void showHowtoPopup();
    /// The device's permission step: a native question on Android, else the push service's own.
    void fakeIosWindow();

private:
    void openAccept(const NotificationTriggerId* id, bool acceptChain);
    void onAccepted(const NotificationTriggerId* id, bool acceptChain);
    void switchOn(const NotificationTriggerId* id);
};

/// Opens the window of the kind of notification that launched the client, when its kind names one and the
/// row lets its ident through.
class StartupDialogController_Notification : public IStartupDialogController {
public:
    static constexpr const char* ALIAS = "notification";

    /// The payload's "included" and "excluded" idents; a list that is missing restricts nothing.
    explicit StartupDialogController_Notification(const Json& payload);

    bool isReadyToShow() override;
    void showDialog() override;

private:
    bool admits(const std::string& ident) const;
    std::optional<std::string> window() const;

    std::optional<std::vector<std::string>> _included;
    std::optional<std::vector<std::string>> _excluded;
};

} // namespace velmora
