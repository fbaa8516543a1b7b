// An alchemist who pours his own energy into the strongest ally.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// The two ends of one channel.
struct AlchemistUltData {
    // Held by reference, so both heroes must outlive the cast that stores this data.
    const Hero& source;
    const Hero& target;
    Effect* effect = nullptr;
    Effect* selfEffect = nullptr;

    AlchemistUltData(const Hero& source, const Hero& target) : source(source), target(target) {}

    // The sign along the battle line from the alchemist to the ally: with the source at 300 and
    // the target at 100 it gives -1, and equal positions give 1.
    int getDirection() const { return source.position() > target.position() ? -1 : 1; }

    // Reached from the stop of the cast and from the last energy tick. The pointers are tested
    // because selfEffect stays null until the ally's effect has been made.
    void dispose() {
        if (effect)
            effect->dispose();
        if (selfEffect)
            selfEffect->dispose();
    }
};

/// The stream, from the alchemist's weapon to the ally's chest.
class AlchemistUltStream : public RayFx {
public:
    using RayFx::RayFx;

    // Besides placing the stream, each call turns the alchemist's weapon towards the ally, so the
    // weapon follows as long as the stream is drawn. An inactive cast gives no transform.
    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        if (!_cast.active)
            return nullptr;
        const ViewPosition from = _source.anchors().chest, to = _target.anchors().chest;
        const int direction = _source.getVisualDirection();
        // Multiplying the horizontal distance by the facing mirrors it, so a hero who looks left
        // gets the same angle as one who looks right: facing -1 with an ally 200 to the left and
        // level with him gives atan2(0, 200) - 0.3 = -0.3.
        _source.viewProxy->setWeaponRotation(std::atan2(to.y - from.y, direction * (to.x - from.x)) - 0.3, 0,
                                             0, 0);
        moveToNozzle(to);
        _m.rayTo(to.x, to.y, provider.assetBounds.width * ASSET_SCALE, direction);
        return &_m;
    }

protected:
    // Depth is the mean of both ends plus both body sizes: a marker at 10, a chest at 30 and
    // bodies of 20 and 25 give 20 + 45 = 65.
    void moveToNozzle(const ViewPosition& to) {
        const ViewPosition marker = _source.anchors().marker;
        _m.moveTo({marker.x, marker.y, (marker.z + to.z) * 0.5 + _source.body.size + _target.body.size});
    }
};

// The splash where the stream meets the ally. It is built from the same depth as the stream, but
// sits on the chest.
class AlchemistUltStreamSplash : public AlchemistUltStream {
public:
    using AlchemistUltStream::AlchemistUltStream;

    const ViewTransform* getTransform(ViewTransformProvider&) override {
        if (!_cast.active)
            return nullptr;
        const ViewPosition to = _target.anchors().chest;
        moveToNozzle(to);
        // The direction must be taken while the transform is still at the nozzle; once it is moved
        // onto the chest there is no distance left to take it from. The move keeps the depth in
        // tz.
        _m.directTo(to.x, to.y);
        _m.moveTo({to.x, to.y, _m.tz});
        return &_m;
    }
};

/// Channels into the ally with the highest attack. The cast is free; the channel drains the energy.
struct AlchemistUlt : SkillScript {
    // The skill needs full energy although the cast costs nothing, and it also needs another
    // living ally to channel into.
    void initSkillConditions(Skill& skill, Hero& hero) override {
        skill.addCondition(hero.canUseSkills);
        skill.addFullEnergyCondition();
        waiveCost(hero);

        auto& allies = Context::make<PrimeRange>(hero.engine->timeline, hero.body, 5000);
        // The range is filled when the battle starts, from the team as it stands then. The caster
        // is left out, so that he can't satisfy the condition himself.
        hero.engine->addStartListener([&allies, &hero] {
            for (Hero* ally : hero.team->heroes) {
                if (ally == &hero)
                    continue;
                // A dead ally has to leave the range, or the condition would still hold after the
                // last one fell.
                ally->onDie.add([&allies, ally] { allies.removeObject(ally->body); });
                allies.addObject(ally->body);
            }
        });
        skill.addCondition([&allies] { return allies.isOccupied(); }, allies.onOccupied, "allyTeamRange");
    }

    static void waiveCost(Hero& hero) {
        if (sinceVersion(131)) {
            // From this version on the cost of the ultimate has a hook of its own, so other energy
            // losses are not touched.
            hero.hooks.burnUltEnergy.add([](int& cost) { cost = 0; });
            return;
        }
        // Older versions recognise the cost by its amount alone: a loss equal to the default
        // maximum becomes zero, while a channel tick of 5 passes through.
        hero.hooks.decreaseEnergy.add([](EnergyModifyValue& loss) {
            if (loss.value == HeroStats::DEFAULT_MAX_ENERGY)
                loss.value = 0;
        });
    }

