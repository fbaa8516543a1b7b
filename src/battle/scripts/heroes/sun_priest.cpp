// A priest of the sun whose spheres shield her allies, burn her enemies, and are all hurled at once.

#include "battle/core/exception.h"
#include "battle/scripts/common/common.h"

#include <deque>
#include <numbers>
#include <ranges>

namespace velmora::battle {
namespace {

// Registration, the ultimate's initCast and getEffectByHero all use this one name. If any of them
// used another, the lookup would find no master and the spheres would neither guard, strike back
// nor be hurled.
constexpr const char* MASTER = "SunPriestSphereMaster";
/// As many spheres as the scheduler allows steps in a sequence; more only exhaust the battle's memory.
constexpr int MAX_SPHERES = 100'000;

// Only the upper bound is enforced. Zero or a negative count passes through, and the loops of the
// defenders and the ultimate then make no sphere at all.
int sphereCount(const SkillCast& cast) {
    const int hits = cast.skill->hits;
    if (hits > MAX_SPHERES) {
        throw Exception(ExceptionType::ArgumentError,
                        cast.skill->behavior + " asks for " + std::to_string(hits) + " spheres");
    }
    return hits;
}

// The records point to their views while the views refer back to the records, so one side has to
// be declared ahead.
class SunPriestDefenderFx;
class SunPriestFlamingFx;
struct SunPriestFlamingSphere;

/// One sphere that hovers over the priest's team and soaks up physical damage near it.
struct SunPriestDefenderSphere {
    /// None for a lone sphere, which the spread over the team cannot place: it protects nobody.
    std::optional<double> position;
    int maxHp;
    // Starts equal to maxHp and only falls. Reaching 0 is also the signal on which the view plays
    // its ending, so code that retires a sphere sets this to 0 rather than just forgetting the
    // record.
    int hp;
    const BattleSkillDescription* skill;
    SunPriestDefenderFx* fx = nullptr;
};

/// One flaming sphere: a small body of its own that drifts and burns.
struct SunPriestFlamingSphereData {
    SkillCast* skillCast;
    double radius;
    BattleBody* body = nullptr;
    // Stays null when the scene gives the body no view, so readers check it first. The battle
    // logic itself runs on the body alone.
    SunPriestFlamingFx* fx = nullptr;
};

/// A sphere handed to the ultimate: where the view shows it, if anywhere.
struct SunPriestUltLaunchPosition {
    std::optional<ViewPosition> position;
};

/// A flaming sphere on screen, which follows the body's view.
class SunPriestFlamingFx : public IViewTransformProviderBehavior {
public:
    SunPriestFlamingFx(const SunPriestFlamingSphereData& data, IBattleBodyProxy& bodyView)
        : _data(data), _bodyView(bodyView) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        // Comes before the test of the body because launchSpheres sets this flag and disposes of
        // the body together: a hurled sphere vanishes at once, and only one that burnt out plays
        // its ending.
        if (disposed)
            return nullptr;
        // The exchange is reached only once the body is disposed of, and it lets the ending start
        // a single time however often the transform is asked for.
        if (_data.body->disposed && !std::exchange(_switchedToEnding, true))
            provider.playEnding("FX_END");
        _m.moveTo(getPosition());
        return &_m;
    }

    ViewPosition getPosition() const { return _bodyView.getViewPosition(); }

