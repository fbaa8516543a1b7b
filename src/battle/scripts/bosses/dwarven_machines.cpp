// The clawbot, the drill and the golem.

#include "battle/scripts/bosses/boss_moves.h"

namespace velmora::battle {
namespace {

/// Grabs the nearest enemy and crushes it.
struct DwarfClawbotStun : SkillScript {
    SkillCast* skillCast = nullptr;

    void applyCast(SkillCast& cast) override {
        skillCast = &cast;
        cast.enemyTeam->nearest(cast, cast.caster().position());
        if (!cast.getNextTargetOnceOrStop())
            return;
        const BattleSkillDescription& skill = *cast.skill;
        // The total is shared among `hits` ticks, so `hits` must be above zero: 1000 over 4 hits
        // makes 250 each.
        const int damagePerTick = skillInt(cast.primeValue() / skill.hits);
        // Dividing by one more than `hits` and adding a little keeps an extra tick out. With 3
        // seconds and 4 hits the delay is 0.601: ticks fall at 0.601, 1.202, 1.803 and 2.404, and
        // a fifth would come at 3.005, after the end.
        const double delay = skill.duration / (skill.hits + 1.0) + 0.001;
        Hero& victim = *cast.target;
        cast.targetEffect(victim, "DwarfClawbotStun", skill.duration, -1, {delay, damagePerTick});
        cast.block(cast.caster().canWalk);
        cast.caster().adjustToTarget();
        stopCastAfter(cast, skill.duration);
        // The listener stays, so the death of anybody grabbed earlier ends a later grab too.
        victim.hooks.die.add([this] {
            // Taking the pointer out while reading it means that one cast is stopped at most once,
            // however many of these listeners fire.
            if (SkillCast* current = std::exchange(skillCast, nullptr))
                current->stop();
        });
    }
};

/// Held in the claw. Parameters: the time between ticks, and the damage of each.
struct EffectDwarfClawbotStun : EffectScript {
    static constexpr double ARM = 130;

    double delay = effect.readParamNumber();
    int damagePerTick = effect.readParamInt();
    bool extracted = false;
    Hero& held = target();
    Hero& clawbot = cast.caster();

    explicit EffectDwarfClawbotStun(Effect& effect) : EffectScript(effect) {
        // Ties the grab to the cast: when the cast is stopped, by its timer or by the victim's
        // death, the effect goes too, and its removal hook lets the hero out of the claw.
        cast.addOnStop({&effect, &Effect::remove});
        planTick();
        effect.hooks.removed = {this, &EffectDwarfClawbotStun::extract};
        holdBearer(effect);
        effect.block(held.canUseSkills, held.canBeTargeted, clawbot.skills->canCast);
        clawbot.onDie.add({&effect, &Effect::cancel});
        effect.deferredAction(0.2, {this, &EffectDwarfClawbotStun::moveTargetHero});
        effect.deferredAction(effect.getDurationLeft(), {this, &EffectDwarfClawbotStun::onStartExtract});
    }

    /// The effect has run its time.
    void onStartExtract() { extract(); }

    void planTick() {
        // A delay of zero or less means no ticks at all; without this test onTick() would keep
        // scheduling itself with no time passing.
        if (delay > 0)
            effect.deferredAction(delay, {this, &EffectDwarfClawbotStun::onTick});
    }

    void onTick() {
        held.setAnimation(Animation::HURT);
        // The next tick is planned before the damage, because the damage may kill the hero, and
        // the death listener then stops the cast and removes this effect.
        planTick();
        held.damageOverTime(damagePerTick, cast);
    }

    void moveTargetHero() {
        const double destination = clawbot.position() + ARM * clawbot.getCurrentDirection();
        // The speed is the remaining way divided by 0.1 seconds: from 500 to a destination of 430
        // it is -700. The y speed below likewise brings the hero towards the clawbot's height,
        // provided both have a view.
        held.moveTill(destination, {this, &EffectDwarfClawbotStun::onTargetMovementStop},
                      (destination - held.position()) / 0.1);
        const IBattleBodyProxy* from = scene().getBodyProxy(clawbot);
        if (IBattleBodyProxy* view = scene().getBodyProxy(held); view && from)
            view->setYSpeed((from->getViewPosition().y - view->getViewPosition().y) / (0.1 * 0.3), 0.1);
    }

    void onTargetMovementStop() {
        held.setVelocity(0);
        // From here on the hero is drawn at arm's length from the clawbot, whatever its own body
        // position is. The hook stays until extract() takes it off.
        held.hooks.getVisualPosition.add({this, &EffectDwarfClawbotStun::getHeroVisualPosition});
    }

