// A fox spirit who gathers wisps around her enemies and sends her foxes to burst them, one hit a wisp.

#include "base/numbers.h"
#include "battle/scripts/common/common.h"
#include "battle/scripts/heroes/immunity_while_in_cast.h"

#include <numbers>

namespace velmora::battle {
namespace {

// Stacks are put on an enemy through the applier, which finds or creates the one lasting stack
// effect and adds to it. Both names must match those registered at the end of this file, since
// effects are looked up by string.
constexpr const char* STACK = "Hero45Stack";
constexpr const char* STACK_APPLIER = "Hero45StackApplier";
// Seconds between two hits of the ultimate. The wisps' bursts use it too, so that the picture
// keeps pace with the damage.
constexpr double HIT_INTERVAL = 1.0 / 12;

// Wisps and foxes stamp their start with this time and later subtract it from
// `provider.timeline->time`, so both must read the same clock.
double displayTime() {
    return Context::engine().displayTimeline.time;
}

/// One wisp around a stacked enemy; a grown one stands for a group of five.
class Hero45WhispFx : public IViewTransformProviderBehavior {
public:
    static constexpr int NUM_IN_STACK = 5;

    // Successive ids lie 1.618 * pi, about 291 degrees, apart, so wisps added in a row spread
    // around the chest instead of piling up on one side.
    Hero45WhispFx(const Effect& effect, const Hero& enemy) : effect(effect), enemy(enemy) {
        const double angle = id * 1.618 * std::numbers::pi, distance = 25 * randomUnit();
        xOffset = std::cos(angle) * distance;
        yOffset = std::sin(angle) * distance;
        const ViewPosition chest = enemy.anchors().chest;
        m = ViewTransform::at(
            {chest.x + xOffset - 10 * enemy.getVisualDirection(), chest.y + yOffset - 80, chest.z});
    }

    // 0 for a single wisp, raised by one when a host ends its merge. It decides the size, the
    // ending that is played and the time its burst takes up.
    int power = 0;

    // Only arms the wisp: it swells and trembles from now on, and bursts once the display time has
    // passed `activationTime`. The random scale and rotation are fixed here so that the burst does
    // not flicker from frame to frame.
    void initiate(double delay) {
        activate = true;
        activationScale = 1 + 0.9 * randomUnit();
        activationRotation = -0.4 + 0.8 * randomUnit();
        activationTime = displayTime() + delay;
        activationEase = 1;
    }

    // Each wisp of a group gets the same list, whose last entry must be the host, because
    // `mergeStep` reads the meeting point from `back()`.
    void merge(std::vector<Hero45WhispFx*> list, bool isHost) {
        mergeList = std::move(list);
        host = isHost;
        mergeStartTime = displayTime();
    }

    // The order matters: `shape` rebuilds the matrix but keeps the last position, `follow` moves
    // it, and a merge then overrides that position. A guest that has arrived returns null before
    // `burstOrFade`, so it plays no ending of its own.
    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const double now = provider.timeline->time;
        const double phase = da + (now - startTime) * speedMultiplier;
        shape(phase);
        follow(phase);
        if (!mergeList.empty() && !mergeStep(provider, now))
            return nullptr;
        burstOrFade(provider, now);
        return &m;
    }

private:
    // Assigning a new matrix wipes the translation, so the position is saved first and put back at
    // the end.
    void shape(double phase) {
        const ViewPosition at = m.position();
        if (isOver && burst) {
            m = {direction, 0, 0, 1};
            m.rotate(activationRotation);
            m.scale(activationScale, activationScale);
        } else {
            // A single wisp breathes between 1.0 and 1.4. With a power of 1 the factor is 2.5,
            // which gives 2.5 to 3.5.
            double scale = (1.2 + 0.2 * std::sin(phase)) * (1 + 1.5 * power);
            if (activate) {
                // Decays per call, not per second: from 1 it goes to 0.8, 0.64, 0.51, so the extra
                // swelling is strongest just after activation.
                activationEase *= 0.8;
                scale *= 1.5 + 0.5 * randomUnit() + activationEase;
            }
            m = {direction * scale, 0, 0, scale};
        }
        m.moveTo(at);
    }

