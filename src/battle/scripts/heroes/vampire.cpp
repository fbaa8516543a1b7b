// A vampire who lets his whole side feed.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Spreads lifesteal and healing over the caster's side. The aura watches the distance between its
// bearer and each ally, and adds or cancels a separate buff effect that does the actual change of
// stats. The heal trades the caster's own hp for an ally's, and the ultimate marks an enemy so
// that teammates who hurt it are healed. The wave keeps its state in the cast's behavior slot from
// launch to catch, gathers the damage of both legs there and pays it out as a single heal.
constexpr const char* BUFF_IDENT = "AuraBuff";

struct VampireAura : SkillScript {
    void initCast(SkillCast& cast) override {
        // The radius goes before the stats, the order in which the fields of EffectAura read them.
        cast.selfEffect("Aura", {cast.skill->area, HeroStats::buff("lifesteal", cast.primeValue())});
    }
};

/// Buffs each ally while the bearer is near it. Parameters: the radius, and the `HeroStats`.
struct EffectAura : EffectScript {
    double radius = effect.readParamNumber();
    HeroStats buff = effect.readParam<HeroStats>();
    std::vector<PrimeRange*> ranges;

    explicit EffectAura(Effect& effect) : EffectScript(effect) {
        // The bearer is buffed directly and does not depend on a range. The check in watch() then
        // keeps it from getting a second buff.
        cast.targetEffect(target(), BUFF_IDENT, -1, -1, {buff});
        cast.complexFx(makeFx<OnHeroTransform>(cast.caster(), ViewTransform{.tz = 10}), Fx::FX1, {}, 9999);
        cast.allyTeam->all(cast);
        // Walks over a copy, so the loop holds even if something done in watch() changes the
        // cast's selection.
        for (Hero* ally : std::vector(cast.targets))
            watch(*ally);
        // Since version 116 the ranges outlive the aura.
        if (!sinceVersion(116))
            effect.hooks.removed = {this, &EffectAura::withdraw};
    }

    // The range is centred on the ally and the bearer is the object put into it, so "occupied"
    // means that the bearer has come within the radius of this ally.
    void watch(Hero& ally) {
        auto& range = Context::make<PrimeRange>(cast.timeline, ally.body, radius);
        range.onOccupied.add([this, &ally] {
            if (!ally.getEffect(BUFF_IDENT))
                cast.targetEffect(ally, BUFF_IDENT, -1, -1, {buff}, Fx::FX2);
        });
        range.onEmpty.add([&ally] { unbuff(ally); });
        // Added after both handlers are in place, so that a bearer who is already near is not
        // missed.
        range.addObject(target().body);
        ranges.push_back(&range);
    }

    void withdraw() {
        for (PrimeRange* range : ranges) {
            // The range goes first, so it can't hand the buff out again after it has been
            // cancelled.
            range->dispose();
            if (range->base.hero)
                unbuff(*range->base.hero);
        }
    }

    // A missing buff is normal here: the ally may have been out of reach.
    static void unbuff(const Hero& ally) {
        if (Effect* present = ally.getEffect(BUFF_IDENT))
            present->cancel();
    }
};

// Carries the stats on one hero. It knows nothing of the radius; EffectAura decides when it comes
// and goes.
struct EffectAuraBuff : EffectScript {
    HeroStats buff = effect.readParam<HeroStats>();

    explicit EffectAuraBuff(Effect& effect) : EffectScript(effect) {
        effect.hooks.updateHeroStats = [this](HeroStats& stats) { stats.add(buff); };
    }
};

