#include "features/notifications/model/notifications_model.h"

#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "platform/device_services.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr const char* ASKED_SETTING = "NOTIFICATION_ACCSESS";

} // namespace

void NotificationsModel::init() {
    PushService& push = *Platform::instance().push;
    push.signal_availability.add(this, &NotificationsModel::onAvailability);
    push.checkAvailability();
}

void NotificationsModel::onAvailability(int status) {
    _pushAvailable = status == PushService::AVAILABLE;
}

bool NotificationsModel::notificationAccessWasAsked() const {
    return core().settings->local().get(ASKED_SETTING).asBool();
}

} // namespace velmora
