/*
 * Runs one side of a battle: it turns the team's description into heroes, keeps ranges and target
 * resolvers informed of which of them are available, takes the player's input and reports the
 * team's defeat. positionHeroes and initSkills walk the `heroes` list, so createHeroes, whose
 * heroes enter it through addHero, has to come before them. A hero's death leads to onHeroDie,
 * which prunes the list and, once no unit holds out, schedules the report of defeat. Live input
 * opens a BattleScope first, so that it acts in the engine's own context.
 */
#include "battle/engine/team.h"

#include "battle/core/version.h"
#include "battle/data/battle_data.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/input_holder.h"
#include "battle/engine/range.h"
#include "battle/log/battle_log.h"
#include "battle/skills/effect.h"
#include "battle/skills/skill_cast.h"
#include "battle/skills/skill_set.h"
#include "battle/skills/target_resolver.h"
#include "battle/view/proxies.h"

#include <algorithm>

namespace velmora::battle {

namespace {

/// From the last entry to the first; the function may change the list.
template <class T, class Function>
void forEachBackwards(const std::vector<T*>& list, Function function) {
    // The index is checked again because a call may shorten the list. If the call at index 4 of
    // five entries removes three, indices 3 and 2 are skipped and the walk goes on at 1.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i < list.size())
            function(*list[i]);
    }
}

} // namespace

Team::Team(BattleEngine& engine, int direction, BattleTeamDescription& desc, bool immediateUltimates)
    : engine(&engine),
      desc(&desc),
      direction(direction),
      immediateUltimates(immediateUltimates),
      _environmentEffectSource(SkillCast::createEnvironment(nullptr, nullptr)) {
    // createHeroes follows the order of the description, so sorting here is what puts `heroes` in
    // battle order.
    desc.sortByOrder();
    onAutoFightToggle.add({this, &Team::onAutoFightToggledHandler});
}

void Team::createHeroes() {
    for (BattleHeroDescription* unit : desc->heroes) {
        // The dead of an earlier wave get no Hero at all. A unit without a state counts as alive.
        if (unit->state && unit->state->isDead)
            continue;
        Hero& hero = Context::make<Hero>(*this, *engine).loadData(*unit);
        Context::scene().addHero(hero);
        Context::scene().addBody(hero, *this);
    }
}

void Team::positionHeroes() {
    const BattleConfig& config = engine->config;
    const double start = direction > 0 ? config.leftTeamStartPosition : config.rightTeamStartPosition;
    for (int i = 0; i < std::ssize(heroes); ++i) {
        Hero& hero = *heroes[i];
        // The first unit stands at the start position and the others line up behind it. With a
        // start of 100 and an interval of 50, direction 1 gives 100, 50, 0 and direction -1 gives
        // 100, 150, 200.
        hero.setPosition(start - i * direction * config.inTeamHeroInterval);
        // Two rows, and no two units at quite the same depth.
        hero.viewProxy->setYDefault(i % 2 * BattleEngine::UNIT_INITIAL_OFFSET_Y + hero.desc->id * 0.00001);
    }
}

// Walks over a copy, because addHero appends to `heroes` and could reallocate it under the loop.
void Team::initSkills() {
    // A unit that is summoned meanwhile starts its skills itself.
    for (Hero* hero : std::vector(heroes))
        hero->skills->applyInitialBehavior();
}

void Team::initInput() {
    if (!desc->input.empty()) {
        // The sort is stable, so inputs recorded for the same time keep their recorded order.
        if (Version::current() < 149)
            std::ranges::stable_sort(desc->input, {}, &InputEventDescription::time);
        engine->input = &Context::make<InputEventHolder>(*this, desc->input);
        // The events are recorded anew as they are replayed.
        if (desc->logInput)
            desc->clearInput();
    }
    if (desc->logInput) {
        onAutoFightToggle.add(
            [this] { desc->logAutoToggleEvent(engine->timeline.time, engine->timeline.eventIndex); });
    }
}

void Team::addHero(Hero& hero) {
    // The hero joins the list before the buff and the effect hooks are applied. Ranges are not
    // told here; they learn of the hero through addToRanges.
    heroes.push_back(&hero);
    applyEnvironmentEffects(hero);
    hero.onDie.add({this, &Team::onHeroDie});
    EffectHooks::hook_addHeroToEffects(hero, effects);
}

void Team::applyEnvironmentEffects(Hero& hero) {
    if (const std::optional<PercentBuffData> buff = PercentBuffData::fromEffects(desc->effectsObject)) {
        _environmentEffectSource.targetEffect(hero, "PercentBuff", -1, -1, {*buff});
    }
}

int Team::getHeroIndex(const Hero& hero) const {
    const auto found = std::ranges::find(heroes, &hero);
    return found == heroes.end() ? -1 : static_cast<int>(found - heroes.begin());
}

