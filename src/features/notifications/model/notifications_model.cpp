/*
 * Keeps the notification flags in the local settings, starts the push service, passes its tokens
 * to the server and arms the triggers that have not fired. NotificationsManager::init() loads the
 * static data first, because the trigger controllers are then bound to its rows, and last sets up
 * the wait for the login. After the login startPush() calls initFCM(), whose answer comes back
 * through onAvailability(). Only an available service is started and asked for a token, which then
 * goes to the model and to the server.
 */
#include "features/notifications/model/notifications_model.h"

#include "base/logger.h"
#include "features/notifications/model/notification_triggers.h"
#include "game/config/game_context.h"
#include "game/config/settings.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/device/device_data.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "platform/device_services.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr Logger logger("gameCore.notifications::NotificationsService");

/// True when either the device's or the current user's value is.
bool readFlag(const std::string& key) {
    // The setters below write with the same last argument as the first read, so what they store is
    // found there; the second read lets a value kept for the user count as well.
    const LocalSettings& settings = core().settings->local();
    return settings.get(key, false, true).asBool() || settings.get(key).asBool();
}

PushService& push() {
    return *Platform::instance().push;
}

} // namespace

bool NotificationsModel::isNotificationSettingOn() const {
    return core().context->deviceData().isRegisteredForNotifications();
}

bool NotificationsModel::notificationAccessWasAsked() const {
    return readFlag(NOTIFICATION_ACCSESS);
}

bool NotificationsModel::notificationQuestIsActive() const {
    // Turns false as soon as the access was asked or the device allows notifications, even while
    // _questActive stays true.
    return _questActive && !notificationAccessWasAsked() && !isNotificationSettingOn();
}

bool NotificationsModel::checkNotificationRequest(const NotificationTriggerId* id) const {
    // The id is appended to the prefix, so id "3" is kept under "NOTIFICATION_TRIGGER_3".
    // setNotificationTriggerShown() has to build the same key.
    return readFlag(NOTIFICATION_TRIGGER_PREFIX + id->id);
}

void NotificationsModel::setNotificationTriggerShown(const NotificationTriggerId* id) {
    core().settings->local().setValue(NOTIFICATION_TRIGGER_PREFIX + id->id, true, true);
}

void NotificationsModel::setNotificationAccessWasAsked(bool asked) {
    core().settings->local().setValue(NOTIFICATION_ACCSESS, asked, true);
}

void NotificationsModel::setFCMToken(const std::string& token) {
    // The exchange stores the new token before the comparison, so listeners already read the new
    // one, and a repeated token raises no signal.
    if (std::exchange(_FCMToken, token) != token)
        FCMTokenUpdate.dispatch();
}

NotificationsService::NotificationsService(NotificationsModel& model) : _model(model) {
    push().signal_availability.add(this, &NotificationsService::onAvailability);
}

void NotificationsService::initFCM() {
    push().checkAvailability();
}

void NotificationsService::onAvailability(int code) {
    // Only AVAILABLE leaves the switch and reaches the start below; an unlisted code ends here
    // without a log line.
    switch (code) {
    case PushService::AVAILABLE: break;
    case PushService::SERVICE_MISSING: return logger.debug("no push service on this device");
    case 2: return logger.debug("the push service needs an update");
    case 3: return logger.debug("the push service is disabled");
    case 9: return logger.debug("the push service is invalid");
    case 18: return logger.debug("the push service is updating");
    default: return;
    }
    push().start();
    _model.setFCMisInited();
    // initFCM() can run several times, from startPush() and from the permission step, so this
    // point can be reached again. The flag adds the handlers once, while start() and
    // requestToken() run at each positive answer.
    if (!std::exchange(_listening, true)) {
        push().signal_token.add(this, &NotificationsService::onToken);
        push().signal_tokenRefresh.add(this, &NotificationsService::takeToken);
        push().signal_error.add(this, [](const std::string& error) { logger.debug("push error", error); });
        push().signal_message.add(this,
                                  [](const std::string& message) { logger.debug("push message", message); });
    }
    // Comes after the handlers are added, so that a token delivered at once still finds its
    // listener.
    push().requestToken();
}

void NotificationsService::onToken(const std::string& token, const std::string& error) {
    // The two tests are independent: an answer with both an error and a token is reported and
    // still taken, and one with neither does nothing.
    if (!error.empty())
        reportError("NotificationsService::onTokenReceived", "", error);
    if (!token.empty())
        takeToken(token);
}

/// Every token goes to the server, changed or not.
void NotificationsService::takeToken(const std::string& token) {
    _model.setFCMToken(token);
    core().commandManager->request("notificationSetToken", Json::object({{"token", token}}));
}

NotificationAcceptController::NotificationAcceptController() : _triggers(makeNotificationTriggers()) {}

// Defined here because the class header only declares the controller type, and destroying the
// map's references needs it complete.
NotificationAcceptController::~NotificationAcceptController() = default;

void NotificationAcceptController::init(const NotificationLib& lib, const NotificationsModel& model) {
    for (const NotificationTriggerData& row : lib.triggers()) {
        const auto trigger = _triggers.find(row.ident);
        if (trigger == _triggers.end())
            continue;
        // Rows are bound for fired triggers too; only init() depends on the flag. setup() keeps
        // the row's address, so the library's rows must stay in place while the controllers use
        // them.
        trigger->second->setup(row);
        if (!model.checkNotificationRequest(row.ident))
            trigger->second->init();
    }
}

void NotificationController::init() {
    core().account->model().loginComplete().isReady(this, &NotificationController::startPush);
}

/// On Android the service starts whatever the flags say, and twice when they also say so.
void NotificationController::startPush() {
    if (_model.notificationAccessWasAsked() || _model.isNotificationSettingOn())
        _service.initFCM();
    if (Platform::isAndroid)
        _service.initFCM();
}

void NotificationsManager::init(const Json& libData) {
    lib->init(libData);
    _acceptController->init(*lib, *model);
    _controller->init();
}

} // namespace velmora
