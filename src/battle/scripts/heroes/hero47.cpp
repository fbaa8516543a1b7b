// A stone defender: cages the weakest enemy, lends the softest ally a stone skin, drops a fist on the
// nearest foe, and keeps his side from being pushed about. The M family is the same hero under other
// effect idents, and guards a zone behind him instead of one chosen ally.

#include "base/strings.h"
#include "battle/log/battle_log.h"
#include "battle/scripts/common/common.h"
#include "battle/scripts/heroes/movement_protection.h"

#include <algorithm>
#include <array>

namespace velmora::battle {
namespace {

/// Which look a unit gets by its body, and which effects move a unit.
namespace Hero47Util {

constexpr std::array WIDE{4, 11, 24, 25, 27, 35, 42, 46};
constexpr std::array FLYING{4, 6, 13, 41, 43};
constexpr std::array TALL{18, 26, 29, 32, 33, 45};
constexpr std::array SMALL{9, 14, 22, 30, 31, 44};
/// As their callers write them, before the engine capitalises them.
constexpr std::array<std::string_view, 5> cancelableEffectIdents{"levitation", "Levitation", "knockback",
                                                                 "slideback", "DeerOfThunderCrowdControl"};

bool listed(std::span<const int> list, int id) {
    return std::ranges::find(list, id) != list.end();
}

// A spawned copy has its own `id` but keeps its `heroId`, so only the width goes by the copy.
bool isWide(const Hero& hero) {
    return listed(WIDE, hero.desc->id);
}
bool isFlying(const Hero& hero) {
    return listed(FLYING, hero.desc->heroId);
}
bool isTall(const Hero& hero) {
    return listed(TALL, hero.desc->heroId);
}
bool isSmall(const Hero& hero) {
    return listed(SMALL, hero.desc->heroId);
}
bool isBig(const Hero& hero) {
    return isTall(hero) || isWide(hero);
}
bool isCancelableEffect(const Effect& effect) {
    return std::ranges::find(cancelableEffectIdents, effect.ident) != cancelableEffectIdents.end();
}

} // namespace Hero47Util

/// The idents of one of the two families.
struct Hero47Idents {
    const char* cage;
    const char* skin;
};

constexpr Hero47Idents PLAIN{"StoneCage", "StoneSkin"};
constexpr Hero47Idents M{"MStoneCage", "MStoneSkin"};

namespace Hero47MUtil {
constexpr const char* PROTECTEE_IDENT = "MMovementProtectee";
constexpr const char* PROTECTION_IDENT = "MMovementProtection";
constexpr const char* PROTECTION_SAVE_IDENT = "MMovementProtectionSave";
} // namespace Hero47MUtil

void cancelLogged(Hero& bearer, Effect& refused, const SkillCast& by) {
    BattleLog::heroEffectCancel(bearer, refused, by);
    refused.cancel();
}

struct Hero47StoneCageData {
    OnHeroFx* cageFx = nullptr;
};

/// Pins the weakest enemy in stone, and strikes it a moment later.
template <const Hero47Idents& idents>
struct Hero47StoneCage : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->minHp(cast, 1);
        if (!cast.getNextTargetOnce())
            return;
        Hero& target = *cast.target;
        OnHeroFx& fx = createFx(cast, target);
        cast.behavior.emplace<Hero47StoneCageData>().cageFx = &fx;

        Effect* earlier = cageOf(target, cast.skill);
        if (Effect* cage = cast.effect(idents.cage, {}, Fx::NONE)) {
            if (earlier)
                earlier->dispose();
            fx.disposeWithEffect(*cage);
            if (Effect* bar =
                    cast.applyEffect("TimeProgressDecrease", cast.skill->duration, -1, {}, Fx::COMMON))
                bar->script<EffectTimeProgressDecrease>()->disposeWithEffect(*cage);
        } else {
            fx.unsyncHeroTransform();
            cast.deferredDisplayAction(0.5, destroyFx);
        }
        cast.deferredUninterruptedAction(1.0 / 6, doDamage);
    }

private:
    static void doDamage(SkillCast& cast) { cast.primeDamage(); }

