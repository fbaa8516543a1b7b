// A faceless mimic whose ultimate is whichever ultimate another hero of the battle cast last.

#include "base/strings.h"
#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// Remembers the last ultimate that another hero cast, and casts it as its own at the level of its own.
struct UltSpellStealer : SkillScript {
    BattleSkillDescription* description = nullptr;
    // Follows each new ultimate seen in the battle, while `selectedUltSkill` is fixed when a cast
    // starts. Without the second pointer, another hero's ultimate could change the copy halfway
    // through.
    Skill* lastUltSkill = nullptr;
    Skill* selectedUltSkill = nullptr;
    SignalNotifier<>* onHasSkillToCast = nullptr;

    void initSkillConditions(Skill& skill, Hero& hero) override {
        lastUltSkill = selectedUltSkill = nullptr;
        description = nullptr;
        onHasSkillToCast = &Context::make<SignalNotifier<>>("UltSpellStealer.onHasSkillToCast");
        skill.addCondition(hero.canUseSkills);
        skill.addCondition(hero.canUseMagic);
        skill.addFullEnergyCondition();
        skill.addCondition([this] { return hasSkillToCast(); }, *onHasSkillToCast, "hasSkillToCast");
    }

    bool hasSkillToCast() const { return lastUltSkill != nullptr; }

    void initCast(SkillCast& cast) override {
        // Must be set before an ultimate is reported, because `onUltCasted` compares with it.
        // Until another hero casts one, there is nothing to copy and the condition keeps this
        // skill from being cast.
        description = cast.skill;
        lastUltSkill = nullptr;
        Hero& stealer = cast.caster();
        for (Hero* enemy : stealer.enemyTeam->heroes)
            enemy->hooks.castSkill.add({this, &UltSpellStealer::onUltCasted}, 1);
        for (Hero* ally : stealer.team->heroes)
            if (ally != &stealer)
                ally->hooks.castSkill.add({this, &UltSpellStealer::onUltCasted}, 1);
    }

    void onUltCasted(SkillCast& value) {
        const BattleSkillDescription& skill = *value.skill;
        Hero& caster = value.caster();
        // Passes over skills that cannot be cast by hand, skills with the same behaviour as this
        // one, so that a mimic never copies a mimic, and casters who bear the restricting effect.
        if (!skill.manualCastAvailable || skill.behavior == description->behavior ||
            caster.getEffect("UltCopyRestriction"))
            return;
        if (BattleLog::doLog())
            BattleLog::logString(concat("Faceless chose ", caster.desc->heroId));
        // The cast gives only a description, so the caster's `Skill` is looked up by its tier;
        // `startStolenUlt` needs it to create a cast. It is stored before the signal, since the
        // condition reads it.
        lastUltSkill = caster.skills->getSkillByTier(skill.tier);
        onHasSkillToCast->fire();
    }

    void startCast(SkillCast& cast) override {
        cast.fxOn(cast.caster(), Fx::FX1);
        cast.block(cast.caster().skills->canCast);
        selectedUltSkill = lastUltSkill;
    }