    bool disposed = false;

private:
    const SunPriestFlamingSphereData& _data;
    IBattleBodyProxy& _bodyView;
    bool _switchedToEnding = false;
    ViewTransform _m;
};

/// The beam from a defender sphere to an ally in its reach.
class SunPriestDefenderPointerFx : public IViewTransformProviderBehavior {
public:
    SunPriestDefenderPointerFx(const SunPriestDefenderSphere& data, const SunPriestDefenderFx& parentFx,
                               const Hero& hero)
        : _data(&data), _parentFx(parentFx), _hero(hero) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
    void dispose() { _data = nullptr; }

private:
    // Serves only as a sign of life: dispose() clears it, and getTransform then returns null. The
    // sphere's numbers are read through the parent view instead.
    const SunPriestDefenderSphere* _data;
    const SunPriestDefenderFx& _parentFx;
    const Hero& _hero;
    ViewTransform _m;
};

/// A defender sphere on screen, with a beam to each ally; it fades as its pool is used.
class SunPriestDefenderFx : public IViewTransformProviderBehavior {
public:
    SunPriestDefenderFx(const SkillCast& cast, const SunPriestDefenderSphere& data, double verticalOffset)
        : _data(data) {
        const Team& team = *cast.caster().team;
        // The search starts from 0, so the result is the smallest ground height in the team but
        // never more than 0. With level ground at 0, a sphere with an offset of 20 hangs at -200
        // and one without at -220.
        double ground = 0;
        for (const Hero* hero : team.heroes)
            ground = std::min(ground, hero->anchors().ground.y);
        x = data.position.value_or(0);
        y = ground - 220 + verticalOffset;
        // Holds a share from 0 to 1, not hit points, so that getTransform can compare it with the
        // next share.
        _oldHp = share();
        for (const Hero* hero : team.heroes) {
            // The beams keep a reference to this view and read its place on each call, so they
            // must be let go before it is.
            auto& pointer = makeFx<SunPriestDefenderPointerFx>(data, *this, *hero);
            _pointers.push_back(&pointer);
            cast.complexFx(pointer, Fx::FX3, {}, 9999, ViewTransformProvider::DEFAULT_Z_BACK_OFFSET,
                           data.skill);
        }
    }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        if (disposed) {
            // The beams are effects of their own and would otherwise stay up after the sphere has
            // gone to the ultimate.
            disposePointers();
            return nullptr;
        }
        _m.moveTo(position());
        const double p = share();
        // Comparing the old share with the new one makes the switch happen only on the call that
        // sees the threshold crossed. A pool of 300 that falls from 300 to 150 goes from 1 to 0.5
        // and switches here; at the next call the old share is already 0.5.
        if (_oldHp > 0.666 && p <= 0.666)
            provider.switchAsset = "FX1_2";
        if (_oldHp > 0.333 && p <= 0.333)
            provider.switchAsset = "F1_3";
        _oldHp = p;
        // Covers a sphere that was used up as well as one replaced by a new cast, since
        // removeDefenders sets hp to 0 too.
        if (_data.hp <= 0 && !std::exchange(_switchedToEnding, true)) {
            provider.playEnding("FX_END");
            disposePointers();
        }
        return &_m;
    }

    // Ties the progress of the animation to the pool instead of to time: 1 is a full sphere, 0 a
    // spent one.
    std::optional<double> getProgress(const ViewTransformProvider& /*provider*/) const override {
        return share();
    }
    void finish(ViewTransformProvider& /*provider*/) override { disposePointers(); }

    ViewPosition position() const { return {x, y, z}; }

    double x;
    double y;
    double z = 40;
    bool disposed = false;

private:
    // A pool of 0 counts as spent, which also avoids dividing by zero. The cast is needed because
    // a quotient of two integers would be 0 for every sphere that is not full.
    double share() const { return _data.maxHp > 0 ? static_cast<double>(_data.hp) / _data.maxHp : 0; }

    void disposePointers() const {
        for (SunPriestDefenderPointerFx* pointer : _pointers)
            pointer->dispose();
    }

    const SunPriestDefenderSphere& _data;
    std::vector<SunPriestDefenderPointerFx*> _pointers;
    double _oldHp;
    bool _switchedToEnding = false;
    ViewTransform _m;
};

// Defined down here because it needs the complete SunPriestDefenderFx.
const ViewTransform* SunPriestDefenderPointerFx::getTransform(ViewTransformProvider& /*provider*/) {
    if (!_data || _hero.isDead())
        return nullptr;
    // Must stay equal to defenderAffectRadius of the sphere master, or the beams would point at
    // allies whom the sphere does not guard.
    constexpr double REACH = 200;
    const double gap = _hero.position() - _parentFx.x;
    const ViewPosition sphere = _parentFx.position(), chest = _hero.anchors().chest;
    // Scaling by the length gives two directions: the first pair of the matrix is at right angles
    // to the line between sphere and chest, the second runs from sphere to chest at half size. A
    // sphere 200 straight above the chest has dx 0 and dy -200, which gives 1, 0, 0, 0.5. Out of
    // reach the matrix is all zeros instead of a null result, so the beam can return when the ally
    // walks back. The test of the length avoids dividing by zero.
    const double dx = sphere.x - chest.x, dy = sphere.y - chest.y, length = std::sqrt(dx * dx + dy * dy);
    // The beam shows only strictly within reach, while the sphere guards its edge too.
    if (gap * gap < REACH * REACH && length > 0)
        _m = {-dy / length, dx / length, -0.5 * dx / length, -0.5 * dy / length};
    else
        _m = {0, 0, 0, 0};
    _m.moveTo(sphere);
    return &_m;
}

/// The strike back at an attacker who landed a critical hit, from the flaming sphere.
class SunPriestCritVengeanceFx : public IViewTransformProviderBehavior {
public:
    SunPriestCritVengeanceFx(const SunPriestFlamingSphereData& data, const Hero& target)
        : _data(data), _target(target) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        // Without a view of the sphere the start of the ray is left at the transform's default.
        // With one, it is read anew on each call, so the ray follows the drifting sphere and the
        // moving target.
        if (_data.fx) {
            ViewPosition from = _data.fx->getPosition();
            from.y -= 80 * ASSET_SCALE * _target.desc->scale;
            _m.moveTo(from);
        }
        const ViewPosition chest = _target.anchors().chest;
        _m.rayTo(chest.x, chest.y, provider.assetBounds.width * ASSET_SCALE, 1);
        return &_m;
    }

