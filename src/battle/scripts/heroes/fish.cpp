// A fish of the deep who launches orbs that the player bursts by hand, and keeps her friends in trim.

#include "battle/scripts/common/common.h"
#include "battle/skills/target_resolver.h"

#include <cmath>
#include <deque>

namespace velmora::battle {
namespace {

constexpr const char* BUFF_IDENT = "FishBuffNextAttack";

int directionOf(const ProjectileEntity& projectile) {
    return projectile.body.vx() < 0 ? -1 : 1;
}

/// A flight time that the timeline can hold: a projectile that does not move never arrives.
double arrivalIn(double distance, double speed) {
    const double time = distance / speed;
    return std::isfinite(time) ? time : INFINITY_TIME;
}

/// What one orb's burst strikes, and when it stops waiting for enemies.
struct JudgeGirlUltData {
    std::deque<Hero*> heroes;
    int targetsCount = 0;
    Hero* lastHero = nullptr;
    double lastTime = 0;
};

/// The area that a burst would strike, on the ground under the orb.
class FishProjectileAreaFx : public IViewTransformProviderBehavior {
public:
    FishProjectileAreaFx(const ProjectileEntity& orb, double area, double launchHeight)
        : _orb(orb), _launchHeight(launchHeight) {
        _m.a = _m.d = area / 100;
    }

    const ViewTransform* getTransform(ViewTransformProvider& /*provider*/) override {
        if (_orb.disposed)
            return nullptr;
        const ViewPosition position = _orb.viewProxy->getViewPosition();
        _m.tx = position.x;
        _m.ty = position.y - _launchHeight;
        _m.tz = 0;
        return &_m;
    }

private:
    const ProjectileEntity& _orb;
    double _launchHeight;
    ViewTransform _m;
};

/// A marker on an enemy, pointing at the orb while a burst would strike it, and collapsed otherwise.
class FishProjectileHitStateFx : public IViewTransformProviderBehavior {
public:
    FishProjectileHitStateFx(const Hero& enemy, const ProjectileEntity& orb, double area)
        : _enemy(enemy), _orb(orb), _area(area) {}

    const ViewTransform* getTransform(ViewTransformProvider& /*provider*/) override {
        if (_orb.disposed)
            return nullptr;
        const ViewPosition ground = _enemy.anchors().ground;
        const ViewPosition orb = _orb.viewProxy->getViewPosition();
        const double dx = orb.x - ground.x, dy = orb.y - ground.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const bool struck = std::abs(_enemy.position() - _orb.position()) <= _area &&
                            TargetSelectResolver::mayTarget(_orb.skillCast->caster(), _enemy);
        // An orb right on the marker gives it no direction: it collapses too.
        const double v = struck && length > 0 ? 1 / length : 0;
        _m.a = dx * v;
        _m.b = dy * v / 2;
        _m.c = -dy * v;
        _m.d = dx * v / 2;
        _m.tx = ground.x;
        _m.ty = ground.y;
        _m.tz = ground.z;
        return &_m;
    }

private:
    const Hero& _enemy;
    const ProjectileEntity& _orb;
    double _area;
    ViewTransform _m;
};

/// Launches an orb along the line; the player bursts the oldest one by hand, or it bursts by itself.
struct FishUlt : SkillScript {
    static constexpr double AIM_AHEAD = 1000;
    static constexpr double RECHECK = 0.3;
    static constexpr double FIRST_STRIKE = 0.2;
    static constexpr double STRIKE_INTERVAL = 0.2;
    static constexpr double STRIKE_FALL = 0.18333333333333332;

    std::vector<ProjectileEntity*> projectiles;
    Disabler* actionDisabler = nullptr;

    void initCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        actionDisabler = &Context::make<Disabler>("canUseManualAction");
        actionDisabler->block(cast.skill);
        // Once the fish's health reaches zero the action stays off, whether or not the death goes through.
        hero.hooks.die.add([disabler = actionDisabler](bool&) { disabler->block(disabler); });
        hero.addCustomInputAction(Context::make<CustomManualAction>(&hero, nullptr, 1, *actionDisabler,
                                                                    "portraitActionBlue", 1,
                                                                    Callback<>{this, &FishUlt::doTrigger}));
    }

    void doTrigger() {
        if (!projectiles.empty())
            dischargeProjectile(sinceVersion(126) ? *projectiles.front() : *projectiles.back());
    }

