/*
 * Drives the league's traffic with the server. Fetches are prompted by signals and latches of the
 * model; the answers reach it through the commands, which are handed the model. The controller
 * listens to the model and decides when something is stale, while the service sends, and holds
 * back requests that are already under way. A login or a period start first resets the model and
 * the service's lock and then runs the controller's init(), because a reset swaps the latches that
 * init() hooks onto.
 */
#include "features/league/model/league_manager.h"

#include "base/numbers.h"
#include "features/battles/model/battle_expectant.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/league/model/league_commands.h"
#include "features/ratings/model/ratings.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/model/teams_manager.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora {

namespace {

MechanicId leagueMechanic() {
    return MechanicId::valueOf(ArenaLib::MECHANIC_ID);
}

// Order does not matter: the sizes must match and each chosen hero must occur in the reference.
// That amounts to the same team as long as no hero stands twice in a list.
bool sameHeroes(const UnitList& chosen, const UnitList& reference) {
    return chosen.size() == reference.size() && std::ranges::all_of(chosen, [&](const UnitDescription* hero) {
               return std::ranges::count(reference, hero) > 0;
           });
}

} // namespace

void ArenaService::init() {
    for (const char* request : {CommandArenaLeagueGetInfo::REQUEST, CommandArenaLeagueFindEnemies::REQUEST,
                                CommandArenaLeagueGetTables::REQUEST, CommandArenaGetTablePage::REQUEST,
                                CommandArenaLeagueBuyTries::REQUEST})
        core().commandManager->addNonBlockingRequest(request);
}

void ArenaService::reset() {
    _lockInit = false;
    _newDefenceCmd = nullptr;
    _buyTriesCmd = nullptr;
    _start = nullptr;
}

void ArenaService::setParams(int leagueId, int place, int battleCount) {
    _model->setLeagueId(ArenaLeagueId::valueOf(leagueId));
    _model->setPlace(place);
    _model->setBattlesPassed(battleCount);
}

void ArenaService::validate() {
    // The lock covers the time between sending and the answer, the latch the time after it. Calls
    // in either state send nothing.
    if (_lockInit || _model->ready().isReady())
        return;
    _lockInit = true;
    sendCommand<CommandArenaLeagueFindEnemies>(_model);
    sendCommand<CommandArenaLeagueGetInfo>(_model);
    _model->ready().isReady(this, &ArenaService::unlockInit);
}

IExpectant ArenaService::setNewDefence(const UnitList& heroes) {
    // Once a command has gone out, the comparison is with the defence last asked for, not the one
    // in the model. With A in the model and B sent, asking for B again returns the same expectant,
    // while asking for A sends a second command.
    const UnitList& reference = _newDefenceCmd ? _newDefenceCmd->defence() : _model->newDefence();
    if (sameHeroes(heroes, reference))
        return _newDefenceCmd ? _newDefenceCmd->completeExpectant() : Expectant::COMPLETED;
    _newDefenceCmd = sendCommand<CommandArenaLeagueSetDefence>(_model, heroes);
    return _newDefenceCmd->completeExpectant();
}

std::vector<int> ArenaService::savedTeam() const {
    const std::vector<int> team = TeamsUtils::toIds(core().teams->model.getTeam(leagueMechanic()));
    if (team.empty())
        throw std::logic_error("team is empty");
    return team;
}

void ArenaService::setTeam(const UnitList& team) const {
    GameModel::player().heroes->teamData->suggestTeam(team, core().arena->lib().mechanic());
}

bool ArenaService::starting() const {
    return _start && !_start->isAnswered();
}

void ArenaService::startInstantBattle(const ArenaLeagueEnemyData& enemy) {
    if (starting())
        return;
    // A copy taken at the tap: the player may pick other heroes before the command is applied, and
    // the team to save is the one that fought.
    const UnitList team = core().teams->model.getTeam(leagueMechanic());
    const auto command = sendCommand<CommandArenaLeagueBattleInstant>(enemy.userId, savedTeam(), _model);
    command->onClientExecute(this, [team] { core().teams->service.saveTeam(leagueMechanic(), team); });
    _start = command;
}