private:
    const SunPriestFlamingSphereData& _data;
    const Hero& _target;
    ViewTransform _m;
};

/// Owns all of one priest's spheres; from version 126 on it also guards her team.
class EffectSunPriestSphereMaster : public EffectScript {
public:
    // Compared in squares, with the edge included: a sphere at 500 guards allies from 300 to 700.
    static constexpr double defenderAffectRadius = 200;

    explicit EffectSunPriestSphereMaster(Effect& owner);

    // The place searched must match where the ultimate's initCast puts the effect: on the team
    // from version 126 on, on the priest herself before. The result is null when the effect is not
    // there, and callers have to check for that.
    static EffectSunPriestSphereMaster* getEffectByHero(const Hero& hero) {
        const Effect* found =
            sinceVersion(126) ? hero.team->effects.getEffect(MASTER) : hero.getEffect(MASTER);
        return found ? found->script<EffectSunPriestSphereMaster>() : nullptr;
    }

    void addDefender(SunPriestDefenderSphere& sphere) { defenders.push_back(&sphere); }
    void addAttacker(SunPriestFlamingSphereData& record) { attackers.push_back(&record); }
    // Matches by address and does nothing when the sphere is no longer listed. Only the pointer
    // goes; the record stays, because its view still reads it.
    void removeDefender(const SunPriestDefenderSphere& sphere) { std::erase(defenders, &sphere); }
    void removeAttacker(const SunPriestFlamingSphereData& record) { std::erase(attackers, &record); }

    void removeDefenders() {
        // The views hold on to these records, so hp has to be 0 before the list forgets them.
        // Clearing alone would leave full spheres on screen that protect nobody.
        for (SunPriestDefenderSphere* sphere : defenders)
            sphere->hp = 0;
        defenders.clear();
    }

    /// The first sphere in reach of the hero, the edge included.
    SunPriestDefenderSphere* getDefender(const Hero& hero) const {
        // The list keeps the order of placement, so where two spheres overlap the one placed first
        // is used up before the other is touched.
        for (SunPriestDefenderSphere* sphere : defenders) {
            if (!sphere->position)
                continue;
            const double gap = *sphere->position - hero.position();
            if (gap * gap <= defenderAffectRadius * defenderAffectRadius)
                return sphere;
        }
        return nullptr;
    }

    /// The oldest flaming sphere, whomever it is asked for.
    SunPriestFlamingSphereData* getAttacker(const Hero& /*hero*/) const {
        return attackers.empty() ? nullptr : attackers.front();
    }

    std::vector<SunPriestUltLaunchPosition> launchSpheres();

    // Plain pointers to records made elsewhere: defenders by SunPriestDefenders, flaming spheres
    // in the storage of their own cast. A flaming sphere must therefore be taken out before its
    // cast's data goes, which onEnd does.
    std::vector<SunPriestDefenderSphere*> defenders;
    std::vector<SunPriestFlamingSphereData*> attackers;
    SunPriestFlamingSphere* flamingSphere = nullptr;
    const BattleSkillDescription* defendersSkill = nullptr;
};

/// Soaks up what it can of a hit on an ally with the defender spheres in its reach, in the order they were
/// placed. False when the priest has no sphere master any more.
bool absorb(const SkillCast& cast, const Hero& ally, DamageValue& damage,
            const BattleSkillDescription* fxSkill) {
    EffectSunPriestSphereMaster* master = EffectSunPriestSphereMaster::getEffectByHero(cast.caster());
    if (!master)
        return false;
    int result = damage.resultValue;
    // Each pass either takes a spent sphere off the list or brings the result to 0, so the loop
    // ends. A hit of 120 against spheres of 50 and 100 takes 50 from the first and removes it,
    // then 70 from the second, which keeps 30.
    while (result > 0) {
        SunPriestDefenderSphere* sphere = master->getDefender(ally);
        if (!sphere)
            break;
        int absorbed = result;
        // A pool that equals the rest of the hit counts as spent too. A sphere emptied by the
        // ultimate may still be listed with hp 0: it absorbs nothing, is removed here, and the
        // next one gets its turn.
        if (sphere->hp <= result) {
            absorbed = sphere->hp;
            master->removeDefender(*sphere);
        }
        cast.fxOn(ally, Fx::FX4, fxSkill);
        result = skillInt(result - absorbed);
        sphere->hp = skillInt(sphere->hp - absorbed);
    }
    // Written back even if no sphere was in reach, in which case the damage is unchanged and the
    // result is still true. Callers take false as the order to dispose of their effect, so it must
    // not mean "nothing absorbed".
    damage.resultValue = result;
    return true;
}

