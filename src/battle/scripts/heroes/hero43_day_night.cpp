// A hero of day and night. By night her skill sets the enemy's ground alight, a flame that swallows the
// healing of whoever stands in it; by day it heals her weakest ally. Her ultimate costs half a bar and
// turns night into day and back, and the form she ends a battle in is the one she starts the next in.

#include "base/json.h"
#include "base/numbers.h"
#include "battle/core/exception.h"
#include "battle/scripts/common/common.h"

#include <string>

namespace velmora::battle {
namespace {

constexpr const char* FLAME_IDENT = "Hero43DayNightFlame";
constexpr const char* SPHERE_IDENT = "Hero43DayNightSphere";
/// As many heals as the scheduler allows steps in a sequence. A sphere that a new one replaces hands out all
/// that it has left at once, and a billion heals would hold the battle for minutes.
constexpr int MAX_SPHERE_HEALS = 100'000;

/// The light form, while it lasts; it is kept in the hero's state between battles.
class EffectHero43DayNightUlt : public EffectScript {
public:
    static constexpr const char* EFFECT = "Hero43DayNightUlt";
    static constexpr const char* STATE_KEY = "sun";

    explicit EffectHero43DayNightUlt(Effect& effect);

    static bool isLight(const Hero& hero) { return hero.getEffect(EFFECT) != nullptr; }
};

/// Holds the night skill while a flame of the ultimate burns, so that the skill's own never replaces it.
class EffectHero43DayNightFlameLocker : public EffectScript {
public:
    static constexpr const char* ident = "Hero43DayNightFlameLocker";

    explicit EffectHero43DayNightFlameLocker(Effect& effect) : EffectScript(effect) {
        effect.hooks.removed = [this](Hero&) { onEnable.removeAll(); };
    }

    static void enterLightForm(const Hero& hero) {
        if (auto* locker = of(hero)) {
            locker->inDarkForm = false;
            if (locker->ultFlames != 0)
                locker->onEnable.fire();
        }
    }
    static void leaveLightForm(const Hero& hero) {
        if (auto* locker = of(hero))
            locker->inDarkForm = true;
    }
    static void ultFlameCasted(const Hero& hero) {
        if (auto* locker = of(hero))
            ++locker->ultFlames;
    }
    static void ultFlameDisposed(const Hero& hero) {
        if (auto* locker = of(hero); locker && --locker->ultFlames == 0 && locker->inDarkForm)
            locker->onEnable.fire();
    }

    bool canCast() const { return !inDarkForm || ultFlames == 0; }

    int ultFlames = 0;
    bool inDarkForm = !EffectHero43DayNightUlt::isLight(target());
    SignalNotifier<> onEnable{"Hero43DayNightFlameLocker.onEnable"};

private:
    static EffectHero43DayNightFlameLocker* of(const Hero& hero) {
        const Effect* locker = hero.getEffect(ident);
        return locker ? locker->script<EffectHero43DayNightFlameLocker>() : nullptr;
    }
};

EffectHero43DayNightUlt::EffectHero43DayNightUlt(Effect& effect) : EffectScript(effect) {
    Hero& hero = target();
    const SwitchHeroAssetIdent sunLook{
        .prefix = "sun_", .doRemoveOnDeath = false, .doRemoveOnEnemyTeamEmpty = false};
    hero.viewProxy->setAsset(sunLook, true);
    effect.hooks.removed = [this](Hero& hero) {
        if (!hero.isDead() && !cast.engine->complete)
            hero.viewProxy->setAsset({.prefix = ""}, true);
        this->effect.target->state->setValue(STATE_KEY, 0);
        EffectHero43DayNightFlameLocker::leaveLightForm(hero);
    };
    hero.state->setValue(STATE_KEY, 1);
    EffectHero43DayNightFlameLocker::enterLightForm(hero);
}

/// A flame of the zone, fixed where it was lit for as long as the flame burns.
class Hero43DayNightFlameFx : public IViewTransformProviderBehavior {
public:
    Hero43DayNightFlameFx(const Effect& effect, const ViewTransform& m, Fx ident)
        : effect(effect), m(m), ident(ident) {}

    const ViewTransform* getTransform(ViewTransformProvider& /*provider*/) override {
        return effect.disposed ? nullptr : &m;
    }

    const Effect& effect;
    ViewTransform m;
    Fx ident;
};

/// The zone's ground, which shows how much healing the flame can still swallow.
class Hero43DayNightFlameAreaFx : public Hero43DayNightFlameFx {
public:
    using Hero43DayNightFlameFx::Hero43DayNightFlameFx;

