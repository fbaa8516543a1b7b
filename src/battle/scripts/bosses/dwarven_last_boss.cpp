// The last dwarven boss: a giant behind a wall that sets the enemy trials of fire, earth and water.

#include "base/strings.h"
#include "battle/core/exception.h"
#include "battle/scripts/bosses/boss_moves.h"

namespace velmora::battle {
namespace {

// The base names go through captureEffects() first and `more` is appended to its result unchanged,
// so extra names must be passed in their final form. The crystals add "blindness" this way; the
// boss passes nothing extra.
Idents giantImmunities(const Idents& more = {}) {
    Idents idents = captureEffects(
        {"AntimagePassive", "DeerOfThunderCrowdControl", "stun", "silence", "knockback", "StoneCage"});
    idents.insert(idents.end(), more.begin(), more.end());
    return idents;
}

// Replaces the cast's current target selection with the enemies in front of the caster, so a
// caller that still needs its own selection has to select again afterwards.
void knockEnemiesBack(SkillCast& cast, double distance) {
    cast.enemyTeam->inFront(cast, cast.caster(), 1000);
    cast.applyEffect("knockback", -1, -1, {cast.caster().position(), distance, 0.2}, Fx::NONE);
}

/// The globe over the boss during a trial.
class DwarvenBossLastGlobeFx : public IViewTransformProviderBehavior {
public:
    explicit DwarvenBossLastGlobeFx(const Hero& hero)
        : _hero(hero),
          _m(ViewTransform::at(hero.anchors().ground + ViewPosition{0, 0, -100}, hero.getVisualDirection())) {
    }

    void raiseUpZ() {
        // The globe starts 100 below the boss's ground anchor, so this brings it up to the
        // anchor's height. From then on x and y follow the marker anchor, while z stays at the
        // value held in `_m`.
        _m.tz += 100;
        _useMarker = true;
        _switchAsset = "FX5_LOOP_MANUAL";
    }
    // Like fail(), this just leaves a request that the next getTransform() picks up, so nothing
    // changes on screen until the effect is next asked for its transform.
    void success() { _endWithFx = "FX5_SUCCESS"; }
    void fail() { _endWithFx = "FX5_FAIL"; }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        // An ending takes precedence over a pending asset switch. When checkFail1() raises the
        // globe and finds both crystals broken in the same call, both strings are set, yet only
        // the ending plays. std::exchange empties the request so that it is played once.
        if (!_endWithFx.empty()) {
            provider.playEnding(std::exchange(_endWithFx, {}));
        } else if (!_switchAsset.empty()) {
            provider.switchAsset = _switchAsset;
            provider.setTime = 0;
        }
        // Cleared in either branch. Otherwise the loop asset would be set again, and its time
        // reset to 0, on each later call.
        _switchAsset.clear();
        if (_useMarker)
            _m.moveTo({_hero.anchors().marker.x, _hero.anchors().marker.y, _m.tz});
        return &_m;
    }

private:
    const Hero& _hero;
    ViewTransform _m;
    bool _useMarker = false;
    std::string _switchAsset;
    std::string _endWithFx;
};

struct DwarvenBossLastCrystal : SkillScript {
    void initCast(SkillCast& cast) override {
        Hero& crystal = cast.caster();
        crystal.speed.multiply(0);
        // Each flag is blocked with the crystal itself as the key, and nothing here releases it,
        // so the crystal stays rooted where spawnCrystal() put it.
        for (Disabler* flag : {&crystal.canMove, &crystal.canWalk, &crystal.canBeMoved})
            flag->block(&crystal);
        applyTrait(cast, "NoHitAnimation");
        applyTrait(cast, "ImmuneToEffect", {giantImmunities({"blindness"})});
        crystal.showContainers.block(&crystal);
        crystal.setAnimation(Animation::SKILL3);
    }
};

/// The skills that the boss's modifiers hand to its main skill; they only carry values.
struct TrialSkills {
    BattleSkillDescription* skill2 = nullptr;
    BattleSkillDescription* skill3 = nullptr;
    // Prime value: the damage the boss takes when the fire trial backfires. Secondary value: the
    // hit points of the crystals, in the earth and water trials as well.
    BattleSkillDescription* skillFireFail = nullptr;
    // Prime value: the factor on damage taken while the boss lies stunned. Secondary value: the
    // cap on a single hit, in percent of the boss's maximum hp, which becomeGiant() applies for
    // the whole battle.
    BattleSkillDescription* skillEarthFail = nullptr;
    // Prime value: the healing each enemy hero receives when the water trial backfires. Secondary
    // value: the slow passed to "Freeze" when the boss wins that trial.
    BattleSkillDescription* skillWaterFail = nullptr;
};

/// One cast of the main skill, a trial: the enemy has 15 seconds to break two crystals: if it does, the
/// element turns on the boss; if not, the boss absorbs what is left and attacks. The cast keeps it as its
/// behaviour.
class DwarvenBossLastMainData {
public:
    /// The `effect` of `skill` names the element.
    DwarvenBossLastMainData(SkillCast& cast, const TrialSkills& skills, BattleSkillDescription& skill)
        : _cast(cast), _boss(cast.caster()), _skills(skills), _skill(skill), _fx(_boss) {
        // The effects belong to the skill of the element and not to the one being cast: is() reads
        // `_skill`, so that member must be initialised before this body runs. An element other
        // than earth or water falls back to the cast's own skill.
        _fxSkill = is("earth") ? skills.skill2 : is("water") ? skills.skill3 : cast.skill;
        playSkillAnimation(cast, {}, true);
        // The effect is handed over as a reference to a member, and the deferred steps bind
        // `this`, so the object has to stay at one address while the cast uses it.
        cast.complexFx(_fx, Fx::FX5, {}, 99999, 20, _fxSkill);
    }

