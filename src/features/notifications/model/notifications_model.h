#pragma once

#include "base/signal.h"
#include "game/core/core_manager.h"

namespace velmora {

/// What the game knows of the player's push notifications. A device without a push service never has them
/// on, so the quest that asks to allow them never runs there.
class NotificationsModel : public Object {
public:
    /// The player took the notification quest, which has ended with it.
    Signal<> fakeNewDayQuestShowed;

    void init();

    /// The platform has a push service that notifications could go through.
    bool isPushAvailable() const { return _pushAvailable; }
    bool isNotificationSettingOn() const { return _settingOn; }
    /// TODO(notifications): the quest that asks the player to allow notifications, on a device that has them.
    bool notificationQuestIsActive() const { return false; }
    int notificationQuestId() const { return 0; }
    /// The player has been asked before, on this device.
    bool notificationAccessWasAsked() const;

private:
    void onAvailability(int status);

    bool _pushAvailable = false;
    bool _settingOn = false;
};

/// The notifications' services that other features use.
class NotificationsManager : public CoreManager {
public:
    const Ref<NotificationsModel> model = make<NotificationsModel>();

protected:
    void init(const Json&) override { model->init(); }
};

} // namespace velmora