    std::optional<double> getProgress(const ViewTransformProvider& /*provider*/) const override {
        return effect.execution ? effect.execution->getVisibleProgress() : std::nullopt;
    }
};

/// Swallows the healing that enemies standing in its zone receive, and burns them for a share of it.
/// Parameters: the modifier that sets the share, or null; how much it can swallow; the zone's ends;
/// whether the ultimate lit it; the skill whose art shows it.
class EffectHero43DayNightFlame : public EffectScript {
public:
    explicit EffectHero43DayNightFlame(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyHeal = {this, &EffectHero43DayNightFlame::applyHeal};
        effect.deferredAction(1, {this, &EffectHero43DayNightFlame::checkEmpty});
        if (ult) {
            EffectHero43DayNightFlameLocker::ultFlameCasted(cast.caster());
            effect.onRemove.add([this] { EffectHero43DayNightFlameLocker::ultFlameDisposed(cast.caster()); });
        }
    }

    std::optional<double> getVisibleProgress() const override {
        return maxHp != 0 ? static_cast<double>(hp) / maxHp : 0;
    }

    BattleSkillDescription* modifier = effect.readParam<BattleSkillDescription*>();
    int maxHp = effect.readParamInt();
    int hp = maxHp;
    double left = effect.readParamNumber();
    double right = effect.readParamNumber();
    bool ult = effect.readParamNumber() != 0;
    BattleSkillDescription* fxSkill = effect.readParam<BattleSkillDescription*>();
    int emptyTicks = 0;

private:
    bool inZone(const Hero& hero) const { return hero.position() >= left && hero.position() <= right; }

    /// Three empty checks in a row put the flame out. The check outlives a flame that it put out, since
    /// planning it again brings the effect back onto the timeline, and stored battles count on it.
    void checkEmpty() {
        const auto& heroes = TeamEffect::from(effect).targetTeam->heroes;
        const bool empty = std::ranges::none_of(
            heroes, [this](const Hero* hero) { return !hero->isDead() && inZone(*hero); });
        if (!empty)
            emptyTicks = 0;
        else if (++emptyTicks == 3)
            effect.dispose();
        effect.deferredAction(1, {this, &EffectHero43DayNightFlame::checkEmpty});
    }

    void applyHeal(SkillCast& /*source*/, double& amount) {
        Hero& healed = target();
        if (!inZone(healed) || !healed.canBeTargeted.isEnabled())
            return;
        const int heal = skillInt(amount);
        const int eaten = std::min(heal, hp);
        hp -= eaten;
        amount = heal - eaten;
        if (modifier) {
            const double burn = eaten * cast.skillPrimeValue(*modifier) / 100;
            if (burn > 0.5)
                healed.typeDamage(burn, cast, DamageType::MAGIC);
        }
        if (hp <= 0)
            effect.dispose();
    }
};

/// Heals its bearer twice a second; with a modifier it also shields the bearer from the enemy's effects.
/// Parameters: the modifier, or null, and the number of heals.
class EffectHero43DayNightSphere : public EffectScript {
public:
    explicit EffectHero43DayNightSphere(Effect& effect) : EffectScript(effect) {
        effect.deferredAction(TICK, {this, &EffectHero43DayNightSphere::tick});
        if (modifier) {
            effect.hooks.applyEffect = {this, &EffectHero43DayNightSphere::applyEffect};
            target().effects.removeEffectsFromTeam(*cast.caster().enemyTeam);
        }
    }

    std::optional<double> getVisibleProgress() const override {
        return duration > 0 ? 1 - (effect.now() - initialTime) / duration : 0;
    }

    /// Heals what is left at once, and ends.
    void complete() {
        while (hot.hasNext())
            target().heal(hot.next(), cast);
        effect.dispose();
    }

    static constexpr double TICK = 0.5;

    BattleSkillDescription* modifier = effect.readParam<BattleSkillDescription*>();
    int ticks = heals(effect.readParamInt());
    double initialTime = effect.now();
    double duration = TICK * ticks;
    ValueOverTime hot{skillInt(cast.secondaryValue()), ticks};

private:
    static int heals(int count) {
        if (count > MAX_SPHERE_HEALS) {
            throw Exception(ExceptionType::ArgumentError,
                            std::string(SPHERE_IDENT) + " asks for " + std::to_string(count) + " heals");
        }
        return count;
    }

    void tick() {
        target().heal(hot.next(), cast);
        if (hot.hasNext())
            effect.deferredAction(TICK, {this, &EffectHero43DayNightSphere::tick});
        else
            effect.dispose();
    }

    void applyEffect(Effect& incoming) {
        const Hero* from = incoming.skillCast ? incoming.skillCast->hero : nullptr;
        if (!from || from->team == cast.caster().team)
            return;
        if (incoming.skillCast->hero->rollHitrate(modifier->level))
            incoming.cancel();
    }
};

/// By night lays a flame on the enemy nearest to her, by day a healing sphere on her weakest ally.
struct Hero43DayNightSkill : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& description) override { modifier = &description; }

