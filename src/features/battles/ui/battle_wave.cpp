/*
 * Runs one wave: it builds the engine from the asset's data, then turns each tick of the screen's
 * clock into steps for the engine, subsystems, scene and HUD. The end comes in stages: an empty
 * team or the time limit marks the wave completed, the closing animations play out, and cleanup
 * leads to `onComplete`. `fastComplete` skips the animations and goes straight to the
 * announcement. A battle exception during a tick stops the wave for good and goes out through
 * `onFailure`. The owner calls `start` to join the clock and `dispose` to leave it.
 */
#include "features/battles/ui/battle_wave.h"

#include "base/logger.h"
#include "battle/core/exception.h"
#include "battle/data/battle_data.h"
#include "battle/scripts/common/common.h"
#include "features/battles/model/mode_threads.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/hud/battle_gui_view.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_mediator.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/battles/ui/scene/battle_scene.h"
#include "game/tutorial/tutorial.h"

namespace velmora {
namespace {

constexpr Logger logger("features.battles::Battle");
constexpr double LEAST_CLOSING_WAIT = 0.25;
// Serves both as the smallest step that moves the engine on and as the tolerance for having
// reached a hold.
constexpr double NUDGE = 1e-7;

} // namespace

Battle::Battle(BattleAsset& asset, BattleScreen& screen, BattleController& controller)
    : _asset(&asset),
      _controller(&controller),
      _objects(screen.objects()),
      _scene(screen.scene()),
      _gui(screen.gui()),
      _screen(&screen),
      _subsystems(asset.getSubsystems()) {}

void Battle::construct() {
    createBattleModel();
    _scene->prepareForBattle(*_asset, _objects->getAllHeroes());
    advanceTime(0);
}

void Battle::createBattleModel() {
    const BattlePresets& presets = _controller->presets;
    battle::BattleTeamDescription& playerSide = _asset->playerBattleTeam();
    _objects->playerSideTeamDescription = &playerSide;
    _objects->enemySideTeamDescription = &_asset->enemyBattleTeam();
    _objects->attackerIconDescription = _asset->attackerIconDescription;
    _objects->defenderIconDescription = _asset->defenderIconDescription;
    _objects->showBothTeamsPanels = presets.showBothTeams;
    _gui->setAutoToggleable(presets.autoToggleable);
    if (!presets.isReplay) {
        // Player input is wired up only outside replays. In a replay `advanceEngine` makes the
        // controller follow the team's auto state instead.
        playerSide.setUserInput(!_controller->autoFight());
        _controller->signal_auto.add(this, [this] { _playerTeam->toggleAutoFight(); });
        _controller->signal_selectHero.add(this, &Battle::onSelectHero);
    }

    // The order matters: the engine is given a plain pointer to the mediator, and the team can be
    // looked up only once the engine exists.
    _sceneProxy = make<BattleMediator>(*_objects, *_asset, *_scene, _gui.get());
    _engine = &_asset->createBattleEngine(presets.config, _sceneProxy.get());
    _engine->onTeamEmpty.add({this, &Battle::onTeamEmpty});
    _engine->onTimeUp.add({this, &Battle::finishBattle});
    _playerTeam = _engine->objects.getTeamByDescription(playerSide);
    _traceableDescription = battleData().serialize().dump();
}

void Battle::start() {
    _scene->signal_travelComplete().add(this, &Battle::onTravelComplete);
    _screen->juggler().join(this);
    // The context is a local that lives only for this call, so a subsystem that needs it later has
    // to copy it.
    BattleWaveContext context{*this, *_engine, *_sceneProxy, *_objects, *_scene, *_asset};
    for (const Ref<IBattleSubsystem>& subsystem : _subsystems)
        subsystem->startBattle(context);
}

void Battle::onTravelComplete() {
    // A wave that was completed before the travel ended, as `fastComplete` can do, must not
    // restart the controller it has stopped.
    if (!_completed)
        _controller->start();
}

void Battle::advanceTime(double seconds) {
    if (_failed)
        return;
    try {
        step(seconds);
    } catch (const battle::Exception&) {
        // A script that finds its unit's data wanting throws, and would throw again on every frame.
        _failed = true;
        // The flag is already up here because the listener, `BattleThread::fail`, disposes this
        // wave from inside the call.
        onFailure.dispatch(std::current_exception());
    }
}

void Battle::step(double seconds) {
    // The figures and the panels read the units, which answer by the rules of their own battle.
    const battle::BattleScope scope(*_asset->context);
    // Three steps come out of one tick. With a time delta of 0.02, a debug rate of 1, a pace of 2
    // and a scene scale of 0.5, the HUD gets 0.02, the scene 0.04, and the engine and subsystems
    // 0.02.
    const double sceneScale = _scene->timeScale();
    const double realStep = _scene->getTimeDelta(seconds);
    const double battleStep = realStep * BattleDebugSettings::instance().DEFAULT_TIME_RATE * pace();
    const double step = battleStep * sceneScale;
    const bool fieldMoves = _scene->canBattle() && sceneScale > 0;

    // A completed wave no longer passes through `advanceEngine`, so neither holds nor the replay's
    // auto state are looked at during the closing.
    if (fieldMoves && _completed)
        _engine->advanceDisplayTime(step);
    else if (fieldMoves)
        advanceEngine(step);
    if (step > 0)
        for (const Ref<IBattleSubsystem>& subsystem : _subsystems)
            subsystem->advanceTime(step);
    if (fieldMoves)
        _objects->bodies.advanceTime(step);
    // An engine that has ended sends its clock to infinity.
    if (!_completed)
        _controller->progressInfo.setTime(_engine->timeline.time);
    _objects->advanceTime(step);
    // That may have ended the wave, and with it the screen.
    if (_disposed)
        return;
    _scene->advanceTime(battleStep);
    _gui->advanceTime(realStep);
}

double Battle::pace() const {
    if (!_completed)
        return _controller->timeScale();
    // The closing plays at its own pace whatever the speed, but a pause holds it until the wave has ended:
    // else a replay paused as its last unit falls would close its screen under the pause window.
    return _controller->isPaused() && !_announced ? 0 : 1;
}

void Battle::advanceEngine(double step) {
    // Without a hold the target is NaN, so both comparisons below are false and the whole step
    // runs. With a hold at 10 and the clock at 9.95, a step of 0.1 is cut to 0.05; after that
    // nothing is left, and the engine gets zero steps until `pauseAt` is called again.
    const double untilHold = _timeToPauseModelAt - _engine->timeline.time;
    if (untilHold <= 0)
        return _engine->advanceTime(0);
    const bool reachesHold = step >= untilHold;
    _engine->advanceTime(reachesHold ? untilHold : step);
    if (_controller->presets.isReplay && _controller->autoFight() != _playerTeam->autoFight)
        _controller->toggleAutoBattle();
    // An ultimate may have cut the step short.
    if (reachesHold && _engine->timeline.time >= _timeToPauseModelAt - NUDGE) {
        // The hold moves to the time really reached. Had the clock stopped at 9.99999995 for a
        // hold at 10, the remainder would otherwise be run on the next tick and raise the event
        // twice. It is set before the event, so a listener's own `pauseAt` is not overwritten.
        _timeToPauseModelAt = _engine->timeline.time;
        Tutorial::events().triggerEvent_battlePauseReached();
    }
}

void Battle::onSelectHero(int number) {
    const auto& units = _playerTeam->desc->heroes;
    // Numbers count from the end of the hero list: with five heroes, 1 gives index 4 and 5 gives
    // index 0, while 6 gives -1 and is refused.
    const int index = static_cast<int>(units.size()) - number;
    if (number < 1 || index < 0 || !_controller->battleSettings().battleIsInteractive.value())
        return;
    if (const BattleHero* hero = _objects->getHeroByDescription(units[index]);
        hero && hero->currentController)
        _gui->useHero(*hero->currentController);
}

void Battle::onTeamEmpty(battle::Team& team) {
    // Set before the signal, whose listener asks `playerWon`, and before `finishBattle`, which
    // takes a missing winner to mean that time ran out.
    _winTeam = team.enemyTeam;
    signal_hasWinner.dispatch(*this);
    finishBattle();
}

void Battle::finishBattle() {
    // `fastComplete` raises this flag before it runs the engine to its end, so the engine's
    // signals stop here and no wait for animations begins.
    if (std::exchange(_completed, true))
        return;
    // `step` stops writing the time once the wave is completed, so the full duration is set here.
    if (!_winTeam)
        _controller->progressInfo.setTime(_engine->config.battleDuration);
    _objects->endBattle();
    for (const Ref<IBattleSubsystem>& subsystem : _subsystems)
        subsystem->endBattle();
    _controller->stop();
    _scene->endBattle();
    _objects->animationWaitor.waitForAllAnimationsToComplete({this, &Battle::onAnimationsComplete},
                                                             closingWait());
}

double Battle::closingWait() const {
    double wait = LEAST_CLOSING_WAIT;
    for (const battle::Team* team : _engine->objects.teams) {
        for (const battle::Hero* hero : team->heroes) {
            const battle::Effect* effect = hero->isDead() ? nullptr : hero->getEffect("WinAnimationDuration");
            if (const auto* script = effect ? effect->script<battle::EffectWinAnimationDuration>() : nullptr)
                wait = std::max(wait, script->duration);
        }
    }
    return wait;
}

void Battle::onAnimationsComplete() {
    // The wait may still be pending when `fastComplete` announces the end or the wave is disposed;
    // its late callback must then do nothing.
    if (_announced || _disposed)
        return;
    _objects->cleanUpBattle();
    _scene->cleanUpBattle();
    for (const Ref<IBattleSubsystem>& subsystem : _subsystems)
        subsystem->cleanUpBattle();
    announceCompletion();
}

void Battle::announceCompletion() {
    // Raised before the listeners run, so that a further `fastComplete` or a late animation
    // callback cannot announce the wave again.
    _announced = true;
    _gui->cleanUpBattle();
    logger.debug("wave ended", _traceableDescription, battleData().serializeResult().dump());
    onComplete.dispatch(*this);
    onComplete.clear();
}

void Battle::nudge() {
    if (!_engine->complete)
        _engine->advanceTime(NUDGE);
}

// This runs outside `advanceTime`, so an engine exception reaches the caller;
// `BattleThread::fastCompleteBattle` catches it through `guarded`.
void Battle::fastComplete() {
    if (_announced)
        return;
    const battle::BattleScope scope(*_asset->context);
    if (!_completed && !_scene->canBattle())
        _controller->commitAutoStateFromPause();
    _completed = true;
    if (_engine->timeline.time == 0)
        nudge();
    if (!_engine->complete)
        _engine->advanceToEnd();
    _controller->pause(this);
    _objects->cleanUpBattle();
    _controller->stop();
    announceCompletion();
}

void Battle::finishBattleSeries() {
    // The wave's scene is cleaned up by now: an effect that shows something as it is taken off at the
    // end of the series would leave that fx behind on the screen for good.
    _engine->detachScene();
    _engine->finishBattleSeries();
    _scene->whenAllBattlesCompleted();
}

void Battle::unlink(const std::vector<const UnitDescription*>& filter) {
    _engine->detachScene();
    _objects->unlink(filter);
}

void Battle::setHeroesTint(const std::vector<BattleHeroTintData>& tints) {
    for (const BattleHeroTintData& entry : tints) {
        BattleHero* hero = entry.enemy ? _objects->getEnemyHeroByHeroId(entry.heroId)
                                       : _objects->getPlayerHeroByHeroId(entry.heroId);
        // A hero id with no figure in this wave is skipped.
        if (hero)
            hero->setTint(entry.tint);
    }
}

void Battle::addHpBar(BattleHero& hero) {
    _sceneProxy->addHpBar(hero);
}

bool Battle::attackersWon() const {
    // With no winner, as after a timeout, this is false, so `BattleThread` ends the battle even if
    // further waves remain.
    return _winTeam && _winTeam->direction > 0;
}

battle::BattleData& Battle::battleData() const {
    return *_asset->battleData;
}

void Battle::dispose() {
    if (std::exchange(_disposed, true))
        return;
    // The screen is held only weakly and may be gone before the wave.
    if (_screen)
        _screen->juggler().leave(this);
    _scene->signal_travelComplete().removeAll(this);
    _controller->signal_auto.removeAll(this);
    _controller->signal_selectHero.removeAll(this);
    _sceneProxy->dispose();
    for (const Ref<IBattleSubsystem>& subsystem : _subsystems)
        subsystem->dispose();
}

} // namespace velmora
