#include "features/battles/model/battle_thread.h"

#include "base/game_timer.h"
#include "base/global.h"
#include "base/translate.h"
#include "battle/core/context.h"
#include "battle/core/exception.h"
#include "battle/headless/headless_battle.h"
#include "battle/log/battle_log.h"
#include "battle/log/log_report.h"
#include "features/battles/model/battle_data_factory.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_preloader.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/battle_wave.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/battles/ui/hud/battle_gui_view.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "game/assets/typed_assets.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/shell/lock_screen.h"
#include "game/ui/view_services.h"

namespace velmora {
namespace {

/// Holds the threads that are not disposed yet, so that no mode has to.
struct LiveThreads {
    std::vector<Ref<BattleThread>> list;
};

constexpr const char* FAILED_REPORT = "Battle:Failed";

[[noreturn]] void refuseRecord(const std::string& fault) {
    throw battle::Exception(battle::ExceptionType::ArgumentError, "battle record: " + fault);
}

} // namespace

void BattleThread::construct() {
    global<LiveThreads>().list.push_back(this);
    core().account->model().userChangeStart.add(this, &BattleThread::leave);
    view().memory->dispatchOutOfMemory(this);
    _preloader = make<BattlePreloaderPopup>();
    _preloader->open();
    // In a later turn, so that whoever is making the thread can listen to it first.
    _preloader->ready().isReady(
        this, [this] { Scheduler::instance().post({this, &BattleThread::preloaderReady}); });
}

// The call that brings the record does not lock the screen, since the preloader shows the wait; so once it
// has gone unanswered for as long as a call that locks the screen would be, the preloader says what the
// spinner would: the connection is lost, and the game goes on when the server answers.
void BattleThread::preloaderReady() {
    if (!_expectant->ready().isReady())
        _serverWait.start(Spiner::messageDelay(), {this, &BattleThread::sayServerLost});
    _expectant->ready().isReady(this, &BattleThread::initialize);
}

void BattleThread::sayServerLost() {
    _saysServerLost = true;
    view().lockScreen->lockMessage->lock(this);
}

void BattleThread::stopWaitingForTheServer() {
    _serverWait.stop();
    if (std::exchange(_saysServerLost, false))
        view().lockScreen->lockMessage->unlock(this);
}

void BattleThread::initialize() {
    stopWaitingForTheServer();
    if (_disposed || _expectant->isError())
        return dispose();
    _context = std::make_shared<battle::BattleContext>();
    _version = battle::Version::last;
    _objects = make<BattleMediatorObjects>();
    guarded([this] {
        _controller = make<BattleController>(createBattlePresets(_expectant->battleConfig),
                                             *GameModel::player().settings);
        _controller->signal_retreat.add(this, &BattleThread::onRetreatListener);
        prepare();
        load();
    });
}

void BattleThread::guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const battle::Exception&) {
        fail(std::current_exception());
    } catch (...) {
        // The preloader cannot be closed by hand, so a battle that cannot be shown must not leave it up.
        leave();
        throw;
    }
}

void BattleThread::fail(const std::exception_ptr& error) {
    if (_disposed)
        return;
    leave();
    reportError(FAILED_REPORT, messageOf(error));
    PopupList::instance().message(Translate::translate("UI_BATTLE_FAILED"),
                                  Translate::translate("UI_POPUP_ERROR_HEADER"));
    // The mode goes on as after a retreat: nothing of the battle counts.
    onRetreat.dispatch(*this);
}

BattlePresets BattleThread::createBattlePresets(const battle::BattleConfig& config) {
    return BattlePresets::manual(config);
}

void BattleThread::readStoredBattle() {
    _replayProgress = record()["progress"];
    _version = battle::parseServerVersion(record()["result"]);
}

void BattleThread::prepare() {
    buildWaves(record()["defenders"].items());
}

