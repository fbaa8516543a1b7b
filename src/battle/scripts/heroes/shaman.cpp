// A shaman who curses one enemy with its own pain, throws a bouncing bomb and calls a spirit to shoot;
// and a sun-caller who brings down a blow on the middle of the enemy line.

#include "battle/core/exception.h"
#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

constexpr const char* CURSE = "ShamanPassive";

/// A delay that has no default: data must give it. A step that plans itself again needs one above 0.
double requireDelay(double delay, std::string_view script, bool repeats = false) {
    if (repeats ? !(delay > 0) : !(delay >= 0)) {
        throw Exception(ExceptionType::ArgumentError, std::string(script) + " needs a delay" +
                                                          (repeats ? " above 0" : "") + ", not " +
                                                          numberText(delay));
    }
    return delay;
}

struct ShamanPassive : SkillScript {
    double delay = NaN;
    double damageMultiplier = NaN;

    void tuning(const Tuning& field) override {
        field("delay", delay);
        field("damageMultiplier", damageMultiplier);
    }

    void initCast(SkillCast& cast) override {
        cast.enemyTeam->random(cast);
        if (cast.getNextTargetOrStop())
            cast.effect(CURSE, {delay, damageMultiplier});
    }
};

/// Stores the damage that its bearer takes and deals it again, times a factor, at each tick. It passes
/// itself on to a random enemy when its bearer dies. Parameters: the seconds between echoes, the factor.
struct EffectShamanPassive : EffectScript {
    double delay = requireDelay(effect.readParamNumber(), CURSE, true);
    double damageMultiplier = effect.readParamNumber();
    double damageSumm = 0;

    explicit EffectShamanPassive(Effect& effect) : EffectScript(effect) {
        effect.hooks.takeDamage = [this](DamageValue& damage) { damageSumm += damage.resultValue; };
        cast.target = &target();
        // Whoever once carried the curse hands it on when it dies, even after its own has ended.
        target().onDie.add({this, &EffectShamanPassive::onCarrierDeath});
        effect.deferredAction(delay, {this, &EffectShamanPassive::onTick});
    }

    void onTick() {
        if (damageSumm > 0) {
            // The cast is shared by every curse of the shaman, so this is the latest bearer.
            Hero& victim = *cast.target;
            cast.fxOn(victim, Fx::FX2);
            cast.typeDamage(victim, cast.primeType(), damageSumm * damageMultiplier);
            damageSumm = 0;
        }
        effect.deferredAction(delay, {this, &EffectShamanPassive::onTick});
    }

    void onCarrierDeath() {
        if (cast.caster().isDead())
            return;
        cast.enemyTeam->random(cast);
        if (cast.getNextTarget())
            cast.effect(CURSE, {delay, damageMultiplier});
    }
};

/// A bomb on an arc from one hero's hand or chest to another's chest.
struct MagicBullet : ArcFx {
    const Hero& to;

    MagicBullet(double duration, double trajectoryHeight, const Hero& from, const Hero& to,
                const ProjectileParam* projectile)
        : ArcFx(projectile ? from.getProjectileSpawnPosition(projectile) : flat(from.anchors().chest), {},
                duration * trajectoryHeight),
          to(to) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        target = flat(to.anchors().chest);
        return ArcFx::getTransform(provider);
    }

    static ViewPosition flat(const ViewPosition& point) { return {point.x, point.y}; }
};

/// A bomb that bounces from enemy to enemy within reach, never straight back.
struct ShamanChainBomb : SkillScript {
    struct ShamanChainBombData {
        int hits;
        Hero* lastTarget = nullptr;
    };

    double delay = 0.3;
    double trajectoryHeight = 100;

    void tuning(const Tuning& field) override {
        field("delay", delay);
        field("trajectoryHeight", trajectoryHeight);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.enemyTeam->nearest(cast, hero.position());
        if (!cast.getNextTargetOnceOrStop())
            return;
        cast.behavior.emplace<ShamanChainBombData>(ShamanChainBombData{cast.skill->hits});
        throwAt(cast, hero, cast.skill->projectile ? &*cast.skill->projectile : nullptr);
    }

    void throwAt(SkillCast& cast, const Hero& from, const ProjectileParam* projectile) {
        cast.deferredUninterruptedAction(delay, {this, &ShamanChainBomb::onHit});
        cast.complexFx(makeFx<MagicBullet>(delay, trajectoryHeight, from, *cast.target, projectile),
                       Fx::BULLET, {}, delay);
    }

    void onHit(SkillCast& cast) {
        auto& bomb = cast.behavior.get<ShamanChainBombData>();
        Hero& victim = *cast.target;
        cast.primeDamageCurrent(victim);
        if (!cast.skill->effect.empty())
            cast.primeDisableCurrent(victim);
        cast.fxOn(victim, Fx::FX2);
        --bomb.hits;
        bomb.lastTarget = &victim;
        if (getTarget(cast, victim) && bomb.hits > 0)
            cast.deferredUninterruptedAction(0.1, {this, &ShamanChainBomb::rethrow});
        else
            cast.stop();
    }