    // Each call covers `dSpeed`, at least a fifth, of the way that is left to a point circling the
    // chest. At 0.2 a gap of 100 shrinks to 80, then 64, so wisps trail softly behind a moving
    // enemy.
    void follow(double phase) {
        const ViewPosition chest = enemy.anchors().chest;
        const double k = 1 - dSpeed;
        ViewPosition at = m.position();
        at.x = at.x * k + dSpeed * (chest.x + xOffset + std::cos(phase) * (radius + 10 * activationEase));
        at.y = at.y * k +
               dSpeed * (chest.y + yOffset - 80 + std::sin(phase) * radius * 0.5 - 20 * activationEase);
        // An armed wisp jumps to a fixed depth, while an idle one eases towards a depth just off
        // the chest.
        at.z = activate ? 350 : at.z * k + dSpeed * (chest.z + 20);
        m.moveTo(at);
    }

    /// Glides onto the host; false once a guest has arrived and vanishes.
    bool mergeStep(ViewTransformProvider& provider, double now) {
        const double f = (now - mergeStartTime) / 0.3;
        if (f <= 1) {
            ViewPosition at = m.position();
            // The host is the last entry of its own list, so this leaves it in place while the
            // guests close in. At f = 1 a guest sits exactly on it.
            at.interpolateTo(mergeList.back()->m.position(), f);
            m.moveTo(at);
            return true;
        }
        // An empty list means that no merge is running, so the host takes this path once per merge
        // and its power rises by exactly one.
        mergeList.clear();
        if (!host)
            return false;
        provider.switchAsset = "FX6";
        provider.setTime = 0;
        ++power;
        return true;
    }

    void burstOrFade(ViewTransformProvider& provider, double now) {
        // Once an ending has been started, no second one may replace it.
        if (isOver)
            return;
        // Armed wisps are tested first and never look at `effect.disposed`. The ultimate disposes
        // the stack effect when its damage starts, while later wisps are still waiting to burst;
        // with the order turned round they would fade instead.
        if (activate) {
            if (now > activationTime) {
                direction = randomUnit() > 0.5 ? 1 : -1;
                provider.playEnding(power > 0 ? "FX7" : "FX4");
                isOver = burst = true;
            }
        } else if (effect.disposed || effect.skillCast->caster().isDead()) {
            provider.playEnding("FX3");
            isOver = true;
        }
    }

    static inline int idCounter = 0;

    const Effect& effect;
    const Hero& enemy;
    // Set before the constructor's body runs, which needs it for the angle. The counter is shared
    // by the wisps of all enemies.
    int id = idCounter++;
    double speedMultiplier = 1.5 + 0.5 * randomUnit();
    double xOffset = 0;
    double yOffset = 0;
    double radius = 10 + 10 * randomUnit();
    // A random starting phase, so that neighbouring wisps do not pulse and circle in step.
    double da = 2 * std::numbers::pi * randomUnit();
    double dSpeed = 0.2 + 0.05 * randomUnit();
    double startTime = displayTime();
    ViewTransform m;

    double direction = 1;
    std::vector<Hero45WhispFx*> mergeList;
    bool host = false;
    double mergeStartTime = 0;
    bool activate = false;
    double activationTime = 0;
    double activationScale = 1;
    double activationRotation = 0;
    double activationEase = 0;
    bool isOver = false;
    bool burst = false;
};

/// The stacks on one enemy, and the wisps that show them.
class EffectHero45Stack : public EffectScript {
public:
    using EffectScript::EffectScript;

    int getNumStacks() const { return numStacks; }