    void getHeroVisualPosition(double& x) {
        // Two clawbots may hold each other, so this must not ask the other's hooks.
        if (!effect.disposed)
            x = clawbot.BattleBody::getVisualPosition() + ARM * clawbot.getVisualDirection();
    }

    void extract() {
        // Reached both from the timer and from the removal hook, so the flag lets just the first
        // call through. That call may come before the visual hook was added, if the grab ends
        // early.
        if (std::exchange(extracted, true))
            return;
        held.hooks.getVisualPosition.remove({this, &EffectDwarfClawbotStun::getHeroVisualPosition});
        // Makes the ranges drop the hero and take it up again where it now stands.
        held.canBeTargeted.block(this);
        held.body.onMove.fire(held.body);
        held.canBeTargeted.unblock(this);
    }
};

/// Plants itself where it first stops, and shakes the ground around it.
struct DwarfDrillAutoAttack : SkillScript {
    static constexpr double PLANTING = 104.0 / 60;

    SkillCast* initedSkillCast = nullptr;
    bool heroPosed = false;

    void initCast(SkillCast& cast) override {
        initedSkillCast = &cast;
        cast.caster().body.onMove.add({this, &DwarfDrillAutoAttack::onHeroMove});
    }

    void onHeroMove() {
        SkillCast& cast = *initedSkillCast;
        Hero& drill = cast.caster();
        // The order of the two tests matters: while the drill is moving the first one is true and
        // the exchange is not evaluated, so `heroPosed` is not used up before the drill has really
        // stopped.
        if (drill.body.vx() != 0 || std::exchange(heroPosed, true))
            return;
        drill.canBeMoved.block(&drill);
        drill.canWalk.block(&drill);
        drill.adjustToTarget();
        drill.canMove.block(&drill);
        drill.speed.multiply(0);
        const Idents control = captureEffects({"stun", "freeze", "silence", "blind", "StoneCage"});
        cast.targetEffect(drill, "ImmuneToEffect", PLANTING, -1, {control}, Fx::NONE);
        applyTrait(cast, "ImmuneToEffect", {Idents{"levitation", "ultGlutton"}});
        // These two blocks use the cast as their key and last until unblockHero() releases them
        // with the same key, 104/60 or about 1.73 seconds later. Those keyed by the drill itself
        // are not released here, which keeps it in place.
        drill.canUseSkills.block(&cast);
        drill.skills->canCast.block(&cast);
        drill.viewProxy->setAnimation(Animation::RUN, "_END");
        drill.body.onMove.remove({this, &DwarfDrillAutoAttack::onHeroMove});
        cast.deferredAction(PLANTING, [&drill](SkillCast& cast) { unblockHero(cast, drill); });
    }

    /// Planted, it may strike.
    static void unblockHero(SkillCast& cast, Hero& drill) {
        drill.canUseSkills.unblock(&cast);
        drill.skills->canCast.unblock(&cast);
    }

    void applyCast(SkillCast& cast) override {
        const Hero& drill = cast.caster();
        cast.sceneFx(drill.position(), Fx::FX2, &drill, drill.getVisualDirection(), -1000);
        // Once the effect has been shown, the hit follows about 0.18 seconds later as an
        // uninterrupted action. Its targets are chosen at that moment, not when the cast is
        // applied.
        cast.deferredUninterruptedAction(11.0 / 60, {this, &DwarfDrillAutoAttack::hit});
    }

    void hit(SkillCast& cast) {
        cast.enemyArea->inArea(cast, cast.caster().position(), cast.skill->area);
        cast.updateEffectDuration("freeze", cast.skill->duration, {0.5}, Fx::FX1);
        // The energy loss is ten times the secondary value: 25 takes away 250.
        cast.applyEffect("DecreaseEnergy", -1, -1, {skillInt(cast.secondaryValue() * 10)});
        cast.primeDamage();
    }
};

/// A lethal blow only breaks the golem. Unless `hits` more finish it within `duration`, it rises again.
struct EffectDwarfGolemPassive : EffectScript {
    static constexpr double RISING = 85.0 / 60;

    Hero& golem = target();
    bool solid = true;
    bool isResurrecting = false;
    /// The hits that the broken golem still takes.
    int customHealth = 0;

    explicit EffectDwarfGolemPassive(Effect& effect) : EffectScript(effect) {
        effect.hooks.takeDamage = {this, &EffectDwarfGolemPassive::takeDamage};
        golem.hooks.setAnimation.add([this](Animation& animation) {
            // While it is broken or rising, a request for the hurt animation is turned into the
            // default one, so that hits do not disturb its current look.
            if (!solid && animation == Animation::HURT)
                animation = Animation::DEFAULT;
        });
    }

