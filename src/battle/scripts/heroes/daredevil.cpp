// A gunslinger, in two editions: one avenges her allies, the M edition lives on critical hits.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// A tracer's streak, between two points that stay where they were at the shot.
class DaredevilAAShaft : public CustomTransformFx {
public:
    DaredevilAAShaft(const ViewPosition& source, const ViewPosition& target)
        : CustomTransformFx(ViewTransform::at({source.x, source.y, std::max(source.z, target.z)})),
          _targetPoint(target) {}

    // The streak is stretched here and not in the constructor, because its length is reckoned
    // against the width of the asset, which the provider supplies.
    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        m.rayTo(_targetPoint.x, _targetPoint.y, provider.assetBounds.width * ASSET_SCALE);
        return &m;
    }

private:
    ViewPosition _targetPoint;
};

/// Each tracer strikes a little higher than the last.
void onVisualShoot(SkillCast& cast) {
    // This must be a reference: the height is kept in the cast between tracers, and a copy would
    // leave them all at the same level. The seven start from 60, 48, 36, 24, 12, 0 and -12, and y
    // grows downwards, so a smaller value strikes higher. The random 20 either way can still swap
    // two neighbours.
    double& height = cast.behavior.get<double>();
    const Hero& hero = cast.caster();
    const ViewPosition from = inFrontOf(hero, hero.anchors().marker);
    const ViewPosition to = inFrontOf(*cast.target, cast.target->anchors().chest) +
                            ViewPosition{randomBetween(-25, 25), randomBetween(-20, 20) + height};
    height -= 12;

    cast.complexFx(makeFx<DaredevilAAShaft>(from, to), randomUnit() < 0.3 ? Fx::FX2 : Fx::FX3);
    ViewTransform hit = ViewTransform::at(to);
    hit.directByVector(to.x - from.x, to.y - from.y);
    showFxAt(hit, cast.skill, Fx::FX4);
}

/// Seven tracers at the cast's target. They are steps of the battle, since recorded input counts events.
void startVisualShoot(SkillCast& cast) {
    // The height has to be in place before the first tracer reads it. A new volley puts it back to
    // 60, as happens with each shot of MUltDaredevil. One tracer leaves now and six follow, so a
    // volley lasts 6 * 0.03 = 0.18 seconds.
    cast.behavior.emplace<double>(60);
    onVisualShoot(cast);
    cast.deferredSequence(0.03, 6, [](SkillCast& cast) { onVisualShoot(cast); });
}

struct DaredevilAutoAttack : SkillScript {
    void applyCast(SkillCast& cast) override {
        if (!nearestEnemyOrStop(cast))
            return;
        // The damage falls at once and in full; the tracers that follow are mere show and deal
        // none.
        cast.primeDamage();
        startVisualShoot(cast);
    }
};

struct DaredevilGrenade : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.projectile().closest([](SkillCast& cast, ProjectileEntity& grenade) {
            // The victims are chosen around the place where the grenade bursts, at that moment,
            // and not when it is thrown.
            cast.enemyArea->inArea(cast, grenade.position(), cast.skill->area);
            cast.primeDamage();
            cast.secondaryDot();
            grenade.dispose();
        });
    }
};

struct DaredevilTaser : SkillScript {
    static constexpr double TRAIL_SPACING = 91;
    /// An absurd speed would lay the trail for ever within one instant.
    static constexpr double MIN_TRAIL_INTERVAL = 0.001;

    void applyCast(SkillCast& cast) override {
        layTrail(shootClosest(cast, [](SkillCast& cast) {
            cast.primeDamage();
            cast.primeDisable();
        }));
    }

    // Lays one puff and books the next call on the dart itself, until the dart is disposed. The
    // time between puffs follows from the speed: at 910 it is 91 / 910 = 0.1 seconds. At 182000 it
    // would be 0.0005, below the minimum, so the first puff is also the last.
    static void layTrail(ProjectileEntity& dart) {
        if (dart.disposed)
            return;
        const BattleSkillDescription* skill = dart.skillCast->skill;
        scene().addProjectileFx(dart, Fx::FX2, skill);
        const double interval = TRAIL_SPACING / skill->projectile->speed;
        if (interval >= MIN_TRAIL_INTERVAL)
            dart.deferredAction(interval, [&dart] { layTrail(dart); });
    }
};

struct DaredevilPassive : SkillScript {
    double increaseRate = 1;
    bool stackable = false;

    void tuning(const Tuning& field) override {
        field("increaseRate", increaseRate);
        field("stackable", stackable);
    }

    void initCast(SkillCast& cast) override {
        // EffectDaredevilPassive reads these by position, so the order here and the order of its
        // fields must change together. The flag travels as a number, where anything but 0 means
        // true.
        cast.selfEffect("DaredevilPassive", {cast.skill->duration, increaseRate, stackable});
    }
};