    /// A cage that did not take hold plays out where it stands.
    static void destroyFx(SkillCast& cast) { cast.behavior.get<Hero47StoneCageData>().cageFx->end(); }

    static Effect* cageOf(const Hero& target, const BattleSkillDescription* skill) {
        for (Effect* effect : target.effects.effects)
            if (effect->ident == idents.cage && effect->skillCast->skill == skill)
                return effect;
        return nullptr;
    }

    static OnHeroFx& createFx(const SkillCast& cast, const Hero& target) {
        using namespace Hero47Util;
        const Fx ident = isBig(target)      ? Fx::FX2
                         : isSmall(target)  ? Fx::FX3
                         : isFlying(target) ? Fx::FX4
                                            : Fx::FX1;
        auto& fx = makeFx<OnHeroFx>(
            target, ViewTransform{.a = double(cast.caster().getVisualDirection()), .tz = 20}, true, false);
        fx.disposeWithHero(target).disposeWithUnsyncTransform().setEndFx(std::string(ident.name()) + "_END");
        cast.complexFx(fx, ident, {}, 99999, 40);
        return fx;
    }
};

/// Holds its bearer in place, and refuses every effect that would move it.
struct EffectStoneCage : EffectScript {
    explicit EffectStoneCage(Effect& effect) : EffectScript(effect) {
        Hero& bearer = target();
        effect.block(bearer.canBeMoved, bearer.canMove, bearer.canWalk, bearer.canUseSkills);
        bearer.setVelocity(0);
        effect.hooks.applyEffect = [this](Effect& incoming) {
            if (Hero47Util::isCancelableEffect(incoming))
                cancelLogged(target(), incoming, cast);
        };
    }
};

bool compareMinArmor(Hero& a, Hero& b) {
    return a.updatedStats().armor < b.updatedStats().armor;
}

/// Absorbs physical and lingering damage up to its capacity. Parameter: the capacity.
struct EffectStoneSkin : EffectScript {
    AbsorbPool pool{effect.readParamInt()};

    explicit EffectStoneSkin(Effect& effect) : EffectScript(effect) {
        effect.hooks.takeDamage = {this, &EffectStoneSkin::absorb};
    }

    void refill(int maxHp) { pool = AbsorbPool(maxHp); }
    std::optional<double> getVisibleProgress() const override { return pool.progress(); }

private:
    void absorb(DamageValue& damage) {
        if (damage.type != DamageType::PHYSICAL && damage.type != DamageType::DOT)
            return;
        Hero& bearer = target();
        const int energy = bearer.getEnergyByDamage(pool.absorb(damage));
        // Older battles took back what the absorbed part would have given.
        bearer.applyBonusEnergy(sinceVersion(159) ? energy : -energy, cast, true);
        if (pool.isEmpty())
            effect.dispose();
    }
};

/// Gives the ally with the least armour a stone skin, or fills the one it wears.
template <const Hero47Idents& idents>
struct Hero47StoneSkin : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->fit(cast, compareMinArmor, 1);
        if (!cast.getNextTargetOnce())
            return;
        Hero& ally = *cast.target;
        if (Effect* skin = ally.getEffect(idents.skin))
            skin->script<EffectStoneSkin>()->refill(cast.primeValueInt());
        else
            cast.effect(idents.skin, {cast.primeValueInt()}, Hero47Util::isWide(ally) ? Fx::FX2 : Fx::FX3);
    }
};

struct Hero47UltData {
    OnHeroFx* fistFx = nullptr;
};

/// A stone fist falls on the nearest enemy and shakes everybody around it.
struct Hero47Ult : SkillScript {
    void startCast(SkillCast& cast) override {
        const Hero& hero = cast.caster();
        cast.enemyTeam->nearest(cast, hero.position());
        if (!cast.hasTargets())
            return;
        auto& fist =
            makeFx<OnHeroFx>(*cast.targets.front(),
                             ViewTransform{.a = double(hero.getVisualDirection()), .tz = 20}, true, false);
        cast.behavior.emplace<Hero47UltData>().fistFx = &fist;
        cast.complexFx(fist, Fx::FX1, {}, INFINITY_TIME, 40);
        scene().shakeScreen(1, 28.5, 0.95);
    }

