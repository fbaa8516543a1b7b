// The spirit of an element: a team ability that three titans of that element fill with their energy.

#include "base/strings.h"
#include "battle/log/battle_log.h"
#include "battle/scripts/common/common.h"
#include "battle/view/empty_proxies.h"
#include "battle/view/manual_action.h"

#include <numbers>

namespace velmora::battle {
namespace {

// Lets three titans of one element charge a shared team ability and release it. The skill puts a
// membership effect on each titan; that effect finds the host of its element among its teammates
// or creates one, joins it and passes on energy gains. The third titan activates the host, which
// adds a button and triggers by itself under auto fight. Once the energy is full and nothing else
// blocks the condition, doTrigger opens a cast without a hero, raises the wall, storm or pool, and
// spends the energy. This name serves both the skill and the effect.
constexpr const char* MEMBERSHIP = "TitanArtifactElement";

template <class... Values>
void log(const Values&... values) {
    // The text is put together just when logging is on, so calls in busy code cost little
    // otherwise.
    if (BattleLog::doLog())
        BattleLog::logString(concat(values...));
}

/// Gathers the energy of one team's titans of one element, and releases their spirit.
class TitanArtifactHost {
public:
    /// The cast is that of the first titan, which serves every trigger, also after its death.
    explicit TitanArtifactHost(SkillCast& skillCast)
        : _skillCast(skillCast), _team(*skillCast.caster().team) {}
    virtual ~TitanArtifactHost() = default;

    /// A titan joins once for each earlier member, so the third to come makes the third entry.
    void add() {
        // The first titan makes entry 1, the second entry 2, and the third, who finds two members,
        // entries 3 and 4. Testing for equality makes activate run once, however many more join.
        if (++_entries == 3)
            activate();
    }

    void increaseEnergy(int gain) {
        // Acts just on the gain that crosses the threshold. From 2900 a gain of 200 leads to 3100
        // and unblocks; the next gain finds the energy full before and after and returns. Before
        // activation the threshold is 0, so energy gathers without touching the condition.
        const bool wasFull = _energy >= _fullEnergy;
        setEnergy(skillInt(static_cast<double>(_energy) + gain));
        const bool isFull = _energy >= _fullEnergy;
        if (wasFull == isFull)
            return;
        isFull ? _condition.unblock(this) : _condition.block(this);
        log("spirit available ", isFull, ' ', _condition.isEnabled());
    }

protected:
    virtual void doTrigger() = 0;

    /// A cast without a hero for one trigger, whose strength is fixed now.
    SkillCast& beginTrigger() {
        // Must run before spendEnergy sets the energy to 0. Hits and heals that come later read
        // this stored multiplier, not the energy.
        _multiplier = getProgress();
        return SkillCast::createEnvironment(_skillCast.skill, &_team);
    }

    void showIcon(const SkillCast& cast) const {
        scene().displayEvent(TitanArtifactGuiFxEvent{element(), _multiplier, &_team});
        scene().displayEvent(TeamUltAnimationEvent{&_team, &cast});
        if (!cast.engine->doNotInterruptTimeAdvancement)
            cast.timeline.interruptTimeAdvancement();
    }

    void spendEnergy() {
        log("titan spirit ", element(), ' ', _team.direction);
        setEnergy(0);
        // setEnergy does not touch the condition, so the block is set here. It uses the same key
        // that increaseEnergy lifts when the energy is full again.
        _condition.block(this);
    }

    double spiritValue() const { return _skillCast.skill->prime->getValue(_skillCast.skill->level); }
    // Energy beyond the full 3000 counts too: at 3100 a spirit value of 900 gives about 930.
    int strength() const { return skillInt(_multiplier * spiritValue()); }

    void strike(SkillCast& cast, Hero& victim, int amount) const {
        DamageValue damage = DamageValue::create(amount, cast, cast.primeType(), victim);
        damage.element = element();
        damage.hitLevel = cast.skill->level;
        victim.applyDamage(damage);
        // Logged after applyDamage, because hooks may change the result on the way, as the earth
        // immunity does when it sets it to 0.
        BattleLog::titanSpiritDealDamage(_team, damage.resultValue);
    }

