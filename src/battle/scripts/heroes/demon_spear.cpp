// A demon who keeps his enemies at the length of his spear.

#include "battle/scripts/common/common.h"

#include <numbers>

namespace velmora::battle {
namespace {

/// Shoves those who stand too close just before it lands; with a modifier it breaks armour for good.
struct DemonSpearAutoAttack : SkillScript {
    // Null until `modify` is called; until then a blow only deals its damage.
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void startCast(SkillCast& cast) override { shoveBeforeBlow(cast, sinceVersion(159) ? -1 : 0.1); }

    void applyCast(SkillCast& cast) override {
        // Reach is checked here, after `startCast` has set the shove going, not when the attack
        // begins.
        selectInMeleeReach(cast);
        cast.primeDamage();
        if (!modifier)
            return;
        cast.applyEffect("DemonSpearArmorBreak", -1, -1, {skillInt(cast.skillPrimeValue(*modifier))},
                         Fx::NONE);
        cast.fx(Fx::FX1, modifier);
    }
};

struct EffectDemonSpearArmorBreak : EffectScript {
    int armorReduce = effect.readParamInt();

    explicit EffectDemonSpearArmorBreak(Effect& owner) : EffectScript(owner) {
        // The reduction is taken from the stats handed to the hook, so nothing has to be added
        // back by hand when the effect goes.
        effect.hooks.updateHeroStats = [this](HeroStats& stats) { stats.armor -= armorReduce; };
    }
};

struct DemonSpearBlind : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyArea->inFrontMelee(cast, cast.caster(), cast.skill->area);
        if (!cast.getNextTargetOrStop())
            return;
        // Without a prime value the skill deals no damage and only disables.
        if (cast.skill->prime)
            cast.primeDamage();
        cast.primeDisable();
    }
};

/// Takes a share of the nearest enemy's present hp, whatever its defences.
struct DemonSpearPercentage : SkillScript {
    void applyCast(SkillCast& cast) override {
        // The share is of what is left, not of the maximum: at a prime value of 15, 800 hp lose
        // 120, and a second cast on the remaining 680 takes 102.
        if (Hero* enemy = nearestEnemyOrStop(cast))
            enemy->typeDamage(skillInt(enemy->state->hp * cast.primeValue() / 100), cast, DamageType::DOT);
    }
};

/// The three punches of one cast, each at the enemy nearest to where the hero stood.
class DemonSpearUltData {
public:
    // Used both for `nextHitTime` and for scheduling the first punch, so the spear arrives when
    // the blow falls.
    static constexpr double FIRST_PUNCH = 0.7666666666666667;

    DemonSpearUltData(SkillCast& cast, double punchOffset)
        : direction(cast.caster().getCurrentDirection()),
          nextHitTime(cast.now() + FIRST_PUNCH),
          _cast(cast),
          _punchOffset(punchOffset),
          _sourcePosition(cast.caster().position()) {}

    void aim() {
        _cast.enemyTeam->fit(
            _cast, [this](Hero& a, Hero& b) { return distanceAfterPunch(a) < distanceAfterPunch(b); }, 1,
            _cast.hero);
        _cast.getNextTarget();
        currentTarget = _cast.target;
    }

    void doHit() {
        // Moved on even when nobody is hit, to keep step with the scheduled punches: about 0.77,
        // 1.12 and 1.47 after the cast.
        nextHitTime += 0.35;
        if (_cast.getNextTarget()) {
            _punchedHero = _cast.target;
            _cast.primeDamage();
            _cast.secondaryDot(Fx::FX3, true);
            _cast.effect("knockback", {_cast.caster().position(), _punchOffset, 0.2}, Fx::NONE);
            _cast.fxOn(*_punchedHero, Fx::FX4);
        }
        // Comes after `_punchedHero` is set, so the choice of the next target already reckons with
        // the push.
        aim();
    }

    void doLastHit() {
        doHit();
        // Leaves the spear time to fly home.
        nextHitTime += 0.8333333333333334;
        // Must follow `doHit`, whose `aim` sets a target again. Null sends the spear home and lets
        // it vanish once `nextHitTime` has passed.
        currentTarget = nullptr;
    }

