/*
 * Settles at start-up which credentials the game uses. It reads the launch arguments, starts the
 * searches on the device and the platform, and compares the two results once both are in.
 * Credentials with an account are applied and others registered, after a question to the player
 * where the two sides conflict.
 */
#include "game/server/account/registration_controller.h"

#include "base/logger.h"
#include "base/scheduler.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/device/device_data.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/device_identity.h"
#include "platform/application.h"

#include <ctime>

namespace velmora {

namespace {

constexpr Logger logger("game.server::MobileRegistrationController");

AccountsModel& model() {
    return core().account->model();
}

AccountService& service() {
    return core().account->service();
}

/// The device's offset from UTC now, in minutes east.
int utcOffsetMinutes() {
    const std::time_t now = Scheduler::instance().unixTimeMs() / 1000;
    std::tm local{};
    localtime_r(&now, &local);
    // The offset comes in seconds and includes daylight saving time: 19800 gives 330.
    return static_cast<int>(local.tm_gmtoff / 60);
}

} // namespace

void MobileRegistrationController::construct() {
    const std::string& deviceId = core().context->deviceData().deviceId();
    model()._authData.deviceId = deviceId;
    // The first use starts the query, giving the id time to arrive before a login reads it.
    AdvertisingId::instance();
    logger.debug("start, device id", deviceId, "UTC offset in minutes", utcOffsetMinutes());
    Application::instance().signal_invoke.add(this, &MobileRegistrationController::onInvoke);
    // The launch arguments take the same path as later ones, and come before the searches because
    // a login copies its reason when it is created.
    onInvoke(Application::instance().arguments());

    service().getLocalData();
    // The nested wait makes the order in which the two searches end irrelevant.
    service().getSyncData().isReady(
        this, [this] { model()._localData.isReady(this, &MobileRegistrationController::decide); });
}

// A notification launches the client with "notification" and its record as JSON.
void MobileRegistrationController::onInvoke(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2 || arguments[0] != "notification")
        return;
    Json record;
    try {
        record = Json::parse(arguments[1]);
    } catch (const JsonError& error) {
        return logger.warn("unreadable notification", error.what());
    }
    GameContext& context = *core().context;
    if (const Json type = record["notificationType"]) {
        context.notificationLabel = type.asString();
        model()._loginReason = "notification_" + type.asString();
    }
    // A record without an ident keeps the previous one.
    context.notificationIdent = record["ident"].asString(context.notificationIdent);
}

void MobileRegistrationController::decide() {
    const AuthData& local = model()._localData;
    const SyncAuthData& sync = model().syncData();
    // Two empty account ids are equal too, so a device and a platform account that both lack a
    // game go straight to registration.
    if (sync.syncId.empty() || local.syncId == sync.syncId || local.accountId == sync.accountId)
        use(local);
    else if (sync.accountId.empty() && !local.syncId.empty())
        ask(nullptr, {this, [this, &sync] { use(sync); }}, false);
    else if (local.accountId.empty())
        use(sync);
    else
        ask(sync.userData ? &*sync.userData : nullptr,
            {this,
             [&sync] {
                 // This path does not go through use, so it makes the same check itself.
                 if (!model().authData().isReady())
                     service().switchAccount(sync);
             }},
            true);
}

void MobileRegistrationController::ask(const UserDto* syncUser, const Delegate<>& accept, bool savedGame) {
    const AccountChoice choice{syncUser, accept, {this, [this] { use(model()._localData); }}, savedGame};
    // The choice is captured by value, since the assets may become ready long after this method
    // has returned.
    _assetsReady.isReady(this, [this, choice] { signal_choice.dispatch(choice); });
}

void MobileRegistrationController::use(const AuthData& credentials) {
    // The first decision stands; an answer that comes once the credentials are ready changes
    // nothing.
    if (model().authData().isReady())
        return;
    logger.debug("use account", credentials.accountId, "sync id", credentials.syncId);
    if (credentials.hasAccount())
        service().applyAccount(credentials);
    else
        service().registration(credentials);
}

} // namespace velmora
