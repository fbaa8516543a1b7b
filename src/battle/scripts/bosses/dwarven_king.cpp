// The dwarven king, who shoots from his throne and sends out walking bombs.

#include "base/numbers.h"
#include "battle/scripts/bosses/boss_moves.h"

namespace velmora::battle {
namespace {

/// The bomb's only skill: its first attack lights the fuse.
struct DwarvenBossKingSpawnAttack : SkillScript {
    // Not owned, and null when the script comes from the table or the king found no enemy; the
    // bomb's selector then gets no priority.
    Hero* target;

    explicit DwarvenBossKingSpawnAttack(Hero* target = nullptr) : target(target) {}

    void initCast(SkillCast& cast) override {
        Hero& bomb = cast.caster();
        if (target && bomb.targetSelector)
            bomb.targetSelector->prioritizeTarget(*target);
        // The duration is longer than a bomb lives, so it is disposeWithHero that ends the fx.
        cast.complexFx(makeFx<OnHeroFx>(bomb).disposeWithHero(bomb), Fx::FX4, {}, 9999);
        bomb.hooks.setAnimation.add([](Animation& animation) { setAnimation(animation); });
    }

    /// The bomb neither flinches nor swings.
    static void setAnimation(Animation& animation) {
        if (animation == Animation::HURT || animation == Animation::ATTACK)
            animation = Animation::NONE;
    }

    /// Once it has gone off, it shows nothing but its death.
    static void setAnimationFinal(Animation& animation) {
        if (animation != Animation::DIE)
            animation = Animation::NONE;
    }

    void startCast(SkillCast& cast) override {
        // The fuse burns on for 3 seconds even if the cast is stopped. Only the bomb's death puts
        // it out, by the check at the start of boom.
        cast.deferredUninterruptedAction(3, {this, &DwarvenBossKingSpawnAttack::boom});
        cast.complexFx(makeFx<OnHeroFx>(cast.caster()).disposeWithHero(cast.caster()), Fx::FX3);
    }

    void boom(SkillCast& cast) {
        Hero& bomb = cast.caster();
        if (bomb.isDead())
            return;
        // The area is taken around the place the bomb has reached by now, not where its fuse was
        // lit.
        cast.enemyArea->inArea(cast, bomb.position(), 150);
        cast.primeDamage();
        // Added before the bomb kills itself, so that from here on only DIE gets through.
        bomb.hooks.setAnimation.add([](Animation& animation) { setAnimationFinal(animation); });
        bomb.viewProxy->setAsset({.prefix = "alt_"}, true);
        const ViewPosition ground = bomb.anchors().ground;
        showFxAt(ViewTransform::at({ground.x, ground.y, 150}, bomb.getVisualDirection()), cast.skill,
                 Fx::FX2);
        // Comes last, since the steps above still read the bomb's position and anchors. The bomb
        // deals itself as much damage as it has hp left.
        cast.typeDamage(bomb, DamageType::SILENT, bomb.state->hp);
    }
};

/// Sends a bomb at the furthest enemy. It also seats the king when the battle starts.
struct DwarvenBossKingSkill : SkillScript {
    void initCast(SkillCast& cast) override {
        cast.caster().body.setSize(95);
        applyTrait(cast, "ImmuneToEffect",
                   {captureEffects({"AntimagePassive", "DeerOfThunderCrowdControl"})});
        applyTrait(cast, "PositionOffset", {-100});
        applyTrait(cast, "ControlReduce", {0.2});
        applyTrait(cast, "PermanentStop");
    }

    // About 2.87 seconds, which covers the 1.1 seconds until the bomb appears.
    void startCast(SkillCast& cast) override { occupyCaster(cast, 172.0 / 60); }

    void applyCast(SkillCast& cast) override {
        Hero& king = cast.caster();
        const int direction = king.getCurrentDirection();
        // The distance of 208 is measured in the king's artwork, so it grows with his scale and
        // points the way he faces; the clamp keeps the bomb on the field.
        const double x =
            clampToField(king, king.position() + direction * 208 * ASSET_SCALE * king.desc->scale);
        const double y = king.anchors().ground.y + 47 * ASSET_SCALE * king.desc->scale;
        // The point is captured by value, so the bomb appears where the fx was shown even if the
        // king has been moved or turned since.
        cast.deferredUninterruptedAction(1.1, [x, y](SkillCast& cast) { doSpawn(cast, x, y); });
        showFxAt(ViewTransform::at({x, y, 50}, direction), cast.skill, Fx::FX1);
    }

