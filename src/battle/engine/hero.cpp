/*
 * Sets up a hero, caches its stats, turns and walks it, takes the player's input and leads it
 * through death. The constructor leaves desc, state and skills null, so loadData has to run before
 * the hero is used. Stats are lazy: an invalidation only sets a flag, and the next updatedStats
 * recomputes them. Signals connected in subscribe drive much of the rest, so running out of hp,
 * blocked skills or a change of targeting arrive here as listener calls.
 */
#include "battle/engine/hero.h"

#include "battle/data/backward_compatibility.h"
#include "battle/data/battle_data.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/range.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/skills/effect.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_set.h"
#include "battle/skills/target_resolver.h"
#include "battle/view/display_events.h"
#include "battle/view/empty_proxies.h"

#include <algorithm>

namespace velmora::battle {

namespace {

/// Passes a value through a view hook once. Units that draw each other where the other stands, or a
/// unit that holds itself, would otherwise ask one another for ever; the inner question gets the plain
/// value.
template <class T>
T drawOnce(const Hook<T>& hook, T plain, bool& running) {
    if (running)
        return plain;
    running = true;
    // Clears the flag on every way out, an exception included; a flag left set would make later
    // calls skip the hook.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } const reset{running};
    return hook.call(plain);
}

} // namespace

// The team must already know its enemy, because enemyTeam is copied once here and dereferenced
// below from version 119 on.
Hero::Hero(Team& team, BattleEngine& engine)
    : BattleBody(engine, engine.config.heroSize),
      team(&team),
      enemyTeam(team.enemyTeam),
      viewProxy(&EmptyHeroProxy::instance()),
      speed(engine.config.defaultHeroSpeed),
      energyPerKill(engine.config.energyPerKill),
      _actions(this, team) {
    isHero = true;
    lastDirection = team.direction;
    if (Version::current() >= 143)
        movement = &Context::make<HeroMovement>(*this);
    if (Version::current() >= 119) {
        targetSelector = &Context::make<TargetSelectResolver>(*this);
        targetSelector->setTargetTeam(*enemyTeam);
    }
}

Hero& Hero::loadData(BattleHeroDescription& description) {
    BackwardCompatibility::fixHeroDescription(description);
    desc = &description;
    body.hero = this;
    // First, since the skill set staggers its start by the hero's place in the team.
    team->addHero(*this);
    if (desc->canTakeDamage())
        team->addToRanges(*this);
    skills = &Context::make<SkillSet>(*this);
    skills->init(desc->skills);
    updateStats();
    // A description that already carries a state keeps it, so the hero enters with that hp and
    // energy. The state pointer is still null while skills and stats are built above; isDead copes
    // with that and gives false.
    if (!desc->state)
        desc->state = desc->getInitialState(engine->config);
    state = &*desc->state;

    engine->movement.add(body);
    engine->addStartListener({this, &Hero::onStartListener});
    subscribe();
    return *this;
}

void Hero::subscribe() {
    // The velocity is fixed from the speed at the moment walk is called, so a later change of
    // speed needs a new adjustment.
    if (!movement)
        speed.onChange.add({this, &Hero::adjustToTarget});
    onHpZero.add({this, &Hero::onHPZeroListener});
    canWalk.onEnable.add({this, &Hero::adjustToTarget});
    canMove.onEnable.add({this, &Hero::adjustToTarget});
    // Takes the facing at the moment of the block, since getCurrentDirection stops refreshing it
    // while moving is blocked.
    canMove.onDisable.add({this, &Hero::updateCurrentDirection});
    canBeTargeted.onEnable.add([this] { team->addToRanges(*this); });
    canBeTargeted.onDisable.add([this] { team->removeFromRanges(*this); });
    canUseSkills.onDisable.add({this, &Hero::onCanUseSkillsDisabled});
}

void Hero::onStartListener() {
    const Skill* autoAttack = skills->getAutoAttack();
    if (PrimeRange* range = autoAttack ? autoAttack->range : nullptr) {
        if (!movement) {
            range->onEmpty.add({this, &Hero::adjustToTarget});
            range->onOccupied.add({this, &Hero::stopMovement});
        } else if (!movement->getRange()) {
            movement->setRange(range);
        }
    }
    adjustToTarget();
}

HeroStats& Hero::updatedStats() {
    // A stat hook that reads the hero's own stats gets them as far as they have come.
    if (statsInvalidated && !_updatingStats)
        updateStats();
    return stats;
}

// The second hook sees the processed stats, and the final cap and rounding come last so that they
// also cover what the hooks changed. The flag falls at the end, so an invalidation raised by a
// hook causes no further pass.
void Hero::updateStats() {
    _updatingStats = true;
    stats.copyFromHeroStats(desc->stats);
    EffectHooks::hook_updateHeroStats(*this, stats);
    if (Version::current() >= 149)
        stats.checkBaseCap();
    stats.processHeroStats();
    EffectHooks::hook_updateHeroProcessedStats(*this, stats);
    stats.checkCap();
    stats.round();
    statsInvalidated = false;
    _updatingStats = false;
}

const HeroStats& Hero::getPrimaryStats() const {
    return desc->stats;
}

// The larger of the two keeps a bar from passing full: hp 1200 over a computed maximum of 1000
// gives 1200.
int Hero::getVisibleMaxHp() const {
    return std::max(stats.hp, state->hp);
}

double Hero::getRelativeHealth() {
    const int maxHp = Version::current() >= 135 ? getMaxHp() : stats.hp;
    return static_cast<double>(state->hp) / maxHp;
}

int Hero::getSkillLevel(BattleSkillDescription& skill) {
    return EffectHooks::hook_getSkillLevel(effects, skill, skill.level);
}

double Hero::getSkillValue(BattleSkillDescription& skill, const Action& action) {
    const HeroStats& current = updatedStats();
    return action.getValue(current, getSkillLevel(skill));
}

void Hero::adjustToTarget() {
    if (movement) {
        movement->adjustToTarget();
    } else if (skills) {
        BackwardCompatibility::heroAdjustToTarget(*this);
    }
}

void Hero::walk(int direction) {
    setCurrentDirection(direction);
    setAnimation(HeroAnimationIdent::NONE);
    setVelocity(speed.value() * direction);
}

// While moving or walking is blocked the velocity stays as it is, so a motion imposed under the
// block goes on.
void Hero::stopMovement() {
    if (canMove.isEnabled() && canWalk.isEnabled())
        setVelocity(0);
}

int Hero::legacyDirection() const {
    // Without skills the facing follows the velocity: the two comparisons give 1, -1 or 0, so a vx
    // of -30 gives -1.
    if (!skills)
        return (body.vx() > 0) - (body.vx() < 0);
    const Hero* nearest = skills->enemyTeam->targetSelector.getNearest(*this);
    if (!nearest)
        return 0;
    // An enemy at exactly the same x counts as standing on the negative side.
    return nearest->body.x() > body.x() ? 1 : -1;
}

void Hero::updateCurrentDirection() {
    // An answer of 0 fails the condition, and the last facing stays.
    if (const int direction = movement ? movement->getVisualDirection(true) : legacyDirection()) {
        lastDirection = direction;
    }
}

int Hero::getCurrentDirection() {
    if (canMove.isEnabled())
        updateCurrentDirection();
    return movement ? hooks.getCurrentDirection.call(lastDirection) : lastDirection;
}

int Hero::getVisualDirection() const {
    if (movement)
        return drawOnce(hooks.getVisualDirection, movement->getVisualDirection(false), _drawingDirection);
    const int direction = canMove.isEnabled() ? legacyDirection() : 0;
    return direction != 0 ? direction : lastDirection;
}

double Hero::getVisualPosition() const {
    return drawOnce(hooks.getVisualPosition, BattleBody::getVisualPosition(), _drawingPosition);
}

Hero* Hero::getTargetHero() const {
    return enemyTeam->targetSelector.getNearest(*this);
}

int Hero::getIndexInTeam() const {
    return team->getHeroIndex(*this);
}

void Hero::onCanUseSkillsDisabled() {
    // The death sequence blocks skills right after claimDead, so the test for death keeps HURT
    // from playing on a dying hero.
    if (!isDead() && !skills->skills.empty())
        setAnimation(HeroAnimationIdent::HURT);
}

void Hero::onHPZeroListener() {
    state->hp = 0;
    // A hero kept alive here stays at 0 hp with its listeners in place; loseHp returns early at 0,
    // so further damage does not fire the signal again.
    if (!hooks.die.call(true))
        return;
    claimDead();
    disable();
    animateDeath();
    remove();
}

void Hero::claimDead() {
    state->setDead();
    viewProxy->onHpModify(0);
    viewProxy->onEnergyModify(0);
    onDie.fire();
}

void Hero::animateDeath() {
    canMove.block(this);
    setAnimation(HeroAnimationIdent::DIE);
    viewProxy->onDie();
}

void Hero::remove() {
    // Blocking fires onDisable, which takes the hero out of the ranges. It comes before dispose,
    // and so does onRemove, whose listeners still find the effects in place.
    canBeTargeted.block(this);
    onRemove.fire(*this);
    dispose();
    // Set directly, because animateDeath has blocked canMove and stopMovement would do nothing.
    setVelocity(0);
}

void Hero::dispose() {
    BattleBody::dispose();
    effects.dispose();
    onDie.removeAll();
    onHpZero.removeAll();
    onEnergyFull.removeAll();
    if (skills)
        skills->dispose();
}

bool Hero::userActionAvailable() const {
    // The scope must be a named object: a temporary would end at once, before the skills are
    // asked.
    const BattleScope scope(engine->context);
    return !isDead() && skills->userActionAvailable();
}

void Hero::actionUserInput() {
    const BattleScope scope(engine->context);
    BattleLog::heroInput(*this);
    team->prepareInput();
    // Movement is brought up to the hero's timeline before the cast, so that the cast works with
    // present positions.
    engine->movement.update(timeline);
    if (team->desc->logInput)
        team->desc->logCastEvent(*desc, timeline.time, timeline.eventIndex);
    skills->manualCast();
}

void Hero::customActionUserInput(int actionId) {
    const BattleScope scope(engine->context);
    BattleLog::customHeroInput(*this, actionId);
    _actions.trigger(actionId);
}

void Hero::addCustomInputAction(CustomManualAction& action) {
    _actions.add(action);
    Context::scene().displayEvent(CustomManualActionEvent{&action, desc});
}

void Hero::setAnimation(HeroAnimationIdent ident) {
    viewProxy->setAnimation(hooks.setAnimation.call(ident));
}

void Hero::setProxy(IHeroProxy* proxy) {
    if (proxy)
        viewProxy = proxy;
}

const HeroViewAnchors& Hero::anchors() const {
    return viewProxy->getAnchors();
}

double Hero::getProjectileSpawnOffset(const ProjectileParam& projectile) const {
    return projectile.x * desc->scale * ASSET_SCALE;
}

ViewPosition Hero::getProjectileSpawnPosition(const ProjectileParam* projectile) const {
    if (!projectile)
        return {};
    ViewPosition point = anchors().ground;
    // Facing mirrors the offset: 20 from a ground x of 300 gives 320 when facing 1 and 280 when
    // facing -1.
    point.x += getProjectileSpawnOffset(*projectile) * getVisualDirection();
    point.y += projectile->y * ASSET_SCALE * desc->scale;
    return point;
}

ViewPosition Hero::globalToLocal(const ViewPosition& point) const {
    const double scale = ASSET_SCALE * desc->scale;
    const ViewPosition ground = anchors().ground;
    // Undoes the scaling and mirroring of the spawn position: with a scale of 0.5, ground x 300
    // and facing -1, a point at x 320 becomes -40. A facing or scale of 0 would break the
    // division.
    return {(point.x - ground.x) / scale / getVisualDirection(), (point.y - ground.y) / scale,
            (point.z - ground.z) / scale};
}

std::string Hero::toString() const {
    // Id 12 in a team of direction 1 reads +12, and +null before loadData.
    return (team->direction > 0 ? "+" : "-") + (desc ? std::to_string(desc->id) : "null");
}

} // namespace velmora::battle