    void applyCast(SkillCast& cast) override {
        auto& record = cast.behavior.emplace<JudgeGirlUltData>();
        ProjectileFactory& factory = cast.projectile();
        const double speed = factory.speed;
        ProjectileEntity& orb = factory.straight({this, &FishUlt::onHit});
        if (sinceVersion(130) && orb.disposed) {
            cast.stop();
            return;
        }
        projectiles.push_back(&orb);

        Hero& hero = cast.caster();
        const double aim = orb.position() + AIM_AHEAD * directionOf(orb);
        record.lastHero = cast.enemyTeam->getNearestToPosition(aim, &hero);
        if (!record.lastHero && sinceVersion(128))
            record.lastHero = cast.enemyTeam->getAnyNearestToPosition(aim, &hero);
        const double range = cast.skill->range;
        const double flight = record.lastHero
                                  ? arrivalIn(std::abs(record.lastHero->position() - orb.position()), speed)
                                  : arrivalIn(range, speed);
        record.lastTime = cast.now() + arrivalIn(range, speed);
        orb.add([this, &orb] { dischargeProjectileByTimeout(orb); }, cast.now() + flight);

        showOrb(cast, orb, flight);
        if (sinceVersion(126)) {
            cast.stop();
            if (projectiles.size() == 1)
                actionDisabler->unblock(cast.skill);
        } else {
            actionDisabler->unblock(cast.skill);
        }
    }

    /// From version 128 on the orb bursts on the last enemy in its line.
    void onHit(SkillCast& cast, ProjectileEntity& orb) {
        if (!sinceVersion(128))
            return;
        if (Hero* further =
                cast.enemyTeam->inDirection(cast, orb.position(), directionOf(orb), 1, cast.target))
            cast.select(further);
        else
            dischargeProjectile(orb);
    }

    void dischargeProjectileByTimeout(ProjectileEntity& orb) {
        if (!sinceVersion(126)) {
            if (!projectiles.empty())
                dischargeProjectile(*projectiles.back());
            return;
        }
        SkillCast& cast = *orb.skillCast;
        const auto& record = cast.behavior.get<JudgeGirlUltData>();
        // From version 128 on an orb that finds nobody around it flies on for a while and looks again.
        if (sinceVersion(128) && record.lastHero && cast.now() < record.lastTime &&
            !cast.enemyTeam->inArea(cast, orb.position(), cast.skill->area)) {
            orb.add([this, &orb] { dischargeProjectileByTimeout(orb); }, cast.now() + RECHECK);
            return;
        }
        dischargeProjectile(orb);
    }

    void dischargeProjectile(ProjectileEntity& orb) {
        SkillCast& cast = *orb.skillCast;
        auto& record = cast.behavior.get<JudgeGirlUltData>();
        if (!sinceVersion(126))
            actionDisabler->block(cast.skill);
        cast.enemyTeam->inArea(cast, orb.position(), cast.skill->area);
        record.targetsCount = cast.targetsCount();
        double delay = FIRST_STRIKE;
        for (Hero* enemy : std::vector(cast.targets)) {
            if (!enemy->isAvailable())
                continue;
            record.heroes.push_back(enemy);
            cast.deferredUninterruptedAction(delay, {this, &FishUlt::startHit});
            cast.deferredUninterruptedAction(delay + STRIKE_FALL, {this, &FishUlt::doHit});
            delay += STRIKE_INTERVAL;
        }
        scene().addProjectileFx(orb, Fx::FX1, cast.skill, 30);
        orb.dispose();
        if (!sinceVersion(126)) {
            projectiles.clear();
            return;
        }
        std::erase(projectiles, &orb);
        if (projectiles.empty())
            actionDisabler->block(cast.skill);
    }

    /// Each enemy of the burst takes its share of the damage and of the energy burn.
    void doHit(SkillCast& cast) {
        auto& record = cast.behavior.get<JudgeGirlUltData>();
        if (record.heroes.empty())
            return;
        Hero& enemy = *record.heroes.front();
        record.heroes.pop_front();
        cast.select(&enemy);
        enemy.typeDamage(skillInt(cast.primeValue() / record.targetsCount), cast, cast.primeType());
        cast.applyEffect("DecreaseEnergy", -1, -1,
                         {skillInt(cast.secondaryValue() / record.targetsCount * 10)});
    }