    SkillCast& _skillCast;
    Team& _team;
    // Several parties block this, each under its own key: the host for energy, the fire host's
    // range, and the end of the battle. Lifting one key leaves the others in force, so full energy
    // alone does not guarantee that the spirit is available.
    Disabler _condition{"notEnoughEnergy"};

private:
    static constexpr int FULL_ENERGY = 3000;

    // The skill's effect field holds the element name, which also picks the host, the button and
    // the icon.
    const std::string& element() const { return _skillCast.skill->effect; }
    double getProgress() const { return static_cast<double>(_energy) / FULL_ENERGY; }

    void setEnergy(int energy) {
        _energy = energy;
        log("titan spirit energy ", _team.direction, ' ', energy);
    }

    void activate() {
        _fullEnergy = FULL_ENERGY;
        _condition.block(this);
        // Under auto fight the spirit is released as soon as the last block is lifted. The
        // listener below covers the other order, where the condition is already enabled when auto
        // fight is switched on and no new onEnable would come.
        _condition.onEnable.add([this] {
            if (_team.autoFight)
                doTrigger();
        });
        _team.onAutoFightEnabled.add([this] {
            if (_condition.isEnabled())
                doTrigger();
        });

        const std::string button = "titan_spirit_button_" + element();
        auto& action = Context::make<CustomManualAction>(nullptr, &_team, 1, _condition, button, 0,
                                                         Callback<>([this] { doTrigger(); }));
        _team.addCustomInputAction(action);
        // Energy carried in by the first titan replaces what has gathered so far and is not added
        // to it: 500 gathered and 1200 carried leave 1200.
        if (const int carried = skillInt(_skillCast.caster().state->getValue("titanSpiritEnergy"));
            carried > 0)
            _energy = carried;
        blockAtBattleEnd();
        BattleLog::activateTitanSpirit(_team, element());
        scene().displayEvent(CustomAbilityEvent{&Context::make<CustomAbilityProxy>(
            _team, action, button, "titan_artifact_" + element(), [this] { return getProgress(); })});
    }

    void blockAtBattleEnd() {
        // Before version 144 any team of the engine that runs empty blocks the spirit, under that
        // team's key. Since then this team and its enemy are the two watched. Nothing here lifts
        // these blocks, so the spirit stays unavailable afterwards.
        if (!sinceVersion(144)) {
            _team.engine->onTeamEmpty.add([this](Team& empty) { _condition.block(&empty); });
            return;
        }
        for (Team* side : {&_team, _team.enemyTeam})
            side->onEmpty.add([this] { _condition.block(&_team); });
    }

    int _entries = 0;
    /// 0 until the spirit is active, so that gains never cross it.
    int _fullEnergy = 0;
    // Counts from the first titan's arrival, also before the spirit is active, and has no upper
    // limit here.
    int _energy = 0;
    double _multiplier = 0;
};

/// Raises a wall that the enemies must attack, that hits back, and behind which the team is safe.
class TitanArtifactEarthHost : public TitanArtifactHost {
public:
    using TitanArtifactHost::TitanArtifactHost;

private:
    void doTrigger() override {
        SkillCast& cast = beginTrigger();
        // Measures from far behind the own side, -499 for direction 1 and 1499 for direction -1,
        // so the furthest ally is the one in front. The wall goes 10 ahead of it. Without an ally
        // no wall rises, but the icon is shown and the energy spent all the same.
        cast.allyTeam->furthest(cast, 500 - 999 * _team.direction);
        if (cast.getNextTarget())
            spawn(cast, cast.target->position() + _team.direction * 10,
                  sinceVersion(149) ? strength() : skillInt(spiritValue()));
        showIcon(cast);
        spendEnergy();
    }

