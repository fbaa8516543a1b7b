/*
 * Opens three notification windows through direct calls, without taps: the accept chain for
 * trigger "2", the how-to popup and the push permission popup.
 */
#include "features/notifications/model/notification_lib.h"
#include "features/notifications/ui/notification_popups.h"
#include "game/ui/game_view.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(notifications, accept) {
    view().pushNotifications->showAcceptChain(NotificationTriggerId::valueOf("2"));
}

GALLERY(notifications, howto) {
    view().pushNotifications->showHowtoPopup();
}

GALLERY(notifications, push_permission) {
    PushNotificationPermissionPopup::show();
}

} // namespace
} // namespace velmora::test