    void applyCast(SkillCast& cast) override {
        if (!selectedUltSkill)
            return;
        Hero& stealer = cast.caster();
        // From version 126 the copy starts after 0.6 seconds and its own end brings this cast to a
        // close. Below that the times are fixed: the look changes at once, the copy starts at 1,
        // the effect plays at 4.5 and the cast stops at 4.7.
        if (sinceVersion(126)) {
            cast.deferredAction(0.6, {this, &UltSpellStealer::startStolenUlt});
            cast.block(stealer.canWalk);
        } else {
            stealer.viewProxy->setAsset({.hero = selectedUltSkill->desc->hero});
            cast.deferredDisplayAction(4.5, {this, &UltSpellStealer::switchBackEffect});
            cast.deferredAction(1, {this, &UltSpellStealer::startStolenUlt});
            cast.deferredUninterruptedAction(4.7, {this, &UltSpellStealer::switchBack});
        }
        cast.addOnStop({this, &UltSpellStealer::onStop});
    }

private:
    /// The copy runs on a cast of the stealer's own, at the level that the stealer's ultimate gives.
    void startStolenUlt(SkillCast& cast) {
        Hero& stealer = cast.caster();
        const BattleSkillDescription& stolen = *selectedUltSkill->desc;
        // The new cast has the stolen skill but the stealer as its caster. Its description is
        // replaced by the levelled copy before the stolen script runs, because scripts read their
        // numbers from `cast.skill`. The original description stays as it was for its owner.
        SkillCast& proxy = SkillCast::create(selectedUltSkill, stealer);
        BattleSkillDescription& copy = stolen.replicateWithLevel(cast.primeValueInt());
        copy.behaviorProvider = stolen.behaviorProvider;
        proxy.skill = &copy;
        const Animation animation = skillByTier(stolen.tier);
        if (!sinceVersion(142))
            stealer.setAnimation(animation);
        // Kept on the stealer's own cast, where `castStolenUlt` and `onStop` look for it.
        cast.behavior.emplace<SkillCast*>(&proxy);
        scriptOf(stolen).startCast(proxy);
        if (sinceVersion(142)) {
            stealer.viewProxy->setAsset({.hero = stolen.hero});
            stealer.setAnimation(animation);
        }
        // Keeps the stolen skill's own gap between its start and its effect, counted on the
        // stealer's cast.
        cast.deferredAction(stolen.animationDelay, {this, &UltSpellStealer::castStolenUlt});
        if (sinceVersion(126))
            proxy.addOnStop({this, &UltSpellStealer::onProxyStop});
    }

    void castStolenUlt(SkillCast& cast) {
        SkillScript& script = scriptOf(*selectedUltSkill->desc);
        // Some scripts do all their work in `startCast`, so this step is run only where the script
        // has it.
        if (script.has.applyCast)
            script.applyCast(*cast.behavior.get<SkillCast*>());
    }

    /// The stealer's ultimate ends a moment after the copy's cast, or whatever it has begun since.
    void onProxyStop(SkillCast& proxy) { proxy.deferredUninterruptedAction(0.7, stopHost); }

    /// Whatever the stealer casts by then, normally its own ultimate.
    static void stopHost(SkillCast& proxy) { proxy.caster().skills->stopCurrentSkillCast(); }

    void onStop(SkillCast& cast) {
        Hero& stealer = cast.caster();
        if (!sinceVersion(126)) {
            stealer.viewProxy->setAsset({});
            return;
        }
        // There is no copy yet if the cast is stopped in its first 0.6 seconds, and then only the
        // look is dealt with. Otherwise the copy must be stopped along with its host, or it would
        // run on without it.
        if (SkillCast** proxy = cast.behavior.find<SkillCast*>()) {
            (*proxy)->stop();
            cast.behavior.clear();
        }
        switchBackEffect(cast);
        // The look returns 0.2 seconds after the effect that covers the change. The cast has
        // stopped by then, so the action must be an uninterrupted one.
        if (sinceVersion(127))
            cast.deferredUninterruptedAction(0.2, {this, &UltSpellStealer::switchBackAsset});
    }

    void switchBack(SkillCast& cast) { cast.stop(); }
    void switchBackEffect(SkillCast& cast) { cast.fxOn(cast.caster(), Fx::FX2); }

    void switchBackAsset(SkillCast& cast) {
        Hero& stealer = cast.caster();
        // A stealer that has died in the meantime keeps the look it has.
        if (!stealer.isDead())
            stealer.viewProxy->setAsset({});
    }
};

} // namespace

void registerSpellStealerScripts(ScriptTable& table) {
    table.skill<UltSpellStealer>("UltSpellStealer");
}

} // namespace velmora::battle
