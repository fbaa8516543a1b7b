// A blade dancer whose throws alternate, pierce on with an upgrade, and bite through bare armor.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// The auto attack's record, which the armor bonus reads to place its picture.
struct Hero03AutoAttackData {
    ProjectileEntity* projectile;
    bool firstHit;
};

ViewPosition viewPositionOf(const ProjectileEntity& projectile) {
    return projectile.viewProxy->getViewPosition();
}

/// A ray from where the blade began a stretch of its flight to where it turned to its next target.
class Hero03AutoAttackFx : public IViewTransformProviderBehavior {
public:
    static constexpr double AFTERGLOW = 1.5;

    Hero03AutoAttackFx(const ProjectileEntity& projectile, std::optional<ViewPosition> start)
        : _projectile(projectile),
          _startPosition(start.value_or(viewPositionOf(projectile))),
          _endPosition(_startPosition),
          _startTarget(projectile.getCurrentTarget()) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const double now = _projectile.skillCast->engine->timeline.time;
        if (_extending) {
            if (_projectile.getCurrentTarget() != _startTarget || _projectile.disposed) {
                if (!_projectile.disposed)
                    _projectile.skillCast->complexFx(makeFx<Hero03AutoAttackFx>(_projectile, _endPosition),
                                                     Fx::FX1);
                _extending = false;
                _endTime = now;
            } else {
                _endPosition = viewPositionOf(_projectile);
            }
        }
        if (!_extending && now > _endTime + AFTERGLOW)
            return nullptr;
        _m.tx = _startPosition.x;
        _m.ty = _startPosition.y;
        _m.tz = (_startPosition.z + _endPosition.z) / 2 + 25;
        _m.rayTo(_endPosition.x, _endPosition.y, provider.assetBounds.width * ASSET_SCALE, 1);
        return &_m;
    }

private:
    const ProjectileEntity& _projectile;
    ViewPosition _startPosition;
    ViewPosition _endPosition;
    const Hero* _startTarget;
    bool _extending = true;
    double _endTime = 0;
    ViewTransform _m;
};

/// Every other throw leaves from further ahead with its own swing; an upgrade lets the blade pierce on.
struct Hero03AutoAttack : SkillScript {
    static constexpr double ALTERNATE_SPAWN_OFFSET = 60;
    static constexpr double RANGE_RADIUS = -30;

    BattleSkillDescription* modifier = nullptr;
    bool alterAttack = false;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void initCast(SkillCast& cast) override {
        alterAttack = false;
        cast.caster().hooks.setAnimation.add([this](HeroAnimationIdent& ident) {
            if (alterAttack && ident == Animation::ATTACK)
                ident = Animation::SKILL2;
        });
    }

    void startCast(SkillCast& /*cast*/) override { alterAttack = !alterAttack; }

    void applyCast(SkillCast& cast) override {
        auto& record = cast.behavior.emplace<Hero03AutoAttackData>(Hero03AutoAttackData{nullptr, true});
        ProjectileFactory& factory = cast.projectile();
        if (alterAttack)
            factory.spawnOffset += ALTERNATE_SPAWN_OFFSET;
        ProjectileEntity& projectile = factory.closest({this, &Hero03AutoAttack::onHit});
        record.projectile = &projectile;
        // The blade meets an enemy a little further along than at contact.
        projectile.range.setRadius(RANGE_RADIUS);
        cast.complexFx(makeFx<Hero03AutoAttackFx>(projectile, std::nullopt), Fx::FX1);
    }

    void onHit(SkillCast& cast, ProjectileEntity& projectile) {
        auto& record = cast.behavior.get<Hero03AutoAttackData>();
        Hero& enemy = *cast.target;
        if (std::exchange(record.firstHit, false)) {
            cast.primeDamage();
            if (sinceVersion(152))
                projectile.uncouple();
        } else if (modifier) {
            cast.primeDamageCurrentMultiply(enemy, cast.skillPrimeValue(*modifier) / 100);
        }
        const bool pierce = modifier && projectile.hasTargetsBesides(enemy) &&
                            enemy.rollHitrate(cast.getSkillHitrate(*modifier));
        if (!pierce)
            projectile.dispose();
    }
};

