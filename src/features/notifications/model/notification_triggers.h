#pragma once

#include "base/object.h"

#include <map>

namespace velmora {

class NotificationsModel;
class NotificationTriggerId;
struct NotificationTriggerData;

/// One moment of play at which the game asks, once a device, whether the player wants notifications.
class NotificationTriggerControllerBase : public Object {
public:
    /// Keeps the static data's row of the trigger.
    void setup(const NotificationTriggerData& row) { _row = &row; }
    /// Begins to watch; only for a trigger that has not fired on this device.
    virtual void init() {}

protected:
    /// Marks the trigger fired, then asks for the prompt that the push token calls for.
    virtual void showWindow();

    const NotificationTriggerId* ident() const;
    const NotificationTriggerData& libObj() const { return *_row; }
    NotificationsModel& model() const;

private:
    /// All of the row's kinds are switched off in the player's settings.
    bool allSwitchedOff() const;

    const NotificationTriggerData* _row = nullptr;
};

/// The controllers of the trigger ids "0" to "6".
std::map<const NotificationTriggerId*, Ref<NotificationTriggerControllerBase>> makeNotificationTriggers();

} // namespace velmora