    void begin() {
        _cast.deferredAction(0.4, [](SkillCast& cast) { knockbackEnemies(cast); });
        _cast.deferredAction(0.7, {this, &DwarvenBossLastMainData::spawnCrystals});
        // The crystals must exist before the first check, since an empty list counts as all
        // broken. They appear at 0.7, so the animation delay has to stay below 4.3. Two more waits
        // of 5 seconds in failOrWait() complete the trial.
        _cast.deferredAction(5 - _cast.skill->animationDelay, {this, &DwarvenBossLastMainData::checkFail1});
    }

private:
    struct Crystal {
        Hero* unit;
        std::string prefix;
    };

    bool is(std::string_view element) const { return _skill.effect == element; }
    static void knockbackEnemies(SkillCast& cast) { knockEnemiesBack(cast, 300); }
    static void knockbackEnemiesAfterStun(SkillCast& cast) { knockEnemiesBack(cast, 150); }
    static void stop(SkillCast& cast) { cast.stop(); }
    void later(double delay, const CastStep& step) { _cast.deferredUninterruptedAction(delay, step); }

    void spawnCrystals() {
        spawnCrystal(830, -60, "CRYSTAL_");
        spawnCrystal(680, 180, "CRYSTAL2_");
        // Registered once both crystals are in the list, so stopping the cast earlier than this
        // step finds nothing to clean up.
        _cast.addOnStop([this] { onStop(); });
    }

    /// A stopped cast takes its crystals with it.
    void onStop() {
        for (const Crystal& crystal : _crystals)
            if (!crystal.unit->isDead())
                crystal.unit->onHpZero.fire();
    }

    void spawnCrystal(double distance, double y, const std::string& prefix) {
        HeroSpawn spawn(_boss, "_crystal");
        // Measured from the boss along the way it faces: at position 1000 and facing -1, a
        // distance of 830 places the crystal at 170.
        spawn.x = _boss.position() + _boss.getCurrentDirection() * distance;
        spawn.assetPrefix = prefix;
        spawn.energyPerKill = 0;
        spawn.hp = skillInt(_cast.skillSecondaryValue(*_skills.skillFireFail));
        HeroStats& stats = spawn.desc->stats;
        // Leaves armour at minus agility, so the two add up to zero: armour 50 and agility 30
        // become -30 and 30. The next line does the same with magic resistance and intelligence.
        stats.armor -= stats.armor + stats.agility;
        stats.magicResist -= stats.magicResist + stats.intelligence;
        spawn.desc->scale *= 0.75;
        spawn.newPassiveSkill(makeScript<DwarvenBossLastCrystal>(), "DwarvenBossLastCrystal", *_cast.skill,
                              0);
        Hero& crystal = spawn.spawn();
        if (IBattleBodyProxy* view = scene().getBodyProxy(crystal)) {
            // The height is set both as the current position and as the default, so that the view
            // does not have a different default to return to. Without a view proxy the crystal
            // still spawns and counts for the trial.
            view->setYPosition(y);
            crystal.viewProxy->setYDefault(y);
        }
        _crystals.push_back({&crystal, prefix});
    }