/// Strikes back from the oldest flaming sphere at whoever landed a critical hit on an ally: after the hit,
/// in the same instant, or else before it.
void critVengeance(Effect& effect, SkillCast& cast, const Hero& ally, const DamageValue& damage,
                   BattleSkillDescription& vengeance, bool afterTheHit) {
    // The amount of damage does not matter here: a critical hit that the defenders soaked up
    // completely is still answered.
    if (!damage.crited)
        return;
    EffectSunPriestSphereMaster* master = EffectSunPriestSphereMaster::getEffectByHero(cast.caster());
    if (!master) {
        effect.dispose();
        return;
    }
    const SunPriestFlamingSphereData* sphere = master->getAttacker(ally);
    // Damage from the battle's surroundings has nobody to strike back at.
    Hero* attacker = damage.source->hero;
    if (!sphere || !attacker)
        return;
    // The attacker is captured by value because a deferred strike runs after this function has
    // returned, when a reference to the local pointer would dangle. The cast and the skill are
    // held by the caller's side and are taken by reference.
    const auto strike = [&cast, &vengeance, attacker] { cast.primeDamageCurrentProxy(vengeance, *attacker); };
    if (afterTheHit)
        effect.deferredAction(0, strike);
    else
        strike();
    cast.complexFx(makeFx<SunPriestCritVengeanceFx>(*sphere, *attacker), Fx::FX1, {}, INFINITY_TIME,
                   ViewTransformProvider::DEFAULT_Z_BACK_OFFSET, &vengeance);
}

/// Sets a flaming sphere down ahead of the foremost ally, to drift towards the enemies and burn them.
struct SunPriestFlamingSphere : SkillScript {
    // With the default tick of 0.7 the sphere covers about 70 units between two decisions in
    // onTick.
    static constexpr double DRIFT_SPEED = 100;

    double tickDuration = 0.7;
    // Null until modify hands over the upgrade, and as long as it is null nobody strikes back. The
    // guards read it at the moment of the hit, so an upgrade that arrives after they were set up
    // still counts.
    BattleSkillDescription* vengeanceSkill = nullptr;
    Disabler* hasNoFlamingSpheres = nullptr;

    void tuning(const Tuning& field) override { field("tickDuration", tickDuration); }
    void modify(BattleSkillDescription& desc) override { vengeanceSkill = &desc; }

    // The Disabler of an earlier call is disposed of first, so that only the new one counts. It is
    // blocked with the sphere's body in applyCast and unblocked with the same body in onEnd, which
    // keeps the skill from being cast while a sphere burns.
    void initSkillConditions(Skill& skill, Hero& hero) override {
        if (hasNoFlamingSpheres)
            hasNoFlamingSpheres->dispose();
        hasNoFlamingSpheres = &Context::make<Disabler>("has no spheres");
        skill.addCondition(hero.canUseSkills);
        skill.addCondition(hero.canUseMagic);
        skill.addCondition(*hasNoFlamingSpheres);
    }

    void initCast(SkillCast& cast) override {
        // From this version on the sphere master is a team effect and guards everybody through its
        // own hook. Adding the guard of each ally as well would absorb and strike back twice.
        if (sinceVersion(126))
            return;
        cast.allyTeam->all(cast);
        // EffectSunPriestAlly reads these two parameters in the same order.
        cast.applyEffect("SunPriestAlly", -1, -1, {DamageType::PHYSICAL, this}, Fx::NONE);
    }

    void applyCast(SkillCast& cast) override {
        Hero& priest = cast.caster();
        cast.allyTeam->furthestInFront(cast, priest);
        if (!cast.getNextAllyOnceOrStop())
            return;
        // An ally at 500 with direction 1 puts the sphere at 560.
        const double x = cast.target->position() + skillInt(priest.getCurrentDirection() * 60);
        // The record lives in the cast's own storage, so onTick and onEnd can fetch it again, and
        // its address can be given to the view and to the master.
        auto& sphere = cast.behavior.emplace<SunPriestFlamingSphereData>(
            SunPriestFlamingSphereData{&cast, cast.skill->area});
        BattleBody& body = Context::make<BattleBody>(*cast.engine, 15);
        body.body.setX(x);
        sphere.body = &body;
        priest.enemyTeam->addRange(
            Context::make<PrimeRange>(cast.engine->timeline, body.body, sphere.radius));
        cast.engine->movement.add(body.body);
        if (IBattleBodyProxy* view = scene().addBody(body, *priest.team)) {
            sphere.fx = &makeFx<SunPriestFlamingFx>(sphere, *view);
            cast.complexFx(*sphere.fx, Fx::FX1, {}, 1000);
        }
        if (EffectSunPriestSphereMaster* master = EffectSunPriestSphereMaster::getEffectByHero(priest)) {
            master->addAttacker(sphere);
            hasNoFlamingSpheres->block(&body);
        }
        // The count is the number of burns, so 10 hits at the default tick make a sequence of 10
        // steps 0.7 apart.
        cast.deferredUninterruptedSequence(tickDuration, sphereCount(cast),
                                           {this, &SunPriestFlamingSphere::onTick},
                                           {this, &SunPriestFlamingSphere::onEnd});
    }