/// Pays a share of the caster's hp to heal the weakest other ally; it waits while there is none.
struct VampireHeal : SkillScript {
    void initSkillConditions(Skill& skill, Hero& hero) override {
        // Serves as a live answer to whether another ally is left, not as a real reach. Allies are
        // put in when the battle starts, and each is taken out on its removal.
        auto& allies = Context::make<PrimeRange>(hero.engine->timeline, hero.body, 5000);
        hero.engine->addStartListener([&allies, &hero] {
            for (Hero* ally : hero.team->heroes) {
                if (ally == &hero)
                    continue;
                allies.addObject(ally->body);
                ally->onRemove.add([&allies, ally] { allies.removeObject(ally->body); });
            }
        });
        // The signal is passed along with the test, so the skill can react when an ally turns up
        // and need not ask over and over.
        skill.addCondition([&allies] { return allies.isOccupied(); }, allies.onOccupied, "allyTeamRange");
        skill.addCondition(hero.canUseSkills);
        skill.addCondition(hero.canUseMagic);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.allyTeam->minRelativeHpExcludes(cast, &hero);
        if (!(sinceVersion(157) ? cast.getNextAllyOnceOrStop() : cast.getNextTargetOnceOrStop()))
            return;
        Hero& ally = *cast.target;
        // The price is a share of current hp, so it shrinks as the caster weakens. With 2000 hp, a
        // prime value of 10 and a secondary value of 150, the caster pays 200 and the ally is
        // healed by 300.
        const double amount = hero.state->hp * cast.primeValue() / 100;
        hero.damageOverTime(skillInt(amount), cast);
        ally.heal(skillInt(amount * cast.secondaryValue() / 100), cast);
        cast.fxOn(ally, Fx::FX1);
    }
};

/// The wave of one cast: out past the furthest enemy, a pause, and home with what it has drunk.
class VampireWaveData {
public:
    static constexpr double LEG_TIME = 0.5333333333333333;
    static constexpr double PAUSE = 0.35;
    static constexpr double CATCH_RADIUS = 5;

    explicit VampireWaveData(SkillCast& cast) : _cast(cast) {}

    void launch(double end) {
        _projectile = &_cast.projectile().straight({this, &VampireWaveData::onHit});
        flyTo(end, {this, &VampireWaveData::pause});
    }

private:
    void flyTo(double position, const Callback<>& onArrival) {
        // The speed is derived from the distance, so each leg takes LEG_TIME however long it is:
        // 800 units give a speed of 1500.
        _projectile->moveTill(position, onArrival, _projectile->distanceTo(position) / LEG_TIME);
    }

    void onHit() {
        // Hits during the pause are dropped; only a moving wave drinks.
        if (_isMoving)
            _damageSum = skillInt(static_cast<double>(_damageSum) + _cast.primeDamageCurrent(*_cast.target));
    }

    void pause() {
        _isMoving = false;
        _projectile->setVelocity(0);
        _projectile->deferredAction(PAUSE, {this, &VampireWaveData::turnHome});
    }

    // Runs after the pause and again at the end of each homeward leg. A leg aims at where the hero
    // stood when it began, so if the hero has walked on, a new leg starts from there until the
    // wave is within CATCH_RADIUS.
    void turnHome() {
        _isMoving = true;
        Hero& hero = _cast.caster();
        if (_projectile->distanceTo(hero.position()) <= CATCH_RADIUS) {
            onCatch();
            return;
        }
        _catcher = &Context::make<ImpactRange>(_projectile->timeline, _projectile->body, CATCH_RADIUS);
        _catcher->addObject(hero.body);
        _catcher->onOccupied.add({this, &VampireWaveData::onCatch});
        // Lets the wave strike on the way home those it has already struck on the way out.
        _projectile->resetTargets();
        flyTo(hero.position(), {this, &VampireWaveData::turnHome});
    }

    void onCatch() {
        // Both the catcher and an arrival close to the hero can lead here. The first call empties
        // the slot, so a later one finds no match and does not heal again.
        if (_cast.behavior.find<VampireWaveData>() != this)
            return;
        _cast.behavior.clear();
        _cast.stop();
        if (_catcher)
            _catcher->dispose();
        _projectile->dispose();
        _cast.caster().heal(skillInt(std::exchange(_damageSum, 0) * _cast.secondaryValue() / 100), _cast);
    }