    // Shared by destroy() and completeRessurection(), so that exactly the flags that were blocked
    // are released again.
    std::array<Disabler*, 4> brokenFlags() const {
        return {&golem.canBeTargetedByAliases, &golem.canUseSkills, &golem.canMove, &golem.canWalk};
    }

    void takeDamage(DamageValue& damage) {
        if (solid) {
            // An exactly lethal hit counts too: at 500 hp a blow of 500 or 900 is cut to 499, and
            // the golem breaks with 1 hp left.
            if (damage.resultValue >= golem.state->hp) {
                damage.resultValue = golem.state->hp - 1;
                destroy();
            }
        } else if (isResurrecting) {
            damage.resultValue = 0;
            damage.immune = true;
        } else if (customHealth = std::max(customHealth, 1) - 1; customHealth > 0) {
            cast.fxOn(golem, Fx::FX2);
            damage.resultValue = 0;
        } else {
            golem.showContainers.block(&golem);
        }
    }

    void destroy() {
        solid = false;
        for (Disabler* flag : brokenFlags())
            flag->blockByEffect(effect);
        golem.setVelocity(0);
        // Keyed by the effect, so that completeRessurection() can take away this factor and leave
        // other speed changes alone.
        golem.speed.multiply(0, &effect);
        customHealth = cast.skill->hits;
        const double duration = cast.skill->duration;
        effect.deferredAction(duration, {this, &EffectDwarfGolemPassive::startResurection});
        // Hands over a raw pointer to this script, from which the bar reads the remaining hits, so
        // the bar must not outlive it.
        cast.targetEffect(cast.caster(), "DwarfGolemDestroyedHealthProgress", duration, -1, {this}, Fx::FX1);
        const Effect* timer =
            cast.targetEffect(cast.caster(), "TimeProgressIncrease", duration, -1, {}, Fx::FX4);
        golem.viewProxy->setAsset(
            {.prefix = "ALT_", .doRemoveOnDeath = false, .doRemoveOnEnemyTeamEmpty = false});
        golem.setAnimation(Animation::SKILL1);
        if (timer)
            cast.complexFx(makeFx<OnHeroFx>(golem).disposeWithEffect(*timer), Fx::FX3, {}, 99999);
    }

    void startResurection() {
        // The timer also fires for a golem that was finished off in the meantime; a counter at
        // zero keeps that one from rising.
        if (solid || customHealth <= 0)
            return;
        // Set before the healing, so that hits during the 85/60 seconds of rising are voided and
        // the restored hp is kept.
        isResurrecting = true;
        golem.heal(cast.primeValue(), cast);
        effect.deferredAction(RISING, {this, &EffectDwarfGolemPassive::completeRessurection});
        golem.viewProxy->setAsset({.prefix = ""});
        golem.setAnimation(Animation::SKILL1);
    }

    void completeRessurection() {
        isResurrecting = false;
        solid = true;
        for (Disabler* flag : brokenFlags())
            flag->unblock(&effect);
        golem.adjustToTarget();
        golem.speed.remove(&effect);
    }
};

/// The bar of the hits that a broken golem still takes. Parameter: its `EffectDwarfGolemPassive*`.
struct EffectDwarfGolemDestroyedHealthProgress : EffectScript {
    using EffectScript::EffectScript;

    const EffectDwarfGolemPassive* parent = effect.readParam<EffectDwarfGolemPassive*>();

    std::optional<double> getVisibleProgress() const override {
        // Reads the live counter at each query: with 5 hits, two of them taken, the bar shows
        // three notches out of five.
        return EffectDurabilityByHit::NOTCH_VALUE * parent->customHealth;
    }
    std::optional<double> getVisibleProgressMaxValue() const override {
        return EffectDurabilityByHit::NOTCH_VALUE * cast.skill->hits;
    }
};

} // namespace

void registerDwarvenMachineScripts(ScriptTable& table) {
    table.skill<DwarfClawbotStun>("DwarfClawbotStun");
    table.skill<DwarfDrillAutoAttack>("DwarfDrillAutoAttack");
    table.effect<EffectDwarfClawbotStun>("DwarfClawbotStun");
    table.effect<EffectDwarfGolemDestroyedHealthProgress>("DwarfGolemDestroyedHealthProgress");
    table.effect<EffectDwarfGolemPassive>("DwarfGolemPassive");
}

} // namespace velmora::battle
