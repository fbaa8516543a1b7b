// A support who makes critical hits count, and shields her side from stuns and curses.

#include "base/strings.h"
#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Weakens one enemy's armour, follows up the side's physical critical hits, raises crit chance and
// puts a barrier over the team. The skill scripts pick targets and pass their numbers on as effect
// parameters; the effect scripts read these when they are built and then work through hooks. The
// ident constants tie the two halves together: a skill applies an effect by the same ident under
// which the table registers its script.
constexpr const char* ULT = "Hero500MUlt";
constexpr const char* CRIT_DAMAGE_MULTIPLIE_PASSIVE = "Hero500MCritMultiplie";
constexpr const char* CRIT_ATTACK_TARGET = "Hero500MCritAttackTarget";
// Shared by the barrier's screening and by the cleansing at its cast, so a tag added here changes
// both.
const std::vector<SkillTag> counteredTags = {SkillTag::STUN, SkillTag::CURSE};

struct Hero500MAutoAttack : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyArea->nearest(cast, cast.caster().position());
        // A skill without a prime still takes its target but deals no damage.
        if (cast.getNextTargetOrStop() && cast.skill->prime)
            cast.primeDamage();
    }
};

/// Breaks the armour of the enemy that starts nearest, while the caster lives.
struct Hero500MArmorDebuff : SkillScript {
    void initCast(SkillCast& cast) override {
        if (!nearestEnemyOrStop(cast))
            return;
        // The buff is negative: a prime value of 40 takes 40 armour away.
        Effect* debuff = cast.effect("buff", {HeroStats::buff("armor", -cast.primeValue())}, Fx::FX1);
        cast.caster().onDie.add([debuff] {
            if (debuff)
                debuff->cancel();
        });
    }
};

struct Hero500MCritAttackBonus : SkillScript {
    void initCast(SkillCast& cast) override {
        cast.applyTeamEffect(*cast.caster().team, CRIT_ATTACK_TARGET, -1, {cast.primeValueInt()});
    }
};

/// Follows every physical critical hit of the side with a hit that nothing reduces.
struct EffectHero500MCritAttackTarget : EffectScript {
    int additionalDamage = effect.readParamInt();

    explicit EffectHero500MCritAttackTarget(Effect& effect) : EffectScript(effect) {
        for (Hero* ally : TeamEffect::from(effect).targetTeam->heroes)
            ally->hooks.dealDamage.add({this, &EffectHero500MCritAttackTarget::onDealDamage});
    }

    void onDealDamage(DamageValue& damage) {
        if (!damage.crited || damage.type != DamageType::PHYSICAL)
            return;
        // The victim is copied out now because the damage reference need not outlive this hook.
        // The follow-up is DOT, so it fails the PHYSICAL test above and cannot set off another
        // one.
        damage.source->deferredAction(0, [this, victim = damage.currentTarget](SkillCast& source) {
            victim->typeDamage(additionalDamage, source, DamageType::DOT);
        });
    }
};

/// Raises the crit chance of the allies that have some.
struct Hero500MCritMultiplie : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        const int value = cast.primeValueInt();
        while (cast.getNextTargetOnce()) {
            // Allies with no crit chance are passed over: with a value of 150, a chance of 200
            // becomes 350, while 0 stays 0.
            if (cast.target->updatedStats().physicalCritChance != 0)
                cast.target->updateEffectDuration(cast, CRIT_DAMAGE_MULTIPLIE_PASSIVE, cast.skill->duration,
                                                  -1, {value}, Fx::FX2);
        }
        cast.fxOn(cast.caster(), Fx::FX1);
    }
};

struct EffectHero500MCritMultiplie : EffectScript {
    int prime = effect.readParamInt();

    explicit EffectHero500MCritMultiplie(Effect& effect) : EffectScript(effect) {
        effect.hooks.updateHeroStats = [this](HeroStats& stats) { stats.physicalCritChance += prime; };
        // Tied to the caster's death, so the bonus can end while its bearer lives on.
        cast.caster().onDie.add({&effect, &Effect::cancel});
    }
};