    BattleHeroDescription& describeWall(int hp) const {
        const BattleHeroDescription& titan = *_skillCast.caster().desc;
        BattleHeroDescription& wall = titan.createSpawn("_spirit");
        wall.id = 2000;
        wall.heroId = titan.id;
        wall.battleOrder = 0;
        wall.scale = 0;
        wall.stats.anticrit = wall.stats.antidodge = 1;
        wall.stats.strength += 1;
        wall.stats.agility += 1;
        wall.stats.intelligence += 1;
        // The same hp goes into the stats and into the fresh state, so the wall starts at full
        // health.
        wall.stats.hp = hp;
        wall.state = HeroState(hp);
        return wall;
    }

    void spawn(SkillCast& cast, double x, int hp) {
        Hero& wall = Context::make<Hero>(_team, *cast.engine);
        wall.energyPerKill = 0;
        // The position has to be set before show, which places the anchors, the stones and the hp
        // bar by it.
        wall.setPosition(x);
        wall.loadData(describeWall(hp));
        wall.speed.setValue(skillInt(cast.engine->config.defaultHeroSpeed));
        show(cast, wall);
        wall.body.onMove.fire(wall.body);
        wall.skills->applyInitialBehavior();
        wall.onStartListener();

        // Loops over a copy, so a change to the enemy team while effects are applied cannot
        // invalidate the iteration. Enemies that arrive later are not covered by this loop.
        for (Hero* enemy : std::vector(_team.enemyTeam->heroes))
            cast.targetEffect(*enemy, "TargetLock", -1, -1, {&wall}, Fx::NONE);
        // Has to come before the team effect below, whose hook cancels effects that arrive on the
        // wall. The parameters are 200 percent and the first titan's cast, in the order in which
        // the effect reads them.
        cast.targetEffect(wall, "TitanArtifactEarthReflect", -1, -1, {200, &_skillCast}, Fx::NONE);
        // The protection lasts as long as the wall: removing the wall disposes it.
        if (Effect* protection = cast.applyTeamEffect(_team, "TitanArtifactEarthImmune", -1, {-1, &wall}))
            wall.onRemove.add({protection, &Effect::dispose});
    }

    // The wall has no figure: it is an fx, with another that carries its hp bar.
    void show(const SkillCast& cast, Hero& wall) const {
        const double x = wall.position();
        const int direction = _team.direction;
        auto& view = Context::make<EmptyHeroProxy>();
        view.anchors.ground = {x, 0};
        // The wall's own scale is 0, so the height of its chest is taken from the titan's scale.
        // Shots and rays that aim at the chest need this point.
        view.anchors.chest = {x, -70 * _skillCast.caster().desc->scale};
        wall.setProxy(&view);
        wall.needGuiPanel = false;
        scene().addBody(wall, _team);

        auto& stones = makeFx<CustomTransformFx>(ViewTransform::at({x, 0, 150}, direction));
        // The stones are given a practically endless duration; the death of the wall is what
        // switches them to their ending.
        wall.onDie.add([&stones] { stones.end("titan_artifact_earth_3_end"); });
        cast.complexFx(stones, Fx::COMMON, "titan_artifact_earth_3", 9999999, 200);
        cast.complexFx(
            makeFx<FxTitanEarthWallHp>(wall, ViewTransform::at({x + 125 * direction, 100, 300}, direction)),
            Fx::NONE, {}, 9999999);
    }

    struct FxTitanEarthWallHp : IViewTransformProviderBehavior {
        const Hero& wall;
        ViewTransform m;

