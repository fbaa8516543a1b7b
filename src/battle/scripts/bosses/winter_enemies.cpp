// The ice bird, the valkyrie, the ice head and the charmer of the winter lands.

#include "base/numbers.h"
#include "battle/scripts/bosses/boss_moves.h"

namespace velmora::battle {
namespace {

/// Three volleys of shards, spread over all enemies. It also perches the bird when the battle starts.
struct WinterBirdAttack : SkillScript {
    // The limit for one volley, so an attack throws at most 60.
    static constexpr int SHARDS = 20;
    using Aimed = std::deque<Hero*>;

    void initCast(SkillCast& cast) override {
        applyTrait(cast, "BossControlReduce", {-80, 0.2});
        cast.caster().body.setSize(80);
    }

    void applyCast(SkillCast& cast) override {
        // The queue must exist before the first volley, which already writes to it.
        cast.behavior.emplace<Aimed>();
        launchToHeroes(cast);
        standFast(cast);
        // The first volley has gone out above, and these two follow at intervals of 2/3 s.
        cast.deferredSequence(2.0 / 3, 2, {this, &WinterBirdAttack::launchToHeroes});
        // The 166 frames at 60 per second count from the start of the animation, so the delay
        // before the blow is taken off: with a delay of 0.5 s the cast stops after about 2.27 s.
        stopCastAfter(cast, 166.0 / 60 - cast.skill->animationDelay);
    }

    void launchToHeroes(SkillCast& cast) {
        const Hero& bird = cast.caster();
        cast.enemyTeam->all(cast);
        cast.shuffleTargets();
        // The count is tested first, so no further target is drawn once the volley is complete.
        for (int shard = 0; shard < SHARDS && cast.getNextTargetOrStop(); ++shard) {
            // Each entry is paired with one deferred `hitTarget`, which removes one. Adding either
            // without the other would leave hits without a victim or victims without a hit.
            cast.behavior.get<Aimed>().push_back(cast.target);
            const double distance = cast.target->distanceTo(bird.position());
            // At a distance of 700 the flight takes 0.1 + 0.5 s plus a random part of up to 0.4 s.
            // A later shard can therefore land before an earlier one.
            const double flight = 0.1 + distance / 1400 + randomInt(1, 100) / 100.0 * 0.4;
            cast.deferredAction(flight, {this, &WinterBirdAttack::hitTarget});

            const double height = 20 + distance / 10 + randomBetween(0, 30);
            auto& fx = makeFx<BallisticBullet>(flight, height, bird, *cast.target, cast.skill);
            // Scatters the picture only; the hit goes to the queued target regardless.
            fx.target.y += randomBetween(-45, 45);
            cast.complexFx(fx, Fx::BULLET, {}, flight);
        }
    }

    /// Hurts in the order of aiming, whichever shard has landed.
    void hitTarget(SkillCast& cast) {
        Aimed& aimed = cast.behavior.get<Aimed>();
        cast.select(aimed.front());
        aimed.pop_front();
        cast.primeDamage();
    }
};

/// Only gathers energy.
struct WinterBirdAutoAttack : SkillScript {
    void applyCast(SkillCast&) override {}
};

struct WinterBirdBlizzard : SkillScript {
    void applyCast(SkillCast& cast) override {
        const Hero& bird = cast.caster();
        cast.sceneFx(bird.position(), Fx::FX1, &bird, bird.getVisualDirection(), 1000);
        // The enemies are gathered when the blindness falls, half a second after the storm
        // appears, and not when the cast applies.
        cast.deferredAction(0.5, [](SkillCast& cast) {
            cast.enemyTeam->all(cast);
            cast.effect("blindness", {}, Fx::COMMON);
        });
        standFast(cast);
        stopCastAfter(cast, 2.5 - cast.skill->animationDelay);
    }
};

// The flash and the blow choose their targets separately, so the flash has no say in who is hurt.
struct WinterValikirieMeleeWithFxIfNotClose : SkillScript {
    void startCast(SkillCast& cast) override {
        cast.deferredAction(0.1, {this, &WinterValikirieMeleeWithFxIfNotClose::applyFXs});
        shoveBeforeBlow(cast);
    }

    /// Her spear visibly misses those who are drawn above or below her, so they get a flash instead.
    void applyFXs(SkillCast& cast) {
        selectInMeleeReach(cast);
        const double y = cast.caster().anchors().ground.y;
        while (cast.getNextTargetOnce()) {
            // The limit is squared to cover both directions: a difference of 63 gives 3969 and no
            // flash, one of 64 gives 4096 and a flash.
            if (const double dy = y - cast.target->anchors().ground.y; dy * dy > 4000)
                cast.fxOn(*cast.target, Fx::FX1);
        }
    }

    void applyCast(SkillCast& cast) override {
        // Selects again at the moment of the blow, after the shove from `startCast` may have moved
        // the enemies.
        cast.enemyTeam->inFrontMelee(cast, cast.caster(), meleeReach(cast));
        cast.primeDamage();
    }
};

struct WinterValkyrieBlock : SkillScript {
    void applyCast(SkillCast& cast) override {
        // The valkyrie is her own target here, so the effect lands on her.
        cast.select(cast.hero);
        // The values must stand in the order in which `EffectWinterValkyrieBlock` reads them:
        // armor, then magic resistance.
        const Effect* block =
            cast.effect("WinterValkyrieBlock", {cast.primeValue(), cast.secondaryValue()}, Fx::FX1);
        // The effect can be null, and then there is no end to animate. For a block of 5 s the
        // closing animation starts after 4.25 s.
        if (block)
            cast.deferredAction(block->getDurationLeft() - 0.75, animationEnd);
    }

