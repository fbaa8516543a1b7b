// Skills and effects that belong to no one family; the data gives them to several heroes.

#include "battle/scripts/common/common.h"
#include "battle/scripts/heroes/immunity_while_in_cast.h"

namespace velmora::battle {
namespace {

/// Burns energy of the enemy that stands furthest away.
struct FurthestAoeBurnEnergy : SkillScript {
    void applyCast(SkillCast& cast) override {
        if (furthestEnemyOrStop(cast)) {
            cast.fx(Fx::FX2);
            // The data's value is scaled by ten before it is passed on: 12.5 gives 125.
            cast.applyEffect("DecreaseEnergy", -1, cast.getHitrate(), {skillInt(cast.primeValue() * 10)});
        }
    }
};

/// Lowers a stat of the nearest enemy and, if that lands, sets it burning.
struct NearestDotDebuff : SkillScript {
    std::string statName;

    void tuning(const Tuning& field) override { field("statName", statName); }
    void applyCast(SkillCast& cast) override {
        // The order of the tests matters: without an enemy nothing is applied, and a debuff that
        // does not land yields null, so no burning follows. The data holds a positive amount, and
        // the sign is turned here: 30 lowers the stat by 30.
        if (nearestEnemyOrStop(cast) &&
            cast.effect("Buff", {HeroStats::buff(statName, -cast.secondaryValue())}))
            cast.primeDot();
    }
};

/// Hits the nearest enemy and heals the weakest ally by the damage dealt.
struct StealHpToTeammate : SkillScript {
    struct SkillDataStealHp {
        Hero* enemy;
        Hero* teammate;
    };

    // Both heroes are chosen at the start, and `applyCast` uses this pair without choosing again.
    // The enemy is kept in a local because picking the ally replaces `cast.target`.
    void startCast(SkillCast& cast) override {
        Hero* enemy = nearestEnemyOrStop(cast);
        if (!enemy)
            return;
        cast.allyTeam->minHpRelative(cast);
        if (!(sinceVersion(97) ? cast.getNextAllyOnceOrStop() : cast.getNextTargetOnceOrStop()))
            return;
        cast.behavior.emplace<SkillDataStealHp>(SkillDataStealHp{enemy, cast.target});
        cast.fxOn(*enemy, Fx::FX1);
        cast.fxOn(*cast.target, Fx::FX2);
    }

    void applyCast(SkillCast& cast) override {
        // Nothing is stored when either choice failed, and then there is neither damage nor
        // healing. Otherwise the damage comes first, since its result is the amount healed: 120
        // dealt heals 120.
        if (const auto* chosen = cast.behavior.find<SkillDataStealHp>())
            chosen->teammate->heal(cast.primeDamageCurrent(*chosen->enemy), cast);
    }
};

struct BurstingShield : SkillScript {
    void initCast(SkillCast& cast) override {
        // The order must match the order in which `EffectBurstingShield` reads its parameters:
        // reach, share, pool. The share is a percentage in the data, so 40 becomes 0.4.
        cast.selfEffect("BurstingShield",
                        {cast.skill->area, cast.secondaryValue() / 100, cast.primeValueInt()});
    }
};

/// Swallows a share of all magic damage, and bursts on the enemies around each time that it runs over.
struct EffectBurstingShield : EffectScript {
    // Members are initialised in the order of their declaration, and each one reads the next
    // parameter. Moving one of these three lines would mix up the values.
    double distance = effect.readParamNumber();
    double absorbeRate = std::min(effect.readParamNumber(), 1.0);
    AbsorbPool pool{effect.readParamInt()};

    explicit EffectBurstingShield(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyDamage = {this, &EffectBurstingShield::absorb};
    }

    std::optional<double> getVisibleProgress() const override { return 1 - pool.progress(); }

    // With a pool of 500 and a share of 0.5, magic damage of 300 loses 150 and leaves 350 in the
    // pool. With only 100 left, the same hit loses just those 100, so 200 goes through, and the
    // pool is back at 500.
    void absorb(DamageValue& damage) {
        if (damage.type != DamageType::MAGIC)
            return;
        int absorbed = skillInt(damage.resultValue * absorbeRate);
        // A pool that exactly covers the share drops to 0 without a burst; the next hit with a
        // share above 0 sets it off.
        if (pool.hp < absorbed) {
            cast.fxOn(cast.caster(), Fx::FX2);
            cast.deferredUninterruptedAction(0.3, {this, &EffectBurstingShield::burst});
            // Takes what was left and refills the pool in one step. The part of the share that was
            // not covered is not charged to the new pool.
            absorbed = std::exchange(pool.hp, pool.maxHp);
        } else {
            pool.hp = skillInt(static_cast<double>(pool.hp) - absorbed);
        }
        damage.resultValue = skillInt(static_cast<double>(damage.resultValue) - absorbed);
    }

    void burst() {
        // Enemies are picked when the burst happens, not when the pool ran over, so whoever has
        // come near in those 0.3 seconds is hit too.
        cast.enemyArea->inAreaAround(cast, cast.hero, distance);
        cast.primeDamage();
    }
};

/// Returns a percentage of physical damage, as it was before armour, to whoever dealt it.
struct EffectDamageReflectPercent : EffectScript {
    explicit EffectDamageReflectPercent(Effect& effect) : EffectScript(effect) {
        effect.keepHeroDirection = true;
        effect.hooks.takeDamage = {this, &EffectDamageReflectPercent::reflect};
    }