    void checkFail1() {
        _fx.raiseUpZ();
        failOrWait({this, &DwarvenBossLastMainData::checkFail2});
    }

    void checkFail2() { failOrWait({this, &DwarvenBossLastMainData::absorbCrystals}); }

    void failOrWait(const CastStep& next) {
        // One living crystal is enough to go on to `next`. The trial is lost for the boss as soon
        // as a check finds both dead, so breaking them at second 6 takes effect at the check
        // around second 10.
        if (std::ranges::all_of(_crystals, [](const Crystal& crystal) { return crystal.unit->isDead(); }))
            fail();
        else
            _cast.deferredAction(5, next);
    }

    void absorbCrystals() {
        // The limit has to outlast the slowest attack. Attacks begin after 364/60, about 6.07
        // seconds; the earth hit follows 3.5 later at 9.57, the water hit at about 8.23, and the
        // fire sequence is over by about 7.3.
        stopCastAfter(_cast, 10);
        int taken = 0;
        for (const Crystal& crystal : _crystals) {
            if (crystal.unit->isDead())
                continue;
            // The asset is swapped before onHpZero fires, so whatever reacts to the death already
            // finds the "SUCCESS_" look, for example "CRYSTAL2_SUCCESS_".
            crystal.unit->viewProxy->setAsset({.prefix = crystal.prefix + "SUCCESS_"}, true);
            crystal.unit->onHpZero.fire();
            ++taken;
        }
        if (taken == 0) {
            fail();
            return;
        }
        playSkillAnimation(_cast, "_END");
        _fx.success();
        // Must be settled before the attack starts, because the choice of effects, damage, range
        // and control time all read it. Two crystals taken leave the attack at full strength.
        _small = taken == 1;
        _cast.deferredAction(364.0 / 60, [this] {
            if (is("fire"))
                activateAbilityRed();
            else if (is("earth"))
                activateAbilityGreen();
            else if (is("water"))
                activateAbilityBlue();
        });
    }

    void fail() {
        _fx.fail();
        if (is("earth"))
            collapse();
        else if (is("fire"))
            backfire("_FIRE", {this, &DwarvenBossLastMainData::failHitRed});
        else if (is("water"))
            backfire("_ONCE", {this, &DwarvenBossLastMainData::failHitWater});
    }

    // Timeline from the failure: the stun effect at 2.5 seconds, the closing animation at 10, the
    // knockback at 11, and the stop that wakeUp() schedules at 15.
    void collapse() {
        _boss.viewProxy->setAnimation(Animation::HURT, {}, true);
        later(2.5, [this] { enterStun(); });
        later(10, [this] { wakeUp(); });
        later(11, [](SkillCast& cast) { knockbackEnemiesAfterStun(cast); });
    }

    void enterStun() {
        const double multiplier = _cast.skillPrimeValue(*_skills.skillEarthFail);
        // The 45 seconds run independently of the animation: wakeUp() does not remove the effect.
        _cast.targetEffect(_boss, "DwarvenBossLastEarthStun", 45, -1, {multiplier}, Fx::FX7);
    }

    void wakeUp() {
        _boss.viewProxy->setAnimation(Animation::HURT, "_END");
        later(5, [](SkillCast& cast) { stop(cast); });
    }

    void backfire(std::string_view postfix, const CastStep& consequence) {
        _boss.viewProxy->setAnimation(Animation::HURT, postfix);
        later(1.5, consequence);
        later(5, [](SkillCast& cast) { stop(cast); });
    }

    void failHitRed() {
        BattleSkillDescription& values = *_skills.skillFireFail;
        // Takes the damage type from the fail skill as well as the amount, so the backfire does
        // not depend on the type of the skill being cast.
        _cast.typeDamage(_boss, values.prime->type, _cast.skillPrimeValue(values));
    }

    void failHitWater() {
        // Walks over a copy of the hero list, so a change to the team caused by healing cannot
        // invalidate the loop.
        for (Hero* enemy : std::vector(_cast.enemyTeam->getHeroes()))
            enemy->heal(_cast.skillPrimeValue(*_skills.skillWaterFail), _cast);
    }

