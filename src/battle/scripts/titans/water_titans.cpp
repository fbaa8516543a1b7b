// The skills of the water titans.

#include "battle/scripts/titans/titan_moves.h"

namespace velmora::battle {
namespace {

// The sign of the wave's horizontal speed gives the direction; a speed of exactly 0 counts as -1.
void smashUnder(const ProjectileEntity& wave, double radius) {
    scene().displayEvent(SmashGroundEvent{wave.position(), radius, wave.body.vx() > 0 ? 1 : -1});
}

struct TitanWaterAutoAttack : TitanSlam {
    void initCast(SkillCast& cast) override {
        if (sinceVersion(122) && cast.skill->range == 150) {
            cast.skill->area = 100;
            cast.skill->cooldown = 4;
        }
    }

    void blockCasting(SkillCast& cast) override {
        if (sinceVersion(116))
            cast.block(cast.caster().skills->canCast);
    }

    void applyCast(SkillCast& cast) override {
        TitanSlam::applyCast(cast);
        // Casting opens again right after the slam from version 123 on; for versions 116 to 122
        // the block made in blockCasting is not lifted here.
        if (sinceVersion(123))
            cast.caster().skills->canCast.unblock(&cast);
    }

    // The splash goes to whoever is drawn most nearly level with the titan.
    void showSlam(const SkillCast& cast) override {
        // With the titan at y 100, enemies at 90 and 130 have gaps of 10 and 30, so the first
        // wins. Infinity ranks an unavailable enemy behind the available ones.
        const auto heightGap = [y = cast.caster().anchors().ground.y](const Hero* enemy) {
            return enemy->isAvailable() ? std::abs(enemy->anchors().ground.y - y) : Infinity;
        };
        if (const auto level = std::ranges::min_element(cast.targets, {}, heightGap);
            level != cast.targets.end())
            cast.sceneFx((*level)->position(), Fx::FX1, *level, cast.caster().getVisualDirection());
    }
};

struct TitanWaterMeleeUlt : SkillScript {
    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        // The caster is selected first because the effect goes to the selected hero; when no
        // effect comes back, nothing below is blocked or planned.
        cast.select(&hero);
        Effect* bubble = cast.effect("TitanWaterMeleeUlt");
        if (!bubble)
            return;
        bubble->keepHeroDirection = true;
        // onRemove fires from Effect::dispose, so the closing picture plays whether the bubble
        // runs out or is cancelled.
        bubble->onRemove.add([&cast] { cast.fxOn(cast.caster(), Fx::FX2); });
        cast.block(hero.skills->canCast, hero.skills->canCastManual, hero.canWalk);
        hero.adjustToTarget();
        cast.deferredAction(2.15 - cast.skill->animationDelay, [](SkillCast& cast) { cast.stop(); });
    }
};

/// Stops all damage and all hostile effects.
struct EffectTitanWaterMeleeUlt : EffectScript {
    double initialTime = effect.now();

    explicit EffectTitanWaterMeleeUlt(Effect& owner) : EffectScript(owner) {
        target().effects.removeEffectDuplicate(effect);
        // The damage becomes 0 in every version, but it is marked immune only from version 97 on;
        // a mark that is already there stays.
        effect.hooks.applyDamage = [](DamageValue& damage) {
            damage.resultValue = 0;
            damage.immune = damage.immune || sinceVersion(97);
        };
        // sameTeam is false for a null hero, so an incoming effect whose cast has no hero is
        // refused as well.
        effect.hooks.applyEffect = [this](Effect& incoming) {
            if (!effect.sameTeam(incoming.skillCast->hero))
                incoming.cancel();
        };
    }

    std::optional<double> getVisibleProgress() const override {
        // Falls from 1 towards 0: with a duration of 4, the value is 0.75 after 1.
        return 1 - (effect.now() - initialTime) / cast.skill->duration;
    }
};

struct TitanWaterRangeProjectile : SkillScript {
    void applyCast(SkillCast& cast) override { shootWithRecoil(cast); }
};

/// A wave that grazes every enemy on its way, and bursts where the furthest stood.
struct TitanWaterRangeUlt : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->furthestInFront(cast, cast.caster());
        if (!cast.getNextTargetOrStop())
            return;
        const Hero& furthest = *cast.target;
        ProjectileEntity& wave = shootThrough(cast, [](SkillCast& cast) { cast.secondaryDamage(); });
        // The burst is timed once, at launch: a distance of 600 at speed 400 gives 1.5, even if
        // the target moves on meanwhile.
        wave.deferredAction(furthest.distanceTo(wave.position()) / cast.skill->projectile->speed,
                            [&wave] { onEnd(wave); });
    }

    static void onEnd(ProjectileEntity& wave) {
        SkillCast& cast = *wave.skillCast;
        scene().addProjectileFx(wave, Fx::FX1, cast.skill);
        smashUnder(wave, cast.skill->area);
        // One selection serves both the damage and the disable; the wave is disposed last because
        // its position centres the smash and the area.
        cast.enemyArea->inArea(cast, wave.position(), cast.skill->area);
        cast.primeDamage();
        cast.primeDisable({}, Fx::COMMON);
        wave.dispose();
    }
};