    /// Heads for the nearest enemy until it is in reach, then burns everybody in reach of where it was.
    void onTick(SkillCast& cast) const {
        const auto& sphere = cast.behavior.get<SunPriestFlamingSphereData>();
        BattleBody& body = *sphere.body;
        // The ultimate disposes of the body without stopping this sequence. The remaining ticks
        // then do nothing, and onEnd still cleans up at the regular end.
        if (body.disposed)
            return;
        // Read once, before the velocity changes, and used for both steering and burning.
        const double s = body.position();
        cast.enemyTeam->nearest(cast, s);
        double velocity = 0;
        if (cast.getNextTarget()) {
            // The sign gives the direction. With a radius of 100, a sphere at 300 drifts forward
            // to an enemy at 450, since 150 is out of reach; an enemy at exactly 400 is in reach
            // and the sphere stops. Without any enemy the velocity stays 0.
            const double d = cast.target->position() - s;
            if (d * d > sphere.radius * sphere.radius)
                velocity = d > 0 ? DRIFT_SPEED : -DRIFT_SPEED;
        }
        if (velocity != 0)
            body.setVelocityInBoundaries(velocity, tickDuration);
        else
            body.setVelocity(0);
        // Chooses the targets afresh, because the choice of the nearest enemy above was only for
        // steering.
        cast.enemyArea->inArea(cast, s, sphere.radius);
        cast.primeDamage();
    }

    void onEnd(SkillCast& cast) const {
        auto& sphere = cast.behavior.get<SunPriestFlamingSphereData>();
        // The sphere leaves the master before its body is disposed of, so getAttacker cannot offer
        // it for a strike back any longer.
        if (EffectSunPriestSphereMaster* master = EffectSunPriestSphereMaster::getEffectByHero(cast.caster()))
            master->removeAttacker(sphere);
        sphere.body->dispose();
        // The block ends with the sequence and not with the ultimate: a sphere hurled early keeps
        // the skill closed until its planned end.
        hasNoFlamingSpheres->unblock(sphere.body);
        sphere.skillCast = nullptr;
    }
};

// Before version 126 the master only keeps the lists, and the guarding is left to
// EffectSunPriestAlly. After that the hook set here does both jobs, and it is set only if the
// priest has her green skill.
EffectSunPriestSphereMaster::EffectSunPriestSphereMaster(Effect& owner) : EffectScript(owner) {
    if (!sinceVersion(126))
        return;
    const SkillSet& skills = *cast.caster().skills;
    if (const Skill* burning = skills.getSkillByTier(BattleSkillDescription::TIER_GREEN)) {
        // Null when the green skill runs another script. The hook then still absorbs but never
        // strikes back.
        flamingSphere = dynamic_cast<SunPriestFlamingSphere*>(&scriptOf(*burning->desc));
        effect.hooks.takeDamage = [this](DamageValue& damage) {
            const Hero& ally = target();
            // The order of the tests matters: absorb is called only for physical damage that is
            // left to absorb, and only its false result ends the effect. Other damage skips
            // straight to the strike back.
            if (damage.type == DamageType::PHYSICAL && damage.resultValue > 0 &&
                !absorb(cast, ally, damage, defendersSkill)) {
                effect.dispose();
                return;
            }
            if (flamingSphere && flamingSphere->vengeanceSkill)
                critVengeance(effect, cast, ally, damage, *flamingSphere->vengeanceSkill, sinceVersion(151));
        };
    }
    // May be set after the hook because the hook reads the member when a hit comes. Without a blue
    // skill it stays null.
    if (const Skill* guarding = skills.getSkillByTier(BattleSkillDescription::TIER_BLUE))
        defendersSkill = guarding->desc;
}