    /// A splash turned and flipped at random, for looks only.
    void startHit(SkillCast& cast) {
        const auto& record = cast.behavior.get<JudgeGirlUltData>();
        if (record.heroes.empty())
            return;
        const double angle = 2 * (randomUnit() - 0.5);
        const double flip = randomUnit() > 0.5 ? 1 : -1;
        const double a = std::cos(angle) * flip, b = std::sin(angle);
        const ViewTransform m{
            .a = a, .b = b, .c = -b * flip, .d = a * flip, .ty = -0.7 * 80 * cast.caster().desc->scale};
        cast.complexFx(makeFx<OnHeroTransform>(*record.heroes.front(), m, false), Fx::FX2);
    }

    static void showOrb(const SkillCast& cast, const ProjectileEntity& orb, double flight) {
        const Hero& hero = cast.caster();
        const double area = cast.skill->area;
        const double launchHeight =
            hero.getProjectileSpawnPosition(&*cast.skill->projectile).y - hero.anchors().ground.y;
        cast.complexFx(makeFx<FishProjectileAreaFx>(orb, area + hero.body.size, launchHeight), Fx::FX3, {},
                       flight);
        for (const Hero* enemy : cast.enemyTeam->getHeroes())
            cast.complexFx(makeFx<FishProjectileHitStateFx>(*enemy, orb, area), Fx::FX4, {}, flight);
    }
};

/// A buff thrown in an arc from the fish to an ally, which changes its look when it lands.
class FishBuffProjectileFx : public IViewTransformProviderBehavior {
public:
    static constexpr double FLIGHT = 0.4;

    FishBuffProjectileFx(const Hero& hero, const ProjectileParam* projectile, const Hero& target)
        : _target(target),
          _source(hero.getProjectileSpawnPosition(projectile)),
          _vx0(hero.getVisualDirection() * 1000.0),
          _ax((target.anchors().chest.x - _source.x - _vx0) * 2),
          _m(ViewTransform::at(_source)) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        double t = provider.getLifetime() / FLIGHT;
        if (t >= 1) {
            if (!_landed) {
                _landed = true;
                provider.switchAsset = "FX3";
                provider.setTime = 0;
            }
            t = 1;
        }
        const HeroViewAnchors& anchors = _target.anchors();
        const double scale = _target.desc->scale;
        const ViewPosition end =
            anchors.ground +
            ViewPosition{-50 * 0.7 * _target.getVisualDirection() * scale, -237 * 0.7 * scale};
        double x = _source.x + t * _vx0 + t * t * _ax / 2;
        x = x * (1 - t) + (_source.x * (1 - t) + end.x * t) * t;
        const double y = _source.y * (1 - t) + end.y * t;
        const double dx = x - _m.tx, dy = y - _m.ty;
        if (t < 1 && (dx != 0 || dy != 0))
            _m.directByVector(dx, dy);
        _m.tx = x;
        _m.ty = y;
        _m.tz = _source.z * (1 - t) + end.z * t + 20;
        return &_m;
    }

private:
    const Hero& _target;
    ViewPosition _source;
    double _vx0;
    double _ax;
    bool _landed = false;
    ViewTransform _m;
};

/// A plain shot, or with an upgrade a buff for the ally in front and behind by turns.
struct FishAutoAttack : SkillScript {
    static constexpr double BUFF_FLIGHT = 0.4 + 1.0 / 3;

    BattleSkillDescription* modifier = nullptr;
    int directionFront = -1;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        if (!modifier) {
            shootClosest(cast, [](SkillCast& cast) { cast.primeDamage(); });
            return;
        }
        Hero& hero = cast.caster();
        directionFront = -directionFront;
        cast.select(cast.allyTeam->inDirection(cast, hero.position(),
                                               hero.getCurrentDirection() * directionFront, 1, &hero));
        cast.select(cast.getNextTarget() ? cast.target : nextClosestAllyOrSelf(cast));
        if (!cast.getNextTargetOnceOrStop())
            return;