/// Each death in the bearer's team speeds it up for a while.
struct EffectDaredevilPassive : EffectScript {
    double duration = effect.readParamNumber();
    double increaseRate = effect.readParamNumber();
    bool stackable = effect.readParamNumber() != 0;
    int effectsStacked = 0;

    explicit EffectDaredevilPassive(Effect& owner) : EffectScript(owner) {
        // One listener is added for each hero who is in the team when the effect is made.
        target().team->forEachHeroBackwards(
            [this](Hero& ally) { ally.onDie.add({this, &EffectDaredevilPassive::onAllyDead}); });
    }

    // Each death starts its own timer, and the count tells how many are still running. With a rate
    // of 1.2, two deaths give 1.2 and then, if stackable, 1.4; the first fade returns to 1.2 and
    // the second drops the bonus. If not stackable, it stays at 1.2 until the last timer has run
    // out.
    void onAllyDead() {
        if (effectsStacked == 0)
            addBonus(increaseRate);
        else if (stackable)
            restack(effectsStacked + 1);
        effect.deferredAction(duration, {this, &EffectDaredevilPassive::onCooldownFade});
        ++effectsStacked;
    }

    void onCooldownFade() {
        if (--effectsStacked <= 0)
            dropBonus();
        else if (stackable)
            restack(effectsStacked);
    }

    void restack(int stacks) {
        // The old factor goes first, as both are kept under the same key and the new one already
        // covers all the stacks. Stacks add up and do not compound: three at 1.2 make 1 + 0.2 * 3
        // = 1.6.
        dropBonus();
        addBonus(1 + (increaseRate - 1) * stacks);
    }

    void addBonus(double factor) {
        target().speed.flatMultiply(factor, &effect);
        target().skills->castSpeed.flatMultiply(factor, &effect);
    }

    void dropBonus() {
        target().speed.remove(&effect);
        target().skills->castSpeed.remove(&effect);
    }
};

enum class Blast { plain, critical };

/// Sends an explosive past everybody to the centre of the enemy team.
template <Blast blast>
struct DaredevilBomb : SkillScript {
    void applyCast(SkillCast& cast) override {
        // The centre is fixed at the throw. The flight, the blast effect and the damage area all
        // use this one value, so enemies who walk away in the meantime can escape.
        const double center = cast.enemyTeam->getCenter();
        // The callback for heroes met on the way is empty on purpose: the damage comes from
        // explode alone.
        ProjectileEntity& bomb = shootThrough(cast, [] {});
        bomb.moveTill(center, [&bomb, center] { explode(bomb, center); });
        if (sinceVersion(126))
            cast.stop();
    }

    static void explode(ProjectileEntity& bomb, double center) {
        SkillCast& cast = *bomb.skillCast;
        cast.sceneFx(center, Fx::FX1, cast.hero, cast.caster().getVisualDirection(), 40);
        scene().shakeScreen(5, 15, 0.25);
        cast.enemyArea->inArea(cast, center, cast.skill->area);
        blast == Blast::critical ? cast.primeDamageCrit() : cast.primeDamage();
        bomb.dispose();
    }
};

struct MDaredevilFireSupport : SkillScript {
    void initCast(SkillCast& cast) override {
        cast.applyTeamEffect(*cast.caster().enemyTeam, "MDaredevilFireSupport");
    }
};

/// Lies on the enemy team: another's auto attack on it may make the caster's own due at once.
struct EffectMDaredevilFireSupport : EffectScript {
    // The caster, who will join in, whereas target() is the enemy that bears the effect. It is
    // declared before aaSkill because that field is initialised from it.
    Hero& hero = cast.caster();
    Skill* aaSkill = hero.skills->getSkillByTier(BattleSkillDescription::TIER_AUTO_ATTACK);

    explicit EffectMDaredevilFireSupport(Effect& owner) : EffectScript(owner) {
        effect.hooks.takeDamage = {this, &EffectMDaredevilFireSupport::joinIn};
        hero.onDie.add({&effect, &Effect::dispose});
    }

    /// "Behind her" means to the left on both sides of the field; stored battles depend on that.
    bool isSupported(const SkillCast& attack) const {
        // Comparing ids keeps her own hits from setting off another attack, and it rules out a
        // second hero with the same id as well. An attacker at exactly her position does not
        // count. The null tests come first because the later terms and joinIn rely on them.
        return attack.hero && attack.hero->desc->heroId != hero.desc->heroId &&
               attack.hero->position() < hero.position() && attack.skill &&
               attack.skill->tier == BattleSkillDescription::TIER_AUTO_ATTACK;
    }