        FxTitanEarthWallHp(const Hero& wall, const ViewTransform& m) : wall(wall), m(m) {}
        const ViewTransform* getTransform(ViewTransformProvider&) override {
            // Null once the wall is dead, so the bar has no place to be drawn.
            return wall.isDead() ? nullptr : &m;
        }
        std::optional<double> getProgress(const ViewTransformProvider&) const override {
            // The cast avoids integer division, and the lower bound of 1 avoids dividing by zero:
            // 150 hp of 600 gives 0.25.
            return static_cast<double>(wall.state->hp) / std::max(wall.getVisibleMaxHp(), 1);
        }
    };
};

/// Keeps damage and effects from a team, and effects from its wall. Parameters: a hitrate, and the wall.
struct EffectTitanArtifactEarthImmune : EffectScript {
    // The two parameters are read in the order of these fields, which must match the order in
    // which the wall's host passes them.
    int hitrate = effect.readParamInt();
    const Hero* excludedHero = effect.readParam<Hero*>();

    explicit EffectTitanArtifactEarthImmune(Effect& effect) : EffectScript(effect) {
        // Damage to the wall itself passes, so that it can be destroyed. For the rest of the team
        // a blocked hit is reduced to 0.
        effect.hooks.applyDamage = [this](DamageValue& damage) {
            if (&target() != excludedHero && ifBlocked(*damage.source))
                damage.resultValue = 0;
        };
        effect.hooks.applyEffect = {this, &EffectTitanArtifactEarthImmune::onApplyEffect};
    }

    bool ifBlocked(const SkillCast& source) const {
        // A source without a hero has nobody to roll for and counts as blocked. The order of the
        // test also keeps the roll from using a null hero.
        return !source.hero || source.hero->rollHitrate(hitrate);
    }

    void onApplyEffect(Effect& incoming) {
        // The spirit's own cast has no hero, so its protection stops friendly effects as well.
        const SkillCast& source = *incoming.skillCast;
        const bool isFriendly = cast.hero && source.hero && source.hero->team == cast.hero->team;
        // The wall refuses every effect, friendly or not, without a roll; the others refuse what
        // is not friendly and gets blocked.
        if (effect.target == excludedHero || (!isFriendly && ifBlocked(source)))
            incoming.cancel();
    }
};

/// Returns a percentage of what the wall takes. Parameters: that percentage, and the spirit's `SkillCast*`.
struct EffectTitanArtifactEarthReflect : EffectScript {
    double reflectPercent = effect.readParamNumber();
    // The spirit's trigger cast has no hero, so the team is found through the first titan's cast,
    // passed in as a parameter.
    SkillCast& parentSkillCast = *effect.readParam<SkillCast*>();

    explicit EffectTitanArtifactEarthReflect(Effect& effect) : EffectScript(effect) {
        effect.hooks.takeDamage = {this, &EffectTitanArtifactEarthReflect::takeDamage};
        if (sinceVersion(157))
            effect.block(target().canBeTargetedByAliases);
        effect.keepHeroDirection = true;
    }

    void takeDamage(DamageValue& damage) {
        const SkillCast& source = *damage.source;
        // Damage from a skill that names this effect is neither answered nor logged, so reflected
        // damage so marked does not set off another reflection.
        if (source.skill && source.skill->effect == "TitanArtifactEarthReflect")
            return;
        int amount = sinceVersion(149) ? damage.resultValue : damage.sourceValue;
        // Overkill does not count: with 300 hp in the state, a hit of 1000 is taken as 300, and
        // 200 percent of that sends back 600.
        if (sinceVersion(139))
            amount = std::min(amount, target().state->hp);
        Team& team = *parentSkillCast.caster().team;
        BattleLog::titanSpiritReceivedDamage(team, amount);
        // Comes after the log entry, so damage without a hero behind it still counts as received,
        // though there is nobody to return it to.
        if (!source.hero)
            return;
        DamageValue reflected = DamageValue::create(skillInt(reflectPercent / 100 * amount), cast,
                                                    damage.type, *source.hero, true);
        reflected.element = damage.element;
        reflected.hitLevel = damage.hitLevel;
        source.hero->applyDamage(reflected);
        BattleLog::titanSpiritDealDamage(team, reflected.resultValue);
    }
};

/// A whirl of fire that weaves along with a body and scorches the ground behind it.
class FxTitanArtifactFireStorm : public IViewTransformProviderBehavior {
public:
    // The host adds this to the effect's duration and waits as long before it disposes the body,
    // so the whirl can still follow the body while it fades.
    static constexpr double END_DURATION = 1.25;

