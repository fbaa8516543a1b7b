/*
 * Conducts the start-up as a graph of latches, in which a step runs when what it depends on is
 * ready and not in the order of the code. start prepares the core and begins loading; once the
 * index is in, the mandatory assets are requested and the waits for library, locale and login are
 * set up. When assets, library and locale are there, run puts the Game beneath the preloader, and
 * hidePreloader removes the preloader after its bar is full. _progress gathers the parts for that
 * bar, and statistics mark the steps passed.
 */
#include "app/mobile_loader.h"

#include "app/ad_statistics.h"
#include "app/preloader.h"
#include "base/game_timer.h"
#include "base/global.h"
#include "base/logger.h"
#include "features/debug/model/log_aggregator.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_loader.h"
#include "game/config/client_config.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/config/locale.h"
#include "game/core/critical_error.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/device/platform_facade.h"
#include "game/player/game_model.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/account/registration_controller.h"
#include "game/server/stash.h"
#include "game/ui/game.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/account_dialogs.h"
#include "game/ui/shell/error_controller.h"
#include "platform/application.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr Logger logger("app::MobileLoader");

constexpr int STAT_PERIOD_MS = 3000;

/// A loader's progress, which is whole once the loader is done, even if it had no bytes to count.
class AssetsProgress : public Object, public IProgressData {
public:
    // A change in the loader is passed on as a change here. The flag is set before the dispatch,
    // so a listener that asks for the progress at that moment already gets 1.
    explicit AssetsProgress(AssetLoader& loader) : _loader(&loader) {
        loader.progressSignal.add(this, [this] { progressSignal.dispatch(); });
        loader.eventComplete.add(this, [this] {
            _complete = true;
            progressSignal.dispatch();
        });
    }

    double progress() const override { return _complete ? 1 : _loader->progress(); }

private:
    Ref<AssetLoader> _loader;
    bool _complete = false;
};

} // namespace

void MobileLoader::start() {
    _startTime = Scheduler::instance().now();
    // Ticks go out every three seconds until hidePreloader stops them, so the statistics also show
    // how long an unfinished start went on.
    _statTimer.startRepeating(STAT_PERIOD_MS, {this, [this] { sendLoadingStat("tick"); }});
    Application::instance().setKeepAwake(true);
    LogAggregator::install(*this);
    core().context->consoleEnabled = ClientConfig::instance().console;
    core().context->platformFacade = make<MobilePlatformFacade>();

    _registration = core().prepare();
    // Connected before load begins, so that an account choice raised during loading finds its
    // dialog.
    _registration->signal_choice.add(
        this, [this](const AccountChoice& choice) { showAccountChoice(choice, *this); });
    core().load();
    view().init(*this);
    sendLoadingStat("initialized");
    core().config->index().ready().isReady(this, &MobileLoader::onIndexReady);
    sendLoadingStatWhen(core().account->model().authData(), "logged_in");
    attach(make<AdStatistics>());

    auto& extra = global<ProgressPackEvent>();
    // Screens announce their work through this global event and need not know the loader. What
    // they announce joins _guiProgress with a weight of 1.
    extra.withExpectant.add(this, [this](const IExpectant& latch) { _guiProgress->addExpectant(latch, 1); });
    extra.withProgress.add(this, [this](IProgressData* source) { _guiProgress->addProgress(source, 1); });

    // The preloader reads the same pack that onIndexReady fills. Its own completeAnimation decides
    // when it goes, not the end of loading, so the bar is seen to reach its end.
    _preloader = add<MobilePreloaderView>(_progress);
    _preloader->completeAnimation().isReady(this, &MobileLoader::hidePreloader);
}

void MobileLoader::onIndexReady() {
    const ConfigManager& config = *core().config;
    sendLoadingStat("index_loaded");
    _assets = make<AssetLoader>();
    sendLoadingStatWhen(GameModel::instance().ready(), "model_initialized");

    // Held back until all six are in, so that the bar moves once for them.
    _progress->lock();
    // The shares add up to 77: 2 + 5 + 5 + 50 + 10 + 5. With index, library and locale in, the bar
    // aims at 12/77, about 16%, and the assets bring another 65%.
    _progress->addExpectant(config.index().ready(), 2)
        .addExpectant(config.lib().ready(), 5)
        .addExpectant(config.locale().ready(), 5)
        .addProgress(make<AssetsProgress>(*_assets), 50)
        .addProgress(_guiProgress, 10)
        .addExpectant(GameModel::instance().ready(), 5);
    _progress->unlock();

    config.lib().ready().isReady(this, &MobileLoader::onLibReady);
    sendLoadingStatWhen(config.locale().ready(), "locale_loaded");
    // The library is waited for with loaded, not ready. It becomes ready in the middle of the
    // login's answer, so a login that waited for ready would wait for itself.
    GroupExpectant()
        .add(core().account->model().authData())
        .add(config.lib().loaded())
        .add(config.locale().ready())
        .build()
        .isReady(this, &MobileLoader::login);
    loadMandatoryAssets();
}