    void joinIn(DamageValue& damage) {
        // The order matters: the roll needs the source hero that isSupported has checked, and it
        // is made for supported hits alone. It also comes before the test for an auto attack, so
        // it takes place even if she has none.
        if (!isSupported(*damage.source) || !damage.source->hero->rollHitrate(cast.getHitrate()) || !aaSkill)
            return;
        aaSkill->nextCastTime = 0;
        hero.skills->castAvailable(*aaSkill);
        aaSkill->desc->animationDelay = 0.1;
    }
};

struct MDaredevilPassive : SkillScript {
    std::string statName;

    void tuning(const Tuning& field) override { field("statName", statName); }

    void initCast(SkillCast& cast) override {
        cast.selfEffect("MDaredevilPassive", {statName, cast.primeValue()});
    }
};

/// Raises one stat with each critical hit that the bearer deals.
struct EffectMDaredevilPassive : EffectScript {
    std::string statName = effect.readParamText();
    double primeValue = effect.readParamNumber();
    int effectsStacked = 0;
    Effect* currentBuff = nullptr;

    explicit EffectMDaredevilPassive(Effect& owner) : EffectScript(owner) {
        target().hooks.dealDamage.add([this](DamageValue& damage) {
            if (damage.crited)
                stack();
        });
    }

    void stack() {
        ++effectsStacked;
        // One buff carries the whole sum, so the old one must go before its successor comes. With
        // a prime value of 3, the third critical hit replaces a buff of 6 with one of 9.
        if (currentBuff)
            currentBuff->cancel();
        currentBuff = cast.targetEffect(target(), "Buff", -1, -1,
                                        {HeroStats::buff(statName, primeValue * effectsStacked)});
    }
};

/// Stands and empties her guns into the nearest enemy, each shot stronger than the last.
struct MUltDaredevil : SkillScript {
    static constexpr double ANIMATION_LENGTH = 2.716666666666667;

    // Neither value has a usable default: NaN would spread into the timing and the damage, so the
    // skill's data must supply both.
    double shotDelay = NaN;
    double increaseRate = NaN;
    int stacks = 0;

    void tuning(const Tuning& field) override {
        field("shotDelay", shotDelay);
        field("increaseRate", increaseRate);
    }

    void applyCast(SkillCast& cast) override {
        // The count lives in the script and outlasts a cast, so each cast has to start it afresh.
        stacks = 0;
        if (!nearestEnemyOrStop(cast))
            return;
        onShoot(cast);
        // The first shot has just been fired, hence one less: eight hits mean seven more.
        cast.deferredSequence(shotDelay, cast.skill->hits - 1.0, {this, &MUltDaredevil::onShoot});
        // The length counts from the start of the animation, of which animationDelay has already
        // passed. With a delay of 0.716667 the cast stops about 2 seconds from here.
        cast.deferredUninterruptedAction(ANIMATION_LENGTH - cast.skill->animationDelay,
                                         {&cast, &SkillCast::stop});
        Hero& hero = cast.caster();
        cast.block(hero.canWalk, hero.skills->canCast, hero.skills->canCastManual);
    }

    void onShoot(SkillCast& cast) {
        // The burst keeps to the target it began with. A shot that finds it dead ends the cast and
        // does not look for another.
        if (cast.target->isDead()) {
            cast.stop();
            return;
        }
        // The count rises after use, so the first shot has factor 1; at a rate of 0.25 the next
        // ones have 1.25 and 1.5.
        cast.primeDamageMultiply(stacks++ * increaseRate + 1);
        startVisualShoot(cast);
    }
};

} // namespace

void registerDaredevilScripts(ScriptTable& table) {
    table.skill<DaredevilAutoAttack>("DaredevilAutoAttack");
    table.skill<DaredevilGrenade>("DaredevilGrenade");
    table.skill<DaredevilPassive>("DaredevilPassive");
    table.skill<DaredevilTaser>("DaredevilTaser");
    table.skill<DaredevilBomb<Blast::plain>>("UltDaredevil");
    table.effect<EffectDaredevilPassive>("DaredevilPassive");

    table.skill<DaredevilAutoAttack>("MDaredevilAutoAttack");
    table.skill<DaredevilBomb<Blast::critical>>("MDaredevilBomb");
    table.skill<MDaredevilFireSupport>("MDaredevilFireSupport");
    table.skill<MDaredevilPassive>("MDaredevilPassive");
    table.skill<MUltDaredevil>("MUltDaredevil");
    table.effect<EffectMDaredevilFireSupport>("MDaredevilFireSupport");
    table.effect<EffectMDaredevilPassive>("MDaredevilPassive");
}

} // namespace velmora::battle