    // For the phantom spear.
    int direction;
    double nextHitTime;
    const Hero* currentTarget = nullptr;

private:
    /// The enemy punched last counts as pushed already.
    int distanceAfterPunch(const Hero& hero) const {
        // With the hero at 100, direction 1 and an offset of 60, an enemy just punched at 160
        // counts as standing at 220, so another at 200 is nearer and comes next.
        return squaredDistance(_sourcePosition,
                               hero.position() + (&hero == _punchedHero ? _punchOffset * direction : 0));
    }

    SkillCast& _cast;
    double _punchOffset;
    double _sourcePosition;
    const Hero* _punchedHero = nullptr;
};

/// The phantom spear: it draws back behind each target, thrusts, and in the end flies home.
class FxDemonSpearUlt : public IViewTransformProviderBehavior {
public:
    FxDemonSpearUlt(const DemonSpearUltData& data, const ViewPosition& home, double now)
        : _data(data), _home(home), _legStart(home), _legTime(now), _m(ViewTransform::at(home)) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const double now = provider.timeline->time, due = _data.nextHitTime;
        const Hero* target = _data.currentTarget;
        if (!target && now > due)
            return nullptr;
        const bool drawsBack = target && now < due - THRUST_TIME;
        // A new target or a new phase starts a new leg from where the spear is now, so it never
        // jumps.
        if (target != _lastTarget || drawsBack != _drewBack) {
            _lastTarget = target;
            _drewBack = drawsBack;
            _legStart = _m.position();
            _legTime = now;
        }

        // The goal is on the hero's side of the target: for a target at 1000 and direction 1, the
        // spear draws back towards 680 and thrusts to 800.
        const ViewPosition goal =
            target ? target->anchors().ground + ViewPosition{-_data.direction * (drawsBack ? 320.0 : 200.0)}
                   : _home;
        // Both phases measure their progress against the blow itself, so drawing back is cut short
        // by the thrust: the first time at about 0.76 of the way. The check on `due` avoids
        // dividing by zero.
        const double k = due > _legTime ? std::clamp((now - _legTime) / (due - _legTime), 0.0, 1.0) : 0;
        const double kx = drawsBack ? std::sin((k - 0.5) * std::numbers::pi) * 0.5 + 0.5 : k;
        const double y = std::lerp(_legStart.y, goal.y, k);
        _m = ViewTransform::at({std::lerp(_legStart.x, goal.x, kx), y, y + 50}, _data.direction);
        return &_m;
    }

private:
    static constexpr double THRUST_TIME = 11.0 / 60;

    const DemonSpearUltData& _data;
    ViewPosition _home;
    ViewPosition _legStart;
    double _legTime;
    ViewTransform _m;
    const Hero* _lastTarget = nullptr;
    bool _drewBack = true;
};

struct DemonSpearUlt : SkillScript {
    double punchOffset = 60;

    void tuning(const Tuning& field) override { field("punchOffset", punchOffset); }

    void applyCast(SkillCast& cast) override {
        const Hero& hero = cast.caster();
        // Kept in the cast's behavior because the deferred punches and the spear use it after this
        // method returns.
        auto& punches = cast.behavior.emplace<DemonSpearUltData>(cast, punchOffset);
        cast.sceneFx(hero.position(), Fx::FX2, &hero, 0, -30);
        cast.complexFx(makeFx<FxDemonSpearUlt>(punches, hero.anchors().ground, cast.now()), Fx::FX1);
        // Gives the spear a target before the first punch is due.
        punches.aim();
        cast.deferredUninterruptedAction(DemonSpearUltData::FIRST_PUNCH,
                                         {&punches, &DemonSpearUltData::doHit});
        // These times are 0.35 apart, the same step that `doHit` adds; change them together.
        cast.deferredUninterruptedAction(1.1166666666666667, {&punches, &DemonSpearUltData::doHit});
        cast.deferredUninterruptedAction(1.4666666666666666, {&punches, &DemonSpearUltData::doLastHit});
        // The punches are scheduled as uninterrupted, so they still land after this stop.
        if (sinceVersion(126))
            cast.stop();
    }
};

} // namespace

void registerDemonSpearScripts(ScriptTable& table) {
    table.skill<DemonSpearAutoAttack>("DemonSpearAutoAttack");
    table.skill<DemonSpearBlind>("DemonSpearBlind");
    table.skill<DemonSpearPercentage>("DemonSpearPercentage");
    table.skill<DemonSpearUlt>("DemonSpearUlt");
    table.effect<EffectDemonSpearArmorBreak>("DemonSpearArmorBreak");
}

} // namespace velmora::battle
