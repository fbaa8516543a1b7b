// A mystic who lifts enemies into the air and strikes them while they hang there.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// Lifts the three weakest enemies one after another, and stuns each as it falls.
struct OctoUlt : SkillScript {
    struct OctoUltData {
        // Enemies still to be lifted, the next one in front.
        std::vector<Hero*> heroes;
    };

    double delay = 0.3;
    double levitationDuration = 1;

    void tuning(const Tuning& field) override {
        field("delay", delay);
        field("levitationDuration", levitationDuration);
    }

    void applyCast(SkillCast& cast) override {
        (sinceVersion(154) ? cast.enemyTeam : cast.enemyArea)->minHp(cast, 3);
        OctoUltData queue;
        // The victims are settled here, once. The lifts then work from this list and not from the
        // cast's targets, which other steps select anew.
        while (cast.getNextTargetOnce())
            queue.heroes.push_back(cast.target);
        // lift() takes the front without a check, so it must not be planned for an empty queue.
        if (!queue.heroes.empty()) {
            cast.behavior.emplace<OctoUltData>(std::move(queue));
            cast.deferredUninterruptedAction(delay, {this, &OctoUlt::lift});
        }
        if (sinceVersion(126))
            cast.stop();
    }

    // Lifts one victim and plans the next. With the default delay, three enemies rise at 0.3, 0.6
    // and 0.9.
    void lift(SkillCast& cast) {
        std::vector<Hero*>& waiting = cast.behavior.get<OctoUltData>().heroes;
        // Refers to the hero and not to the slot in the list, so it outlives the erase below.
        Hero& victim = *waiting.front();
        waiting.erase(waiting.begin());
        cast.select(&victim);
        // A refused lift gives null: that enemy neither falls nor is stunned, but the next one
        // still gets its turn.
        if (Effect* levitation = cast.applyEffect("Levitation", levitationDuration, -1, {0.4}, Fx::FX2))
            levitation->onRemove.add([&cast, &victim] { fall(cast, victim); });
        cast.complexFx(makeFx<StaticMapFxBack>(victim, 0), Fx::FX1);
        if (!waiting.empty())
            cast.deferredUninterruptedAction(delay, {this, &OctoUlt::lift});
    }

    // By now the cast's target may be a later victim: with the defaults the first falls at 1.3,
    // after the third was lifted at 0.9. So only the team is read from it, and the stun goes to
    // the victim passed in.
    static void fall(SkillCast& cast, Hero& victim) {
        // Behind a barrier against stuns there is not even a roll.
        if (cast.target && !cast.target->team->effects.hasEffectWithName("Hero500MUlt"))
            cast.targetEffect(victim, "Stun", cast.skill->duration, cast.getHitrate(), {}, Fx::COMMON);
    }
};

struct OctoPassive : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }
    void initCast(SkillCast& cast) override {
        // The modifier may be null here; the effect reads it as an optional parameter and then
        // strikes without healing.
        cast.applyTeamEffect(*cast.caster().enemyTeam, "OctoPassive", -1, {modifier}, true);
    }
};

/// Strikes each unit of its team at the top of a lift, whoever lifted it; a roll may double the strike.
struct EffectOctoPassive : EffectScript {
    BattleSkillDescription* modifier = effect.readParamOr<BattleSkillDescription*>(nullptr);

    explicit EffectOctoPassive(Effect& owner) : EffectScript(owner) {
        // The passive ends with the death of its caster, though it hangs on the other team.
        cast.caster().onDie.add({&effect, &Effect::dispose});
        effect.hooks.applyEffect = [this](Effect& incoming) {
            // The lift has no script yet, so look again within this instant.
            if (incoming.ident == "Levitation" && !incoming.disposed)
                incoming.deferredAction(0, [this, &incoming] { react(incoming); });
        };
    }

    void react(const Effect& levitation) {
        // The name alone does not prove the script, so a lift without one is left alone. The
        // passive is checked too, because this call was planned on the lift and can come after the
        // passive has ended.
        const auto* lift = levitation.script<EffectLevitation>();
        if (effect.disposed || !lift)
            return;
        // The floor keeps the first delay below from being negative. A high point at 0.4 shows the
        // picture at 0.3 and strikes at 0.5.
        const double top = std::max(lift->highPointTime, 0.1);
        Hero& victim = *levitation.target;
        // Rolled once, ahead of time, so that the picture and the strike agree.
        const bool doubled = victim.rollHitrate(cast.getHitrate());
        effect.deferredActionIfNotDisposed(top - 0.1, [this, &victim, doubled] {
            cast.sceneFx(victim.position(), doubled ? Fx::FX2 : Fx::FX1, &victim);
        });
        // Planned on the passive and not on the lift, so a lift that ends early does not call the
        // strike off.
        effect.deferredActionIfNotDisposed(top + 0.1, [this, &victim, doubled] { strike(victim, doubled); });
    }