    void initCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        if (Effect* old = hero.getEffect(EffectHero43DayNightFlameLocker::ident))
            old->dispose();
        Effect* applied = cast.selfEffect(EffectHero43DayNightFlameLocker::ident, {}, Fx::NONE);
        Skill* skill = hero.skills->getSkillByTier(BattleSkillDescription::TIER_GREEN);
        if (!applied || !skill)
            return;
        auto* locker = applied->script<EffectHero43DayNightFlameLocker>();
        skill->addCondition([locker] { return locker->canCast(); }, locker->onEnable, "has no ult flame");
    }

    void applyCast(SkillCast& cast) override {
        if (EffectHero43DayNightUlt::isLight(cast.caster())) {
            createSphere(cast, modifier);
            return;
        }
        if (Hero* enemy = nearestEnemyOrStop(cast))
            createFlame(cast, modifier, enemy->position() - 90, enemy->position() + 90, false);
    }

    /// One flame to an enemy team: a new one puts out the old.
    static void createFlame(SkillCast& cast, BattleSkillDescription* modifier, double left, double right,
                            bool ult) {
        Team& enemies = *cast.enemyTeam->team;
        if (Effect* old = enemies.effects.getEffect(FLAME_IDENT))
            old->dispose();
        BattleSkillDescription* fxSkill = cast.skill;
        if (fxSkill->tier != BattleSkillDescription::TIER_ULTIMATE) {
            if (const Skill* ultimate =
                    cast.caster().skills->getSkillByTier(BattleSkillDescription::TIER_ULTIMATE))
                fxSkill = ultimate->desc;
        }
        TeamEffect* flame = cast.applyTeamEffect(enemies, FLAME_IDENT, -1,
                                                 {modifier, cast.primeValue(), left, right, ult, fxSkill});
        if (flame)
            createGroundFx(*fxSkill, *flame, left, right);
    }

    static void createSphere(SkillCast& cast, BattleSkillDescription* modifier) {
        cast.allyTeam->minHpRelative(cast);
        if (!(sinceVersion(146) ? cast.getNextAllyOnceOrStop() : cast.getNextTargetOnceOrStop()))
            return;
        Hero& ally = *cast.target;
        if (const Effect* old = ally.getEffect(SPHERE_IDENT))
            if (auto* sphere = old->script<EffectHero43DayNightSphere>())
                sphere->complete();
        const int ticks = skillInt(cast.skill->duration * 2);
        cast.targetEffect(ally, SPHERE_IDENT, -1, -1, {modifier, ticks}, Fx::FX2);
    }

    /// Flames strewn over the zone at random depths, and the burning ground beneath them.
    static void createGroundFx(const BattleSkillDescription& fxSkill, const Effect& flame, double left,
                               double right) {
        constexpr double GOLDEN_STEP = 0.6180339887498949;
        double phase = 0.5;
        for (double x = left; x <= right; x += 20) {
            const double scale = 0.6 + randomUnit();
            const double depth = 250 * ((phase - 0.4) + randomUnit() * 0.2 - 0.1);
            const double tx = x < left + 45 ? left + 45 : x > right - 45 ? right - 45 : x;
            const ViewTransform m{.a = scale, .d = scale, .tx = tx, .ty = depth, .tz = depth};
            auto& provider = Context::make<ViewTransformProvider>(
                makeFx<Hero43DayNightFlameFx>(flame, m, Fx::FX4), 99999, 20);
            provider.setTime = 0.5 * randomUnit();
            scene().addComplexFx(provider, &fxSkill, Fx::FX4);
            phase += GOLDEN_STEP;
            if (phase > 1)
                phase -= 1;
            // So far out that a step no longer moves, the zone gets one flame instead of endless ones.
            if (x + 20 == x)
                break;
        }
        const ViewTransform ground{
            .a = (right - left) / 15, .tx = (left + right) * 0.5, .ty = 130, .tz = -200};
        auto& provider = Context::make<ViewTransformProvider>(
            makeFx<Hero43DayNightFlameAreaFx>(flame, ground, Fx::FX3), 99999, 20);
        scene().addComplexFx(provider, &fxSkill, Fx::FX3);
    }
};

/// Costs half a bar and switches the form; the way out of the light form lights the enemy's ground.
struct Hero43DayNightUlt : SkillScript {
    static constexpr const char* EFFECT = EffectHero43DayNightUlt::EFFECT;

    double enoughEnergy = NaN;
    double oldEnergy = NaN;
    SignalNotifier<>* signal_enoughEnergy = nullptr;
    Hero* hero = nullptr;

