#pragma once

#include "base/signal.h"
#include "features/notifications/model/notification_lib.h"
#include "game/core/core_manager.h"

#include <memory>

namespace velmora {

class NotificationTriggerControllerBase;

/// What the game knows of the player's push notifications: the push token, and the device-wide flags of the
/// prompts that have been asked for.
class NotificationsModel : public Object {
public:
    static constexpr const char* NOTIFICATION_TRIGGER_PREFIX = "NOTIFICATION_TRIGGER_";
    static constexpr const char* NOTIFICATION_ACCSESS = "NOTIFICATION_ACCSESS";

    /// The push token changed.
    Signal<> FCMTokenUpdate;
    /// A trigger asks for the permission prompt, while there is no token.
    Signal<const NotificationTriggerId*> notificationAcceptTrigger;
    /// A trigger asks to switch its notifications on again, which are all off.
    Signal<const NotificationTriggerId*> notificationSettingTrigger;
    /// The start trigger asks for the device's permission step.
    Signal<const NotificationTriggerId*> notificationStartupChain;
    /// Asks for the how-to window.
    Signal<> notificationCantInteract;
    /// The player used the notification quest's button.
    Signal<> fakeNewDayQuestNavigated;
    /// The notification quest has ended with that press.
    Signal<> fakeNewDayQuestShowed;

    /// The platform has a push service that notifications could go through, and it has started.
    bool FCMisInited() const { return _FCMisInited; }
    /// Empty while there is none.
    const std::string& FCMToken() const { return _FCMToken; }
    /// Whether the device lets the game notify, asked anew at each read.
    bool isNotificationSettingOn() const;
    /// The player has been asked before, on this device or by this account.
    bool notificationAccessWasAsked() const;
    bool notificationQuestIsActive() const;
    int notificationQuestId() const { return _notificationQuestId; }

    // For the notifications' own classes.

    /// Whether the trigger has fired on this device before.
    bool checkNotificationRequest(const NotificationTriggerId* id) const;
    void setNotificationTriggerShown(const NotificationTriggerId* id);
    void setFCMToken(const std::string& token);
    void setFCMisInited() { _FCMisInited = true; }
    void setNotificationQuestIsActive(bool active) { _questActive = active; }
    void setNotificationQuestId(int id) { _notificationQuestId = id; }
    void setNotificationAccessWasAsked(bool asked);

private:
    bool _FCMisInited = false;
    std::string _FCMToken;
    bool _questActive = false;
    int _notificationQuestId = 0;
};

/// Starts the push service and hands every token to the server.
class NotificationsService : public Object {
public:
    explicit NotificationsService(NotificationsModel& model);

    /// Asks the device whether it has a push service, and starts it and asks for the token when it does.
    void initFCM();
    /// The player used the notification quest's button.
    void fakeNewDayQuestNavigated() { _model.fakeNewDayQuestNavigated.dispatch(); }

private:
    void onAvailability(int code);
    void onToken(const std::string& token, const std::string& error);
    void takeToken(const std::string& token);

    NotificationsModel& _model;
    bool _listening = false;
};

/// The kinds that the player may switch.
class NotificationUtil {
public:
    explicit NotificationUtil(const NotificationLib& lib) : _lib(lib) {}

    std::vector<const NotificationDescription*> getCustomizableNotifications() const {
        return _lib.notificationStorage().getCustomizable();
    }

private:
    const NotificationLib& _lib;
};

/// Binds each trigger row of the static data to its controller, and arms those that have not fired yet.
class NotificationAcceptController : public Object {
public:
    NotificationAcceptController();
    ~NotificationAcceptController() override;

    void init(const NotificationLib& lib, const NotificationsModel& model);

private:
    std::map<const NotificationTriggerId*, Ref<NotificationTriggerControllerBase>> _triggers;
};

/// Starts the push service once the first login is complete.
class NotificationController : public Object {
public:
    NotificationController(NotificationsModel& model, NotificationsService& service)
        : _model(model), _service(service) {}

    void init();

private:
    void startPush();

    NotificationsModel& _model;
    NotificationsService& _service;
};

/// `notifications` of the core: the push token and the prompts that ask to allow notifications.
class NotificationsManager : public CoreManager {
public:
    const std::unique_ptr<NotificationLib> lib = std::make_unique<NotificationLib>();
    const Ref<NotificationsModel> model = make<NotificationsModel>();
    const Ref<NotificationsService> service = make<NotificationsService>(*model);
    const NotificationUtil util{*lib};

protected:
    void init(const Json& libData) override;

private:
    const Ref<NotificationController> _controller = make<NotificationController>(*model, *service);
    const Ref<NotificationAcceptController> _acceptController = make<NotificationAcceptController>();
};

} // namespace velmora