void MobileLoader::loadMandatoryAssets() {
    // A mandatory file that fails ends the start with a critical error. The handler is in place
    // before the first request, so that no failure goes unheard.
    _assets->signal_fileFailed.add(
        this, [](const AssetFile& file) { throw CriticalError("mainQueueError", file.fileName()); });
    std::vector<Ref<AssetFile>> files = AssetStorage::instance().getMandatoryAssets();
    // The sort is stable, so files of equal priority keep the order in which the storage lists
    // them.
    std::ranges::stable_sort(files, AssetFile::sortByPriority);
    for (const Ref<AssetFile>& file : files)
        _assets->requestAsset(*file);
    // Comes after the last request, so that the queue is not taken for complete while files are
    // still being added.
    _assets->tryComplete({this, &MobileLoader::onAssetsReady});
}

void MobileLoader::login() {
    // The account id is set before the model starts, so errors reported from then on can carry it.
    ClientErrorManager::instance().setUserId(core().account->model().authData().accountId);
    GameModel::instance().init();
}

// This runs in the middle of the login's answer, which brings the split data.
void MobileLoader::onLibReady() {
    sendLoadingStat("lib_loaded");
    // The calls below read the library, so keepOnlyLookedUp, which cuts it down, has to stay last.
    // The storage is built before the locale is applied to it.
    const Json& lib = core().config->lib().dto();
    AssetStorage::instance().initData(lib["asset"]);
    DataStorage::build(lib);
    DataStorage::applyLocale();
    core().init(lib);
    core().config->lib().keepOnlyLookedUp();
}

void MobileLoader::onAssetsReady() {
    sendLoadingStat("assets_loaded");
    AssetStorage::instance().complete();
    _registration->onAssetsComplete();
    // What the screens announce while the game root is made counts from when it is in.
    _guiProgress->lock();
    core().context->initErrorSignal.add(this,
                                        [](const std::string& message) { throw CriticalError(message); });
    // The player's data is not among the conditions, because Game::construct waits for it by
    // itself.
    GroupExpectant()
        .add(core().config->lib().ready())
        .add(core().config->locale().ready())
        .build()
        .isReady(this, [this] {
            run();
            _guiProgress->unlock();
        });
}

void MobileLoader::run() {
    // Precedes the game, whose frame handler moves this timer on.
    GameTimer::instance().init();
    // Index 0 puts the game beneath the preloader, which goes on covering it while the screens
    // build.
    addChildAt(make<Game>(), 0);
    Stash::sendClientStat("completeLoading", {}, true, ".user.");
}

void MobileLoader::hidePreloader() {
    // The exchange clears the member first, so preloader() already gives null while the view is
    // being taken down.
    removeChild(std::exchange(_preloader, nullptr), true);
    ErrorController::instance().successLogin();
    _statTimer.stop();
    sendLoadingStat("preloader_hide");
    view().onPreloaderHide();
    Application::instance().returnFreeMemory();
}

void MobileLoader::sendLoadingStat(const char* action) const {
    logger.debug(action);
    // Milliseconds since start, given as seconds: 3500 becomes 3.5.
    const double seconds = static_cast<double>(Scheduler::instance().now() - _startTime) / 1000;
    Stash::sendClientStat(
        "applicationLoading",
        Json::object({{"action", action}, {"loadingType", LoadingType::type()}, {"time", seconds}}), true);
}

void MobileLoader::sendLoadingStatWhen(const IExpectant& latch, const char* action) {
    // The action is kept as a bare pointer until the latch opens, so pass a string literal or text
    // that lives as long.
    latch.isReady(this, [this, action] { sendLoadingStat(action); });
}

} // namespace velmora