    void reflect(DamageValue& damage) {
        const SkillCast& source = *damage.source;
        // Reflected damage is physical too, so the type alone would not stop two bearers from
        // returning the same blow to each other without end. The effect's name on the source skill
        // marks such damage.
        bool isReflection = source.skill && source.skill->effect == "DamageReflectPercent";
        if (damage.type != DamageType::PHYSICAL || isReflection || !source.hero)
            return;
        // The one who dealt the damage rolls against this cast's hit rate. At 20 percent, a blow
        // of 500 before armour returns 100, even if armour let less through.
        if (source.hero->rollHitrate(cast.getHitrate()))
            source.hero->typeDamage(skillInt(cast.primeValue() / 100 * damage.sourceValue), cast,
                                    DamageType::PHYSICAL);
    }
};

/// Stops all damage and hostile effects while a cast lasts. Parameter: that `SkillCast*`.
struct EffectImmuneAllWhileInCast : EffectImmuneEffectsWhileInCast {
    explicit EffectImmuneAllWhileInCast(Effect& owner) : EffectImmuneEffectsWhileInCast(owner) {
        // The damage type is not looked at, so physical and magic damage alike become 0.
        effect.hooks.applyDamage = [](DamageValue& damage) { damage.resultValue = 0; };
    }
};

struct LowestHpJumpAttack : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->minHp(cast);
        cast.primeDamage();
    }
};

// One choice of target serves both the damage and the disable, and the distance is measured from
// where the caster stands at this moment.
void strikeNearest(SkillCast& cast, Fx effectAnimation) {
    cast.enemyTeam->nearest(cast, cast.caster().position());
    cast.primeDamage();
    cast.primeDisable({}, effectAnimation);
}

struct MeleeSTStun : SkillScript {
    void applyCast(SkillCast& cast) override { strikeNearest(cast, {}); }
};

/// Can be cast while stunned or silenced, and shakes such effects off first.
struct UnchainedStrike : SkillScript {
    // Left empty so that no condition on being able to use skills is added; with one, a stunned
    // hero could not start this cast.
    void initSkillConditions(Skill&, Hero&) override {}

    void startCast(SkillCast& cast) override {
        // The control effects must go before the test below. If skills are still disabled after
        // that, something else holds them, and the cast stops.
        cast.caster().effects.removeEffects(cast.engine->config.controllEffects);
        if (!cast.caster().canUseSkills.isEnabled())
            cast.stop();
    }

    void applyCast(SkillCast& cast) override {
        strikeNearest(cast, Fx::COMMON);
        cast.fx(Fx::FX1);
    }
};

/// Jumps from enemy to enemy, nearest first, changing a stat of each.
struct ChainBolt : SkillScript {
    // Both the time between two jumps and the life of each link, so one link fades as the next
    // appears.
    static constexpr double INTERVAL = 0.5;
    std::string statName;

    void tuning(const Tuning& field) override { field("statName", statName); }

    void applyCast(SkillCast& cast) override {
        cast.enemyArea->nearestSome(cast, cast.skill->hits);
        // The caster stands in as the previous victim, so the first link starts at the caster.
        // This must be stored before `strike`, which reads it under the same type.
        cast.behavior.emplace<const Hero*>(&cast.caster());
        strike(cast);
        // The first strike has already happened, so 4 hits leave 3, at 0.5, 1 and 1.5 seconds. If
        // there are fewer enemies than hits, `strike` stops the cast at the first missing one.
        if (cast.targetsCount() > 1)
            cast.deferredSequence(INTERVAL, cast.skill->hits - 1, {this, &ChainBolt::strike});
    }

    void strike(SkillCast& cast) {
        if (!cast.getNextTargetOrStop())
            return;
        Hero& victim = *cast.target;
        // Reads the last hero struck and records the new one in a single step, so the next link
        // starts from this victim.
        const Hero& previous = *std::exchange(cast.behavior.get<const Hero*>(), &victim);
        cast.primeDamageCurrent(victim);
        cast.targetEffect(victim, "Buff", cast.skill->duration, -1,
                          {HeroStats::buff(statName, cast.secondaryValue())}, Fx::FX3);
        cast.complexFx(link(previous, victim), Fx::FX1, {}, INTERVAL);
        cast.fxOn(victim, Fx::FX2);
    }

    static IViewTransformProviderBehavior& link(const Hero& from, const Hero& to) {
        // The positions are read again each time the function runs, so the link follows heroes
        // that move. It holds references, so both heroes must outlive it. While the asset has no
        // width, only the start point is set.
        return frameFx([&from, &to](ViewTransform& m, const ViewTransformProvider& provider) {
            m.moveTo(from.anchors().ground);
            if (const ViewPosition end = to.anchors().ground; provider.assetBounds.width > 0)
                m.rayTo(end.x, end.y, provider.assetBounds.width);
            return true;
        });
    }
};

} // namespace

// Scripts find each other by these names: `BurstingShield` is both a skill and the effect that it
// applies, and `DamageReflectPercent` is also the text that `reflect` compares with.
void registerSharedHeroScripts(ScriptTable& table) {
    table.skill<BurstingShield>("BurstingShield");
    table.skill<ChainBolt>("ChainBolt");
    table.skill<FurthestAoeBurnEnergy>("FurthestAoeBurnEnergy");
    table.skill<LowestHpJumpAttack>("LowestHpJumpAttack");
    table.skill<MeleeSTStun>("MeleeSTStun");
    table.skill<NearestDotDebuff>("NearestDotDebuff");
    table.skill<StealHpToTeammate>("StealHpToTeammate");
    table.skill<UnchainedStrike>("UnchainedStrike");
    table.effect<EffectBurstingShield>("BurstingShield");
    table.effect<EffectDamageReflectPercent>("DamageReflectPercent");
    table.effect<EffectImmuneAllWhileInCast>("ImmuneAllWhileInCast");
}

} // namespace velmora::battle