void BattleThread::buildWaves(const std::vector<Json>& defenders) {
    if (record()["attackers"].empty() || defenders.empty() || std::ranges::any_of(defenders, &Json::empty))
        refuseRecord("a team has no units");
    const Json effects = record()["effects"];
    // The waves share the attackers, whose health and energy thereby carry over.
    const auto attackers =
        BattleDataFactory::createTeam(record()["attackers"], effects["attackers"], _version);
    const auto attackerIcons = make<BattlePlayerTeamIconDescription>(record()["attackers"]);
    _result->parseAttackers(record()["attackers"]);
    for (const Json& enemies : defenders) {
        const int index = static_cast<int>(_battles.size());
        _result->parseDefenders(enemies);
        _objects->addEnemyReward(enemies);
        auto data = std::make_shared<battle::BattleData>();
        data->v = _version;
        data->seed = record()["seed"].asUint() ^ static_cast<std::uint32_t>(index);
        data->attackers = attackers;
        data->defenders = BattleDataFactory::createTeam(enemies, effects["defenders"], _version);
        const Ref<BattleAsset> asset = createBattleAsset(std::move(data), index);
        asset->attackerIconDescription = attackerIcons;
        asset->defenderIconDescription = make<BattlePlayerTeamIconDescription>(enemies);
        _battles.push_back(asset);
    }
}

Ref<BattleAsset> BattleThread::createBattleAsset(std::shared_ptr<battle::BattleData> data, int) {
    const BattlegroundAssetStorage& grounds = AssetStorage::battleground();
    BattlegroundAsset* ground = grounds.getById(battlegroundId());
    return make<BattleAsset>(_context, std::move(data), ground ? ground : grounds.defaultAsset(),
                             _controller->presets.config);
}

void BattleThread::load() {
    const auto all = make<MultiBattleAsset>();
    for (auto wave = _battles.rbegin(); wave != _battles.rend(); ++wave)
        all->addBattle(*wave);
    _preloader->loadAsset(*all, {this, &BattleThread::onAssetsLoaded});
}

void BattleThread::onAssetsLoaded() {
    if (_disposed)
        return;
    _controller->progressInfo.setup(static_cast<int>(_battles.size()), _controller->presets.timeLimit());
    guarded([this] { nextBattle(); });
}

void BattleThread::nextBattle() {
    guarded([this] {
        BattleAsset& asset = *_battles.at(_nextBattleIndex);
        if (const Json stored = _replayProgress[_nextBattleIndex];
            stored.hasValue() && !asset.battleData->parseRawResult(stored))
            refuseRecord("its stored input is damaged");
        const int number = ++_nextBattleIndex;
        _controller->stop();
        _controller->progressInfo.setWave(number);
        enterLocation(asset);
        Tutorial::events().triggerEqualDataCondition(TutorialEvents::BATTLE_START_NEXT_WAVE, number);
    });
}

void BattleThread::enterLocation(BattleAsset& asset) {
    BattleScreen& screen = BattleScreen::instance();
    if (_currentBattle) {
        _currentBattle->dispose();
    } else {
        screen.open();
        screen.start(*this);
        _guiMediator = createBattleGuiMediator(*screen.gui());
    }
    const battle::BattleScope scope(*_context);
    battle::BattleLog::clear();
    battle::BattleLog::setDoLog(true);
    _currentBattle = make<Battle>(asset, screen, *_controller);
    _currentBattle->onComplete.addOnce(this, &BattleThread::onBattleCompletedListener);
    _currentBattle->onFailure.addOnce(this, &BattleThread::fail);
    _currentBattle->signal_hasWinner.addOnce(this, &BattleThread::handler_hasWinner);
    _currentBattle->start();
}

Ref<BattleGuiMediator> BattleThread::createBattleGuiMediator(BattleGuiViewBase& view) {
    return make<BattleGuiMediator>(view, *_controller);
}

void BattleThread::handler_hasWinner(Battle& battle) {
    if (!battle.playerWon() || isLastWave())
        _objects->setHeroesHappy(battle.playerWon());
    if (battle.playerWon() && isLastWave())
        Tutorial::events().triggerEqualDataCondition(TutorialEvents::BATTLE_ALL_ENEMIES_DEAD);
}