Hero* Team::getHeroById(int id) const {
    const auto found = std::ranges::find_if(heroes, [&](const Hero* hero) { return hero->desc->id == id; });
    return found == heroes.end() ? nullptr : *found;
}

double Team::getCenter(double fallback) const {
    double sum = 0;
    int living = 0;
    for (const Hero* hero : heroes) {
        if (hero->isDead())
            continue;
        sum += hero->body.x();
        ++living;
    }
    // The dead can still be in the list until onHeroDie prunes it, so they are left out of the
    // mean. The fallback also avoids a division by zero.
    return living > 0 ? sum / living : fallback;
}

void Team::invalidateStats() {
    for (Hero* hero : heroes)
        hero->invalidateStats();
}

void Team::addRange(RangeBase& range) {
    // Spent projectiles would pile up here.
    std::erase_if(_ranges, [](const RangeBase* held) { return held->isDisposed(); });
    if (std::ranges::find(_ranges, &range) != _ranges.end())
        return;
    _ranges.push_back(&range);
    // Units that are not available now are passed over; addToRanges brings them in later. A range
    // that is already held returns above and is not filled twice.
    forEachHeroBackwards([&](Hero& hero) {
        if (hero.isAvailable())
            range.addObject(hero.body);
    });
}

void Team::removeRange(RangeBase& range) {
    // Leaves the list first, so that addToRanges no longer feeds the range while its bodies are
    // taken out.
    std::erase(_ranges, &range);
    forEachHeroBackwards([&](Hero& hero) { range.removeObject(hero.body); });
}

void Team::addTargetSelector(TargetSelectResolver& resolver) {
    if (std::ranges::find(_targetSelectors, &resolver) == _targetSelectors.end()) {
        _targetSelectors.push_back(&resolver);
    }
}

void Team::removeTargetSelector(TargetSelectResolver& resolver) {
    std::erase(_targetSelectors, &resolver);
}

void Team::addToRanges(Hero& hero) {
    forEachBackwards(_ranges, [&](RangeBase& range) { range.addObject(hero.body); });
    forEachBackwards(_targetSelectors,
                     [&](TargetSelectResolver& resolver) { resolver.heroIsAvailable(hero); });
}

void Team::removeFromRanges(Hero& hero) {
    forEachBackwards(_ranges, [&](RangeBase& range) { range.removeObject(hero.body); });
    forEachBackwards(_targetSelectors,
                     [&](TargetSelectResolver& resolver) { resolver.heroIsNotAvailable(hero); });
}

void Team::onHeroDie() {
    // An already empty team has had its defeat reported, so a further death signal must not report
    // it again.
    if (heroes.empty())
        return;
    std::erase_if(heroes, [](const Hero* hero) { return hero->isDead(); });
    // Defeat does not need an empty list: living units whose state does not keep the team from
    // defeat may remain. A unit without a state does hold out.
    const auto holdsOut = [](const Hero* hero) { return !hero->state || hero->state->keepsTeamFromDefeat(); };
    if (std::ranges::any_of(heroes, holdsOut))
        return;

    BattleLog::teamEmpty(*this);
    engine->objects.disableAll();
    // Deferred, so that the blow that did it runs to its end first.
    engine->scheduler.add({this, &Team::deferredTeamEmptyDispatch}, engine->timeline.time);
}

void Team::deferredTeamEmptyDispatch() {
    // When both teams fall in one instant, the first report decides.
    if (engine->data->isOver())
        return;
    onEmpty.fire();
    engine->setEmptyTeam(*this);
}

void Team::toggleAutoFight() {
    const BattleScope scope(engine->context);
    // The clock is set before the signal fires, because the listener from initInput records the
    // timeline's time. The flag itself is flipped by onAutoFightToggledHandler, which the
    // constructor registered.
    prepareInput();
    onAutoFightToggle.fire(*this);
}

void Team::prepareInput() {
    Timeline& timeline = engine->timeline;
    double time = timeline.time;
    // With the last recorded input at 12.5 and the clock at 12.4999, the new input is timed 12.5;
    // a clock already past 12.5 is kept.
    if (Version::current() < 149 && desc->logInput && !desc->input.empty())
        time = std::max(time, desc->input.back().time);
    timeline.setupTime(time);
}

void Team::onAutoFightToggledHandler() {
    // Movement is brought up to the present while the old mode still holds. Listeners of
    // onAutoFightEnabled run last and see the new value.
    engine->movement.update(engine->timeline);
    autoFight = !autoFight;
    BattleLog::toggleAuto(*this);
    if (autoFight)
        onAutoFightEnabled.fire();
}

void Team::customActionTeamInput(int actionId) {
    const BattleScope scope(engine->context);
    BattleLog::teamInput(*this, actionId);
    _actions.trigger(actionId);
}

} // namespace velmora::battle
