// A warlock who lives on energy: he drains it, locks it, boosts it with his shield, and links his foes.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

constexpr const char* SHIELD_IDENT = "EnergyWarlockEnergyBoostShield";
constexpr const char* LOCK_IDENT = "EnergyWarlockEnergyLock";
constexpr const char* LINK_IDENT = "WarlockDamageRetarget";

/// A ray from a point to a hero's chest. `trim` is the part of the picture that does not reach.
class WarlockRayFx : public IViewTransformProviderBehavior {
public:
    WarlockRayFx(const Hero& target, double trim) : _target(target), _trim(trim) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        if (ended())
            return nullptr;
        const ViewPosition from = source();
        const ViewPosition to = _target.anchors().chest;
        _m = ViewTransform::at(from);
        _m.rayTo(to.x, to.y, provider.assetBounds.width - _trim, 1);
        _m.tz = depth(from.z, to.z);
        return &_m;
    }

protected:
    virtual ViewPosition source() const = 0;
    virtual double depth(double from, double to) const = 0;
    virtual bool ended() const { return false; }

    const Hero& _target;

private:
    double _trim;
    ViewTransform _m;
};

/// From where the warlock's marker was when he cast, to the receiving enemy.
class EnergyWarlockDamageRetargetPointerFx : public WarlockRayFx {
public:
    EnergyWarlockDamageRetargetPointerFx(const Hero& hero, const Hero& receiver)
        : WarlockRayFx(receiver, 100), _hero(hero), _marker(hero.anchors().marker) {}

protected:
    ViewPosition source() const override { return _marker; }
    double depth(double from, double to) const override { return std::max(from, to) + _hero.body.size + 1; }

private:
    const Hero& _hero;
    ViewPosition _marker;
};

/// From a linked enemy to the receiving one, for as long as the picture plays.
class EnergyWarlockDamageRetargetActFx : public WarlockRayFx {
public:
    EnergyWarlockDamageRetargetActFx(const Hero& bearer, const Hero& receiver)
        : WarlockRayFx(receiver, 20), _bearer(bearer) {}

protected:
    ViewPosition source() const override { return _bearer.anchors().chest; }
    double depth(double from, double to) const override { return (from + to) / 2 + _target.body.size + 1; }

private:
    const Hero& _bearer;
};

/// The same, for as long as the link lasts.
class EnergyWarlockDamageRetargetDirectionFx : public EnergyWarlockDamageRetargetActFx {
public:
    EnergyWarlockDamageRetargetDirectionFx(const Effect& link, const Hero& bearer, const Hero& receiver)
        : EnergyWarlockDamageRetargetActFx(bearer, receiver), _link(link) {}

protected:
    bool ended() const override { return _link.disposed; }

private:
    const Effect& _link;
};

/// From high above the ultimate's point to a struck enemy.
class EnergyWarlockUltLinkFx : public WarlockRayFx {
public:
    EnergyWarlockUltLinkFx(const ViewPosition& position, const Hero& enemy)
        : WarlockRayFx(enemy, 140), _position(position) {}

protected:
    ViewPosition source() const override { return _position; }
    double depth(double /*from*/, double to) const override { return to + _target.body.size + 1; }

private:
    ViewPosition _position;
};

/// Strikes drain energy from the struck enemy into the warlock once an upgrade arrives.
struct EnergyWarlockAutoAttack : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        shootClosest(cast, [this](SkillCast& cast) {
            cast.primeDamage();
            Hero& enemy = *cast.target;
            if (!modifier || !enemy.rollHitrate(cast.getSkillHitrate(*modifier)))
                return;
            // He gains the full amount, whatever the enemy had.
            const int amount = skillInt(cast.skillPrimeValue(*modifier));
            enemy.decreaseEnergyWithText(amount, &cast);
            cast.caster().applyBonusEnergy(amount, cast, true);
            cast.fxOn(enemy, Fx::FX1, modifier);
        });
    }
};

/// A strike just past the nearest enemy, which hurts everybody near it and locks their energy.
struct EnergyWarlockUlt : SkillScript {
    static constexpr double PAST_NEAREST = 120;
    static constexpr double AREA = 150;
    static constexpr double STREAM_HEIGHT = 360;