void ArenaService::startBattle(const ArenaLeagueEnemyData& enemy) {
    if (starting())
        return;
    const std::vector<int> team = savedTeam();
    const auto expectant = make<BattleExpectant>(core().arena->lib().battleConfig());
    expectant->setAttacker(GameModel::player().getUserInfo())->setDefender(enemy.user);
    const auto thread = make<ArenaLeagueBattleThread>(expectant);
    thread->onComplete.addOnce(this, &ArenaService::completeBattle);
    thread->onRetreat.addOnce(this, &ArenaService::completeBattle);
    const UnitList picked = core().teams->model.getTeam(leagueMechanic());
    const auto command = sendCommand<CommandArenaLeagueBattleStart>(enemy.userId, team, expectant, _model);
    command->onClientExecute(this, [picked] { core().teams->service.saveTeam(leagueMechanic(), picked); });
    _start = command;
}

void ArenaService::completeBattle(BattleThread& thread) {
    // The result goes out before the request for enemies, so new opponents are asked for after the
    // fight has been reported.
    sendCommand<CommandArenaLeagueBattleEnd>(Ref<BattleThread>(&thread), _model);
    sendCommand<CommandArenaLeagueFindEnemies>(_model);
}

IExpectant ArenaService::buyTries() {
    if (_buyTriesCmd)
        return _buyTriesCmd->completeExpectant();
    if (_model->bought())
        return Expectant::UNCOMPLETED;
    const auto command = make<CommandArenaLeagueBuyTries>(_model, core().arena->lib().triesCost);
    _buyTriesCmd = command;
    // Forgotten once it fails or has been applied, so that a later period may buy again. The listeners hold
    // the command by its address: a reference of its own would keep it alive for ever.
    auto forget = [this, sent = command.get()] {
        // After reset() a newer purchase may be held here; a late answer to the older command must
        // not forget it.
        if (_buyTriesCmd.get() == sent)
            _buyTriesCmd = nullptr;
    };
    command->onError(this, forget);
    command->onClientExecute(this, forget);
    if (!executeRPCCommand(command)) {
        // The command was turned down; keeping it would have the next call return its expectant
        // instead of trying again.
        forget();
        return Expectant::UNCOMPLETED;
    }
    // Taken from the local reference, since forget() may already have emptied _buyTriesCmd.
    return command->completeExpectant();
}

void ArenaService::getTables() {
    sendCommand<CommandArenaLeagueGetTables>(_model);
}

void ArenaService::getTablePage(const ArenaLeagueDay* day, int groupNum, const ArenaLeagueId* leagueId) {
    sendCommand<CommandArenaGetTablePage>(_model, day, groupNum, leagueId);
}

void ArenaService::getLog() {
    sendCommand<CommandArenaLeagueGetLog>(_model);
}

// Runs at login, after the delay of a period start, and when a reader finds the model not ready.
// Because of these repeats the model's handlers are taken off before they are put on, or one
// signal would send a request several times.
void ArenaController::init() {
    ArenaModel& model = _manager.model();
    const ArenaLib& lib = _manager.lib();
    const MechanicDescription* mechanic = lib.mechanic();
    if (core().teams->model.getTeam(leagueMechanic()).empty())
        GameModel::player().heroes->teamData->suggestTeam(TeamsUtils::getStrongerTeam(), mechanic);

    if (mechanic) {
        // Unmet requirements put the first fetch off until they are met; validate() then checks
        // for itself whether it is still needed.
        const Ref<Requirements> unmet = core().requirements->check(*mechanic->requirements);
        if (unmet->isEmpty())
            _manager.service().validate();
        else
            core().requirements->subscrube(*unmet).isReady(&_manager.service(), &ArenaService::validate);
    }

    model.invalidate.remove(this, &ArenaController::onInvalidate);
    model.invalidate.add(this, &ArenaController::onInvalidate);
    model.validate.remove(this, &ArenaController::onValidate);
    model.validate.add(this, &ArenaController::onValidate);
    model.tablesGetValidate().isReady(this, &ArenaController::getTablesValidate, false);
    model.tablesGetValidate().isReady(this, &ArenaController::getTablesValidate);
    model.tablesReadyInternal().isReady(this, &ArenaController::onTablesReady, false);
    model.tablesReadyInternal().isReady(this, &ArenaController::onTablesReady);
    model.log().validateLog.remove(this, &ArenaController::onValidateLog);
    model.log().validateLog.add(this, &ArenaController::onValidateLog);
    Player& player = GameModel::player();
    for (const Signal<>* signal : player.looksSignals())
        signal->add(this, &ArenaController::markOwnRowsStale);
    player.clan->signal_clanUpdate.add(this, &ArenaController::followClan);
    followClan();
}

void ArenaController::followClan() {
    if (ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan())
        for (Signal<>* signal : {&clan->signal_titleUpdated, &clan->signal_iconUpdated})
            signal->add(this, &ArenaController::markOwnRowsStale);
}