    explicit FxTitanArtifactFireStorm(const BattleBody& body) : _body(body) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        // Negative until the last 1.25 of the duration begins. With a duration of 5, a lifetime of
        // 4.375 gives 0.625, half of the ending. The exchange below plays the ending once.
        const double ending = provider.getLifetime() - (provider.getDuration() - END_DURATION);
        if (ending > 0 && !std::exchange(_endAnimation, true))
            provider.playEnding("titan_artifact_fire_3_end");
        // Swings 50 up and down, with a full wave about every 3.45 units of the body's time.
        const double y = std::sin((_body.now() - _startTime) * 1.3 * 1.4) * 50;
        _m = {1.15, 0, 0, 1.15, _body.getVisualPosition(), y, y + 60};
        // Catches up after a long frame, with one trace for each 0.25 passed. The traces copy the
        // transform just set, and shrink during the ending from full size to 0.55 halfway and 0.1
        // at its end.
        for (; _nextTraceTime < _body.now(); _nextTraceTime += 0.25)
            leaveTrace(1 - 0.9 * std::max(0.0, ending) / END_DURATION);
        return &_m;
    }

private:
    void leaveTrace(double size) const {
        ViewTransform trace = _m;
        trace.setRotationAngle(randomBetween(0, 2 * std::numbers::pi));
        trace.tz -= 100;
        // Squashing the vertical parts after the random turn keeps the mark flat on the ground at
        // any angle.
        trace.b *= 0.35;
        trace.d *= 0.35;
        trace.scale(size, size);
        showFxAt(trace, nullptr, Fx::COMMON, "titan_artifact_fire_3_trace");
    }

    const BattleBody& _body;
    // Declared after the body and before the trace time, because fields are initialised in this
    // order and each start value reads the field before it.
    double _startTime = _body.now();
    double _nextTraceTime = _startTime;
    bool _endAnimation = false;
    ViewTransform _m;
};

/// Sends a storm along the enemy line, which burns whoever it passes.
class TitanArtifactFireHost : public TitanArtifactHost {
public:
    explicit TitanArtifactFireHost(SkillCast& skillCast) : TitanArtifactHost(skillCast) {
        if (!sinceVersion(152))
            return;
        // The spirit waits while there is nobody to burn.
        auto& range = Context::make<PrimeRange>(skillCast.timeline, Context::make<MovingBody>(0), 2000);
        range.onOccupied.add([this, &range] { _condition.unblock(&range); });
        range.onEmpty.add([this, &range] { _condition.block(&range); });
        // Blocked before the range is registered, so that an onOccupied set off by the
        // registration is not undone here.
        _condition.block(&range);
        _team.enemyTeam->addRange(range);
    }

private:
    static constexpr double AREA = 110;
    // The storm's speed carries the factor 1.4 that is divided out here, so each step covers 85 *
    // 0.5 = 42.5 times the scale.
    static constexpr double STEP = 0.5 / 1.4;