    void startCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.block(hero.canWalk);
        if (sinceVersion(122))
            hero.adjustToTarget();
        cast.block(hero.skills->canCastManual);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        // The channel lives on this energy, so it is topped up before the first drain.
        hero.increaseEnergy(HeroStats::DEFAULT_MAX_ENERGY, &cast);
        // The caster ranks behind every other hero, so he comes out first only when nobody else is
        // left, and then no channel is opened.
        const auto stronger = [&hero](Hero& a, Hero& b) {
            return &a != &hero &&
                   (&b == &hero || a.updatedStats().physicalAttack > b.updatedStats().physicalAttack);
        };
        cast.allyTeam->fit(cast, stronger, 1);
        if (cast.getNextAllyOnceOrStop() && cast.target != &hero)
            channel(cast, *cast.target);
    }

    // Three things can end the channel: the energy runs out, the skill's duration passes, or the
    // ally's effect is removed. Whichever comes first takes the other end down too.
    static void channel(SkillCast& cast, Hero& ally) {
        Hero& hero = cast.caster();
        cast.block(hero.skills->canCast);
        auto& data = cast.behavior.emplace<AlchemistUltData>(hero, ally);
        data.effect = cast.effect("AlchemistUlt", {cast.primeValue(), cast.secondaryValue()}, Fx::FX3);
        cast.complexFx(makeFx<AlchemistUltStream>(hero, ally, cast), Fx::FX1, {}, 1000);
        cast.complexFx(makeFx<AlchemistUltStreamSplash>(hero, ally, cast), Fx::FX2, {}, 1000);
        if (!data.effect)
            return;

        // Effects go to the selected hero, so the selection moves from the ally to the caster
        // before his own effects are applied.
        cast.select(&hero);
        cast.applyEffect("slideback", 0.3, -1, {ally.position(), 60, 0.3}, Fx::NONE);
        // The effect gets a bare pointer into the cast's behavior data, so it must not outlive the
        // cast; the stop handler below disposes of it.
        data.selfEffect = cast.effect("AlchemistUltSelf", {&data}, Fx::NONE);
        cast.addOnStop({&data, &AlchemistUltData::dispose});
        cast.deferredAction(cast.skill->duration, {&cast, &SkillCast::stop});
    }
};

/// The ally's end of the channel. Parameters: the attack bonus, and the heal per second.
struct EffectAlchemistUlt : EffectScript {
    static constexpr double HASTE = 1.3;
    static constexpr double TICK_DELAY = 0.5;

    // Parameters are read in member order, which must match the order in which channel() passes
    // them.
    int physicalAttack = effect.readParamInt();
    // Kept as a double so that halving it in tick() keeps the fraction.
    double healPerSecond = effect.readParamInt();
    int tickNum = 0;

    explicit EffectAlchemistUlt(Effect& owner) : EffectScript(owner) {
        effect.hooks.updateHeroStats = [this](HeroStats& stats) { stats.physicalAttack += physicalAttack; };
        // Losing this effect stops the cast, whose stop handler then releases the alchemist as
        // well.
        effect.hooks.removed = {&cast, &SkillCast::stop};
        target().speed.flatMultiply(HASTE, &effect);
        target().skills->castSpeed.flatMultiply(HASTE, &effect);
        tick();
    }

    // The constructor makes the first call, so healing starts at once and repeats every half
    // second until the effect is disposed of. With 7 per second the ticks heal (7 + 1) / 2 = 4 and
    // then 3.5 cut to 3, together 7.
    void tick() {
        // Odd ticks round up, so that each pair heals a whole second's worth.
        target().heal(skillInt((healPerSecond + ++tickNum % 2) / 2), cast);
        effect.deferredActionIfNotDisposed(TICK_DELAY, {this, &EffectAlchemistUlt::tick});
    }
};

/// The alchemist's end of the channel, which holds him and drains his energy.
struct EffectAlchemistUltSelf : EffectScript {
    static constexpr double BURN_ENERGY_PER_TICK = 5;
    static constexpr double TICK_DELAY = 0.04;

    AlchemistUltData& data = *effect.readParam<AlchemistUltData*>();

    // The first 5 energy go immediately. If nothing else changed the energy, 1000 would last for
    // 199 further ticks, or 7.96 seconds.
    explicit EffectAlchemistUltSelf(Effect& owner) : EffectScript(owner) {
        Hero& hero = target();
        effect.block(hero.skills->canCastManual, hero.skills->canCast, hero.canWalk, hero.canMove);
        hero.decreaseEnergy(BURN_ENERGY_PER_TICK, &cast);
        planTick();
    }