        const ProjectileParam* bow = cast.skill->projectile ? &*cast.skill->projectile : nullptr;
        cast.skill = modifier;
        cast.complexFx(makeFx<FishBuffProjectileFx>(hero, bow, *cast.target), Fx::BULLET, {}, BUFF_FLIGHT);
        // Before version 152 a stop of the cast drops the buff in flight.
        if (sinceVersion(152))
            cast.deferredUninterruptedAction(BUFF_FLIGHT, {this, &FishAutoAttack::buffHit});
        else
            cast.deferredAction(BUFF_FLIGHT, {this, &FishAutoAttack::buffHit});
    }

    /// Of the two allies closest to the fish the second, or the fish herself when there are not two.
    static Hero* nextClosestAllyOrSelf(SkillCast& cast) {
        Hero& hero = cast.caster();
        cast.allyTeam->fit(
            cast, [&cast](Hero& a, Hero& b) { return cast.compareCloserToHero(a, b); }, 2, &hero);
        return cast.getNextTargetOnce() && cast.getNextTargetOnce() ? cast.target : &hero;
    }

    void buffHit(SkillCast& cast) {
        Hero& ally = *cast.target;
        if (ally.team != cast.caster().team)
            return;
        HeroStats buff;
        buff.physicalAttack = cast.primeValue();
        buff.magicPower = cast.secondaryValue();
        if (Effect* present = ally.getEffect(BUFF_IDENT))
            present->cancel();
        cast.targetEffect(ally, BUFF_IDENT, cast.skill->duration, -1, {buff}, Fx::FX1);
    }
};

/// Adds its stats to the bearer until it runs out or a new one replaces it.
struct EffectFishBuffNextAttack : EffectScript {
    HeroStats buff = effect.readParam<HeroStats>();

    explicit EffectFishBuffNextAttack(Effect& effect) : EffectScript(effect) {
        effect.hooks.updateHeroStats = [this](HeroStats& stats) { stats.add(buff); };
        effect.keepHeroDirection = true;
        effect.hooks.removed = [this](Hero& bearer) {
            const Skill* look = cast.caster().skills->getSkillByTier(BattleSkillDescription::TIER_PURPLE);
            cast.fxOn(bearer, Fx::FX2, look ? look->desc : nullptr);
        };
    }
};

/// Heals the allies beside the fish and may wash enemy effects off them.
struct FishHeal : SkillScript {
    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        const double heal = cast.primeValue();
        std::vector<Hero*> allies;
        for (int side : {1, -1}) {
            cast.select(cast.allyTeam->inDirection(cast, hero.position(), hero.getCurrentDirection() * side,
                                                   1, &hero));
            if (cast.getNextTarget())
                allies.push_back(cast.target);
        }
        if (allies.size() < 2) {
            cast.allyTeam->fit(
                cast, [&cast](Hero& a, Hero& b) { return cast.compareCloserToHero(a, b); }, 2, &hero);
            if (cast.targetsCount() < 2) {
                allies.push_back(&hero);
            } else {
                allies.clear();
                std::ranges::copy_if(cast.targets, std::back_inserter(allies),
                                     [](const Hero* ally) { return ally->isAvailable(); });
            }
        }
        for (Hero* ally : allies)
            apply(cast, *ally, heal);
    }

    static void apply(SkillCast& cast, Hero& ally, double heal) {
        cast.select(&ally);
        if (ally.isAvailable())
            cast.fxOn(ally, Fx::FX1);
        ally.heal(heal, cast);
        const Team* enemies = cast.caster().enemyTeam;
        auto& effects = ally.effects.effects;
        for (std::size_t i = effects.size(); i-- > 0;) {
            // One cancellation can take others with it.
            if (i >= effects.size())
                continue;
            Effect& effect = *effects[i];
            const Hero* caster = effect.skillCast->hero;
            if (caster && caster->team == enemies && !effect.environmental && effect.ident != "Levitation" &&
                effect.skillCast->hero->rollHitrate(cast.getHitrate()))
                effect.cancel();
        }
    }
};

/// A shot at the enemy with the least health, which may carry the skill's effect.
struct FishTargetDamage : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->minHp(cast);
        if (!cast.getNextAllyOnceOrStop())
            return;
        shootAt(cast, *cast.target, [](SkillCast& cast) {
            cast.primeDamage();
            cast.primeDisable();
        });
    }
};

} // namespace

void registerFishScripts(ScriptTable& table) {
    table.skill<FishAutoAttack>("FishAutoAttack");
    table.skill<FishHeal>("FishHeal");
    table.skill<FishTargetDamage>("FishTargetDamage");
    table.skill<FishUlt>("FishUlt");
    table.effect<EffectFishBuffNextAttack>(BUFF_IDENT);
}

} // namespace velmora::battle