    void activateAbilityRed() {
        // Ten hits of a tenth each add up to one full damage value. hitRed() selects its targets
        // anew each time, so a hero who leaves the area midway escapes the remaining tenths.
        _cast.deferredUninterruptedSequence(0.12, 10, [this] { hitRed(); });
        _cast.enemyArea->inFront(_cast, _boss, 1500);
        _cast.applyEffect("Knockback", 0.8, -1, {_boss.position(), _small ? 60 : 120, 0.8}, Fx::NONE);
        scene().shakeScreen(2, 120, 2);
        showAttack(_small ? Fx::FX3 : Fx::FX1, {0, 0, 10}, 20);
        showAttack(_small ? Fx::FX4 : Fx::FX2, {0, 0, 300}, 20);
    }

    void hitRed() {
        _cast.enemyArea->inFront(_cast, _boss, 1500);
        damage(0.1);
    }

    void activateAbilityGreen() {
        later(3.5, [this] { hitGreen(); });
        // The shake starts at 200/60, about 3.33 seconds, just ahead of the hit at 3.5.
        _cast.deferredDisplayAction(200.0 / 60, [this] { shakeScreenGreen(); });
        showAttack(_small ? Fx::FX2 : Fx::FX1, {80 * _boss.desc->scale * ASSET_SCALE, 0, 100}, 100);
    }

    void hitGreen() {
        _cast.enemyArea->inFront(_cast, _boss, _small ? 1200 : 2000, _small ? 900 : 0);
        damage(1);
        _cast.applyEffect("stun", controlTime(), -1, {}, Fx::COMMON);
    }

    void shakeScreenGreen() const {
        scene().shakeScreen(_small ? 5 : 15, 10, 0.25);
        scene().shakeScreen(2, 60, 1.5);
    }

    void activateAbilityBlue() {
        later(130.0 / 60, {this, &DwarvenBossLastMainData::hitBlue});
        showAttack(_small ? Fx::FX2 : Fx::FX1, {0, 0, 10}, 1200);
    }

    void hitBlue() {
        _cast.enemyArea->all(_cast);
        damage(1);
        const double slow = _cast.skillSecondaryValue(*_skills.skillWaterFail);
        _cast.applyEffect("Freeze", controlTime(), -1, {slow}, Fx::COMMON);
        // Half is rounded down and is read before minHp() replaces the selection: five frozen
        // targets give two stunned, and a single target gives none. An attack with one crystal
        // skips the stun entirely.
        if (const int half = _cast.targetsCount() / 2; !_small && half > 0) {
            _cast.enemyTeam->minHp(_cast, half);
            _cast.applyEffect("Stun", _skill.duration, -1, {}, Fx::FX6);
        }
    }

    // A single crystal switches the attack to the skill's secondary value, two crystals to its
    // prime value; `factor` scales either one.
    void damage(double factor) {
        _small ? _cast.secondaryDamageProxy(_skill, factor) : _cast.primeDamageProxy(_skill, factor);
    }

    // For the small attack the skill's `hits` field serves as a time in seconds, not as a count.
    // Changing it in the data changes how long the stun or freeze lasts.
    double controlTime() const { return _small ? _skill.hits : _skill.duration; }

    void showAttack(Fx ident, const ViewPosition& offset, double zBackOffset) const {
        auto& fx = makeFx<OnHeroFx>(_boss, ViewTransform::at(offset, -1), false, false);
        _cast.complexFx(fx, ident, {}, INFINITY_TIME, zBackOffset, _fxSkill);
    }

    SkillCast& _cast;
    Hero& _boss;
    // Refers to the `skills` member of DwarvenBossLastMain, so that script must outlive the cast.
    const TrialSkills& _skills;
    BattleSkillDescription& _skill;
    const BattleSkillDescription* _fxSkill;
    DwarvenBossLastGlobeFx _fx;
    std::vector<Crystal> _crystals;
    /// Only one crystal was absorbed.
    bool _small = false;
};

struct DwarvenBossLastMain : SkillScript {
    TrialSkills skills;
    int skillCounter = -1;

    // Sorts modifiers by tier first, and by element only above tier 4. The pointers are kept, so
    // the descriptions must stay alive for the whole battle; a second modifier for the same slot
    // replaces the first.
    void modify(BattleSkillDescription& skill) override {
        if (skill.tier == 3)
            skills.skill2 = &skill;
        else if (skill.tier == 4)
            skills.skill3 = &skill;
        else if (skill.tier > 4 && skill.effect == "fire")
            skills.skillFireFail = &skill;
        else if (skill.tier > 4 && skill.effect == "earth")
            skills.skillEarthFail = &skill;
        else if (skill.tier > 4 && skill.effect == "water")
            skills.skillWaterFail = &skill;
    }

