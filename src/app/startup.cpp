#include "app/startup.h"

#include "base/game_timer.h"
#include "game/assets/asset_storage.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/config/locale.h"
#include "game/core/client_version.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/device/platform_facade.h"
#include "game/player/game_model.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/registration_controller.h"

namespace velmora {

namespace {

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

void startClock() {
    GameTimer& clock = GameTimer::instance();
    clock.init();
    Scheduler::instance().signal_frame.add(&clock, &GameTimer::nextFrame);
}

} // namespace

Startup::Startup() {
    startClock();
    core().createManagers();
    startErrorReports(*core().context);
    ClientVersion::instance().game_ver = core().context->appVersion();
}

void Startup::run() {
    core().context->platformFacade = make<MobilePlatformFacade>();
    // TODO(shell): answer the controller's signal_choice with a dialog, and call its onAssetsComplete
    _registration = core().prepare();
    core().load();

    const ConfigManager& config = *core().config;
    config.lib().ready().isReady(this, &Startup::onLibReady);
    GroupExpectant()
        .add(core().account->model().authData())
        .add(config.lib().loaded())
        .add(config.locale().ready())
        .build()
        .isReady(this, &Startup::login);
}

void Startup::login() {
    ClientErrorManager::instance().setUserId(core().account->model().authData().accountId);
    GameModel::instance().init();
}

// This runs in the middle of the login's answer, which brings the split data.
void Startup::onLibReady() {
    const Json& lib = core().config->lib().dto();
    AssetStorage::instance().initData(lib["asset"]);
    DataStorage::build(lib);
    DataStorage::applyLocale();
    core().init(lib);
}

} // namespace velmora