    void planTick() { effect.deferredActionIfNotDisposed(TICK_DELAY, {this, &EffectAlchemistUltSelf::tick}); }

    // Drains first and checks afterwards, so the tick that reaches zero closes both ends and plans
    // no successor. Otherwise the alchemist is turned to the ally again, since their order on the
    // line may have changed.
    void tick() {
        target().decreaseEnergy(BURN_ENERGY_PER_TICK, &cast);
        if (target().state->energy > 0) {
            target().setCurrentDirection(data.getDirection());
            planTick();
        } else {
            data.dispose();
        }
    }
};

// Picks the enemy with the highest current armor, buffs included, at the moment of the cast; the
// reduction is applied when the shot hits. A prime value of 30 becomes an armor buff of -30.
struct AlchemistArmorDebuff : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->fit(
            cast, [](Hero& a, Hero& b) { return a.updatedStats().armor > b.updatedStats().armor; }, 1);
        if (!cast.getNextTargetOrStop())
            return;
        shootAt(cast, *cast.target, [](SkillCast& cast) {
            cast.effect("buff", {HeroStats::buff("armor", -cast.primeValue())}, Fx::FX1);
        });
    }
};

/// Lobs a flask at the spot where the nearest enemy stands.
struct AlchemistHealPrevent : SkillScript {
    double velocity = 500;
    double timefix = 0.3;

    void tuning(const Tuning& field) override {
        field("velocity", velocity);
        field("timefix", timefix);
    }

    void applyCast(SkillCast& cast) override {
        Hero* enemy = nearestEnemyOrStop(cast);
        if (!enemy)
            return;
        // One flight time drives both the picture and the blow, so the flask lands when its effect
        // does.
        const double time = flightTime(cast, enemy->position(), velocity, timefix);
        cast.complexFx(makeFx<BallisticBullet>(time, 125, cast.caster(), *enemy, cast.skill), Fx::BULLET, {},
                       time);
        delayedBlow(cast, *enemy, time, projectileFall);
    }

    // Victims are gathered around the landing spot only now, so an enemy who has walked out of the
    // area is spared and one who has walked in is caught.
    static void projectileFall(SkillCast& cast, const Aim& aim) {
        cast.enemyArea->inArea(cast, aim.position, cast.skill->area);
        cast.effect("AlchemistHealPrevent");
    }
};

// Caps every hp change at zero: a heal of 50 becomes 0, while damage of -30 stays -30.
struct EffectAlchemistHealPrevent : EffectScript {
    explicit EffectAlchemistHealPrevent(Effect& owner) : EffectScript(owner) {
        target().hooks.modifyHp.addFor(effect, [](int& change) { change = std::min(change, 0); });
    }
};

struct AlchemistPassive : SkillScript {
    void initCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        cast.applyEffect("AlchemistPassive", -1, -1, {cast.primeValueInt(), cast.secondaryValueInt()},
                         Fx::FX1);
    }
};

/// Sharpens the bearer's aim while the alchemist is in the battle.
struct EffectAlchemistPassive : EffectScript {
    // Read in the order in which AlchemistPassive passes them: crit chance from the prime value,
    // antidodge from the secondary.
    int critChance = effect.readParamInt();
    int antidodge = effect.readParamInt();

    explicit EffectAlchemistPassive(Effect& owner) : EffectScript(owner) {
        effect.hooks.updateHeroStats = [this](HeroStats& stats) {
            stats.physicalCritChance += critChance;
            stats.antidodge += antidodge;
        };
        // Tied to the caster's removal rather than to the removal of the bearer, who may be
        // another hero.
        cast.caster().onRemove.add({&effect, &Effect::cancel});
    }
};

} // namespace

// Skills and effects are registered separately, so one name may serve for both. The effect names
// must equal the strings that the skills above pass when they apply them.
void registerAlchemistScripts(ScriptTable& table) {
    table.skill<AlchemistArmorDebuff>("AlchemistArmorDebuff");
    table.skill<AlchemistHealPrevent>("AlchemistHealPrevent");
    table.skill<AlchemistPassive>("AlchemistPassive");
    table.skill<AlchemistUlt>("AlchemistUlt");
    table.effect<EffectAlchemistHealPrevent>("AlchemistHealPrevent");
    table.effect<EffectAlchemistPassive>("AlchemistPassive");
    table.effect<EffectAlchemistUlt>("AlchemistUlt");
    table.effect<EffectAlchemistUltSelf>("AlchemistUltSelf");
}

} // namespace velmora::battle