    void doTrigger() override {
        SkillCast& cast = beginTrigger();
        auto& storm = Context::make<BattleBody>(*cast.engine, 30);
        const int direction = _team.direction;
        const double scale = _skillCast.caster().desc->scale;
        const Hero* first = nearestEnemy(cast, 500 - 1000 * direction * scale);
        const Hero* last = nearestEnemy(cast, 500 + 1000 * direction * scale);
        // Without an enemy the method leaves before spendEnergy, so the energy is kept.
        if (!first || !last)
            return;

        const double start = first->position() - direction * AREA * scale;
        const double end = last->position() + direction * AREA * scale;
        storm.body.placeQuietly(start);
        storm.body.setVxQuietly(direction * 85 * scale * 1.4);
        // Positive for both directions, since distance and speed change sign together. At scale 1
        // and direction 1, enemies at 600 and 900 give a path from 490 to 1010; 520 / 119 is about
        // 4.37, which makes 13 steps after rounding up.
        const double travelTime = (end - start) / storm.body.vx();
        cast.deferredUninterruptedSequence(
            STEP, std::ceil(travelTime / STEP),
            [this, &storm](SkillCast& cast) { doHit(cast, storm.position()); },
            [&storm](SkillCast& cast) {
                cast.deferredUninterruptedAction(FxTitanArtifactFireStorm::END_DURATION,
                                                 [&storm] { storm.dispose(); });
            });
        cast.engine->movement.add(storm.body);
        cast.complexFx(makeFx<FxTitanArtifactFireStorm>(storm), Fx::COMMON, "titan_artifact_fire_3",
                       travelTime + FxTitanArtifactFireStorm::END_DURATION);
        showIcon(cast);
        spendEnergy();
    }

    static const Hero* nearestEnemy(const SkillCast& cast, double position) {
        // Versions 154 and 155 look for an available enemy; all others take the nearest one
        // without that condition.
        return sinceVersion(154) && !sinceVersion(156)
                   ? cast.enemyTeam->getNearestToPositionAvailable(position)
                   : cast.enemyTeam->getNearestToPosition(position, nullptr);
    }

    void doHit(SkillCast& cast, double position) const {
        cast.enemyArea->inArea(cast, position, AREA);
        const int damage = strength();
        while (cast.getNextTargetOnce()) {
            Hero& victim = *cast.target;
            strike(cast, victim, damage);
            scene().displayEvent(SimpleFxEvent{
                .fx = Fx::named("titan_artifact_fire_fx"), .targetHero = &victim, .playOnPause = true});
        }
    }
};

/// Deals a budget out over needs in equal shares, passing on what one does not need.
std::vector<int> shareOut(int budget, std::vector<int> needs) {
    std::vector<int> given(needs.size());
    // Each pass offers an equal share to those who may still need more. A budget of 90 for needs
    // of 10, 100 and 100 first offers about 30 each; the first takes 10, and the 20 left over goes
    // to the other two in the next pass. It ends when the budget or the takers run out.
    for (int takers = static_cast<int>(needs.size()); budget > 0 && takers > 0;) {
        const double passBudget = budget;
        const int shares = std::exchange(takers, 0);
        int served = 0;
        for (std::size_t i = 0; i < needs.size(); ++i) {
            if (needs[i] <= 0)
                continue;
            // Counting up the numerator spreads the remainder: 1 for three takers gives 1/3, 2/3
            // and then 3/3, so the last unit finds a taker where plain division would offer each a
            // third.
            const int share = skillInt((passBudget + served++) / shares);
            // Tested before the portion is taken off. A need equal to the share is thus counted
            // once more, and the next pass skips it as already met.
            takers += needs[i] >= share;
            const int portion = std::min(needs[i], share);
            given[i] += portion;
            needs[i] -= portion;
            budget -= portion;
        }
    }
    return given;
}

/// For ten seconds, heals the team and hurts the enemies near where it stood.
class TitanArtifactWaterHost : public TitanArtifactHost {
public:
    using TitanArtifactHost::TitanArtifactHost;

private:
    void doTrigger() override {
        SkillCast& cast = beginTrigger();
        // Fixed at the trigger and captured by value, so the pool stays in place when the team
        // moves on.
        const double centre = cast.allyTeam->getCenter();
        cast.deferredSequence(
            0.5, 20, [this, centre](SkillCast& cast) { heal(cast, centre); },
            [](SkillCast& cast) { cast.stop(); });
        showIcon(cast);
        auto& pool = makeFx<CustomTransformFx>(ViewTransform::at({centre, 0, 100}));
        cast.complexFx(pool, Fx::COMMON, "titan_artifact_water_3_ground", 9999, 200);
        // The ending starts shortly before the 20 steps of 0.5, ten seconds in all, are over.
        cast.deferredDisplayActionUninterrupted(9.8,
                                                [&pool] { pool.end("titan_artifact_water_3_ground_end"); });
        spendEnergy();
    }