/// A wave that weakens the physical attack of the enemies that it crosses.
struct TitanWaterSpecialUlt : SkillScript {
    void applyCast(SkillCast& cast) override {
        ProjectileEntity& wave = shootThrough(cast, [](SkillCast& cast) {
            // A prime value of 30 passes 0.7, which the effect's script reads as its multiplier.
            cast.effect("TitanWaterSpecialUlt", {1 - cast.primeValue() / 100}, Fx::FX1);
        });
        wave.deferredAction(1.4166666666666667, {&wave, &ProjectileEntity::dispose});
        // The radius is the distance covered in 0.2, so a speed of -500 gives 100. Seven steps of
        // 0.2 make 1.4, less than the time at which the wave is disposed.
        wave.deferredSequence(0.2, 7, [&wave] { smashUnder(wave, std::abs(wave.body.vx()) * 0.2); });
    }
};

struct EffectTitanWaterSpecialUlt : EffectScript {
    double multiplier = effect.readParamNumber();

    explicit EffectTitanWaterSpecialUlt(Effect& effect) : EffectScript(effect) {
        effect.hooks.updateHeroProcessedStats = [this](HeroStats& stats) {
            stats.physicalAttack = skillInt(stats.physicalAttack * multiplier);
        };
    }
};

struct TitanWaterUltraSkill : UndisturbedSkill {
    void applyCast(SkillCast& cast) override {
        if (Hero* ally = weakestAllyOrStop(cast)) {
            ally->heal(cast.primeValueInt(), cast);
            cast.fxOn(*ally, Fx::FX1);
        }
        if (sinceVersion(122))
            cast.stop();
    }
};

/// Three breakers, each twice as strong as the last, roll towards the furthest enemy.
struct TitanWaterUltraUlt : UndisturbedSkill {
    // Kept with the cast, so that each breaker uses the aim fixed in applyCast even when the
    // target has moved.
    struct TitanWaterUltraUltData {
        double x;
        int direction;
    };
    struct Breaker {
        /// How many areas short of the aim it lands.
        int lead;
        double share;
        double shake;
    };
    // With an area of 80, an aim of 1000 and a direction of 1, the breakers land at 680, 840 and
    // 1000.
    static constexpr Breaker BREAKERS[] = {{4, 0.25, 2}, {2, 0.5, 5}, {0, 1, 8}};

    double area = 80;
    double dx = 660;

    void tuning(const Tuning& field) override {
        field("area", area);
        field("dx", dx);
    }

    void startCast(SkillCast& cast) override {
        cast.sceneFx(cast.caster().position(), Fx::FX2, cast.hero, cast.caster().getVisualDirection(), 300);
        UndisturbedSkill::startCast(cast);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        const int direction = hero.getCurrentDirection();
        cast.enemyTeam->furthestInFront(cast, hero);
        // Without a target the aim lies dx ahead: a hero at 800 with direction -1 aims at 140.
        const double x = cast.getNextTarget() ? cast.target->position() : hero.position() + direction * dx;
        cast.behavior.emplace<TitanWaterUltraUltData>(TitanWaterUltraUltData{x, direction});
        cast.sceneFx(x - direction * dx, Fx::FX1, nullptr, direction, 2);
        hit(cast, 0);
        if (sinceVersion(122))
            cast.stop();
    }

    void hit(SkillCast& cast, std::size_t number) {
        const auto& [x, direction] = cast.behavior.get<TitanWaterUltraUltData>();
        const Breaker& breaker = BREAKERS[number];
        scene().shakeScreen(breaker.shake, 12, 0.2);
        cast.enemyArea->inArea(cast, x - breaker.lead * direction * area, area);
        cast.primeDamageMultiply(breaker.share);
        if (number + 1 < std::size(BREAKERS)) {
            // The breakers come at 0, 0.2 and 0.4. From version 122 on applyCast stops the cast
            // right after the first, so the later ones are planned as uninterrupted actions.
            cast.deferredUninterruptedAction(0.2, [this, number](SkillCast& cast) { hit(cast, number + 1); });
        } else {
            scene().shakeScreen(1, 36, 0.6);
            cast.stop();
        }
    }
};

} // namespace

void registerWaterTitanScripts(ScriptTable& table) {
    table.skill<TitanWaterAutoAttack>("TitanWaterAutoAttack");
    table.skill<TitanWaterMeleeUlt>("TitanWaterMeleeUlt");
    table.skill<TitanWaterRangeProjectile>("TitanWaterRangeProjectile");
    table.skill<TitanWaterRangeUlt>("TitanWaterRangeUlt");
    table.skill<TitanWaterSpecialUlt>("TitanWaterSpecialUlt");
    table.skill<TitanWaterUltraSkill>("TitanWaterUltraSkill");
    table.skill<TitanWaterUltraUlt>("TitanWaterUltraUlt");
    // The skill and its effect share a name but are registered separately; this one must match the
    // ident that the skill passes to cast.effect.
    table.effect<EffectTitanWaterMeleeUlt>("TitanWaterMeleeUlt");
    table.effect<EffectTitanWaterSpecialUlt>("TitanWaterSpecialUlt");
}

} // namespace velmora::battle
