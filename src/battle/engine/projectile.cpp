/*
 * Builds projectiles from a cast's settings and carries them through their hits to disposal.
 * `setup` fills the factory, the launch methods choose whether the projectile is bound to one
 * hero, and `create` places the body, collects its targets and strikes those near the spawn point.
 * If the handler has not disposed it by then, `launch` connects the range's contacts to
 * `dispatchCollision`, which passes heroes to the handler through `hitBody`, and schedules the
 * disposal.
 */
#include "battle/engine/projectile.h"

#include "base/numbers.h"
#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/skills/skill_cast.h"
#include "battle/skills/skill_set.h"
#include "battle/view/empty_proxies.h"

#include <algorithm>

namespace velmora::battle {

namespace {
constexpr double PROJECTILE_SIZE = 1;
}

ProjectileEntity::ProjectileEntity(SkillCast& skillCast, Team& targetTeam)
    : BattleBody(*skillCast.engine, PROJECTILE_SIZE),
      skillCast(&skillCast),
      targetTeam(&targetTeam),
      range(timeline, body, 0),
      viewProxy(&EmptyProjectileProxy::instance()) {}

void ProjectileEntity::setHeroCollisionHandler(const HitHandler& handler) {
    if (_heroCollisionHandler)
        throw Exception(ExceptionType::LogicalError, "heroCollisionHandler already set");
    _heroCollisionHandler = handler;
}

void ProjectileEntity::dispatchCollision() {
    MovingBody& first = *range.occupator;
    hitBody(first);
    // Older versions hit one body per contact and leave others at the same spot to the range's
    // next event.
    if (Version::current() < 105)
        return;

    // Bounded by the bodies there are, since a handler may put the ones it has hit back.
    for (std::size_t left = range.objects().size(); left > 0 && !disposed; --left) {
        // Searched anew each time, since a hit changes the list. The limit is on the squared
        // distance: centres 5e-8 apart (2.5e-15) share a spot, 2e-7 apart (4e-14) do not.
        const auto beside = std::ranges::find_if(range.objects(), [&](const MovingBody* other) {
            return (other->x() - first.x()) * (other->x() - first.x()) < 1e-14;
        });
        if (beside == range.objects().end())
            break;
        hitBody(**beside);
    }
}

void ProjectileEntity::hitBody(MovingBody& hit) {
    if (hit.hero && _heroCollisionHandler) {
        skillCast->select(hit.hero);
        _heroCollisionHandler(*skillCast, *this);
        viewProxy->projectileHit();
    }
    // Done after the handler, so that one which calls `resetTargets` does not meet this body again
    // at once.
    if (!disposed)
        range.removeObject(hit);
}

bool ProjectileEntity::hasTargetsBesides(const Hero& hero) const {
    return std::ranges::any_of(range.objects(), [&](const MovingBody* other) { return other != &hero.body; });
}

void ProjectileEntity::resetTargets() {
    targetTeam->removeRange(range);
    targetTeam->addRange(range);
}

void ProjectileEntity::uncouple() {
    // Only a projectile launched at one hero is bound, and clearing the flag keeps a second call
    // from adding the range to the team again.
    if (!std::exchange(_coupled, false))
        return;
    targetTeam->addRange(range);
    if (_targetBothTeams)
        targetTeam->enemyTeam->addRange(range);
}

double ProjectileEntity::getVisualPosition() const {
    // Extrapolated to the display clock: a body at 100 with velocity 500, shown 0.02 after the
    // last step, appears at 110.
    return engine->movement.getCurrentPosition(body, engine->displayTimeline);
}

void ProjectileEntity::dispose() {
    if (disposed) {
        BattleLog::logString("this projectile was already disposed");
        return;
    }
    BattleBody::dispose();
    skillCast->decrementCreatedObjects();
    onRemove.fire(*this);
    // Comes before the parking below, because the range holds the body and a held body is not
    // parked.
    range.dispose();
    range.onOccupied.removeAll();
    // The body flies on, since a range or a script may still look at it; parked, it moves only then.
    engine->movement.park(body);
}

std::string ProjectileEntity::toString() const {
    return (body.vx() > 0 ? "`+pj" : "`-pj") + std::to_string(toInt32(body.x())) + "`";
}

ProjectileFactory& ProjectileFactory::setup(SkillCast& cast) {
    Hero& caster = cast.caster();
    const Checked<ProjectileParam>& param = cast.skill->projectile;

    ProjectileFactory& factory = Context::local<ProjectileFactory>();
    factory.skillCast = &cast;
    factory.targetTeam = caster.enemyTeam;
    factory.targetBothTeams = false;
    factory.position = caster.body.x();
    factory.spawnOffset = param ? caster.getProjectileSpawnOffset(*param) : 0;
    factory.speed = param ? param->speed : 0;
    factory.direction = caster.getCurrentDirection();
    factory.disposeRange = DEFAULT_DISPOSE_RANGE;
    factory.fxSkill = cast.skill;
    // `launchAt` fills an empty transform and leaves the result here, so without this the next
    // cast would inherit it.
    factory.fxTransform.reset();
    factory.fxIdent = EffectAnimationIdent::BULLET;
    return factory;
}

ProjectileEntity& ProjectileFactory::straight(const HitHandler& handler) {
    return launchAt(nullptr, ProjectileMovementIdent::NO_ROTATION, handler);
}

ProjectileEntity& ProjectileFactory::singleTarget(Hero& target, const HitHandler& handler) {
    return launchAt(&target, ProjectileMovementIdent::DEFAULT, handler);
}

ProjectileEntity& ProjectileFactory::closest(const HitHandler& handler) {
    const Hero& caster = skillCast->caster();
    Hero* chosen = caster.skills->enemyTeam->targetSelector.getNearest(caster);
    // Bound only when the selector chose somebody other than the nearest; a null choice launches
    // unbound either way.
    const bool isNearest = chosen == skillCast->enemyTeam->getNearestToPositionAvailable(caster.body.x());
    return launchAt(isNearest ? nullptr : chosen, ProjectileMovementIdent::DEFAULT, handler);
}

ProjectileEntity& ProjectileFactory::launchAt(Hero* target, ProjectileMovementIdent defaultTransform,
                                              const HitHandler& handler) {
    if (!fxTransform)
        fxTransform = defaultTransform;
    prioritizedTarget = target;
    return create(handler);
}

ProjectileEntity& ProjectileFactory::create(const HitHandler& handler) {
    ProjectileEntity& projectile = Context::make<ProjectileEntity>(*skillCast, *targetTeam);
    MovingBody& body = projectile.body;
    // Position and velocity come before `collectTargets`, where the range predicts contacts from
    // them. From 300 with an offset of 40 and direction -1, the body starts at 260.
    body.placeQuietly(position + spawnOffset * direction);
    body.setVxQuietly(speed * direction);
    // The target's side of the spawn point overrides `direction`: a target at 320 and a spawn at
    // 340 give -speed.
    if (prioritizedTarget)
        body.setVxQuietly(prioritizedTarget->body.x() > body.x() ? speed : -speed);
    collectTargets(projectile);

    if (spawnOffset > 0) {
        // Before 142 the sweep covers the caster's enemies even if `targetTeam` was changed.
        const auto sweptTeam = [this]() -> Team& {
            return Version::current() >= 142 ? *targetTeam : *skillCast->caster().enemyTeam;
        };
        hitAtSpawn(projectile, sweptTeam(), handler);
        if (!projectile.disposed && targetBothTeams)
            hitAtSpawn(projectile, *sweptTeam().enemyTeam, handler);
    }
    if (!projectile.disposed)
        launch(projectile, handler);
    return projectile;
}

void ProjectileFactory::collectTargets(ProjectileEntity& projectile) const {
    ImpactRange& range = projectile.range;
    projectile._coupled = prioritizedTarget != nullptr;
    projectile._targetBothTeams = targetBothTeams;
    if (prioritizedTarget) {
        range.addObject(prioritizedTarget->body);
    } else {
        targetTeam->addRange(range);
    }
    // From 142 a bound projectile watches its target alone; before, the other team is watched as
    // well.
    if (targetBothTeams && (!prioritizedTarget || Version::current() < 142)) {
        targetTeam->enemyTeam->addRange(range);
    }

    // Leaving the caster's own body is not a hit.
    Hero* caster = skillCast->hero;
    if (caster && caster != prioritizedTarget && range.inRange(caster->body))
        range.removeObject(caster->body);
}

void ProjectileFactory::hitAtSpawn(ProjectileEntity& projectile, Team& team,
                                   const HitHandler& handler) const {
    Hero& caster = skillCast->caster();
    // Half the stretch to cover, used both to offset the area's centre and as its radius: a spawn
    // offset of 40 and a hero size of 20 give about 30.5, so the area runs from the caster to 61
    // ahead.
    const double reach =
        std::abs(spawnOffset + caster.engine->config.heroSize + PROJECTILE_SIZE + 1e-7) * 0.5;
    team.targetAreaSelector.inArea(*skillCast, caster.body.x() + reach * direction, reach, &caster);

    // A copy, because `select` replaces the cast's targets during the loop.
    for (Hero* hero : std::vector(skillCast->targets)) {
        if (prioritizedTarget && hero != prioritizedTarget)
            continue;
        skillCast->select(hero);
        if (fxSkill)
            Context::scene().addProjectileHitFx(projectile, *hero, fxSkill);
        handler(*skillCast, projectile);
        if (projectile.disposed)
            return;
        // Keeps the flight from hitting the same hero again.
        projectile.range.removeObject(hero->body);
    }
}

void ProjectileFactory::launch(ProjectileEntity& projectile, const HitHandler& handler) const {
    projectile.range.onOccupied.add({&projectile, &ProjectileEntity::dispatchCollision});
    projectile.setHeroCollisionHandler(handler);
    skillCast->incrementCreatedObjects();
    projectile.engine->movement.add(projectile.body);
    // The flight ends by time, not by position: a range of 1300 at speed 650 lasts 2, whatever the
    // velocity becomes later.
    projectile.deferredAction(disposeRange / speed, {&projectile, &ProjectileEntity::dispose});
    if (fxSkill) {
        Context::scene().addProjectile(projectile, fxSkill,
                                       fxTransform.value_or(ProjectileMovementIdent::DEFAULT), fxIdent);
    }
}

} // namespace velmora::battle
