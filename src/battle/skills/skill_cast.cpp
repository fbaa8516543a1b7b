// A cast's life, its steps and its target list. What it does to others is in skill_cast_actions.cpp.

#include "battle/skills/skill_cast.h"

#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_set.h"
#include "battle/view/proxies.h"

#include <algorithm>
#include <utility>

namespace velmora::battle {

namespace {

// The scheduler comes by reference to the cast's own pointer, so the first display step creates it
// and later ones reuse it. A cast that plans no display step keeps a null pointer, which is why
// `stop` tests it. The delay counts from the cast's own time.
void addDisplayStep(ContextScheduler*& scheduler, SkillCast& cast, double delay, const CastStep& step) {
    if (!scheduler)
        scheduler = &Context::make<ContextScheduler>(cast.engine->displayTimeline);
    scheduler->add(step, cast.now() + delay, cast);
}

} // namespace

void CastRecord::failMissing() {
    throw Exception(ExceptionType::LogicalError, "a script reads a record that its cast does not hold");
}

SkillCastActor::SkillCastActor(BattleEngine& engine) : Scheduler(engine.timeline), engine(&engine) {}

SkillCast::SkillCast(BattleEngine& engine) : SkillCastActor(engine) {
    _argument = this;
}

SkillCast& SkillCast::create(Skill* skill, Hero& hero) {
    SkillCast& cast = Context::make<SkillCast>(*hero.engine);
    cast.hero = &hero;
    cast.skill = skill ? skill->desc : nullptr;
    cast.unitSkill = skill;
    cast.active = true;
    // Only the signal of `canUseSkills` is joined here. The silence signal is joined in `reset`
    // alone.
    cast.useSelectors(*hero.team, *hero.enemyTeam);
    // A new cast listens to nothing yet, so it is not searched for.
    hero.canUseSkills.onDisable.addNew(cast.interruptListener());
    return cast;
}

// The cast stays inactive, so `stop` returns at its first check and the planned steps remain.
SkillCast& SkillCast::createEnvironment(BattleSkillDescription* skill, Team* team) {
    SkillCast& cast = Context::make<SkillCast>(team ? *team->engine : Context::engine());
    cast.skill = skill;
    if (team)
        cast.useSelectors(*team, *team->enemyTeam);
    return cast;
}

// The copy gets neither skill, selectors nor targets; `reset` fills them in. It fails for a cast
// without a hero.
SkillCast& SkillCast::replicate() const {
    SkillCast& cast = Context::make<SkillCast>(*engine);
    cast.hero = hero;
    cast.unitSkill = unitSkill;
    caster().canUseSkills.onDisable.addNew(cast.interruptListener());
    return cast;
}

void SkillCast::reset(Skill& newSkill, const SkillSet& skillSet) {
    SignalNotifier<>& onSilenced = caster().canUseMagic.onDisable;
    if (_onStop.removeAll())
        onSilenced.remove(interruptListener());
    skill = newSkill.desc;
    unitSkill = &newSkill;
    // A unit's silence signal keeps every cast it ever made, so a cast that never joined it skips the search.
    if (newSkill.isAffectedBySilence()) {
        // The exchange reads the flag and sets it in one go. The first time it gives false and the
        // listener joins without a search; from then on it gives true, since the listener may
        // still be on the signal.
        if (std::exchange(_silenceHeard, true))
            onSilenced.add(interruptListener());
        else
            onSilenced.addNew(interruptListener());
    }

    setTargets(RecycledVector<Hero*>());
    useSelectors(*skillSet.allyTeam, *skillSet.enemyTeam);
    // Must follow `useSelectors`, which sets `enemyArea` too. Battles below version 152 take the
    // area from the hero's own enemy team, which matters when the skill set names another team.
    if (Version::current() < 152)
        enemyArea = &hero->enemyTeam->targetAreaSelector;
    active = true;
}

void SkillCast::useSelectors(Team& allies, Team& enemies) {
    allyTeam = &allies.allyTargetSelector;
    enemyTeam = &enemies.targetSelector;
    enemyArea = &enemies.targetAreaSelector;
}

Hero& SkillCast::caster() const {
    if (!hero)
        throw Exception(ExceptionType::ArgumentError, toString() + " has no casting unit");
    return *hero;
}

bool SkillCast::stop() {
    if (!active)
        return false;
    // Cleared before anything fires, so a listener that stops this cast again gets out at the
    // check above.
    active = false;
    stopAnimation(true);
    // Steps in `_displaySchedulerUninterrupted` are left alone.
    if (_displayScheduler)
        _displayScheduler->clearSchedule();
    if (hero)
        hero->canUseSkills.onDisable.remove(interruptListener());
    // Fires before the steps are dropped, so an ordinary step that a listener plans now goes with
    // the rest.
    _onStop.fire(*this);
    _onStop.removeAll();
    dropInterruptibleSteps();
    if (hero)
        hero->skills->canCastManual.unblock(this);
    return false;
}

void SkillCast::interrupt() {
    // Comes before `stop`, which would cut the animation only while it loops. It also runs when
    // the cast is no longer active.
    stopAnimation(false);
    stop();
}

void SkillCast::stopAnimation(bool onlyIfInLoop) const {
    if (hero && skill && skill->tier <= ANIMATED_TIER) {
        hero->viewProxy->stopAnimation(skillByTier(skill->tier), onlyIfInLoop);
    }
}

void SkillCast::dropInterruptibleSteps() {
    // Nodes are recycled and this list is never pruned, so an ordinary step that got the node of a
    // finished uninterrupted one survives too. Stored battles depend on that.
    RecycledVector<CallbackNode*> kept;
    // With A, B and C planned and only B uninterrupted, A and C are disposed and the list is
    // rebuilt as just B. Listed nodes that are no longer among the callbacks fall out on the way.
    for (std::size_t i = 0; i < _callbacks.size(); ++i) {
        CallbackNode* node = _callbacks[i];
        if (node && std::ranges::find(_uninterruptedCallbacks, node) != _uninterruptedCallbacks.end()) {
            kept.push_back(node);
        } else {
            disposeCallback(i);
        }
    }
    _uninterruptedCallbacks = std::move(kept);
    // The scheduler must stay alive while a kept step still has to run.
    if (_uninterruptedCallbacks.empty())
        dispose();
}

void SkillCast::deferredUninterruptedAction(double delay, const CastStep& step) {
    _uninterruptedCallbacks.push_back(schedule(step, now() + delay));
}

void SkillCast::deferredUninterruptedSequence(double delay, double count, const CastStep& step,
                                              const CastStep& final) {
    // `deferredSequence` passes null in place of this list; that is the only difference between
    // the two.
    scheduleSequence(delay, count, step, final, &_uninterruptedCallbacks);
}

void SkillCast::deferredDisplayAction(double delay, const CastStep& step) {
    addDisplayStep(_displayScheduler, *this, delay, step);
}

void SkillCast::deferredDisplayActionUninterrupted(double delay, const CastStep& step) {
    addDisplayStep(_displaySchedulerUninterrupted, *this, delay, step);
}

void SkillCast::select(Hero* chosen) {
    // Nobody gives an empty list, not a list with a null in it, because the walks dereference
    // entries unchecked.
    targets.assign(chosen ? 1 : 0, chosen);
    target = chosen;
    index = -1;
}

void SkillCast::setTargets(const std::vector<Hero*>& heroes) {
    targets.assign(heroes.begin(), heroes.end());
    // `target` keeps its former hero until a walk or `select` sets it.
    index = -1;
}

void SkillCast::setTargets(RecycledVector<Hero*> heroes) {
    targets = std::move(heroes);
    index = -1;
}

bool SkillCast::getNextTarget() {
    // At least 1, so that an empty list does not divide by zero.
    const int period = std::max(targetsCount(), 1);
    // Each entry is tested once, the current one last, so a lone available hero is found again and
    // again. With three heroes, none available, and `index` at -1, the walk tests 0, 1 and 2,
    // steps on to 0 and gives up there.
    for (int testsLeft = targetsCount();; --testsLeft) {
        index = (index + 1) % period;
        if (testsLeft == 0)
            return false;
        if (targets[index]->isAvailable()) {
            target = targets[index];
            return true;
        }
    }
}

bool SkillCast::stepForward(bool (*accepts)(const Hero&)) {
    // A failed walk leaves `index` past the end, so later calls on the same list fail too, and
    // `target` stays at the last hero accepted.
    while (++index < targetsCount()) {
        if (accepts(*targets[index])) {
            target = targets[index];
            return true;
        }
    }
    return false;
}

bool SkillCast::getNextTargetOnce() {
    return stepForward([](const Hero& entry) { return entry.isAvailable(); });
}

bool SkillCast::getNextAllyOnce() {
    return stepForward([](const Hero& entry) { return !entry.isDead(); });
}

void SkillCast::selectNearestTarget() {
    Hero* nearest = nullptr;
    int best = MAX_SQUARED_DISTANCE;
    for (Hero* entry : targets) {
        const int distance = squaredDistance(caster().body.x(), entry->body.x());
        // The strict comparison keeps the earlier entry on a tie: of 900, 400 and 400 the second
        // wins. Availability is not tested. An empty list ends as `select(nullptr)`.
        if (distance < best) {
            best = distance;
            nearest = entry;
        }
    }
    select(nearest);
}

bool SkillCast::compareCloserToHero(const Hero& a, const Hero& b) const {
    const double x = caster().body.x();
    return squaredDistance(x, a.body.x()) < squaredDistance(x, b.body.x());
}

void SkillCast::shuffleTargets(int count) {
    const int size = targetsCount();
    const int places = count == 0 || count > size ? size : count;
    // With five targets and a count of 2, version 149 and later draws places 0 and 1 from the
    // whole list. Versions 124 to 148 draw only place 0, still from the whole list. Earlier ones
    // draw place 0 from the first two entries. The number and range of draws must stay as they are
    // for each version, or old battles play out differently.
    const int draws = Version::current() >= 149 ? std::min(places, size - 1) : places - 1;
    const int last = Version::current() >= 124 ? size - 1 : places - 1;
    for (int i = 0; i < draws; ++i)
        std::swap(targets[i], targets[engine->randomSource(i, last)]);
}

SkillCastReversedIterator SkillCast::iterator() const {
    return SkillCastReversedIterator({targets.begin(), targets.end()});
}

HeroCollection SkillCast::getHeroList(bool onlyAvailableHeroes) const {
    HeroCollection list({targets.begin(), targets.end()});
    list.filterAvailableOnly = onlyAvailableHeroes;
    return list;
}

bool HeroCollection::hasNext() const {
    return _index < _heroes.size() && (filterAvailableOnly || _heroes[_index]->isAvailable());
}

HeroCollectionAvailableIterator HeroCollection::available() const {
    return HeroCollectionAvailableIterator(*this);
}

HeroCollectionAvailableIterator::HeroCollectionAvailableIterator(const HeroCollection& collection)
    : _heroes(collection._heroes), _index(collection._index) {}

bool HeroCollectionAvailableIterator::hasNext() {
    // Stops at an available hero without passing it, so asking twice does no harm. `next` tests
    // nothing and needs a true answer first.
    while (_index < _heroes.size() && !_heroes[_index]->isAvailable())
        ++_index;
    return _index < _heroes.size();
}

std::string SkillCast::toString() const {
    return "skillCast " + (hero ? hero->toString() : "null") + " " + (skill ? skill->behavior : "null");
}

} // namespace velmora::battle