    void initCast(SkillCast& cast) override {
        // Checked once here because the trial dereferences all five pointers without testing them
        // again.
        if (!skills.skill2 || !skills.skill3 || !skills.skillFireFail || !skills.skillEarthFail ||
            !skills.skillWaterFail)
            throw Exception(
                ExceptionType::ArgumentError,
                "DwarvenBossLastMain needs modifiers of tiers 3 and 4, and one above for each element");
        skillCounter = -1;
        becomeGiant(cast);
        cast.engine->addStartListener([this, &cast] { playIntroAnimation(cast); });
        occupyCaster(cast, 5);
    }

    void startCast(SkillCast& cast) override {
        cast.select(cast.hero);
        cast.block(cast.caster().skills->canCast);
        // Starts from -1, so the first cast gives 0 and the order is the cast's own skill,
        // `skill2`, `skill3`, then 0 again. The slot merely picks the description; the element
        // comes from its `effect`.
        skillCounter = (skillCounter + 1) % 3;
        cast.behavior.emplace<DwarvenBossLastMainData>(
            cast, skills, *std::array{cast.skill, skills.skill2, skills.skill3}[skillCounter]);
    }

    void applyCast(SkillCast& cast) override { cast.behavior.get<DwarvenBossLastMainData>().begin(); }

    void becomeGiant(SkillCast& cast) const {
        Hero& boss = cast.caster();
        boss.body.setSize(250);
        applyTrait(cast, "ImmuneToEffect", {giantImmunities()});
        // Moves the boss 600 back against its team's direction: from 500 with direction 1 it ends
        // at -100.
        boss.setPosition(boss.position() - 600 * boss.team->direction);
        boss.speed.multiply(0);
        for (Disabler* flag : {&boss.canWalk, &boss.canMove, &boss.canBeMoved})
            flag->block(&boss);
        applyTrait(cast, "ControlReduce", {0.2});
        applyTrait(cast, "NoHpBar");
        // With 50000 maximum hp and a secondary value of 5, one hit is limited to 2500. The amount
        // is computed once, so a later change of maximum hp does not move it.
        applyTrait(cast, "MaxDamageLimit",
                   {skillInt(boss.getMaxHp() * cast.skillSecondaryValue(*skills.skillEarthFail) / 100)});
        applyTrait(cast, "WinAnimationDuration", {7});
        boss.viewProxy->setYDefault(20 * boss.desc->scale);
        scene().addBossHpBar(boss);
    }

    void playIntroAnimation(SkillCast& cast) {
        cast.caster().setAnimation(Animation::SKILL3);
        cast.deferredAction(0.2, {this, &DwarvenBossLastMain::introHit});
    }

    void introHit(SkillCast& cast) {
        showRising(cast);
        cast.deferredAction(1.5, {this, &DwarvenBossLastMain::introKnockback});
        cast.enemyTeam->all(cast);
        // Each further target is stunned 0.2 seconds longer, so the enemies recover one after
        // another: 4, 4.2, 4.4 and so on.
        for (double duration = 4; cast.getNextTargetOnce(); duration += 0.2) {
            cast.targetEffect(*cast.target, "stun", duration, -1, {}, Fx::COMMON);
            cast.target->setAnimation(Animation::HURT);
        }
        cast.applyTeamEffect(*cast.caster().enemyTeam, "Obstacle", -1, {cast.caster().position(), 750}, true);
    }

    void introKnockback(SkillCast& cast) {
        const double x = cast.caster().position();
        cast.enemyTeam->inFront(cast, cast.caster(), 2000);
        while (cast.getNextTargetOnce()) {
            // The push weakens with distance: an enemy 1000 away gives a divisor of 200 and is
            // pushed 100, one 1200 away gives 400 and is pushed 50. At exactly 800 the divisor is
            // zero, which the next line catches.
            const double divisor = cast.target->distanceTo(x) - 1000 + 200;
            const double distance = divisor == 0 ? 0 : 100 * (200 / divisor);
            cast.targetEffect(*cast.target, "Knockback", 0.5, -1, {x, distance, 0.5}, Fx::NONE);
        }
    }

    static void showRising(SkillCast& cast) {
        scene().shakeScreen(10, 6, 0.2);
        scene().shakeScreen(6, 15, 0.5);
        scene().shakeScreen(4, 30, 1);
        scene().shakeScreen(2, 120, 2);
        zoomHalf();
        cast.deferredDisplayAction(1.3, [] { zoomOut(); });
        cast.deferredDisplayAction(2.5, [] { zoomOutFinal(); });
    }