// Lists the flaming spheres newest first, then the defenders last placed first. The ultimate walks
// the result backwards, so defenders D1, D2 and flaming A1, A2 come out as D1, D2, A1, A2.
std::vector<SunPriestUltLaunchPosition> EffectSunPriestSphereMaster::launchSpheres() {
    std::vector<SunPriestUltLaunchPosition> launches;
    const double lift = 80 * ASSET_SCALE * cast.caster().desc->scale;
    for (SunPriestFlamingSphereData* sphere : std::views::reverse(attackers)) {
        // An entry is added even for a sphere without a view: it still bursts and does damage,
        // only its flight is not shown.
        SunPriestUltLaunchPosition& launch = launches.emplace_back();
        if (sphere->fx) {
            sphere->fx->disposed = true;
            // The place is taken while the body still exists; it is disposed of only after this.
            ViewPosition shown = sphere->fx->getPosition();
            shown.y -= lift;
            launch.position = shown;
        }
        sphere->body->dispose();
    }
    for (SunPriestDefenderSphere* sphere : std::views::reverse(defenders)) {
        // The sphere is not taken off the list here, but with an empty pool it soaks up nothing
        // more.
        sphere->hp = 0;
        SunPriestUltLaunchPosition& launch = launches.emplace_back();
        if (sphere->fx) {
            sphere->fx->disposed = true;
            launch.position = sphere->fx->position();
        }
    }
    return launches;
}

/// Before version 126 each ally carries its own guard against one type of damage. Parameters: that
/// `DamageType`, and the `SunPriestFlamingSphere*` whose upgrade strikes back.
struct EffectSunPriestAlly : EffectScript {
    // The members are initialised in the order in which they are declared, and each read takes the
    // next parameter. Swapping these two lines would mix up the parameters.
    DamageType damageType = effect.readParam<DamageType>();
    const SunPriestFlamingSphere* flamingSphere = effect.readParam<SunPriestFlamingSphere*>();

    explicit EffectSunPriestAlly(Effect& owner) : EffectScript(owner) {
        effect.hooks.takeDamage = [this](DamageValue& damage) {
            const Hero& ally = target();
            const bool guarded = damageType == DamageType::ANY || damageType == damage.type;
            // Skipped for another type of damage, which can still be answered with a strike back
            // below.
            if (guarded && damage.resultValue > 0 && !absorb(cast, ally, damage, nullptr)) {
                effect.dispose();
                return;
            }
            if (flamingSphere->vengeanceSkill)
                critVengeance(effect, cast, ally, damage, *flamingSphere->vengeanceSkill, false);
        };
    }
};

/// Spreads the defender spheres evenly over 200 units about the middle of the priest's team.
struct SunPriestDefenders : SkillScript {
    void applyCast(SkillCast& cast) override {
        const double center = cast.allyTeam->getCenter();
        // Each sphere gets the whole value, not a share of it: three spheres with a value of 200
        // can absorb 600 together.
        const int pool = cast.primeValueInt();
        const int count = sphereCount(cast);
        EffectSunPriestSphereMaster* master = EffectSunPriestSphereMaster::getEffectByHero(cast.caster());
        if (!master)
            return;
        // Spheres left from an earlier cast are retired first, so casts do not pile up.
        master->removeDefenders();
        for (int i = 0; i < count; ++i) {
            // A single sphere has no share of the spread, and so no place.
            const double f = count > 1 ? static_cast<double>(i) / (count - 1) - 0.5 : NaN;
            // Five spheres about 600 stand at 500, 550, 600, 650 and 700, the shares running from
            // -0.5 to 0.5.
            auto& sphere = Context::make<SunPriestDefenderSphere>(SunPriestDefenderSphere{
                count > 1 ? std::optional(center + f * 200) : std::nullopt, pool, pool, cast.skill});
            // A sphere without a place is handed over as well: getDefender skips it, but the
            // ultimate hurls it along with the others.
            master->addDefender(sphere);
            if (sphere.position) {
                // The offset grows from 0 in the middle to 20 at both ends, which bends the row
                // into an arc. The NaN share of a lone sphere does not get here.
                sphere.fx = &makeFx<SunPriestDefenderFx>(cast, sphere, std::abs(f) * 40);
                cast.complexFx(*sphere.fx, Fx::FX1, {}, 999999);
            }
        }
    }
};

/// Switches between ways of showing the ultimate.
struct SunPriestUltConfig {
    // While this is false, createSphere shows new spheres in place and only the spheres that the
    // priest already owns fly.
    static constexpr bool doLaunchNewSpheres() { return false; }
    static constexpr bool doSpinBeforeLaunch() { return false; }
    static constexpr double beforeBlastDelayDuration() { return 0.6; }
};

/// A new sphere shown where it will burst, and the burst.
class SunPriestUltInPlaceFx : public IViewTransformProviderBehavior {
public:
    SunPriestUltInPlaceFx(const SkillCast& cast, double x) : target(landingPoint(x)), _skill(cast.skill) {}

    const ViewTransform* getTransform(ViewTransformProvider& /*provider*/) override {
        m = ViewTransform::at(target);
        return &m;
    }