    void heal(SkillCast& cast, double centre) const {
        // For the allies this is one budget that they share in each step, while every enemy struck
        // takes the full amount.
        const int amount = strength();
        std::vector<Hero*> allies;
        std::vector<int> missing;
        for (cast.allyTeam->all(cast); cast.getNextTargetOnce();) {
            allies.push_back(cast.target);
            missing.push_back(
                skillInt(static_cast<double>(cast.target->getMaxHp()) - cast.target->state->hp));
        }
        // All needs are measured before anyone is healed, and no share exceeds what its ally
        // lacks. Allies at full health have a need of 0 and are passed over.
        const std::vector<int> planned = shareOut(amount, missing);
        for (std::size_t i = 0; i < allies.size(); ++i) {
            if (planned[i] > 0) {
                allies[i]->heal(planned[i], cast);
                BattleLog::titanSpiritHeal(_team, planned[i]);
            }
        }
        for (cast.enemyArea->inArea(cast, centre, 450); cast.getNextTargetOnce();)
            strike(cast, *cast.target, amount);
    }
};

/// The skill that every titan with a spirit gets; its effect names the element.
struct TitanArtifactElement : SkillScript {
    void initCast(SkillCast& cast) override { cast.selfEffect(MEMBERSHIP, {}, Fx::NONE); }
};

/// Joins a titan to the host of its element, and feeds that host the titan's energy gains.
struct EffectTitanArtifactElement : EffectScript {
    /// Null for an element that has no spirit.
    TitanArtifactHost* host = nullptr;

    explicit EffectTitanArtifactElement(Effect& effect) : EffectScript(effect) {
        for (const Hero* teammate : target().team->heroes) {
            if (TitanArtifactHost* shared = hostOf(*teammate)) {
                host = shared;
                host->add();
            }
        }
        // Reached without a host by the first titan of an element. An element without a spirit
        // leaves the pointer null, and the hook below then ignores the gains.
        if (!host && (host = createHost()))
            host->add();
        target().hooks.increaseEnergy.addFor(effect, [this](EnergyModifyValue& gain) {
            // Losses of energy, as when a titan spends its own, are not passed on to the spirit.
            if (host && gain.value > 0)
                host->increaseEnergy(gain.value);
        });
    }

    TitanArtifactHost* hostOf(const Hero& teammate) const {
        // The titan itself is left out, since it looks for members who came before it.
        const Effect* membership = &teammate == &target() ? nullptr : teammate.getEffect(MEMBERSHIP);
        const auto* script = membership ? membership->script<EffectTitanArtifactElement>() : nullptr;
        // Comparing the element keeps hosts apart, so a team of mixed titans can have one for each
        // element.
        return script && script->cast.skill->effect == cast.skill->effect ? script->host : nullptr;
    }

    TitanArtifactHost* createHost() const {
        const std::string& element = cast.skill->effect;
        // The host is built on this titan's cast, so the first to join sets the skill level and
        // the scale for all triggers.
        if (element == "earth")
            return &Context::make<TitanArtifactEarthHost>(cast);
        if (element == "fire")
            return &Context::make<TitanArtifactFireHost>(cast);
        return element == "water" ? &Context::make<TitanArtifactWaterHost>(cast) : nullptr;
    }
};

} // namespace

// The names of the two earth effects must match the strings that the wall's spawn method uses to
// apply them.
void registerTitanSpiritScripts(ScriptTable& table) {
    table.skill<TitanArtifactElement>(MEMBERSHIP);
    table.effect<EffectTitanArtifactEarthImmune>("TitanArtifactEarthImmune");
    table.effect<EffectTitanArtifactEarthReflect>("TitanArtifactEarthReflect");
    table.effect<EffectTitanArtifactElement>(MEMBERSHIP);
}

} // namespace velmora::battle