/// Refuses stuns and curses until the side has taken its capacity in damage, none of which it stops.
struct EffectHero500MUlt : EffectScript {
    AbsorbPool capacity{effect.readParamInt()};
    // Read after the capacity, in the order the ult passes them. Null means that absorbed damage
    // heals nobody.
    BattleSkillDescription* modifier = effect.readParamOr<BattleSkillDescription*>(nullptr);

    explicit EffectHero500MUlt(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyEffect = {this, &EffectHero500MUlt::screen};
        effect.hooks.applyDamage = {this, &EffectHero500MUlt::count};
    }

    void screen(Effect& incoming) {
        const std::string ident = toLower(incoming.ident);
        const SkillCast& source = *incoming.skillCast;
        const bool isHostile = source.hero && source.skill && !effect.sameTeam(source.hero);
        // Effects named stun or curse are refused whoever cast them, even an ally. Others must
        // come from a hero of the other side and from a skill that matches the tags, so a tagged
        // skill of an ally passes.
        if (ident == "stun" || ident == "curse" || (isHostile && source.skill->hasTags(counteredTags)))
            incoming.cancel();
    }

    // Only counts, and leaves the damage as it is. With 300 capacity left, a hit of 500 counts as
    // 300 and ends the barrier; a hit of exactly 300 ends it too. The heal is a percentage of the
    // counted part, not of the whole hit.
    void count(DamageValue& damage) {
        const int absorbed = std::min(capacity.hp, damage.resultValue);
        if (capacity.hp <= damage.resultValue)
            effect.dispose();
        if (modifier) {
            cast.caster().heal(cast.skillPrimeValue(*modifier) / 100 * absorbed, cast);
            cast.fxOn(cast.caster(), Fx::FX1, modifier);
        }
        capacity.hp = skillInt(static_cast<double>(capacity.hp) - absorbed);
    }
};

struct Hero500MUlt : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        const int capacity = cast.primeValueInt();
        Team& team = *cast.caster().team;
        // The older barrier goes first, so a recast starts with a fresh capacity instead of adding
        // to what was left.
        if (Effect* older = team.effects.getEffect(ULT))
            older->cancel();
        if (const Effect* barrier =
                cast.applyTeamEffect(team, ULT, cast.skill->duration, {capacity, modifier}))
            show(cast, *barrier);
        // The barrier screens only incoming effects, so those already present are removed here,
        // from the team's own list and then from each hero's. This happens even if no barrier was
        // applied.
        team.effects.removeEffectByTags(counteredTags);
        for (std::size_t i = 0; i < team.heroes.size(); ++i)
            team.heroes[i]->effects.removeEffectByTags(counteredTags);
        cast.stop();
    }

    static void show(const SkillCast& cast, const Effect& barrier) {
        auto& front = makeFx<TeamBarrierFx>(barrier, cast.caster().team->direction, 200);
        // Reads the pool on each call, so the display follows the capacity as hits use it up.
        if (const auto* script = barrier.script<EffectHero500MUlt>())
            front.progress = [script] { return script->capacity.progress(); };
        cast.complexFx(front, Fx::FX1, {}, 99999);
        cast.complexFx(front.back(), Fx::FX2, {}, 99999);
    }
};

} // namespace

void registerHero500MScripts(ScriptTable& table) {
    table.skill<Hero500MArmorDebuff>("Hero500MArmorDebuff");
    table.skill<Hero500MAutoAttack>("Hero500MAutoAttack");
    table.skill<Hero500MCritAttackBonus>("Hero500MCritAttackBonus");
    table.skill<Hero500MCritMultiplie>("Hero500MCritMultiplie");
    table.skill<Hero500MUlt>("Hero500MUlt");
    table.effect<EffectHero500MCritAttackTarget>(CRIT_ATTACK_TARGET);
    table.effect<EffectHero500MCritMultiplie>(CRIT_DAMAGE_MULTIPLIE_PASSIVE);
    table.effect<EffectHero500MUlt>(ULT);
}

} // namespace velmora::battle