/// Auto attacks on a target whose armor the hero's penetration cancels wholly deal a bonus as well.
struct Hero03ArmorPenetrationBonus : SkillScript {
    SkillCast* skillCast = nullptr;

    void initCast(SkillCast& cast) override {
        skillCast = &cast;
        cast.caster().hooks.dealDamage.add({this, &Hero03ArmorPenetrationBonus::onDealDamage});
    }

    void onDealDamage(DamageValue& damage) {
        SkillCast& source = *damage.source;
        if (!source.skill || source.skill->tier != BattleSkillDescription::TIER_AUTO_ATTACK)
            return;
        Hero& target = *damage.currentTarget;
        if (skillCast->caster().updatedStats().armorPenetration < target.updatedStats().armor)
            return;
        const auto* record = source.behavior.find<Hero03AutoAttackData>();
        if (record && record->projectile)
            scene().addProjectileFx(*record->projectile, Fx::FX4, source.skill);
        else
            source.fxOn(target, Fx::FX2);

        const double bonus = skillCast->primeValue();
        const auto strike = [bonus, &target](SkillCast& passive) {
            target.typeDamage(bonus, passive, DamageType::DOT);
        };
        // From version 148 on the bonus follows the hit instead of landing inside it.
        if (sinceVersion(148))
            skillCast->add(strike, skillCast->now());
        else
            strike(*skillCast);
    }
};

/// The blade's way home, and the catch.
struct Hero03UltData {
    ImpactRange& catcher;
    ProjectileEntity& projectile;

    Hero03UltData(ImpactRange& catcher, ProjectileEntity& projectile)
        : catcher(catcher), projectile(projectile) {
        catcher.onOccupied.add({this, &Hero03UltData::onCatch});
    }

    void onCatch() {
        SkillCast& cast = *projectile.skillCast;
        cast.behavior.clear();
        cast.stop();
        catcher.dispose();
        projectile.dispose();
    }
};

/// A blade thrown past the furthest enemy and back, striking the enemies on both legs.
struct Hero03Ult : SkillScript {
    static constexpr double CATCH_RADIUS = 5;

    double extraDistance = 80;

    void tuning(const Tuning& field) override { field("extraDistance", extraDistance); }

    void applyCast(SkillCast& cast) override {
        const Hero& hero = cast.caster();
        cast.enemyTeam->furthest(cast, hero.position());
        if (cast.getNextTargetOnceOrStop()) {
            ProjectileEntity& blade = cast.projectile().straight({this, &Hero03Ult::onHit});
            const double aim = cast.target->position();
            const double turn = aim > hero.position() ? aim + extraDistance : aim - extraDistance;
            blade.moveTill(turn, [this, &blade] { turnToHero(blade); });
        }
        cast.stop();
    }

    void turnToHero(ProjectileEntity& blade) {
        SkillCast& cast = *blade.skillCast;
        Hero& hero = cast.caster();
        if (blade.distanceTo(hero.position()) <= CATCH_RADIUS) {
            catchNow(cast);
            return;
        }
        auto& catcher = Context::make<ImpactRange>(blade.timeline, blade.body, CATCH_RADIUS);
        catcher.addObject(hero.body);
        cast.behavior.emplace<Hero03UltData>(catcher, blade);
        blade.resetTargets();
        blade.moveTill(hero.position(), [this, &blade] { turnToHero(blade); });
    }

    /// Without a record the blade was never sent home, and flies on.
    static void catchNow(SkillCast& cast) {
        if (auto* record = cast.behavior.find<Hero03UltData>())
            record->onCatch();
    }

    /// A secondary value of exactly 1 puts the skill's effect on the way back, any other on the way out.
    void onHit(SkillCast& cast, ProjectileEntity& /*blade*/) {
        cast.primeDamage();
        const bool returning = cast.behavior.find<Hero03UltData>() != nullptr;
        if (returning == (cast.secondaryValue() == 1))
            cast.primeDisable();
    }
};

} // namespace

void registerHero03Scripts(ScriptTable& table) {
    table.skill<Hero03ArmorPenetrationBonus>("Hero03ArmorPenetrationBonus");
    table.skill<Hero03AutoAttack>("Hero03AutoAttack");
    table.skill<Hero03Ult>("Hero03Ult");
}

} // namespace velmora::battle