    struct StrikePoint {
        double x;
        ViewPosition view;
    };

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        const Hero* nearest = cast.enemyTeam->getNearest(hero);
        if (!nearest) {
            if (sinceVersion(131))
                cast.stop();
            return;
        }
        cast.behavior.emplace<StrikePoint>(
            StrikePoint{nearest->position() + PAST_NEAREST * hero.getCurrentDirection()});
        cast.block(hero.skills->canCast, hero.skills->canCastManual);
        cast.sceneFx(hero.position(), Fx::FX4, &hero, hero.getVisualDirection());
        cast.deferredAction(0.3, {this, &EnergyWarlockUlt::spawnFx});
    }

    void spawnFx(SkillCast& cast) {
        const Hero& hero = cast.caster();
        auto& point = cast.behavior.get<StrikePoint>();
        const ViewPosition ground = hero.anchors().ground;
        point.view = {point.x, ground.y, ground.z};
        cast.sceneFx(point.x, Fx::FX1, &hero, hero.getVisualDirection());
        cast.deferredUninterruptedAction(0.5, {this, &EnergyWarlockUlt::spawnStreams});
    }

    void spawnStreams(SkillCast& cast) {
        auto& point = cast.behavior.get<StrikePoint>();
        point.view.y -= STREAM_HEIGHT;
        cast.enemyArea->inArea(cast, point.x, AREA);
        cast.primeDamage();
        cast.setTargets(aliveTargets(cast));
        cast.effect(LOCK_IDENT, {}, Fx::FX3);
        for (const Hero* enemy : cast.targets) {
            if (enemy->isAvailable())
                cast.complexFx(makeFx<EnergyWarlockUltLinkFx>(point.view, *enemy), Fx::FX2, {},
                               ViewTransformProvider::ENDLESS);
        }
        cast.stop();
    }

    /// The damage may have killed some, and the dead are not rolled for.
    static std::vector<Hero*> aliveTargets(const SkillCast& cast) {
        std::vector<Hero*> alive;
        std::ranges::copy_if(cast.targets, std::back_inserter(alive),
                             [](const Hero* hero) { return !hero->isDead(); });
        return alive;
    }
};

/// Swallows every energy gain.
struct EffectEnergyWarlockEnergyLock : EffectScript {
    explicit EffectEnergyWarlockEnergyLock(Effect& effect) : EffectScript(effect) {
        target().hooks.increaseEnergy.addFor(effect,
                                             {this, &EffectEnergyWarlockEnergyLock::onIncreaseEnergy});
    }

    void onIncreaseEnergy(EnergyModifyValue& gain) {
        if (gain.value <= 0)
            return;
        target().viewProxy->energyBlocked(gain.value);
        gain.value = 0;
    }
};

/// Shields the weakest ally; the shield also makes every energy gain larger.
struct EnergyWarlockShield : SkillScript {
    void applyCast(SkillCast& cast) override {
        const EffectParams params{cast.primeValueInt(), cast.secondaryValue()};
        if (sinceVersion(113)) {
            cast.allyTeam->minHpRelative(cast, 10);
            if (cast.getNextAllyOnceOrStop())
                shieldOrRefresh(cast, *cast.target, params);
            return;
        }
        cast.allyTeam->minHpRelative(cast);
        if (sinceVersion(97)) {
            if (cast.getNextAllyOnceOrStop())
                cast.applyEffect(SHIELD_IDENT, -1, -1, params, Fx::FX1);
        } else if (cast.getNextTargetOrStop()) {
            if (sinceVersion(96))
                cast.applyEffect(SHIELD_IDENT, -1, -1, params, Fx::FX1);
            else
                cast.effect(SHIELD_IDENT, params, Fx::FX1);
        }
    }

    static void shieldOrRefresh(SkillCast& cast, Hero& ally, const EffectParams& params);
};

struct EffectEnergyWarlockEnergyBoostShield : EffectScript {
    AbsorbPool pool{effect.readParamInt()};
    double multiplier = effect.readParamNumber();

    explicit EffectEnergyWarlockEnergyBoostShield(Effect& effect) : EffectScript(effect) {
        target().effects.removeEffectDuplicate(effect);
        target().hooks.increaseEnergy.addFor(effect,
                                             {this, &EffectEnergyWarlockEnergyBoostShield::onIncreaseEnergy});
        effect.hooks.applyDamage = {this, &EffectEnergyWarlockEnergyBoostShield::absorb};
    }

    std::optional<double> getVisibleProgress() const override { return pool.progress(); }

    void absorb(DamageValue& damage) {
        if (damage.resultValue >= pool.hp)
            effect.dispose();
        pool.absorb(damage);
    }

    void onIncreaseEnergy(EnergyModifyValue& gain) {
        if (gain.value <= 0 || gain.skillCast == &cast)
            return;
        const int bonus = skillInt(gain.value * multiplier - gain.value);
        Hero& bearer = target();
        if (sinceVersion(149)) {
            // A gain of its own, which this shield passes by and a lock still swallows.
            bearer.applyBonusEnergy(bonus, cast, true);
            return;
        }
        gain.value = skillInt(static_cast<double>(gain.value) + bonus);
        if (!bearer.getEffect(LOCK_IDENT))
            bearer.viewProxy->energyGenerated(bonus);
    }
};

void EnergyWarlockShield::shieldOrRefresh(SkillCast& cast, Hero& ally, const EffectParams& params) {
    const Effect* present = ally.getEffect(SHIELD_IDENT);
    if (!present) {
        cast.targetEffect(ally, SHIELD_IDENT, -1, -1, params, Fx::FX1);
        return;
    }
    // A worn shield is filled anew with the new capacity; its boost and its look stay.
    if (auto* shield = present->script<EffectEnergyWarlockEnergyBoostShield>();
        shield && shield->pool.hp < shield->pool.maxHp)
        shield->pool = AbsorbPool(cast.primeValueInt());
}

