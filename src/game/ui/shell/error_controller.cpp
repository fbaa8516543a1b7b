/*
 * Handles the launch statistics and the screens for errors that the game cannot survive. `init`
 * counts the launch and listens for uncaught errors; the first critical one is kept in `_error`
 * until the static configuration is ready, and `showError` then picks a screen for it. A confirmed
 * login marks the game as started and, after a delay without such an error, resets the launch
 * count. Reload either restarts the application or logs in again, after which `onRestarted` clears
 * the error so that a later one can be shown.
 */
#include "game/ui/shell/error_controller.h"

#include "base/global.h"
#include "display/stage.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/config/locale.h"
#include "game/config/settings.h"
#include "game/core/critical_error.h"
#include "game/core/game_core.h"
#include "game/data/level_storage.h"
#include "game/device/device_data.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/account_service.h"
#include "game/server/account/accounts_model.h"
#include "game/server/form.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/shell/error_screens.h"
#include "platform/application.h"
#include "platform/platform.h"
#include "platform/stores.h"

namespace velmora {

namespace {

constexpr const char* APP_VERSION = "appVersion";
constexpr const char* FORCE_UPDATE = "forceUpdate";
constexpr const char* LOGIN_ERRORS_COUNT = "loginErrorsCount";
// Passed to the local settings for values that belong to the installation and not to one player.
constexpr bool ALL_USERS = true;

// The statistic of an error screen shown.
constexpr const char* CRITICAL_ERROR = "criticalError";

// The rule of the login-error handling, and its fields.
constexpr const char* LOGIN_ERRORS_KEY = "loginErrors";
constexpr const char* LOGIN_ERROR_ENABLED = "loginErrorEnabled";
constexpr const char* LOGIN_ERROR_COUNT = "loginErrorCount";
constexpr const char* LOGIN_ERROR_COUNT_RESET_DELAY = "loginErrorCountResetDelay";

// The fields of a login answer's support link.
constexpr const char* F_TOKEN = "token";
constexpr const char* F_TS = "ts";

Json loginErrorsRule() {
    return core().config->lib().getRuleOrDefault(LOGIN_ERRORS_KEY, Json::object());
}

std::string supportPage() {
    return core().config->lib().getRuleOrDefault(ErrorController::SUPPORT_URL, "").asString();
}

/// The launches in a row that did not lead to a confirmed start, this one included.
int launchCount() {
    return core().context->so().get(LOGIN_ERRORS_COUNT).asInt();
}

// Flushed at once, so that the count survives a launch that ends abruptly.
void setLaunchCount(int count) {
    core().context->so().set(LOGIN_ERRORS_COUNT, count);
    core().context->so().flush();
}

// Rethrowing is the way to learn the type behind an `exception_ptr`. Anything not derived from
// `CriticalError` counts as not critical.
bool isCritical(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CriticalError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

// Compares the stored version with the running one and stores the latter at once. It must
// therefore run only once per launch: a second run would find equal versions and report a normal
// launch.
LoadingType::LoadingType() {
    LocalSettings& settings = core().settings->local();
    const Json previous = settings.get(APP_VERSION, {}, ALL_USERS);
    const std::string current = core().context->appVersion();
    settings.setValue(APP_VERSION, current, ALL_USERS);

    if (!previous.hasValue()) {
        _type = "first_launch";
    } else if (previous.asString() == current) {
        _type = "normal_launch";
    } else {
        // The flag is read only when the version has changed. It thus outlasts relaunches of the
        // old version and marks the update that finally follows, after which it is cleared.
        _type = settings.get(FORCE_UPDATE, false, ALL_USERS) ? "force_update" : "normal_update";
        settings.setValue(FORCE_UPDATE, false, ALL_USERS);
    }
}

const std::string& LoadingType::type() {
    // The first call constructs the object and so fixes the type for the rest of the run.
    return global<LoadingType>()._type;
}

void LoadingType::noteForcedUpdate() {
    core().settings->local().setValue(FORCE_UPDATE, true, ALL_USERS);
}

ErrorController& ErrorController::instance() {
    return global<ErrorController>();
}

// Call once per launch, since each call adds one to the count.
void ErrorController::init() {
    setLaunchCount(launchCount() + 1);
    Scheduler::instance().signal_uncaughtError.add(this, &ErrorController::onUncaughtError);
}

// A field missing from the answer leaves the earlier value in place.
void ErrorController::setSupportLink(const Json& data) {
    if (data.has(F_TOKEN))
        _supportToken = data[F_TOKEN];
    if (data.has(F_TS))
        _supportTime = data[F_TS];
}

void ErrorController::successLogin() {
    // A login that completes after a critical error does not count as a start.
    if (_error)
        return;
    _started = true;
    const double seconds = loginErrorsRule()[LOGIN_ERROR_COUNT_RESET_DELAY].asNumber();
    // The count falls to zero only after the delay, given in seconds by the rule: 30 becomes 30000
    // ms. A crash before that leaves this launch in the count.
    _successTimer.start(toInt64(seconds * 1000), {this, [] { setLaunchCount(0); }});
}

void ErrorController::onUncaughtError(const std::exception_ptr& error) {
    // Only the first critical error is shown. Later ones are dropped until `onRestarted` clears
    // `_error`, so a failing relogin does not stack a second screen.
    if (_error || !isCritical(error))
        return;
    _error = error;
    // Otherwise the pending timer would reset the count although this launch has failed.
    _successTimer.stop();
    // The choice of screen reads rules from the library, so it waits for the static configuration.
    core().config->staticReady().isReady(this, &ErrorController::showError);
}

// Rethrows the kept error to choose by type. The two special handlers must stand before the one
// for `CriticalError`, which would otherwise take their errors too.
void ErrorController::showError() {
    try {
        std::rethrow_exception(_error);
    } catch (const WrongVersionError&) {
        // Noted now, because the next launch with another version reads it to tell a forced update
        // from a normal one.
        LoadingType::noteForcedUpdate();
        _screen = make<UpdateGamePopup>();
    } catch (const TechnicalWorksError&) {
        _screen = make<TechnicalWorksPopup>();
    } catch (const CriticalError& error) {
        const Kind kind = kindOf(dynamic_cast<const RpcError*>(&error));
        _screen = createErrorView(kind, error);
    }
    // Above the lock screen too, which the failed call may still hold. A click that came as it appeared was
    // meant for what it covers.
    view().stage->addChild(_screen);
    view().stage->holdPresses();
}

// Before a confirmed start, and with the rule enabled, the launch count decides and the error's
// type does not matter. With a `loginErrorCount` of 3, the first two failed launches in a row give
// `Connect` and the third gives `Login`. In all other cases an RPC error gives `Connect` and
// anything else `Critical`.
ErrorController::Kind ErrorController::kindOf(bool isRpcError) const {
    const Json rule = loginErrorsRule();
    if (rule[LOGIN_ERROR_ENABLED].asNumber() > 0 && !_started)
        return launchCount() >= rule[LOGIN_ERROR_COUNT].asInt() ? Kind::Login : Kind::Connect;
    return isRpcError ? Kind::Connect : Kind::Critical;
}

Ref<AlertScreen> ErrorController::createErrorView(Kind kind, const CriticalError& error) {
    struct Texts {
        const char* type;
        const char* header;
        const char* message;
    };
    // In the order of `Kind`.
    static constexpr Texts KINDS[] = {
        {"critical", "UI_DIALOG_CRITICAL_ERROR_HEADER", "UI_DIALOG_CRITICAL_ERROR_MESSAGE"},
        {"connect", "UI_DIALOG_CONNECT_ERROR_HEADER", "UI_DIALOG_CONNECT_ERROR_MESSAGE"},
        {"login", "UI_DIALOG_LOGIN_ERROR_HEADER", "UI_DIALOG_LOGIN_ERROR_MESSAGE"},
    };
    // Indexed by the enum's value, so a new `Kind` needs its row at the same position.
    const Texts& texts = KINDS[static_cast<size_t>(kind)];
    // The statistic keeps the type of the kind itself: a session taken over elsewhere is still
    // sent as "critical", although the player sees other texts.
    Stash::sendClientStat(
        CRITICAL_ERROR,
        Json::object(
            {{"type", texts.type}, {"name", error.getName()}, {"message", textOrNull(error.getMessage())}}),
        true);

    // A login of the same account in another game has replaced this one's session: nothing is broken, and
    // Reload takes the account back here.
    const bool playedElsewhere = kind == Kind::Critical && error.getCode() == "InvalidSession";
    ErrorView::Content content{playedElsewhere ? "UI_DIALOG_ELSEWHERE_HEADER" : texts.header,
                               playedElsewhere ? "UI_DIALOG_ELSEWHERE_MESSAGE" : texts.message,
                               {},
                               {}};
    // Support is offered for `Critical` and `Login` only; a connection error or a session taken
    // over elsewhere leaves just Reload.
    if (kind != Kind::Connect && !playedElsewhere)
        content.support = {this, &ErrorController::callSupport};
    // Always a way on, also before any login: a start-up that stopped halfway starts afresh.
    content.reload = {this, &ErrorController::restartGame};
    return make<ErrorView>(std::move(content));
}

void ErrorController::restartGame() {
    // A login alone would not take up a start-up that stopped halfway.
    if (!_started)
        return Application::instance().restart();
    // An impatient second tap waits for the first one's login; one that failed has freed the service again.
    if (core().account->service().isBusy())
        return;
    // The error and its screen stay until the login is ready, so Reload can be tapped again if it
    // fails.
    core().account->service().restart("uncaughtError").isReady(this, &ErrorController::onRestarted);
}

void ErrorController::onRestarted() {
    // From here on `onUncaughtError` accepts a new error.
    _error = nullptr;
    if (const Ref<AlertScreen> screen = std::move(_screen))
        screen->removeFromParent(true);
}

std::function<void(const Navigation&)> ErrorController::getExecutor() {
    return [](const Navigation&) { instance().callSupport(); };
}

// Tells callers whether `callSupport` would open anything, since it does nothing without a page.
bool ErrorController::hasSupportPage() {
    return !supportPage().empty();
}

void ErrorController::callSupport() {
    const std::string page = supportPage();
    if (page.empty())
        return;
    const AccountsModel& account = core().account->model();
    const DeviceData& device = core().context->deviceData();
    // The token and time are the latest that `setSupportLink` received.
    Json query = Json::object({{"uid", account.authData().accountId},
                               {"version", core().context->appVersion()},
                               {"lang", core().config->locale().localeId()},
                               {"vendor", "google"},
                               {"game", "_ch"},
                               {"platform", concat("_", Platform::alias)},
                               {"brand_id", ClientConfig::instance().service("supportBrandId")},
                               {"resolution", concat(device.screenWidth(), "x", device.screenHeight())},
                               {"ram", device.ramTotal()},
                               {F_TOKEN, _supportToken},
                               {F_TS, _supportTime}});
    // Added only when known, as support may be called before a user is logged in.
    if (account.currentUserId())
        query.set("iid", account.currentUserId().alias());
    if (const VIPLevel* vip = GameModel::player().vipLevel())
        query.set("vipLevel", vip->level);
    // A page address that already has a query is continued with "&"; otherwise "?" starts one.
    const char* separator = page.find('?') == std::string::npos ? "?" : "&";
    Application::instance().openUrl(concat(page, separator, encodeForm(query)));
}

} // namespace velmora