    // The effect is given exactly the time left until the detonation, so this burst shows as the
    // damage falls. Flying spheres inherit it.
    void finish(ViewTransformProvider& /*provider*/) override {
        showFxAt(ViewTransform::at(target), _skill, Fx::FX4);
    }

protected:
    /// Successive spheres land alternately higher and lower, 30 to 90 apart.
    static ViewPosition landingPoint(double x) {
        constexpr double dy = 60;
        const double jitter = dy + randomUnit() * 60 - 30;
        // With a jitter of 60 the value goes from 30 to -30 and back to 30, which gives heights of
        // -105 and -45 and depths of 40 and 160.
        y = y > 0 ? y - jitter : y + jitter;
        return {x, y - 75, 2 * y + 100};
    }

    ViewPosition target;
    ViewTransform m;

private:
    // Shared by all spheres of all casts, since each landing point depends on the one before it.
    // It affects only what is shown.
    static inline double y = 30;
    const BattleSkillDescription* _skill;
};

/// A sphere in flight along a curve to where it bursts, where it hovers until the burst.
class SunPriestUltBulletFx : public SunPriestUltInPlaceFx {
public:
    // The base class is built first, so the target is known when the anchor is put halfway between
    // the caster's chest and it. The anchor is the control point that bends the path.
    SunPriestUltBulletFx(const SkillCast& cast, const ViewPosition& from, double x, double duration)
        : SunPriestUltInPlaceFx(cast, x),
          _from(from),
          _anchor(ViewPosition::interpolate(cast.caster().anchors().chest, target, 0.5)),
          _duration(duration),
          _introDuration(SunPriestUltConfig::doSpinBeforeLaunch() ? 0.78333 : 0),
          _outroDuration(SunPriestUltConfig::beforeBlastDelayDuration()) {
        m = ViewTransform::at(from);
    }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const double r = provider.getRelativeTime();
        if (_introDuration > 0 && r == 0)
            provider.playOnce = "FX2";
        const double flight = _duration - _introDuration - _outroDuration;
        // A first sphere with default tuning has a duration of 1.1 and a hover of 0.6, so it flies
        // for 0.5 and arrives at a relative time of about 0.45. If nothing is left for the flight,
        // it is at its target at once.
        double s = flight > 0 ? (r * _duration - _introDuration) / flight : 1;
        if (s < 0) {
            s = 0;
        } else if (s > 1) {
            s = 1;
            if (!std::exchange(_hovering, true))
                provider.switchAsset = "FX_LOOP";
        } else {
            // Eases the start and the end of the flight: a quarter of the time covers about 0.15
            // of the path parameter, half the time covers 0.5.
            s = 0.5 - 0.5 * std::cos(std::numbers::pi * s);
        }
        // Interpolating between two interpolations gives a quadratic Bezier curve from start to
        // target, pulled towards the anchor.
        const ViewPosition point = ViewPosition::interpolate(
            ViewPosition::interpolate(_from, _anchor, s), ViewPosition::interpolate(_anchor, target, s), s);
        // This has to come before moveTo, while the transform is still at the previous point, so
        // that the sphere faces along its path. When it has not moved, that direction would be
        // undefined, and it faces the target instead.
        const ViewPosition towards = s != _oldTime ? point : target;
        m.directTo(towards.x, towards.y);
        _oldTime = s;
        m.moveTo(point);
        return &m;
    }

private:
    ViewPosition _from;
    ViewPosition _anchor;
    double _duration;
    double _introDuration;
    double _outroDuration;
    double _oldTime = 0;
    bool _hovering = false;
};

/// Hurls every sphere that the priest owns, and new ones, to burst one after another along the target.
struct SunPriestUlt : SkillScript {
    struct SunPriestUltData {
        int direction;
        double nextPosition;
        // Like movementDuration below, this is a point in battle time and not a length; users
        // subtract the current time.
        double detonationTime;
        double movementDuration;
        std::deque<double> positions;
    };

    double sphereDetonateArea = 50;
    double sphereOffset = 30;
    double firstSphereOffset = -45;
    double sphereDetonationDelay = 0.1;
    double sphereMovementDurationDelay = 0.3;

    void tuning(const Tuning& field) override {
        field("sphereDetonateArea", sphereDetonateArea);
        field("sphereOffset", sphereOffset);
        field("firstSphereOffset", firstSphereOffset);
        field("sphereDetonationDelay", sphereDetonationDelay);
        field("sphereMovementDurationDelay", sphereMovementDurationDelay);
    }

    void initCast(SkillCast& cast) override {
        if (sinceVersion(126))
            cast.applyTeamEffect(*cast.caster().team, MASTER);
        else
            cast.selfEffect(MASTER, {}, Fx::NONE);
    }

    void startCast(SkillCast& cast) override {
        Hero& priest = cast.caster();
        // The cast holds these blocks, and from the same version on applyCast plans a stop for it.
        if (sinceVersion(116))
            cast.block(priest.skills->canCast, priest.canWalk);
        if (sinceVersion(122))
            priest.adjustToTarget();
    }

