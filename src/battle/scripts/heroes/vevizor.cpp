// A guardian who takes blows for the weakest ally, and saves one life in each battle.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Shields the guardian's team in two ways. The chalices are a team effect that moves part of the
// weakest ally's physical damage to the caster; given a modifier, they also stop one deadly blow
// and start a second effect that holds the saved hero out of the fight and heals it on removal.
// The modifier's skill description is handed along that path as an effect parameter, since it
// holds the values for the save. The ultimate gives its shields one common pool, so damage to one
// ally wears down the protection of the others.
constexpr const char* RESURRECTION = "VevizorRessurectionProgress";

/// The engine version from which the family's mended rules apply: a save only of a hero whom allies may
/// target, and the weakest ally chosen by its exact share of health.
struct VevizorFixVersion {
    static constexpr int32_t value = 135;
};

/// The ally that the chalices protect, found without touching the battle.
const Hero* visiblyWeakestAlly(const Hero& guardian) {
    // The cast to double keeps the fraction: 300 of 400 gives 0.75.
    const auto share = [](const Hero& hero) {
        return static_cast<double>(hero.state->hp) / hero.getVisibleMaxHp();
    };
    const Hero* weakest = nullptr;
    for (const Hero* ally : guardian.team->heroes) {
        // The comparison is strict, so of two equal allies the earlier in the team's list is kept.
        // The result is null when no other ally is available.
        if (ally != &guardian && ally->availableToAllies() && (!weakest || share(*ally) < share(*weakest)))
            weakest = ally;
    }
    return weakest;
}

/// One of the three pictures that tie the guardian to that ally; hidden while there is none.
class FxEffectChainedChalices : public IViewTransformProviderBehavior {
public:
    enum class Piece { link, ward, host };

    FxEffectChainedChalices(const Effect& effect, Piece piece) : _effect(effect), _piece(piece) {}

    bool isCentered() const override { return _piece == Piece::link; }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        if (_effect.disposed)
            return nullptr;
        const Hero& guardian = _effect.skillCast->caster();
        // Without an ally the matrix is set to zero and still returned, so the picture is hidden
        // but can come back when an ally is available again.
        if (const Hero* ally = visiblyWeakestAlly(guardian))
            place(guardian.anchors().ground, ally->anchors().ground, provider.assetBounds.width);
        else
            _m.a = _m.b = _m.c = _m.d = 0;
        return &_m;
    }

private:
    void place(ViewPosition host, ViewPosition ward, double width) {
        switch (_piece) {
        case Piece::link:
            // The link is drawn from its centre, so it sits midway, 10 below the lower z: with z
            // of 0 and 30 it gets -10. The ray then spans from there to the ward.
            _m.moveTo({(host.x + ward.x) / 2, (host.y + ward.y) / 2, std::min(host.z, ward.z) - 10});
            _m.rayTo(ward.x, ward.y, (width - 40) * 0.5);
            break;
        case Piece::ward: _m = ViewTransform::at(ward + ViewPosition{0, 0, 5}); break;
        case Piece::host: _m = ViewTransform::at(host + ViewPosition{0, 0, -20}); break;
        }
    }

    // Read even after the effect is disposed, so the object has to outlive its disposal.
    const Effect& _effect;
    Piece _piece;
    ViewTransform _m;
};

struct ChainedChalices : SkillScript {
    // Stays null unless modify() is called, and is passed on even then; the effect reads null as
    // "no save".
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void initCast(SkillCast& cast) override {
        const Effect* chalices = cast.applyTeamEffect(*cast.caster().team, "ChainedChalices", -1, {modifier});
        if (!chalices)
            return;
        using enum FxEffectChainedChalices::Piece;
        for (auto [piece, ident] : {std::pair(link, Fx::FX1), {ward, Fx::FX2}, {host, Fx::FX3}})
            cast.complexFx(makeFx<FxEffectChainedChalices>(*chalices, piece), ident, {}, 999999);
    }
};

/// Moves a share of the weakest ally's physical damage to the caster. A modifier adds one save from death.
struct EffectChainedChalices : EffectScript {
    /// Null once the save is spent.
    BattleSkillDescription* modifier = effect.readParamOr<BattleSkillDescription*>(nullptr);

    explicit EffectChainedChalices(Effect& owner) : EffectScript(owner) {
        effect.hooks.applyDamage = {this, &EffectChainedChalices::redirect};
        // The protection ends when the guardian leaves, as there is nobody left to take the
        // damage.
        effect.listen(cast.caster().onRemove, {&effect, &Effect::dispose});
        if (modifier)
            effect.hooks.takeDamage = {this, &EffectChainedChalices::save};
    }

    void redirect(DamageValue& damage) {
        // The choice is made anew for each blow, because the weakest ally may have changed since
        // the last one.
        cast.allyTeam->minRelativeHpExcludes(cast, cast.hero);
        if (!cast.getNextTarget() || damage.currentTarget != cast.target)
            return;
        // Damage that was redirected before is left alone, so it is not moved on a second time.
        if (damage.redirected || damage.type != DamageType::PHYSICAL)
            return;
        // The share that the guardian really feels. With 1000 damage, a prime value of 40 and a
        // secondary value of 25, the ally keeps 600 and the guardian is dealt 400 * 0.75 = 300.
        const double felt = cast.skill->secondary ? 1 - cast.secondaryValue() / 100 : 1;
        const double part = skillInt(damage.resultValue * cast.primeValue() / 100);
        damage.resultValue = skillInt(damage.resultValue - part);
        cast.caster().typeDamage(part * felt, *damage.source, damage.type, true);
    }