    void initSkillConditions(Skill& skill, Hero& owner) override {
        oldEnergy = owner.state ? owner.state->energy : 0;
        signal_enoughEnergy = &Context::make<SignalNotifier<>>("Hero43DayNightUlt.signal_enoughEnergy");
        hero = &owner;
        enoughEnergy = owner.engine->config.defaultMaxEnergy * 0.5;

        skill.addCondition(owner.canUseSkills);
        skill.addCondition(owner.canUseMagic);
        skill.addCondition([this] { return hero->state->energy >= enoughEnergy; }, *signal_enoughEnergy);
        owner.hooks.energyChanged.add({this, &Hero43DayNightUlt::handler_energyChanged});
        owner.hooks.burnUltEnergy.add([](int& amount) { amount = 0; });
    }

    void initCast(SkillCast& cast) override {
        if (cast.caster().state->getValue(EffectHero43DayNightUlt::STATE_KEY) == 1)
            cast.selfEffect(EFFECT, {}, Fx::NONE);
    }

    void startCast(SkillCast& cast) override {
        Hero& caster = cast.caster();
        cast.block(caster.skills->canCastManual);
        caster.decreaseEnergy(skillInt(enoughEnergy), &cast);
        if (Effect* light = caster.getEffect(EFFECT))
            light->dispose();
        else
            cast.selfEffect(EFFECT, {}, Fx::NONE);
    }

    void applyCast(SkillCast& cast) override {
        const Hero& owner = sinceVersion(142) ? *hero : cast.caster();
        const Skill* blue = owner.skills->getSkillByTier(BattleSkillDescription::TIER_BLUE);
        BattleSkillDescription* modifier = blue ? blue->desc : nullptr;
        if (EffectHero43DayNightUlt::isLight(cast.caster())) {
            Hero43DayNightSkill::createSphere(cast, modifier);
        } else {
            const double center = cast.enemyTeam->getCenter();
            Hero43DayNightSkill::createFlame(cast, modifier, center - 150, center + 150, true);
        }
        cast.stop();
    }

private:
    void handler_energyChanged(int& gain) {
        if (sinceVersion(143)) {
            const double reached = hero->state->energy + gain;
            // The gain is added after this hook, so the skill is told in the same instant, once it is in.
            if (oldEnergy < enoughEnergy && reached >= enoughEnergy)
                hero->add({this, &Hero43DayNightUlt::onEnoughEnergy}, hero->now());
            oldEnergy = reached;
        } else {
            if (oldEnergy < enoughEnergy && gain >= enoughEnergy)
                signal_enoughEnergy->fire();
            oldEnergy = gain;
        }
    }

    void onEnoughEnergy() {
        if (hero->state->energy >= enoughEnergy)
            signal_enoughEnergy->fire();
    }
};

/// Shoots the closest enemy; with a modifier it hits with the modifier's damage by night and heals the
/// weakest ally by day.
struct Hero43DayNightAttack : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& description) override { modifier = &description; }

    void applyCast(SkillCast& cast) override {
        Hero& caster = cast.caster();
        if (!modifier || !EffectHero43DayNightUlt::isLight(caster)) {
            cast.projectile().closest([this](SkillCast& cast, ProjectileEntity& projectile) {
                if (modifier)
                    cast.primeDamageProxy(*modifier);
                else
                    cast.primeDamage();
                projectile.dispose();
            });
            return;
        }
        cast.allyTeam->minHpRelative(cast);
        if (!cast.getNextTargetOrStop())
            return;
        ProjectileFactory& factory = cast.projectile();
        factory.targetTeam = caster.team;
        factory.targetBothTeams = true;
        factory.singleTarget(*cast.target, [this](SkillCast& cast, ProjectileEntity& projectile) {
            if (cast.target->team != cast.caster().team)
                return;
            cast.target->heal(cast.skillSecondaryValue(*modifier), cast);
            projectile.dispose();
        });
    }
};

} // namespace

void registerHero43DayNightScripts(ScriptTable& table) {
    table.skill<Hero43DayNightAttack>("Hero43DayNightAttack");
    table.skill<Hero43DayNightSkill>("Hero43DayNightSkill");
    table.skill<Hero43DayNightUlt>("Hero43DayNightUlt");
    table.effect<EffectHero43DayNightUlt>(EffectHero43DayNightUlt::EFFECT);
    table.effect<EffectHero43DayNightFlameLocker>(EffectHero43DayNightFlameLocker::ident);
    table.effect<EffectHero43DayNightFlame>(FLAME_IDENT);
    table.effect<EffectHero43DayNightSphere>(SPHERE_IDENT);
}

} // namespace velmora::battle