    // Goes one by one so that no multiple of five is skipped. With 3 stacks and 4 new ones, the
    // fourth adds a wisp, the fifth merges, and the sixth and seventh add wisps: one grown and two
    // single wisps for 7 stacks.
    void addStacks(int newStacks) {
        for (int stack = 0; stack < newStacks; ++stack) {
            ++numStacks;
            if (numStacks % Hero45WhispFx::NUM_IN_STACK != 0)
                addWisp();
            else
                mergeLastFour();
        }
    }

    /// The wisps burst one after another as the fox arrives, a grown one taking five times as long.
    void initiate(double delay) {
        for (Hero45WhispFx* wisp : fxs) {
            wisp->initiate(delay);
            delay += wisp->power > 0 ? Hero45WhispFx::NUM_IN_STACK * HIT_INTERVAL : HIT_INTERVAL;
        }
    }

private:
    void addWisp() {
        auto& wisp = makeFx<Hero45WhispFx>(effect, target());
        fxs.push_back(&wisp);
        // The look comes with the ultimate's description, whichever skill brought the stack; a
        // caster without an ultimate passes null.
        const Skill* ult = cast.caster().skills->getSkillByTier(BattleSkillDescription::TIER_ULTIMATE);
        cast.complexFx(wisp, Fx::FX2, {}, 99999, 0, ult ? ult->desc : nullptr);
    }

    /// The fifth stack of a group gathers the four wisps before it into one.
    void mergeLastFour() {
        if (fxs.size() < 4)
            return;
        // Takes the three newest wisps, cuts them from `fxs`, then adds the oldest of the four as
        // host. From [G, a, b, c, d] come the group [d, c, b, a] and the list [G, a]. The guests
        // must leave the list, or `initiate` would count time for wisps that have vanished.
        std::vector<Hero45WhispFx*> group(fxs.rbegin(), fxs.rbegin() + 3);
        fxs.resize(fxs.size() - 3);
        group.push_back(fxs.back());
        for (Hero45WhispFx* wisp : group)
            wisp->merge(group, wisp == group.back());
    }

    // Counts stacks, not wisps: the ultimate deals this many hits, while `fxs` holds fewer entries
    // once wisps have merged.
    int numStacks = 0;
    std::vector<Hero45WhispFx*> fxs;
};

/// Adds its parameter's number of stacks to its bearer, and is gone.
struct EffectHero45StackApplier : EffectScript {
    // Works entirely in its constructor. A hit rate is given to this short-lived effect, so a
    // stack that already lies on the enemy is not rolled for again, only raised.
    explicit EffectHero45StackApplier(Effect& effect) : EffectScript(effect) {
        const int count = effect.readParamInt();
        Effect* stacks = target().getEffect(STACK);
        if (!stacks)
            stacks = cast.targetEffect(target(), STACK, -1, -1, {}, Fx::NONE);
        // The stack effect may fail to be created, in which case the new stacks are lost.
        if (stacks)
            stacks->script<EffectHero45Stack>()->addStacks(count);
        effect.cancel();
    }
};

/// Held on a hero's marker anchor.
class FxOnMarker : public IViewTransformProviderBehavior {
public:
    FxOnMarker(const Hero& hero, const ViewTransform& transform = {}, bool keepHeroDirection = false)
        : _hero(hero), _transform(transform), _keepHeroDirection(keepHeroDirection) {}

    const ViewTransform* getTransform(ViewTransformProvider& /*provider*/) override {
        const double direction = _keepHeroDirection ? _hero.getVisualDirection() : 1;
        // Only a and b take the sign, which mirrors the picture left to right with the hero. The
        // offset added below is not mirrored.
        _m = {_transform.a * direction, _transform.b * direction, _transform.c, _transform.d};
        _m.moveTo(_hero.anchors().marker + _transform.position());
        return &_m;
    }

private:
    const Hero& _hero;
    ViewTransform _transform;
    bool _keepHeroDirection;
    ViewTransform _m;
};

/// A wisp for every enemy hurt; upgraded, it steals intelligence and heals.
struct Hero45AutoAttack : SkillScript {
    // Stays null without the upgrade, and then a hit only deals damage and adds a wisp.
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        cast.projectile().closest([this](SkillCast& cast, ProjectileEntity& projectile) {
            onHit(cast, *cast.target);
            projectile.dispose();
        });
    }