    /// The walk is not reset, so the bomb takes the entry after the one that it stands on.
    static bool getTarget(SkillCast& cast, const Hero& previousTarget) {
        cast.enemyArea->inAreaAround(cast, &previousTarget, cast.skill->area);
        cast.shuffleTargets(1);
        return cast.getNextTargetOrStop();
    }

    void rethrow(SkillCast& cast) {
        throwAt(cast, *cast.behavior.get<ShamanChainBombData>().lastTarget, nullptr);
    }
};

/// Heals every ally a few times over.
struct ShamanHeal : SkillScript {
    double delay = 0.6;

    void tuning(const Tuning& field) override { field("delay", delay); }

    void applyCast(SkillCast& cast) override { cast.deferredSequence(delay, cast.skill->hits, healTick); }

    static void healTick(SkillCast& cast) {
        cast.allyTeam->all(cast);
        const int amount = cast.primeValueInt();
        for (Hero* ally : std::vector(cast.targets)) {
            ally->heal(amount, cast);
            cast.fxOn(*ally, Fx::FX1);
        }
    }
};

/// A spirit head that hangs over the shaman while it shoots.
struct ShamanHeadFx : IViewTransformProviderBehavior {
    const SkillCast& skillCast;
    const Hero& hero;
    double xOffset;
    ViewTransform m;

    ShamanHeadFx(const SkillCast& skillCast, const Hero& hero, double xOffset)
        : skillCast(skillCast), hero(hero), xOffset(xOffset) {}

    const ViewTransform* getTransform(ViewTransformProvider& /*provider*/) override {
        if (!skillCast.active)
            return nullptr;
        const ViewPosition ground = hero.anchors().ground;
        if (ground.x != 0 || ground.y != 0)
            m = {static_cast<double>(hero.getVisualDirection()), 0, 0, 1, ground.x + xOffset, ground.y, -999};
        return &m;
    }
};

/// The spirit fires at random enemies to the beat of its music.
struct UltShaman : SkillScript {
    struct UltShamanData {
        double offset;
        ISoundProxy* sound;
        bool skillInterrupted = true;
    };

    double delay = NaN;

    void tuning(const Tuning& field) override { field("delay", delay); }

    void startCast(SkillCast& cast) override {
        const BattleSkillDescription& skill = *cast.skill;
        cast.complexFx(makeFx<ShamanHeadFx>(cast, cast.caster(), 0), Fx::FX1, {},
                       skill.hits * delay + skill.animationDelay + 0.3);
    }

    void applyCast(SkillCast& cast) override {
        requireDelay(delay, "UltShaman");
        Hero& hero = cast.caster();
        cast.deferredSequence(delay, cast.skill->hits, {this, &UltShaman::onShoot},
                              {this, &UltShaman::onStop});
        cast.block(hero.skills->canCast, hero.canWalk);
        hero.adjustToTarget();
        cast.behavior.emplace<UltShamanData>(
            UltShamanData{hero.position(), scene().playSound(hero, "ult_dubstep")});
        cast.addOnStop({this, &UltShaman::muteSound});
    }

    void onShoot(SkillCast& cast) {
        cast.enemyTeam->random(cast);
        if (!cast.getNextTarget())
            return;
        ProjectileFactory& factory = cast.projectile();
        factory.position = cast.behavior.get<UltShamanData>().offset;
        factory.singleTarget(*cast.target, [](SkillCast& cast, ProjectileEntity& projectile) {
            cast.primeDamage();
            projectile.dispose();
        });
    }

    void onStop(SkillCast& cast) {
        cast.behavior.get<UltShamanData>().skillInterrupted = false;
        cast.stop();
    }

    void muteSound(SkillCast& cast) {
        if (auto* ult = cast.behavior.find<UltShamanData>(); ult && ult->sound)
            ult->sound->stopWithFade(ult->skillInterrupted ? 0.5 : 2);
    }
};

/// Calls down a blow on the middle of the enemy line, which falls after a delay on whoever stands there.
struct UltSolar : SkillScript {
    double delay = NaN;

    void tuning(const Tuning& field) override { field("delay", delay); }

    void applyCast(SkillCast& cast) override {
        requireDelay(delay, "UltSolar");
        const double center = cast.enemyTeam->getCenter();
        cast.behavior.emplace<double>(center);
        cast.sceneFx(center, Fx::FX1, nullptr, cast.caster().getVisualDirection(), 1000);
        scene().shakeScreen(1, delay * 60, delay);
        cast.deferredUninterruptedAction(delay, [center](SkillCast& cast) {
            scene().shakeScreen(6, 12, 0.2);
            cast.enemyArea->inArea(cast, center, cast.skill->area);
            cast.primeDamage();
        });
        cast.stop();
    }
};

} // namespace

void registerShamanScripts(ScriptTable& table) {
    table.skill<ShamanChainBomb>("ShamanChainBomb");
    table.skill<ShamanHeal>("ShamanHeal");
    table.skill<ShamanPassive>("ShamanPassive");
    table.skill<UltShaman>("UltShaman");
    table.skill<UltSolar>("UltSolar");
    table.effect<EffectShamanPassive>(CURSE);
}

} // namespace velmora::battle