    void applyCast(SkillCast& cast) override {
        if (auto* record = cast.behavior.find<Hero47UltData>())
            record->fistFx->unsyncHeroTransform();
        if (cast.hasTargets()) {
            const double x = cast.targets.front()->position();
            scene().shakeScreen(6, 7.5, 0.25);
            cast.sceneFx(x, Fx::FX2);
            cast.primeDamage();
            if (cast.enemyTeam->inArea(cast, x, cast.skill->area))
                cast.primeDisable({}, Fx::COMMON);
        }
        cast.stop();
    }
};

// Protection from movement.

Hero* inDirectionAndCanBeTargeted(const SkillCast& cast, double position, int direction, int sortOrder,
                                  const Hero* excludeHero) {
    int best = 1000000 * sortOrder;
    Hero* choice = nullptr;
    for (Hero* hero : cast.allyTeam->getHeroes()) {
        if (cast.allyTeam->heroIsNotAvailable(*hero, cast.hero) || !hero->canBeTargeted.isEnabled() ||
            hero == excludeHero)
            continue;
        const int distance = skillInt((hero->position() - position) * direction);
        if (distance * sortOrder < best * sortOrder && distance >= 0) {
            best = distance;
            choice = hero;
        }
    }
    return choice;
}

/// The nearest ally ahead of the master, or else the nearest behind.
Hero* selectProtectee(const SkillCast& cast, const Hero& master, int direction) {
    Hero* ahead = inDirectionAndCanBeTargeted(cast, master.position(), direction, 1, &master);
    return ahead ? ahead : inDirectionAndCanBeTargeted(cast, master.position(), -direction, 1, &master);
}

/// Roots a unit that was saved from a push.
struct EffectMovementProtectionSave : EffectScript {
    explicit EffectMovementProtectionSave(Effect& effect) : EffectScript(effect) {
        effect.block(target().canMove, target().canBeMoved, target().canWalk);
        target().setVelocity(0);
    }
};

/// The same root, under the second family's name.
struct EffectMMovementProtectionSave : EffectMovementProtectionSave {
    using EffectMovementProtectionSave::EffectMovementProtectionSave;
};

/// Whether `protectedHero` is spared a movement effect: the roll is the effect's caster's in newer battles,
/// the protected unit's own before. A movement without a caster has nobody to roll, and lands.
bool refuses(const SkillCast& protection, Hero& protectedHero, const Effect& incoming) {
    Hero* roller = sinceVersion(158) ? incoming.skillCast->hero : &protectedHero;
    return roller && roller->rollHitrate(protection.getHitrate());
}

/// The marker under a protected unit; it sits at scale 0 while it has nobody to mark.
class ProtectionMarkerFx : public IViewTransformProviderBehavior {
public:
    ProtectionMarkerFx(const Effect& masterEffect, const Hero& master)
        : _master(&master), _masterEffect(masterEffect), _skillCast(*masterEffect.skillCast) {}

    const ViewTransform* getTransform(ViewTransformProvider& /*provider*/) override {
        if (shouldDispose())
            return nullptr;
        target = chooseTarget();
        if (target) {
            _m = ViewTransform::at(target->anchors().ground);
            _m.tz += 2;
        } else {
            _m.scale(0, 0);
        }
        return &_m;
    }

    bool shouldDispose() const { return !_master || _master->disposed || _masterEffect.disposed; }

    const Hero* target = nullptr;

protected:
    virtual const Hero* chooseTarget() const = 0;

    const Hero* _master;
    const Effect& _masterEffect;
    const SkillCast& _skillCast;

private:
    ViewTransform _m;
};