    void onHit(SkillCast& cast, Hero& victim) {
        const int dealt = cast.primeDamageCurrent(victim);
        // A hit that deals nothing gives no stack, no theft and no healing.
        if (dealt <= 0)
            return;
        cast.targetEffect(victim, STACK_APPLIER, -1, -1, {1}, Fx::NONE);
        // The secondary value is a percentage of the damage dealt: 200 damage at 15 heals 30. The
        // theft must succeed first.
        if (modifier && stealsAndHeals(cast, victim))
            cast.caster().heal(dealt * cast.skillSecondaryValue(*modifier) / 100, cast);
    }

    bool stealsAndHeals(SkillCast& cast, Hero& victim) const {
        Hero& hero = cast.caster();
        const int hitrate = cast.getSkillHitrate(*modifier);
        // Takes no more than the victim has: with a value of 20 against 12 intelligence, 12 change
        // hands.
        const double stolen = std::min(cast.skillPrimeValue(*modifier), victim.updatedStats().intelligence);
        // With nothing left to steal the hit rate is still rolled, so the healing keeps its
        // chance.
        if (stolen <= 0)
            return victim.rollHitrate(hitrate);
        // The victim's loss comes first. If it does not land, the hero gains nothing and is not
        // healed.
        if (!cast.targetEffectEnvironmental(victim, "Buff", -1, hitrate,
                                            {HeroStats::buff("intelligence", -stolen)}, Fx::NONE))
            return false;
        cast.targetEffectEnvironmental(hero, "Buff", -1, -1, {HeroStats::buff("intelligence", stolen)});
        cast.complexFx(makeFx<FxOnMarker>(hero, ViewTransform{.tz = 30}, true), Fx::FX1);
        return true;
    }
};

/// A bolt at the middle of the enemy line that hurts them all, and stacks on each wherever it stands.
struct Hero45Aoe : SkillScript {
    // Serves both as the bolt's flight time and as the delay of its impact, so the damage falls as
    // the bolt lands.
    static constexpr double BOLT_TIME = 1.0 / 6;

    void applyCast(SkillCast& cast) override {
        const Hero& hero = cast.caster();
        cast.sceneFx(hero.position(), Fx::FX1, &hero, 0, 20);
        cast.deferredUninterruptedAction(43.0 / 60, {this, &Hero45Aoe::launch});
    }

    void launch(SkillCast& cast) {
        // The centre is measured once and kept in the cast, so the impact is shown where the bolt
        // was aimed even if the enemies have moved since.
        const double x = cast.enemyTeam->getCenter();
        cast.behavior.emplace<double>(x);
        cast.complexFx(makeFx<Hero45AoeBullet>(cast, x), Fx::BULLET, {}, BOLT_TIME);
        cast.deferredUninterruptedAction(BOLT_TIME, {this, &Hero45Aoe::impact});
    }

    void impact(SkillCast& cast) {
        Hero& hero = cast.caster();
        cast.sceneFx(cast.behavior.get<double>(), Fx::FX2, nullptr, hero.getVisualDirection(), 0);
        // Targets are gathered only now, so enemies are hit by being in the team at impact, not by
        // their distance from the bolt. Both calls below work on this list.
        cast.enemyTeam->all(cast);
        cast.primeDamage();
        cast.applyEffect(STACK_APPLIER, -1, cast.getHitrate(), {cast.secondaryValueInt()}, Fx::NONE);
    }

    /// The bolt from the hand to where it lands.
    class Hero45AoeBullet : public IViewTransformProviderBehavior {
    public:
        Hero45AoeBullet(const SkillCast& cast, double x)
            : _source(cast.caster().getProjectileSpawnPosition(
                  cast.skill->projectile ? &*cast.skill->projectile : nullptr)),
              _target{x, 0, 0},
              _m(ViewTransform::at(_source)) {}

