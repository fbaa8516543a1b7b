/*
 * Puts the client together on a stage. The constructor sets up the core, the platform's signals,
 * the error reports and the view's services, and `run` then has only to start the loader that is
 * already on the stage. The core's managers are made before anything reads the context, which
 * supplies the report addresses, the device data and the version. `dispose` reaches the stage
 * through the view, whose pointer `createServices` set.
 */
#include "app/startup.h"

#include "app/mobile_loader.h"
#include "base/logger.h"
#include "base/translate.h"
#include "display/stage.h"
#include "game/config/game_context.h"
#include "game/core/client_version.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/device/device_data.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/shell/error_controller.h"
#include "platform/application.h"
#include "platform/device_services.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr Logger logger("app::Startup");

constexpr const char* REPORT_APP_ID = "an-com/quorbel/velmora";
constexpr int REPORT_NETWORK_ID = 102;

void startErrorReports(const GameContext& context) {
    ClientErrorManager& reports = ClientErrorManager::instance();
    reports.init();
    reports.initGlobalErrorHandler();
    reports.initNetworkData(context.reportURL(), context.rpcURL(), REPORT_APP_ID, REPORT_NETWORK_ID,
                            context.reportKey());
    reports.initEnvireData(context.appVersion());
}

void registerBlendModes() {
    BlendMode::registerMode("overlay", BlendFactor::DestinationColor, BlendFactor::DestinationAlpha);
    BlendMode::registerMode("alpha", BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha);
}

void logInvoke(const std::vector<std::string>& arguments) {
    if (!arguments.empty())
        logger.debug("invokeHandler: (standard)", join(arguments, ","));
}

void tellUrlFailed() {
    PopupList::instance().message(Translate::translate("UI_LINK_CANNOT_OPEN"));
}

} // namespace

void startPushAnalytics(const Directory& shipped, PushAnalyticsService& service, Object& owner) {
    // This is no template, so the code below must compile on every platform; elsewhere than on a
    // phone it is merely never reached.
    if constexpr (!Platform::isAndroid && !Platform::isIos)
        return;
    const std::optional<std::string> text = shipped.read(PUSH_ANALYTICS_CONFIG);
    if (!text)
        return logger.debug("Config file is not found!");
    // Declared outside the `try`, which covers the parsing alone: broken JSON is logged and ends
    // the start, while an exception from `start` would pass to the caller.
    Json configuration;
    try {
        configuration = Json::parse(*text);
    } catch (const JsonError& error) {
        return logger.error("the push and analytics configuration is not JSON", error.what());
    }
    // Both listeners are added before `start`, so an answer given during that very call is logged
    // too.
    service.signal_started.add(&owner, [] { logger.debug("push and analytics started"); });
    service.signal_startError.add(
        &owner, [](const std::string& error) { logger.debug("push and analytics not started", error); });
    service.start(configuration, 0);
}

// The initializer runs before the body, so the loader is constructed while the core's managers do
// not exist yet.
Startup::Startup(Stage& stage) : _loader(stage.add<MobileLoader>()) {
    core().createManagers();
    Application::instance().signal_invoke.add(this, logInvoke);
    startPushAnalytics(Platform::instance().directories.application, *Platform::instance().pushAnalytics,
                       *this);
    Application::instance().signal_urlFailed.add(this, tellUrlFailed);
    startErrorReports(*core().context);
    core().context->deviceData().requestFocus();
    ErrorController::instance().init();
    ClientVersion::instance().game_ver = core().context->appVersion();
    view().createServices(stage);
    registerBlendModes();
}

void Startup::run() {
    _loader->start();
}

void Startup::dispose() {
    view().stage->removeChildren(true);
}

MobileRegistrationController& Startup::registration() const {
    return _loader->registration();
}

} // namespace velmora