    void applyCast(SkillCast& cast) override {
        Hero& priest = cast.caster();
        Hero* target = nearestEnemyOrStop(cast);
        if (!target)
            return;
        const double now = cast.now();
        const int direction = priest.getCurrentDirection();
        // Set one delay too early on purpose, because createDetonation adds the delay before using
        // the value. With the defaults the bursts come at 1.1, 1.2, 1.3 and so on after now. The
        // movement time is prepared in the same way.
        const double detonationTime = (now + 1.1) - sphereDetonationDelay;
        cast.behavior.emplace<SunPriestUltData>(
            SunPriestUltData{direction, target->position() + direction * firstSphereOffset, detonationTime,
                             (detonationTime + sphereDetonationDelay) - sphereMovementDurationDelay});
        if (EffectSunPriestSphereMaster* master = EffectSunPriestSphereMaster::getEffectByHero(priest)) {
            // Owned spheres are planned before the new ones, so they take the first bursts.
            for (const SunPriestUltLaunchPosition& launch : std::views::reverse(master->launchSpheres()))
                launchSphere(cast, launch);
        }
        for (int sphere = sphereCount(cast); sphere > 0; --sphere)
            createSphere(cast);
        // This stop comes at 1.0, before the first burst at 1.1, which is why the bursts are
        // planned as uninterrupted actions.
        if (sinceVersion(116))
            cast.add({&cast, &SkillCast::stop}, now + 1);
    }

private:
    /// Plans the next burst and gives the point that the view aims the sphere at, one step beyond it.
    double createDetonation(SkillCast& cast) {
        auto& ult = cast.behavior.get<SunPriestUltData>();
        ult.movementDuration += sphereMovementDurationDelay;
        ult.detonationTime += sphereDetonationDelay;
        cast.deferredUninterruptedAction(ult.detonationTime - cast.now(),
                                         {this, &SunPriestUlt::detonateNext});
        // Each planned action has exactly one position in the queue, and the times increase, so
        // detonateNext can take the front without testing for an empty queue. With a target at
        // 600, direction 1 and the defaults, the positions are 555, 585, 615 and 645.
        ult.positions.push_back(ult.nextPosition);
        ult.nextPosition += sphereOffset * ult.direction;
        return ult.nextPosition;
    }

    void launchSphere(SkillCast& cast, const SunPriestUltLaunchPosition& launch) {
        const double x = createDetonation(cast);
        if (launch.position)
            flyFrom(cast, *launch.position, x);
    }

    void createSphere(SkillCast& cast) {
        const double x = createDetonation(cast);
        if (SunPriestUltConfig::doLaunchNewSpheres()) {
            const ProjectileParam* projectile = cast.skill->projectile ? &*cast.skill->projectile : nullptr;
            flyFrom(cast, cast.caster().getProjectileSpawnPosition(projectile), x);
            return;
        }
        // Read after createDetonation, so the time is that of this very sphere.
        const auto& ult = cast.behavior.get<SunPriestUltData>();
        cast.complexFx(makeFx<SunPriestUltInPlaceFx>(cast, x), Fx::FX1, {}, ult.detonationTime - cast.now());
    }

    static void flyFrom(SkillCast& cast, const ViewPosition& from, double x) {
        const auto& ult = cast.behavior.get<SunPriestUltData>();
        const double now = cast.now();
        // Two times go in: the first shapes the flight, the second is how long the effect lasts,
        // up to the burst.
        cast.complexFx(makeFx<SunPriestUltBulletFx>(cast, from, x, ult.movementDuration - now), Fx::BULLET,
                       {}, ult.detonationTime - now);
    }

    void detonateNext(SkillCast& cast) const {
        auto& ult = cast.behavior.get<SunPriestUltData>();
        const double point = ult.positions.front();
        ult.positions.pop_front();
        // Neighbouring bursts overlap, as they are 30 apart and reach 50: an enemy at 600 is hit
        // from 555, 585, 615 and 645.
        cast.enemyArea->inArea(cast, point, sphereDetonateArea);
        cast.primeDamage();
    }
};

} // namespace

void registerSunPriestScripts(ScriptTable& table) {
    table.skill<SunPriestDefenders>("SunPriestDefenders");
    table.skill<SunPriestFlamingSphere>("SunPriestFlamingSphere");
    table.skill<SunPriestUlt>("SunPriestUlt");
    // The flaming sphere's initCast applies the effect by this name, so the two must change
    // together.
    table.effect<EffectSunPriestAlly>("SunPriestAlly");
    table.effect<EffectSunPriestSphereMaster>(MASTER);
}

} // namespace velmora::battle