        const ViewTransform* getTransform(ViewTransformProvider& provider) override {
            const double f = provider.getRelativeTime();
            const ViewPosition point{_source.x * (1 - f) + _target.x * f, _source.y * (1 - f) + _target.y * f,
                                     _m.tz};
            // Turned towards the next point while the matrix still holds the previous one; after
            // the move there would be no direction left to take.
            _m.directTo(point.x, point.y);
            _m.moveTo(point);
            return &_m;
        }

    private:
        ViewPosition _source;
        ViewPosition _target;
        ViewTransform _m;
    };
};

/// Every bonus energy that an enemy receives puts stacks on it, while the caster lives.
struct Hero45Passive : SkillScript {
    void initCast(SkillCast& cast) override {
        cast.applyTeamEffect(*cast.caster().enemyTeam, "Hero45Passive", -1, {}, true);
    }
};

struct EffectHero45Passive : EffectScript {
    explicit EffectHero45Passive(Effect& owner) : EffectScript(owner) {
        // The amount is neither read nor changed: a small gain puts on as many stacks as a large
        // one. Once the caster is dead, the next gain removes the effect instead.
        effect.hooks.applyBonusEnergy = [this](SkillCast& /*source*/, double& /*amount*/) {
            if (cast.caster().isDead()) {
                effect.cancel();
                return;
            }
            cast.targetEffect(target(), STACK_APPLIER, -1, cast.getHitrate(), {cast.primeValueInt()},
                              Fx::NONE);
        };
    }
};

/// A fox that runs from the caster to a stacked enemy and stops short of it.
class Hero45FoxFx : public IViewTransformProviderBehavior {
public:
    Hero45FoxFx(const Hero& source, const Hero& target, double duration, const BattleSkillDescription* skill)
        : _target(target), _duration(duration), _skill(skill) {
        const ViewPosition anchor = source.anchors().ground, ground = target.anchors().ground;
        const ViewPosition goal{ground.x, ground.y - 30, ground.z};
        _start = {anchor.x + skillInt(5 * source.getVisualDirection()),
                  anchor.y + (0.7 * goal.y + 0.3 * anchor.y), anchor.z + (0.7 * goal.z + 0.3 * anchor.z)};
        const int facing = goal.x > _start.x ? 1 : -1;
        _m = ViewTransform::at(_start, facing);
        // Stops the fox on its own side of the enemy, at most 40 away. A run of 100 ends 40 short;
        // a run of 10 gives 30.
        _dx = -std::min(std::abs(goal.x - _start.x) + 20, 40.0) * facing;
    }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const double elapsed = provider.timeline->time - _startTime;
        // The hit is shown at the last place the fox was drawn, then null ends the fox.
        if (elapsed > _duration) {
            showFxAt(_m, _skill, Fx::BULLET_HIT);
            return nullptr;
        }
        const double f = _duration > 0 ? std::min(elapsed / _duration, 1.0) : 1;
        const ViewPosition ground = _target.anchors().ground;
        // The end point is read anew on each call, so the fox follows a moving enemy and still
        // arrives on time.
        ViewPosition at = ViewPosition::interpolate(_start, {ground.x + _dx, ground.y - 30, ground.z}, f);
        at.z += 20;
        _m.moveTo(at);
        return &_m;
    }

private:
    const Hero& _target;
    double _duration;
    const BattleSkillDescription* _skill;
    double _startTime = displayTime();
    ViewPosition _start;
    ViewTransform _m;
    double _dx = 0;
};

/// Sends a fox to every stacked enemy; each one's stacks burst when its fox arrives.
struct Hero45Ult : SkillScript {
    static constexpr double FOX_SPEED = 300;