    void strike(Hero& victim, bool doubled) {
        cast.select(&victim);
        const int dealt = cast.primeDamageCurrentMultiply(victim, doubled ? 2 : 1);
        // The heal is a percentage of the damage really dealt: 20 percent of 300 gives 60, and a
        // strike that deals nothing heals nothing.
        if (modifier && dealt > 0) {
            cast.caster().heal(cast.skillPrimeValue(*modifier) / 100 * dealt, cast);
            cast.fx(Fx::FX1, modifier);
            cast.fxOn(cast.caster(), Fx::FX1, modifier);
        }
    }
};

struct OctoShield : SkillScript {
    void applyCast(SkillCast& cast) override {
        const EffectParams params{cast.primeValue(), cast.secondaryValue() * 10};
        // The effect goes to the selected target, so the caster has to select himself first.
        cast.select(&cast.caster());
        cast.updateEffectDuration("OctoShield", cast.skill->duration, params, Fx::FX1);
    }
};

/// Blocks physical hits by chance, and turns each block into energy.
struct EffectOctoShield : EffectScript {
    // This and the next field take the parameters in the order in which OctoShield lists them, so
    // their declarations must not be swapped.
    double chancePercent = effect.readParamNumber();
    double energyBuff = effect.readParamNumber();

    explicit EffectOctoShield(Effect& effect) : EffectScript(effect) {
        effect.keepHeroDirection = true;
        effect.hooks.applyDamage = {this, &EffectOctoShield::tryBlock};
        effect.hooks.removed = [this](Hero& bearer) { cast.fxOn(bearer, Fx::FX2); };
    }

    void tryBlock(DamageValue& damage) {
        // A chance of 30 blocks on rolls from 1 to 30, and 100 blocks on all. The negated
        // comparison also lets the hit through if the chance is not a number.
        if (damage.type != DamageType::PHYSICAL || !(chancePercent >= randomInt(1, 100)))
            return;
        cast.fxOn(target(), Fx::FX1);
        scene().displayEvent(BattleTextEvent{&target(), "block"});
        damage.resultValue = 0;
        if (energyBuff != 0)
            target().applyBonusEnergy(energyBuff, cast, true);
    }
};

/// Lifts the nearest enemy, carries it to the middle of its team and drops it on its allies.
struct TelekinesisThrow : SkillScript {
    // Time for the rise and again for the carrying. With the 0.2 of hanging still, 0.67 + 0.67 +
    // 0.2 is the 1.54 that the levitation lasts, so these numbers must change together.
    static constexpr double LEG = 0.67;

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearest(cast, cast.caster().position());
        if (!cast.getNextTargetOnceOrStop())
            return;
        cast.complexFx(onGround(*cast.target), Fx::FX2);
        // An enemy who cannot be lifted is not thrown either, and the cast ends here.
        if (cast.applyEffect("Levitation", 1.54, -1, {LEG}))
            cast.deferredAction(LEG, {this, &TelekinesisThrow::carry});
        else
            cast.stop();
    }

    void carry(SkillCast& cast) {
        Hero& victim = *cast.target;
        // From version 152 a victim who died during the rise is left where it is.
        if (sinceVersion(152) && victim.isDead()) {
            cast.stop();
            return;
        }
        // Covers the distance to the centre in exactly one leg: 134 away gives a velocity of 200.
        // The centre is read once, so later moves of the team do not bend the path.
        victim.setVelocity((victim.team->getCenter() - victim.position()) / LEG);
        then(cast, LEG, {this, &TelekinesisThrow::halt});
    }

    void halt(SkillCast& cast) {
        // The velocity would otherwise last beyond the leg and carry the victim past the centre.
        cast.target->setVelocity(0);
        then(cast, 0.2, {this, &TelekinesisThrow::drop});
    }

    void drop(SkillCast& cast) {
        cast.enemyArea->inAreaAround(cast, cast.target, cast.skill->area);
        cast.primeDisable({}, Fx::FX3);
        cast.primeDamage();
        cast.stop();
    }

    // From version 101 the steps that follow the start of the carrying are planned as
    // uninterrupted ones.
    static void then(SkillCast& cast, double delay, const CastStep& step) {
        sinceVersion(101) ? cast.deferredUninterruptedAction(delay, step) : cast.deferredAction(delay, step);
    }

    static IViewTransformProviderBehavior& onGround(const Hero& hero) {
        // Placed anew from the hero's anchor at each call, so the picture stays under a hero who
        // moves.
        return frameFx([&hero](ViewTransform& m, const ViewTransformProvider&) {
            m.moveTo(hero.anchors().ground + ViewPosition{0, 0, 20});
            return true;
        });
    }
};

} // namespace

void registerOctoScripts(ScriptTable& table) {
    table.skill<OctoPassive>("OctoPassive");
    table.skill<OctoShield>("OctoShield");
    table.skill<OctoUlt>("OctoUlt");
    table.skill<TelekinesisThrow>("TelekinesisThrow");
    table.effect<EffectOctoPassive>("OctoPassive");
    table.effect<EffectOctoShield>("OctoShield");
}

} // namespace velmora::battle