    static void doSpawn(SkillCast& cast, double x, double y) {
        HeroSpawn bomb(cast.caster(), "_child");
        bomb.hp = cast.primeValueInt();
        bomb.x = x;
        bomb.y = y;
        bomb.assetPrefix = "child_";
        bomb.energyPerKill = 0;
        bomb.speed = skillInt(bomb.speed * 0.7);

        cast.enemyTeam->furthest(cast, cast.caster().position());
        // The furthest enemy comes first in the selection. Without any enemy the fuse is made with
        // a null target.
        auto& fuse = makeScript<DwarvenBossKingSpawnAttack>(cast.getNextTarget() ? cast.target : nullptr);
        BattleSkillDescription& skill = bomb.newSkill(fuse, "DwarvenBossKingSpawnAttack", *cast.skill, 0);
        skill.params.emplace();
        skill.range = -90 + randomInt(0, 30);
        // Far longer than the 3 second fuse, so a bomb does not light a second one.
        skill.cooldown = 100;
        skill.cooldownInitial = 1;

        // The spawn happens inside this condition, so everything about the bomb must be set above.
        // It appears even when the scene has no body proxy for it; only the sideways drift is then
        // missing.
        if (IBattleBodyProxy* view = scene().getBodyProxy(bomb.spawn()))
            view->setYSpeed(randomBetween(-75, 25), 2);
    }
};

/// With a modifier, it hits harder the more the king is hurt.
struct DwarvenBossKingAutoAttack : SkillScript {
    // Set by modify and not owned; while it is null the shot deals its plain damage.
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& skill) override { modifier = &skill; }

    void startCast(SkillCast& cast) override {
        Hero& king = cast.caster();
        // Held until the cast stops, which applyCast schedules 50/60 of a second after the shot.
        cast.block(king.skills->canCast);
        cast.enemyTeam->nearest(cast, king.position());
        if (cast.getNextTarget())
            king.viewProxy->setWeaponRotation(getWeaponRotation(king, *cast.target), 0.3, 1, 0.3);
    }

    void applyCast(SkillCast& cast) override {
        if (Hero* enemy = nearestEnemyOrStop(cast)) {
            const ProjectileEntity& shot = shootAt(cast, *enemy, {this, &DwarvenBossKingAutoAttack::onHit});
            scene().addProjectileFx(shot, Fx::FX1, cast.skill);
            cast.caster().viewProxy->setWeaponRotation(0, 0.2, 1, 0.2);
        }
        stopCastAfter(cast, 50.0 / 60);
    }

    void onHit(SkillCast& cast) {
        // The bonus grows with the health lost by the time the shot hits: with a modifier value of
        // 400 it is 0 at full health and 300 at a quarter.
        cast.primeDamageAdd(
            modifier ? (1 - cast.caster().getRelativeHealth()) * cast.skillPrimeValue(*modifier) : 0);
    }

    static double getWeaponRotation(const Hero& king, const Hero& enemy) {
        const ViewPosition ground = king.anchors().ground;
        const ViewPosition aim = enemy.anchors().chest;
        // The horizontal distance is mirrored by the king's facing, so an enemy 300 to the left of
        // a king facing left counts as 300 ahead and the angle stays near 0. The weapon is taken
        // to sit 200, in scaled artwork units, above his ground point.
        return std::atan2(aim.y - (ground.y - 200 * ASSET_SCALE * king.desc->scale),
                          king.getVisualDirection() * (aim.x - ground.x));
    }
};

struct DwarvenBossKingPush : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->inAreaAround(cast, cast.hero, 200);
        cast.primeDamage();
        // The king's own position is the source, so the push leads away from him.
        cast.applyEffect("Knockback", -1, -1, {cast.caster().position(), 90, 0.4}, Fx::NONE);
    }
};

} // namespace

void registerDwarvenKingScripts(ScriptTable& table) {
    table.skill<DwarvenBossKingAutoAttack>("DwarvenBossKingAutoAttack");
    table.skill<DwarvenBossKingPush>("DwarvenBossKingPush");
    table.skill<DwarvenBossKingSkill>("DwarvenBossKingSkill");
    table.skill<SkillScript>("DwarvenBossKingSkill2");
    // Built from the table, the script has no target; doSpawn makes its own instance to pass one.
    table.skill<DwarvenBossKingSpawnAttack>("DwarvenBossKingSpawnAttack");
}

} // namespace velmora::battle
