// A hero's weapon artifact, which may buff the whole team whenever the hero casts an ultimate.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// The skill's effect names the stat, its prime value is the bonus and its secondary the chance in percent.
struct ArtifactStat : SkillScript {
    double durationMultiplier = 1;

    void tuning(const Tuning& field) override { field("durationMultiplier", durationMultiplier); }

    void initCast(SkillCast& cast) override {
        cast.caster().hooks.burnUltEnergy.add([this, &cast] {
            const int chance = skillInt(cast.secondaryValue() * 1000);
            if (randomInt(1, 100000) <= chance)
                apply(cast);
        });
    }

    void apply(SkillCast& cast) const {
        const Hero& hero = cast.caster();
        cast.applyTeamEffect(*hero.team, "WeaponArtifactTeamBuff", cast.skill->duration * durationMultiplier,
                             {cast.skill->effect, cast.primeValue()});
        scene().displayEvent(SimpleFxEvent{.fx = Fx::named("artifact_" + cast.skill->effect),
                                           .explicitDirection = hero.team->direction,
                                           .position = hero.position(),
                                           .zOffset = -200});
    }
};

struct EffectWeaponArtifactTeamBuff : EffectScript {
    std::string type = effect.readParamText();
    HeroStats buff = HeroStats::buff(type, effect.readParamNumber());

    explicit EffectWeaponArtifactTeamBuff(Effect& effect) : EffectScript(effect) {
        effect.hooks.updateHeroStats = [this](HeroStats& stats) {
            if (!sinceVersion(143) || target().canBeTargetedByAliases.isEnabled())
                stats.add(buff);
        };
        scene().displayEvent(TeamEffectEvent{&TeamEffect::from(effect), "artifact_" + cast.skill->effect});
    }
};

} // namespace

void registerWeaponArtifactScripts(ScriptTable& table) {
    table.skill<ArtifactStat>("ArtifactStat");
    table.effect<EffectWeaponArtifactTeamBuff>("WeaponArtifactTeamBuff");
}

} // namespace velmora::battle