    // The immunity is kept in the cast because `applyCast` has to cancel it once the foxes are
    // assigned.
    void startCast(SkillCast& cast) override {
        Effect* immunity =
            cast.targetEffect(cast.caster(), "ImmuneEffectsWhileInCast", -1, -1, {&cast}, Fx::NONE);
        cast.behavior.emplace<Effect*>(immunity);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.enemyTeam->all(cast);
        cast.block(hero.canWalk, hero.skills->canCast, hero.skills->canCastManual);
        const double x0 = hero.position();
        int k = 0;
        // Loops over a copy, so that nothing the effects do to the cast's targets can upset the
        // loop.
        for (Hero* enemy : std::vector(cast.targets)) {
            Effect* stacks = enemy->getEffect(STACK);
            if (!stacks)
                continue;
            const double run = std::abs(enemy->position() - x0) / FOX_SPEED;
            // An enemy 450 away needs 1.5 seconds of running. Each further stacked enemy adds 0.1,
            // so the third fox leaves 0.2 seconds after the first; enemies without stacks take no
            // place in the queue.
            const double delay = run + k * 0.1;
            ++k;
            cast.targetEffectEnvironmental(*enemy, "Hero45Activation", -1, -1, {stacks, delay, run},
                                           Fx::NONE);
        }
        cast.add({&cast, &SkillCast::stop}, cast.now() + 262.0 / 60 - cast.skill->animationDelay);
        if (Effect* immunity = cast.behavior.get<Effect*>())
            immunity->cancel();
    }
};

/// Bursts its bearer's stacks, one hit each, once the fox has come.
struct EffectHero45Activation : EffectScript {
    // The three parameters are read in the order of these fields, which must match {stacks, delay,
    // run} in `Hero45Ult`. Moving a field would change which value it gets.
    Effect* stackEffect = effect.readParam<Effect*>();
    double delay = effect.readParamNumber();
    double foxDuration = effect.readParamNumber();

    explicit EffectHero45Activation(Effect& effect) : EffectScript(effect) {
        // The fox sets out at `delay - foxDuration`, arrives at `delay` as the first wisp bursts,
        // and the damage starts 0.3 seconds after that.
        effect.deferredAction(delay + 0.3, {this, &EffectHero45Activation::startDamage});
        effect.deferredAction(delay - foxDuration, {this, &EffectHero45Activation::sendFox});
        stackEffect->script<EffectHero45Stack>()->initiate(delay);
    }

    void sendFox() {
        cast.complexFx(makeFx<Hero45FoxFx>(cast.caster(), target(), foxDuration, cast.skill), Fx::BULLET, {},
                       9999);
    }

    void startDamage() {
        // Counted now and not at the cast, so stacks gained while the fox was running also hit. It
        // must be read before the stack effect is disposed.
        const int n = stackEffect->script<EffectHero45Stack>()->getNumStacks();
        if (n > 0) {
            effect.deferredSequence(HIT_INTERVAL, n, [this] { cast.primeDamageCurrent(target()); },
                                    {&effect, &Effect::dispose});
        }
        stackEffect->dispose();
        stackEffect = nullptr;
    }
};

} // namespace

// These strings are the only link between the skills and the effects they apply. `Hero45Passive`
// names both a skill and an effect, in separate tables.
void registerHero45Scripts(ScriptTable& table) {
    table.skill<Hero45Aoe>("Hero45Aoe");
    table.skill<Hero45AutoAttack>("Hero45AutoAttack");
    table.skill<Hero45Passive>("Hero45Passive");
    table.skill<Hero45Ult>("Hero45Ult");
    table.effect<EffectHero45Activation>("Hero45Activation");
    table.effect<EffectHero45Passive>("Hero45Passive");
    table.effect<EffectHero45Stack>(STACK);
    table.effect<EffectHero45StackApplier>(STACK_APPLIER);
    table.effect<EffectImmuneEffectsWhileInCast>("ImmuneEffectsWhileInCast");
}

} // namespace velmora::battle