    static void animationEnd(SkillCast& cast) { playSkillAnimation(cast, "_END"); }
};

/// Behind her shield the valkyrie does nothing and nothing moves her. Parameters: armor, magic resistance.
struct EffectWinterValkyrieBlock : EffectScript {
    // The fields are initialized in the order of their declaration, and each read takes the next
    // parameter. Swapping the two ints would swap armor and resistance.
    double initialTime = effect.now();
    int armor = effect.readParamInt();
    int magicResist = effect.readParamInt();

    explicit EffectWinterValkyrieBlock(Effect& effect) : EffectScript(effect) {
        effect.block(target().skills->canCast);
        holdBearer(effect);
        effect.hooks.updateHeroStats = [this](HeroStats& stats) {
            stats.armor += armor;
            stats.magicResist += magicResist;
        };
        effect.hooks.applyEffect = [](Effect& incoming) {
            if (isRefused(incoming.ident))
                incoming.cancel();
        };
        // However the effect ends, the cast ends with it.
        effect.hooks.removed = [this] { cast.stop(); };
    }

    /// The spellings are exact: "Stun" gets through, and replays rely on it.
    static bool isRefused(std::string_view ident) {
        // The first two match by prefix, so longer names that begin with them are refused too. The
        // others must match as a whole.
        return ident.starts_with("knockback") || ident.starts_with("stun") || ident == "Levitation" ||
               ident == "levitation" || ident == "Charm" || ident == "MCharm" || ident == "StoneCage";
    }

    std::optional<double> getVisibleProgress() const override {
        // Runs from 1 down to 0: after 2 of 8 seconds it shows 0.75.
        return 1 - (effect.now() - initialTime) / cast.skill->duration;
    }
};

/// Breathes frost: it slows and hurts within `area`, and stuns within half of that.
struct WinterHeadChanneling : SkillScript {
    // Zero or less means no ticks at all, and the first tick comes after one delay, not at once.
    double tickDelay = 0.5;
    // Longer than the tick delay by default, so slow and stun last until the next tick renews
    // them.
    double effectsDuration = 0.7;

    void tuning(const Tuning& field) override {
        field("tickDelay", tickDelay);
        field("effectsDuration", effectsDuration);
    }

    void applyCast(SkillCast& cast) override {
        Hero& head = cast.caster();
        // The ticks plan one another without a count, so this stop is what ends the channel.
        cast.deferredAction(cast.skill->duration, [](SkillCast& cast) {
            cast.stop();
            playSkillAnimation(cast, "_END");
        });
        planTick(cast);
        auto& frost = makeFx<StaticMapFxFront>(head, 0);
        // The duration is just a very long one; the fx really ends through the stop action below.
        cast.complexFx(frost, Fx::FX1, {}, 9999);
        cast.block(head.canWalk);
        head.adjustToTarget();
        cast.block(head.skills->canCast);
        cast.addOnStop([&frost] { frost.end(); });
    }

    void planTick(SkillCast& cast) {
        if (tickDelay > 0)
            cast.deferredAction(tickDelay, {this, &WinterHeadChanneling::tick});
    }

    void tick(SkillCast& cast) {
        // Damage must come before the second selection, which narrows the targets to half the
        // area. With an area of 400 everyone within it is slowed and hurt, but the stun reaches
        // only 200.
        cast.enemyArea->inFront(cast, cast.caster(), cast.skill->area);
        cast.updateEffectDuration("Freeze", effectsDuration, {0.5}, Fx::COMMON);
        cast.primeDamage();
        cast.enemyArea->inFront(cast, cast.caster(), cast.skill->area * 0.5);
        cast.updateEffectDuration("Stun", effectsDuration, {}, Fx::COMMON);
        planTick(cast);
    }
};

/// Flies past those who are converted already.
struct WinterConvertProjectile : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.projectile().closest([](SkillCast& cast, ProjectileEntity& shot) {
            // Returning without disposing of the shot lets it fly on. The first enemy who is not
            // converted gets the effect and ends the flight.
            if (cast.targets.front()->getEffect("Convert"))
                return;
            cast.primeDisable({}, Fx::COMMON);
            shot.dispose();
        });
    }
};

} // namespace

void registerWinterEnemyScripts(ScriptTable& table) {
    table.skill<WinterBirdAttack>("WinterBirdAttack");
    table.skill<WinterBirdAutoAttack>("WinterBirdAutoAttack");
    table.skill<WinterBirdBlizzard>("WinterBirdBlizzard");
    table.skill<WinterConvertProjectile>("WinterConvertProjectile");
    table.skill<WinterHeadChanneling>("WinterHeadChanneling");
    table.skill<WinterValikirieMeleeWithFxIfNotClose>("WinterValikirieMeleeWithFxIfNotClose");
    table.skill<WinterValkyrieBlock>("WinterValkyrieBlock");
    // Skill and effect share a name but are registered separately. An effect's name needs its
    // capital here, because `CodeClasses::effectFactory` raises the first letter before the
    // lookup.
    table.effect<EffectWinterValkyrieBlock>("WinterValkyrieBlock");
}

} // namespace velmora::battle