class MovementProtectionFx : public ProtectionMarkerFx {
public:
    MovementProtectionFx(const Effect& masterEffect, const Hero& master, bool forProtectee)
        : ProtectionMarkerFx(masterEffect, master), _forProtectee(forProtectee) {}

    void save(const Effect& saveEffect) { _saveEffect = &saveEffect; }

private:
    const Hero* chooseTarget() const override {
        if (!_forProtectee)
            return _master;
        if (_saveEffect && !_saveEffect->disposed)
            return _saveEffect->target;
        return selectProtectee(_skillCast, *_master, _master->getVisualDirection());
    }

    const Effect* _saveEffect = nullptr;
    bool _forProtectee;
};

struct Hero47MovementProtection : SkillScript {
    void initCast(SkillCast& cast) override {
        cast.applyTeamEffect(*cast.caster().team, "MovementProtection");
    }
};

/// Guards the master and the nearest ally ahead of him from every movement effect that fails its roll.
struct EffectMovementProtection : EffectScript {
    Hero& _master = cast.caster();
    std::array<MovementProtectionFx*, 2> _fxs{};

    explicit EffectMovementProtection(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyEffect = {this, &EffectMovementProtection::onApplyEffect};
        effect.listen(_master.onDie, [this] {
            if (!this->effect.disposed)
                this->effect.cancel();
        });
        for (bool forProtectee : {false, true}) {
            auto& marker = makeFx<MovementProtectionFx>(effect, _master, forProtectee);
            _fxs[forProtectee] = &marker;
            cast.complexFx(marker, Fx::FX1, {}, 999999);
        }
    }

private:
    void onApplyEffect(Effect& incoming) {
        Hero* protectedHero = effect.target;
        if (!Hero47Util::isCancelableEffect(incoming) || !protectedHero)
            return;
        if (protectedHero != &_master &&
            protectedHero != selectProtectee(cast, _master, _master.getCurrentDirection()))
            return;
        if (!refuses(cast, *protectedHero, incoming))
            return;
        cancelLogged(*protectedHero, incoming, cast);
        Effect* save = cast.targetEffect(*protectedHero, "MovementProtectionSave", 2, -1, {}, Fx::NONE);
        if (!save)
            return;
        cast.complexFx(makeFx<OnHeroFx>(*protectedHero, ViewTransform{.tz = 1}).disposeWithEffect(*save),
                       Fx::FX2, {}, 2, 19);
        cast.fxOn(*protectedHero, Fx::FX3);
        for (MovementProtectionFx* marker : _fxs) {
            if (marker->target == protectedHero) {
                marker->save(*save);
                break;
            }
        }
    }
};

class MMovementProtectionFx : public ProtectionMarkerFx {
public:
    MMovementProtectionFx(const Effect& masterEffect, const Hero& master, const Hero& protectedHero)
        : ProtectionMarkerFx(masterEffect, master), _protected(protectedHero) {}

private:
    const Hero* chooseTarget() const override { return &_protected; }

    const Hero& _protected;
};

struct Hero47MMovementProtectee : SkillScript {
    void initCast(SkillCast& cast) override { cast.selfEffect(Hero47MUtil::PROTECTEE_IDENT, {}, Fx::NONE); }
};

/// Hands out a protection to every ally standing in the zone behind the master.
struct EffectMMovementProtectee : EffectScript {
    Hero& _master = cast.caster();
    SkillCast* _skillCast = &cast;
    MovingBody& _areaBody = Context::make<MovingBody>(0);
    std::vector<PrimeRange*> ranges;

    explicit EffectMMovementProtectee(Effect& effect) : EffectScript(effect) {
        _master.body.onMove.add({this, &EffectMMovementProtectee::placeZone});
        placeZone();
        cast.allyTeam->all(cast);
        for (Hero* ally : std::vector(cast.targets))
            watch(*ally);
        // Since version 116 the ranges outlive the marker.
        effect.hooks.removed = [this](Hero&) {
            if (sinceVersion(116))
                return;
            for (PrimeRange* range : ranges) {
                range->dispose();
                unprotect(*range->base.hero);
            }
        };
    }

private:
    /// The zone reaches back from the master, halfway to the far border and as far again.
    void placeZone() {
        const double reach = (cast.engine->config.rightBattleBorder - _master.position()) * 0.5;
        _areaBody.setX(_master.position() - _master.getCurrentDirection() * reach);
        for (PrimeRange* range : ranges)
            range->setRadius(reach);
    }