    void save(DamageValue& damage) {
        Hero& hero = target();
        // Damage equal to the remaining hp counts as deadly.
        if (!modifier || damage.resultValue < hero.state->hp)
            return;
        if (sinceVersion(VevizorFixVersion::value) && !hero.canBeTargetedByAliases.isEnabled())
            return;
        // The hero is already being saved, so the blow is voided and this modifier is not spent.
        if (hero.getEffect(RESURRECTION)) {
            damage.resultValue = 0;
            return;
        }
        BattleSkillDescription* const values = modifier;
        // Leaves exactly 1 hp: with 350 hp the damage becomes 349.
        damage.resultValue = hero.state->hp - 1;
        cast.targetEffect(hero, RESURRECTION, values->duration, -1, {values}, Fx::NONE);
        cast.fxOn(hero, Fx::FX1, values);
        cast.complexFx(makeFx<StaticMapFxFront>(hero, 0), Fx::FX2, {}, INFINITY_TIME, 20, values);
        modifier = nullptr;
    }
};

/// Takes a saved hero out of the fight, and heals it at the end. Parameter: the skill with the heal's values.
struct EffectVevizorRessurectionProgress : EffectScript {
    // Dereferenced at once, so the parameter must not be null; save() passes it only after
    // checking its modifier.
    BattleSkillDescription& valueSource = *effect.readParam<BattleSkillDescription*>();

    explicit EffectVevizorRessurectionProgress(Effect& owner) : EffectScript(owner) {
        // The heal hangs on the removal of the effect, and until then damage is set to 0 and
        // incoming effects are cancelled.
        effect.hooks.removed = {this, &EffectVevizorRessurectionProgress::heal};
        effect.hooks.takeDamage = [](DamageValue& damage) { damage.resultValue = 0; };
        effect.hooks.applyEffect = [](Effect& incoming) { incoming.cancel(); };

        Hero& hero = target();
        hero.effects.removeEffectsFromTeam(*cast.caster().enemyTeam);
        effect.block(hero.canUseSkills, hero.skills->canCast, hero.canBeTargeted);
        if (sinceVersion(157))
            effect.block(hero.canBeTargetedByAliases);
        effect.block(hero.canMove, hero.canWalk);
        hero.adjustToTarget();
        hero.setVelocity(0);
    }

    void heal(Hero& hero) {
        // The values come from the modifier's description, because the cast belongs to the
        // chalices. With 500 flat, 20 percent and 10000 max hp the heal is 2500.
        const double percent = cast.skillPrimeValue(valueSource);
        const double flat = cast.skillSecondaryValue(valueSource);
        hero.heal(skillInt(flat + hero.getMaxHp() * percent / 100), cast);
    }
};

/// The hit points that all shields of one cast share.
struct UltAbbadonSharedPool : AbsorbPool {
    DamageType damageType;
    std::vector<Effect*> effects;

    UltAbbadonSharedPool(int hp, DamageType damageType) : AbsorbPool(hp), damageType(damageType) {}
};

struct UltVevizor : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        // One pool is made per cast and its address goes to each shield.
        cast.effect("AbbadonShield",
                    {&Context::make<UltAbbadonSharedPool>(cast.primeValueInt(), cast.primeType())});
        if (sinceVersion(126))
            cast.stop();
    }
};

struct EffectAbbadonShield : EffectScript {
    UltAbbadonSharedPool& sharedPool = *effect.readParam<UltAbbadonSharedPool*>();

    explicit EffectAbbadonShield(Effect& owner) : EffectScript(owner) {
        effect.hooks.applyDamage = {this, &EffectAbbadonShield::absorb};
        sharedPool.effects.push_back(&effect);
        // Keeps shields from piling up on a hero when the ultimate is cast again before the old
        // pool is spent.
        target().effects.removeEffectDuplicate(effect);
    }

    void absorb(DamageValue& damage) {
        if (sharedPool.damageType != DamageType::ANY && sharedPool.damageType != damage.type)
            return;
        // A blow equal to the pool also empties it, so all its shields go. The test precedes
        // absorb(), which uses up the pool. The pool is made through Context and not owned by a
        // shield, so it can still absorb after they are disposed.
        if (sharedPool.hp <= damage.resultValue) {
            for (Effect* shield : sharedPool.effects)
                shield->dispose();
        }
        sharedPool.absorb(damage);
    }

    std::optional<double> getVisibleProgress() const override { return sharedPool.progress(); }
};

} // namespace

void registerVevizorScripts(ScriptTable& table) {
    table.skill<ChainedChalices>("ChainedChalices");
    table.skill<UltVevizor>("UltVevizor");
    table.effect<EffectAbbadonShield>("AbbadonShield");
    table.effect<EffectChainedChalices>("ChainedChalices");
    table.effect<EffectVevizorRessurectionProgress>(RESURRECTION);
}

} // namespace velmora::battle