    SkillCast& _cast;
    ProjectileEntity* _projectile = nullptr;
    // Still null if the hero stands within CATCH_RADIUS when the pause ends, hence the check in
    // onCatch().
    ImpactRange* _catcher = nullptr;
    bool _isMoving = true;
    // The total of both legs. At the catch, 600 with a secondary value of 50 becomes a heal of
    // 300.
    int _damageSum = 0;
};

struct VampireWave : SkillScript {
    double extraDistance = 200;

    void tuning(const Tuning& field) override { field("extraDistance", extraDistance); }

    void applyCast(SkillCast& cast) override {
        auto& wave = cast.behavior.emplace<VampireWaveData>(cast);
        const Hero& hero = cast.caster();
        cast.enemyTeam->furthest(cast, hero.position());
        if (!cast.getNextTargetOnceOrStop())
            return;
        const int direction = cast.target->position() > hero.position() ? 1 : -1;
        // With the hero at 300, a target at 700 gives an end of 900 and a target at 100 gives
        // -100.
        const double end = cast.target->position() + direction * extraDistance;
        wave.launch(end);
        cast.complexFx(waveFx(hero, direction, end), Fx::FX1);
    }

    /// The picture travels by itself; this makes up the difference to where the wave really turns.
    static IViewTransformProviderBehavior& waveFx(const Hero& hero, int direction, double end) {
        // Signed like the direction. If the art covers 700 by itself, an end 900 to the right
        // leaves 200 and an end 900 to the left leaves -200.
        const double distanceFix = end - hero.position() - 1120 * ASSET_SCALE * hero.desc->scale * direction;
        return frameFx(
            [&hero, direction, distanceFix](ViewTransform& m, const ViewTransformProvider& provider) {
                constexpr double MID = 0.7166666666666667, END = 1.45;
                const double time = provider.getLifetime();
                // Rises from 0 to 1 until MID and falls back to 0 at END. The shift below eases
                // it, so u = 0.5 already gives 0.75 of the fix and the picture slows towards the
                // turn.
                const double u = time < MID ? time / MID : 1 - (time - MID) / (END - MID);
                m = ViewTransform::at(hero.anchors().ground + ViewPosition{(2 * u - u * u) * distanceFix},
                                      direction);
                return time < END;
            });
    }
};

struct VampireUlt : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearest(cast, cast.caster().position());
        if (cast.getNextTargetOnceOrStop())
            cast.effect("VampireUlt", {}, Fx::FX1);
        if (sinceVersion(126))
            cast.stop();
    }
};

/// Whoever of the caster's side hurts the bearer heals by a share of the damage.
struct EffectVampireUlt : EffectScript {
    double healMultiplier = cast.primeValue() / 100;
    /// The mark faces away from the way the bearer faced when it was marked.
    int direction = -target().getVisualDirection();
    ViewTransform m;

    const ViewTransform* getViewTransform() override {
        m.a = direction;
        return &m;
    }

    explicit EffectVampireUlt(Effect& effect) : EffectScript(effect) {
        effect.hooks.takeDamage = [this](DamageValue& damage) {
            // Damage without a source hero heals nobody, and the other team gains nothing from
            // hurting its own marked hero.
            if (Hero* attacker = damage.source->hero; attacker && attacker->team == cast.caster().team)
                attacker->heal(skillInt(damage.resultValue * healMultiplier), cast);
        };
        // Uses the direction at the moment of removal, not the one stored for the mark.
        effect.hooks.removed = [this](Hero& bearer) {
            cast.sceneFx(bearer.position(), Fx::FX2, nullptr, -bearer.getVisualDirection());
        };
    }
};

} // namespace

void registerVampireScripts(ScriptTable& table) {
    table.skill<VampireAura>("VampireAura");
    table.skill<VampireHeal>("VampireHeal");
    table.skill<VampireUlt>("VampireUlt");
    table.skill<VampireWave>("VampireWave");
    table.effect<EffectAura>("Aura");
    table.effect<EffectAuraBuff>(BUFF_IDENT);
    table.effect<EffectVampireUlt>("VampireUlt");
}

} // namespace velmora::battle