    void watch(Hero& ally) {
        auto& range = Context::make<PrimeRange>(cast.timeline, ally.body, 0);
        range.onOccupied.add([this, &ally] {
            if (!ally.getEffect(Hero47MUtil::PROTECTION_IDENT) && &ally != &_master)
                _skillCast->targetEffect(ally, Hero47MUtil::PROTECTION_IDENT, -1, -1, {}, Fx::NONE);
        });
        range.onEmpty.add([&ally] { unprotect(ally); });
        range.addObject(_areaBody);
        ranges.push_back(&range);
    }

    static void unprotect(const Hero& ally) {
        if (Effect* protection = ally.getEffect(Hero47MUtil::PROTECTION_IDENT))
            protection->cancel();
    }
};

/// Guards one ally in the zone; skills that pull a unit by themselves ask it too.
struct EffectMMovementProtection : MovementProtector {
    Hero& _hero = target();
    Hero& _master = cast.caster();

    explicit EffectMMovementProtection(Effect& effect) : MovementProtector(effect) {
        effect.hooks.applyEffect = {this, &EffectMMovementProtection::onApplyEffect};
        for (Hero* side : {&_hero, &_master}) {
            effect.listen(side->onDie, [this] {
                if (!this->effect.disposed)
                    this->effect.cancel();
            });
        }
        cast.complexFx(makeFx<MMovementProtectionFx>(effect, _master, _hero), Fx::FX1, {}, 999999);
    }

private:
    void onApplyEffect(Effect& incoming) {
        if (!Hero47Util::isCancelableEffect(incoming) || effect.target != &_hero)
            return;
        if (!refuses(cast, _hero, incoming))
            return;
        cancelLogged(_hero, incoming, cast);
        cast.targetEffect(_hero, Hero47MUtil::PROTECTION_SAVE_IDENT, 2, -1, {}, Fx::NONE);
        cast.complexFx(makeFx<OnHeroTransform>(_hero, ViewTransform{.tz = 10}), Fx::NONE, {}, 9999);
        cast.complexFx(makeFx<OnHeroFx>(_hero, ViewTransform{.tz = 1}).disposeWithEffect(effect), Fx::FX2, {},
                       2, 19);
        cast.fxOn(_hero, Fx::FX3);
    }
};

/// The skills and effects that the two families share, under the family's names.
template <const Hero47Idents& idents>
void registerStoneSkills(ScriptTable& table, std::string_view family) {
    table.skill<Hero47StoneCage<idents>>(concat(family, "StoneCage"));
    table.skill<Hero47StoneSkin<idents>>(concat(family, "StoneSkin"));
    table.skill<Hero47Ult>(concat(family, "Ult"));
    table.effect<EffectStoneCage>(idents.cage);
    table.effect<EffectStoneSkin>(idents.skin);
}

} // namespace

void registerHero47Scripts(ScriptTable& table) {
    registerStoneSkills<PLAIN>(table, "Hero47");
    table.skill<Hero47MovementProtection>("Hero47MovementProtection");
    table.effect<EffectMovementProtection>("MovementProtection");
    table.effect<EffectMovementProtectionSave>("MovementProtectionSave");

    registerStoneSkills<M>(table, "Hero47M");
    table.skill<Hero47MMovementProtectee>("Hero47MMovementProtectee");
    table.effect<EffectMMovementProtectee>(Hero47MUtil::PROTECTEE_IDENT);
    table.effect<EffectMMovementProtection>(Hero47MUtil::PROTECTION_IDENT);
    table.effect<EffectMMovementProtectionSave>(Hero47MUtil::PROTECTION_SAVE_IDENT);
}

} // namespace velmora::battle