/// Makes every other enemy pass a share of its physical damage to the enemy furthest in front.
struct EnergyWarlockDamageRetarget : SkillScript {
    void startCast(SkillCast& cast) override {
        if (sinceVersion(116))
            cast.block(cast.caster().skills->canCast, cast.caster().skills->canCastManual);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.block(hero.canWalk);
        hero.adjustToTarget();
        if (!sinceVersion(116))
            cast.block(hero.skills->canCast);
        if (sinceVersion(102) && !sinceVersion(116))
            cast.block(hero.skills->canCastManual);
        cast.deferredAction(0.2, {this, &EnergyWarlockDamageRetarget::start});
    }

    void start(SkillCast& cast) {
        Hero& hero = cast.caster();
        cast.enemyTeam->furthestInFront(cast, hero);
        if (!cast.getNextTargetOnceOrStop())
            return;
        // A warlock turned against his own side links nobody.
        if (sinceVersion(126) && cast.target->team == hero.team)
            return;
        Hero& receiver = *cast.target;
        cast.enemyTeam->all(cast);
        if (cast.targetsCount() < 2) {
            cast.stop();
            return;
        }
        if (sinceVersion(154)) {
            for (Hero* enemy : std::vector(cast.targets)) {
                if (Effect* previous = enemy->effects.getEffectBySkill(cast.skill))
                    previous->cancel();
            }
        }
        cast.complexFx(makeFx<EnergyWarlockDamageRetargetPointerFx>(hero, receiver), Fx::FX3, {},
                       ViewTransformProvider::ENDLESS);
        const double share = shareOf(cast.getHitrate(), receiver.desc->level);
        for (Hero* enemy : std::vector(cast.targets)) {
            if (enemy == &receiver || !enemy->isAvailable())
                continue;
            if (Effect* link = cast.targetEffect(*enemy, LINK_IDENT, cast.skill->duration, -1,
                                                 {&receiver, share}, Fx::NONE))
                cast.complexFx(makeFx<EnergyWarlockDamageRetargetDirectionFx>(*link, *enemy, receiver),
                               Fx::FX1, {}, 9999);
        }
        cast.stop();
    }

    /// The share of the damage passed on: all of it at a hitrate that always lands, none at 0.
    static double shareOf(int hitrate, int level) {
        if (hitrate < 0 || hitrate >= level)
            return 1;
        return hitrate == 0 ? 0 : 1.0 / (1 + level - hitrate);
    }
};

/// Passes a share of every physical hit on to the receiving enemy. Parameters: that `Hero*`, and the share.
struct EffectWarlockDamageRetarget : EffectScript {
    Hero& receiver = *effect.readParam<Hero*>();
    double multiplier = effect.readParamNumber();

    explicit EffectWarlockDamageRetarget(Effect& effect) : EffectScript(effect) {
        if (sinceVersion(126) && !sinceVersion(154))
            target().effects.removeEffectDuplicate(effect);
        if (&target() == &receiver)
            return;
        effect.hooks.applyDamage = {this, &EffectWarlockDamageRetarget::passOn};
        // Before version 96 the link outlives its receiver.
        if (sinceVersion(96))
            effect.listen(receiver.onDie, {&effect, &Effect::cancel});
    }

    void passOn(DamageValue& damage) {
        if (damage.type != DamageType::PHYSICAL)
            return;
        const int part = skillInt(damage.resultValue * multiplier);
        if (part <= 0)
            return;
        damage.resultValue = skillInt(static_cast<double>(damage.resultValue) - part);
        receiver.typeDamage(part, sinceVersion(96) ? *damage.source : cast, DamageType::PHYSICAL, true);
        Hero& bearer = target();
        if (damage.resultValue == 0)
            scene().displayEvent(BattleTextEvent{&bearer, "redirect"});
        cast.complexFx(makeFx<EnergyWarlockDamageRetargetActFx>(bearer, receiver), Fx::FX2, {},
                       ViewTransformProvider::ENDLESS);
    }
};

} // namespace

void registerEnergyWarlockScripts(ScriptTable& table) {
    table.skill<EnergyWarlockAutoAttack>("EnergyWarlockAutoAttack");
    table.skill<EnergyWarlockDamageRetarget>("EnergyWarlockDamageRetarget");
    table.skill<EnergyWarlockShield>("EnergyWarlockShield");
    table.skill<EnergyWarlockUlt>("EnergyWarlockUlt");
    table.effect<EffectEnergyWarlockEnergyBoostShield>(SHIELD_IDENT);
    table.effect<EffectEnergyWarlockEnergyLock>(LOCK_IDENT);
    table.effect<EffectWarlockDamageRetarget>(LINK_IDENT);
}

} // namespace velmora::battle