void BattleThread::onBattleCompletedListener(Battle& battle) {
    const bool isOver = checkBattleResultForLastBattle(battle.attackersWon());
    battle::BattleData& data = battle.battleData();
    // The stars count those who stand as the wave is decided, as the server's replay counts them: an effect
    // stripped at the end of a series may still fell a hero, as a tornado deals its damage as it ends.
    const int stars = data.getStars();
    if (isOver)
        battle.finishBattleSeries();
    _result->addBattleProgress(data.serializeResult());
    data.clearInput();
    onBattleLogAvailable(battle::BattleLog::getLog());
    _result->battleStatistics.add(data);
    if (!isOver)
        return nextBattle();
    if (battle.playerWon())
        _result->setVictory(stars);
    else
        _result->setDefeat(data.isOver());
    onAllComplete();
}

bool BattleThread::checkBattleResultForLastBattle(bool attackerVictory) {
    return !attackerVictory || isLastWave();
}

namespace {
/// Each apart: one log is read to its end, so two run together cannot be read.
struct ShownBattleLogs {
    std::vector<std::string> logs;
};
} // namespace

void BattleThread::onBattleLogAvailable(const std::string& log) {
    battle::ReplayPrinter::print(log);
    _result->addBattleLog(log);
    // The console traces the last battle shown, all its waves; a client that never opens it would keep every
    // battle's log.
    std::vector<std::string>& shown = global<ShownBattleLogs>().logs;
    if (_nextBattleIndex == 1)
        shown.clear();
    shown.push_back(log);
}

std::vector<std::string> BattleThread::takeLastLogs() {
    return std::exchange(global<ShownBattleLogs>().logs, {});
}

void BattleThread::onAllComplete() {
    _completed = true;
    _endTimer.stop();
    if (_lockComplete)
        return;
    _guiMediator->onBattleComplete();
    onComplete.dispatch(*this);
    if (_disposeWhenCompleted)
        dispose();
}

void BattleThread::unlockComplete() {
    if (std::exchange(_lockComplete, false) && _completed && !_disposed)
        onAllComplete();
}

void BattleThread::onRetreatListener() {
    // Its result may be on its way to the server already.
    if (_completed)
        return;
    leave();
    onRetreat.dispatch(*this);
}

void BattleThread::fastCompleteBattle() {
    if (_currentBattle && !_disposed)
        guarded([this] { _currentBattle->fastComplete(); });
}

void BattleThread::unlink(const std::vector<const UnitDescription*>& filter) {
    if (_currentBattle)
        _currentBattle->unlink(filter);
}

void BattleThread::showUsers() {
    BattleScreen::instance().gui()->setUsers(_expectant->attacker(), _expectant->defender());
}

void BattleThread::finishEarly() {
    while (!_completed && !_disposed) {
        unlink();
        if (!_controller->autoFight()) {
            _currentBattle->nudge();
            _controller->toggleAutoBattle();
        }
        fastCompleteBattle();
    }
}

void BattleThread::retreatAtEndTime() {
    const int secondsLeft = toInt32(endTime() - static_cast<double>(serverNow()));
    _endTimer.start(int64_t{1000} * std::max(0, secondsLeft), {this, &BattleThread::onRetreatListener});
}

void BattleThread::leave() {
    if (BattleScreen::instance().thread() == this)
        closeBattleScreen();
    dispose();
}

void BattleThread::dispose() {
    if (std::exchange(_disposed, true))
        return;
    _endTimer.stop();
    stopWaitingForTheServer();
    for (Object* part : std::initializer_list<Object*>{_objects, _guiMediator, _currentBattle, _controller})
        if (part)
            part->dispose();
    _preloader->close();
    for (const Ref<BattleAsset>& asset : _battles)
        asset->dispose();
    core().account->model().userChangeStart.removeAll(this);
    removeFirst(global<LiveThreads>().list, this);
}

} // namespace velmora
