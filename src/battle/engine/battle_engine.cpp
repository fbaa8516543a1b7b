/*
 * Drives a battle from loading to its end. `load` checks its arguments, builds both teams and
 * schedules the time limit; the advance and replay methods then push `timeline` forward, stopping
 * at recorded inputs when `input` is set. A battle ends through `onTimeIsOver` or `setEmptyTeam`,
 * and both meet in `endBattle`, which disposes the teams and sets `complete`. The methods that
 * advance time first open a `BattleScope` on the engine's own context.
 */
#include "battle/engine/battle_engine.h"

#include "base/numbers.h"
#include "battle/core/exception.h"
#include "battle/data/battle_data.h"
#include "battle/engine/hero.h"
#include "battle/engine/input_holder.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/skills/skill_set.h"
#include "battle/view/empty_proxies.h"

namespace velmora::battle {

namespace {

/// Calls the function for every unit, from the defenders' last to the attackers' first.
template <class Function>
void forEachHeroBackwards(const std::vector<Team*>& teams, Function function) {
    for (auto team = teams.rbegin(); team != teams.rend(); ++team)
        (*team)->forEachHeroBackwards(function);
}

} // namespace

void Objects::setup(BattleEngine& engine) {
    const BattleConfig& config = engine.config;
    Team& left = Context::make<Team>(engine, 1, *engine.data->attackers, config.immediateAttackersUltimates);
    Team& right =
        Context::make<Team>(engine, -1, *engine.data->defenders, config.immediateDefendersUltimates);
    left.enemyTeam = &right;
    right.enemyTeam = &left;
    teams = {&left, &right};

    // Each step is finished for both teams, right before left, before the next step begins. So the
    // units of both sides are created and placed before the first skill is initialised, which
    // would not hold if one team ran through all its steps first.
    for (const auto step :
         {&Team::createHeroes, &Team::positionHeroes, &Team::initSkills, &Team::initInput}) {
        (right.*step)();
        (left.*step)();
    }
}

Team* Objects::getTeamByDescription(const BattleTeamDescription& desc) const {
    for (Team* team : teams) {
        // Compared by address, so an equal copy of a description finds nothing and gives null.
        if (team->desc == &desc)
            return team;
    }
    return nullptr;
}

void Objects::disableAll() {
    forEachHeroBackwards(teams, [this](Hero& hero) {
        hero.skills->canCast.block(this);
        hero.skills->canCastManual.block(this);
        if (Version::current() >= 156)
            hero.canUseSkills.block(this);
    });
}

BattleEngine::BattleEngine(ISceneProxy* scene) : context(Context::current()) {
    context.engine = this;
    context.printer = &printer;
    context.scene = scene ? scene : &EmptySceneProxy::instance();
}

void BattleEngine::load(BattleData& battleData, const BattleConfig& battleConfig, EffectBinder effectFactory,
                        RandomSource random) {
    // The checks come before the first assignment, so a rejected call leaves the engine unchanged.
    if (!effectFactory)
        throw Exception(ExceptionType::ArgumentError, "Invalid effectFactory provided");
    if (!random)
        throw Exception(ExceptionType::ArgumentError, "Invalid randomSource provided");
    if (!battleData.attackers || !battleData.defenders) {
        throw Exception(ExceptionType::ArgumentError, "the battle data lacks a team");
    }

    const BattleScope scope(context);
    data = &battleData;
    config = battleConfig;
    _effectFactory = std::move(effectFactory);
    randomSource = std::move(random);
    complete = false;
    data->over = false;
    context.version = data->v;

    objects.setup(*this);
    scheduler.add({this, &BattleEngine::onTimeIsOver}, config.battleDuration);
    onStart.fire();
}

void BattleEngine::advanceTime(double timeDelta) {
    const BattleScope scope(context);
    if (input) {
        advanceWithInput(timeline.time + timeDelta);
    } else {
        timeline.advanceTime(timeline.time + timeDelta);
    }
    advanceDisplayTimeline();
}

void BattleEngine::advanceWithInput(double target) {
    double next = input->getNextTime();
    timeline.timeAdvancementInterrupted = false;
    // An input due exactly at the target still belongs to this frame. With target 5 and inputs at
    // 3 and 5, the clock stops at 3, then at 5; with no input left by then, it goes straight to
    // the target.
    while ((timeline.time < target || next <= target) && !timeline.timeAdvancementInterrupted &&
           timeline.time < INFINITY_TIME) {
        if (next <= target && next != INFINITY_TIME) {
            timeline.advanceTime(next, input->getNextIndex());
            // Leaving here skips `next()`, so an input whose advance was cut short stays the
            // current one and is taken up again by the following call.
            if (timeline.timeAdvancementInterrupted)
                break;
            next = input->next();
        } else {
            timeline.advanceTime(target);
        }
    }
}

void BattleEngine::replay() {
    const BattleScope scope(context);
    if (input)
        replayInput();
    timeline.advanceTime(INFINITY_TIME);
}

void BattleEngine::replayInput() {
    double nextTime = input->getNextTime();
    do {
        timeline.advanceTime(nextTime, input->getNextIndex());
        checkReplayLoop();
        if (timeline.time == INFINITY_TIME)
            return;
        // Inputs that share the event index just reached are stepped over together, and the next
        // advance heads for the first one with another index.
        while (input->getNextIndex() == timeline.eventIndex) {
            nextTime = input->next();
            checkReplayLoop();
        }
    } while (nextTime != INFINITY_TIME);
}

void BattleEngine::checkReplayLoop() {
    // The counter is not refilled between calls, so the limit holds for the engine's whole life:
    // 10000 checks pass and the next one throws.
    if (_replayRecursionInterruptor-- <= 0) {
        throw Exception(ExceptionType::LogicalError,
                        "possible infinite replay loop entered at t=" + numberText(timeline.time));
    }
}

void BattleEngine::advanceToEnd() {
    const BattleScope scope(context);
    // An advance can be interrupted, so it is repeated until the time limit is reached or the data
    // reports the battle as over.
    while (timeline.time < config.battleDuration && timeline.time < INFINITY_TIME && !data->isOver()) {
        timeline.advanceTime(INFINITY_TIME);
    }
    if (!data->isOver())
        objects.disableAll();
}

void BattleEngine::advanceDisplayTimeline() {
    const BattleScope scope(context);
    displayTimeline.advanceTime(timeline.time);
}

void BattleEngine::advanceDisplayTime(double timeDelta) {
    const BattleScope scope(context);
    displayTimeline.advanceTime(displayTimeline.time + timeDelta);
}

void BattleEngine::finishBattleSeries() {
    const BattleScope scope(context);
    forEachHeroBackwards(objects.teams, [](Hero& hero) { hero.effects.removeAllEffects(); });
}

void BattleEngine::detachScene() {
    context.scene = &EmptySceneProxy::instance();
}

void BattleEngine::onTimeIsOver() {
    BattleLog::timesUp(objects.attackers(), objects.defenders());
    objects.disableAll();
    endBattle();
    // Fired last, so listeners find `complete` already true. Unlike `setEmptyTeam`, a timeout does
    // not set `data->over`.
    onTimeUp.fire();
}

void BattleEngine::setEmptyTeam(Team& team) {
    // Must come before `endBattle`, which removes the listeners of this signal.
    onTeamEmpty.fire(team);
    data->over = true;
    endBattle();
}

void BattleEngine::endBattle() {
    for (Team* team : objects.teams)
        team->dispose();
    onTeamEmpty.removeAll();
    timeline.clear();
    displayTimeline.clear();
    complete = true;
}

} // namespace velmora::battle