// Fetches nothing itself: it drops the validity of the groups and the log, and the next lookup
// finds them stale and sends the request.
void ArenaController::markOwnRowsStale() {
    ArenaModel& model = _manager.model();
    for (const ArenaLeagueDay* day : {ArenaLeagueDay::TODAY(), ArenaLeagueDay::YESTERDAY()})
        if (ArenaLeagueTables* tables = model.getTable(day))
            tables->markStale();
    model.log().setValid(false);
}

void ArenaController::onValidate() {
    // A reader came before the delay ran out; the waiting timer would run init() a second time.
    _validateTimeout.stop();
    init();
}

void ArenaController::onInvalidate() {
    _manager.model().reset();
    // The reset gives a fresh ready() latch; with the lock gone as well, nothing holds the next
    // validate() back, even when the former fetch had no answer.
    _manager.service().unlockInit();
    // Every client refetches at a period start; the delay spreads them over two minutes.
    const auto delay = static_cast<int64_t>(std::floor(randomUnit() * VALIDATE_MODEL_MAX_TIME));
    // A draw of 0.25 waits 30000 ms. The cap matters if the draw is 1: 120000 becomes 119999.
    _validateTimeout.start(std::min(delay, VALIDATE_MODEL_MAX_TIME - 1), {this, &ArenaController::init});
}

void ArenaController::getTablesValidate() {
    ArenaModel& model = _manager.model();
    // The own page is asked for together with the metadata, which saves waiting for one answer
    // before sending the other request.
    _manager.service().getTables();
    // Without a league the own page would name none; it comes with the next metadata.
    if (model.leagueId() && model.leagueId() != ArenaLeagueId::QUALIFICATION_ID())
        _manager.service().getTablePage(ArenaLeagueDay::TODAY(), model.groupNum(), model.leagueId());
}

void ArenaController::onTablesReady() {
    ArenaModel& model = _manager.model();
    // The own page went out with the metadata, and its answer needs the group.
    if (ArenaLeagueTable* own = model.getTable(ArenaLeagueDay::TODAY())->getLeagueTable(model.leagueId()))
        if (ArenaLeagueTableGroup* group = own->getGroupData(model.groupNum()))
            group->setValid(true);
    // Hooked up after the own group was marked: getGroupData() dispatches validateSignal, and a
    // handler already in place would request that page a second time.
    for (const ArenaLeagueDay* day : {ArenaLeagueDay::YESTERDAY(), ArenaLeagueDay::TODAY()})
        signCheckTableValidate(*day);
}

void ArenaController::signCheckTableValidate(const ArenaLeagueDay& day) {
    for (ArenaLeagueTable* table : _manager.model().getTable(&day)->getAll()) {
        table->validateSignal.remove(this, &ArenaController::checkGroupValidate);
        table->validateSignal.add(this, &ArenaController::checkGroupValidate);
    }
}

void ArenaController::checkGroupValidate(ArenaLeagueTableGroup& group) {
    if (group.getValid())
        return;
    _manager.service().getTablePage(group.day, group.groupNum, group.leagueId);
    // Marked when the request goes out, not when it is answered, so that further lookups in the
    // meantime do not send it again.
    group.setValid(true);
}

void ArenaController::onValidateLog() {
    ArenaLeagueLogModel& log = _manager.model().log();
    if (log.getValid())
        return;
    _manager.service().getLog();
    log.setValid(true);
}

int ArenaLeagueProviderRatingChampions::ratingValue() const {
    return core().arena->model().godCount();
}

int ArenaLeagueProviderRatingWinningStreak::ratingValue() const {
    return core().arena->model().winningStreak();
}

ArenaManager::ArenaManager() {
    SessionDataItem::registerItem(this);
}

void ArenaManager::init(const Json& libData) {
    _lib.init(libData);
    _service->init();
    core().ratings->registerSelfProvider(RatingType::ARENA_LEAGUE_CHAMPIONS,
                                         [] { return ArenaLeagueProviderRatingChampions().ratingValue(); });
    core().ratings->registerSelfProvider(RatingType::ARENA_LEAGUE_WINNING_STREAK, [] {
        return ArenaLeagueProviderRatingWinningStreak().ratingValue();
    });
}

void ArenaManager::onUser(const UserId&) {
    // In this order: fresh latches, then no lock or commands of the former user, then init(),
    // which hooks onto those latches and may fetch at once.
    _model->reset();
    _service->reset();
    _controller->init();
}

ArenaManager& arena() {
    return *core().arena;
}

} // namespace velmora
