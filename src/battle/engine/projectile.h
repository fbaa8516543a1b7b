#pragma once

#include "battle/engine/battle_body.h"
#include "battle/engine/range.h"
#include "battle/view/idents.h"

#include <optional>

namespace velmora::battle {

class BattleSkillDescription;
class IProjectileProxy;
class ProjectileEntity;
class SkillCast;
class Team;

/// Called with the hit hero as the cast's only target. The projectile flies on unless it is disposed.
using HitHandler = Callback<SkillCast&, ProjectileEntity&>;

/// A body that flies along the battle line and reports each hero that it touches, once.
class ProjectileEntity : public BattleBody {
public:
    ProjectileEntity(SkillCast& skillCast, Team& targetTeam);

    void setHeroCollisionHandler(const HitHandler& handler);

    /// The hero of the latest contact.
    Hero* getCurrentTarget() const { return range.occupator ? range.occupator->hero : nullptr; }
    double getCurrentTargetTime() const { return range.getNextTime(); }
    /// Whether the range still watches a body other than this hero's.
    bool hasTargetsBesides(const Hero& hero) const;
    /// Lets every available hero of the target team be hit again.
    void resetTargets();
    /// Frees a projectile that was bound to one hero to hit the others as well.
    void uncouple();

    double getVisualPosition() const override;
    void dispose() override;
    std::string toString() const override;

    SkillCast* skillCast;
    Team* targetTeam;
    ImpactRange range;
    IProjectileProxy* viewProxy;

private:
    friend class ProjectileFactory;

    void dispatchCollision();
    void hitBody(MovingBody& hit);

    HitHandler _heroCollisionHandler;
    bool _coupled = false;
    bool _targetBothTeams = false;
};

/// Launches projectiles. `SkillCast::projectile` fills in the settings, which a script may then change.
///
/// A battle has one factory, so the settings last only until any cast asks for it again.
class ProjectileFactory {
public:
    static constexpr double DEFAULT_DISPOSE_RANGE = 1300;

    static ProjectileFactory& setup(SkillCast& cast);

    // Heroes between the caster and the spawn point are hit at once, so the projectile that these
    // give may be disposed already.

    /// Hits whatever it meets.
    ProjectileEntity& straight(const HitHandler& handler);
    /// Hits this hero only.
    ProjectileEntity& singleTarget(Hero& target, const HitHandler& handler);
    /// Flies at the nearest enemy, bound to it when the targeting rules pass over a nearer one.
    ProjectileEntity& closest(const HitHandler& handler);
    ProjectileEntity& create(const HitHandler& handler);

    SkillCast* skillCast = nullptr;
    Team* targetTeam = nullptr;
    bool targetBothTeams = false;
    double position = 0;
    /// From `position` to the spawn point, along `direction`.
    double spawnOffset = 0;
    double speed = 0;
    int direction = 1;
    Hero* prioritizedTarget = nullptr;
    /// How far the projectile flies.
    double disposeRange = DEFAULT_DISPOSE_RANGE;
    /// The skill whose art shows the projectile; null shows nothing.
    BattleSkillDescription* fxSkill = nullptr;
    /// Left empty, it follows from the kind of launch.
    std::optional<ProjectileMovementIdent> fxTransform;
    EffectAnimationIdent fxIdent;

private:
    ProjectileEntity& launchAt(Hero* target, ProjectileMovementIdent defaultTransform,
                               const HitHandler& handler);
    void collectTargets(ProjectileEntity& projectile) const;
    void hitAtSpawn(ProjectileEntity& projectile, Team& team, const HitHandler& handler) const;
    void launch(ProjectileEntity& projectile, const HitHandler& handler) const;
};

} // namespace velmora::battle