    static void zoomHalf() { scene().displayEvent(CameraControlEvent{0.15, 0.8, 0, 0}); }
    static void zoomOut() { scene().displayEvent(CameraControlEvent{0.7, 0.55, 300, -80}); }
    static void zoomOutFinal() { scene().displayEvent(CameraControlEvent{1.5, 0.44, 300, -80}); }
};

/// The boss lies within everybody's reach and takes more damage. Parameter: the factor.
struct EffectDwarvenBossLastEarthStun : EffectScript {
    double multiplier = effect.readParamNumber();
    // Member initialisers run before the constructor's body, so this records the size before it
    // grows by 400. A boss of size 250 becomes 650 and returns to 250 on removal.
    double oldSize = target().body.size;

    explicit EffectDwarvenBossLastEarthStun(Effect& effect) : EffectScript(effect) {
        target().body.setSize(oldSize + 400);
        effect.hooks.takeDamage = [this](DamageValue& damage) {
            damage.resultValue = skillInt(damage.resultValue * multiplier);
            scene().displayEvent(BattleTextEvent{&target(), concat("x", multiplier)});
        };
        effect.hooks.removed = [this](Hero& boss) { boss.body.setSize(oldSize); };
    }
};

/// Caps each hit, except those that the unit deals itself. Parameter: the cap.
struct EffectMaxDamageLimit : EffectScript {
    int maxDamage = effect.readParamInt();

    explicit EffectMaxDamageLimit(Effect& effect) : EffectScript(effect) {
        effect.hooks.takeDamage = [this](DamageValue& damage) {
            // Hits whose source is the bearer itself pass uncut, and failHitRed() strikes the boss
            // through the boss's own cast. For the others a cap of 2500 turns 9000 into 2500 and
            // leaves 800 alone.
            if (damage.source->hero != &target())
                damage.resultValue = std::min(damage.resultValue, maxDamage);
        };
    }
};

/// Lifts the nearest enemy and strikes it as it comes down.
struct DwarvenBossLastAutoAttack : SkillScript {
    static constexpr double LIFT = 71.0 / 60;

    void initCast(SkillCast& cast) override {
        cast.complexFx(makeFx<BattlegroundFx>(ViewTransform::at({0, 0, -1000})), Fx::FX4, {}, 999999);
    }

    void startCast(SkillCast& cast) override { occupyCaster(cast, 5); }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearest(cast, cast.caster().position());
        if (cast.getNextTarget()) {
            cast.deferredAction(40.0 / 60, {this, &DwarvenBossLastAutoAttack::start});
            cast.fxOn(*cast.target, Fx::FX2);
        }
    }

    void start(SkillCast& cast) {
        Hero& victim = *cast.target;
        // The levitation may fail to apply, giving null. The strike still comes after the same
        // delay; only the effect that goes with the lift is left out.
        const bool lifted = cast.targetEffect(victim, "levitation", LIFT, -1, {0.5}, Fx::NONE) != nullptr;
        // Holds on to the hero chosen now, so the blow lands on the same one even if the cast's
        // target changes during the 1.18 seconds.
        cast.deferredUninterruptedAction(LIFT, [&victim](SkillCast& cast) {
            cast.primeDamageCurrent(victim);
            scene().shakeScreen(4, 12, 0.2);
            scene().shakeScreen(2, 30, 1);
        });
        if (lifted)
            cast.fxOn(victim, Fx::FX1);
        cast.complexFx(makeFx<OnHeroFx>(victim), Fx::FX3);
    }
};

} // namespace

void registerDwarvenLastBossScripts(ScriptTable& table) {
    table.skill<DwarvenBossLastAutoAttack>("DwarvenBossLastAutoAttack");
    table.skill<SkillScript>("DwarvenBossLastAutoAttackEffect");
    table.skill<DwarvenBossLastCrystal>("DwarvenBossLastCrystal");
    table.skill<DwarvenBossLastMain>("DwarvenBossLastMain");
    // The names of the effects must match the strings used in enterStun() and becomeGiant(), which
    // look them up by name.
    table.effect<EffectDwarvenBossLastEarthStun>("DwarvenBossLastEarthStun");
    table.effect<EffectMaxDamageLimit>("MaxDamageLimit");
}

} // namespace velmora::battle
