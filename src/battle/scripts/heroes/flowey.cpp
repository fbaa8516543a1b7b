// A flower who roots herself behind a shield to heal her friends, and whose vines drag enemies together.

#include "battle/scripts/common/common.h"

#include <ranges>

namespace velmora::battle {
namespace {

// Provides a healing shield, a poison and a pair of dragging vines. The shield skill only hands
// its numbers to an effect, which then lives by hooks and timers: it heals in ticks, absorbs
// damage and may burst on removal. The vine skill builds one record at the cast, keeps it in the
// cast's behavior and schedules three steps that read it back: growing vines, full vines, then the
// attack. The vine pictures find their ends afresh from the heroes' anchors at each call, while
// the burrowing trail keeps the two points it was given.
constexpr double TICK = 0.5;

/// Roots the flower behind a shield that heals her allies; an upgrade bursts into poison and roots at its
/// end.
struct FloweyUlt : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        // The effect reads these three back in the same order: shield size, heal per second,
        // upgrade. A null modifier travels along and later means that there is no burst.
        cast.selfEffect("FloweyUlt", {skillInt(cast.secondaryValue()), cast.primeValueInt(), modifier},
                        Fx::FX1);
        if (sinceVersion(126))
            cast.stop();
    }
};

struct EffectFloweyUlt : EffectScript {
    int tickNum = 0;
    // Members are filled in the order of their declaration and each read takes the next parameter,
    // so moving pool, healPerSecond or modifier would mix up their values.
    AbsorbPool pool{effect.readParamInt()};
    int healPerSecond = effect.readParamInt();
    BattleSkillDescription* modifier = effect.readParamOr<BattleSkillDescription*>(nullptr);

    explicit EffectFloweyUlt(Effect& effect) : EffectScript(effect) {
        holdBearer(effect);
        effect.hooks.applyDamage = {this, &EffectFloweyUlt::absorb};
        effect.hooks.removed = {this, &EffectFloweyUlt::burst};
        effect.deferredAction(TICK, {this, &EffectFloweyUlt::tick});
        effect.block(target().showShadow);
        target().effects.removeEffectDuplicate(effect);
    }

    std::optional<double> getVisibleProgress() const override { return pool.progress(); }

    /// Two heals in a row add up to the heal per second, the odd unit going to the odd heals.
    void tick() {
        cast.allyTeam->all(cast);
        while (sinceVersion(157) ? cast.getNextAllyOnce() : cast.getNextTargetOnce()) {
            // Counts healed allies, not ticks, and runs on from one tick to the next. At 25 per
            // second the first heal is (25 + 1) / 2 = 13 and the second 12.
            ++tickNum;
            cast.target->heal(skillInt((healPerSecond + tickNum % 2) / 2.0), cast);
            cast.fx(Fx::FX2, cast.skill);
        }
        // Before version 152 a shield that broke during its own tick goes on healing.
        if (sinceVersion(152))
            effect.deferredActionIfNotDisposed(TICK, {this, &EffectFloweyUlt::tick});
        else
            effect.deferredAction(TICK, {this, &EffectFloweyUlt::tick});
    }

    void absorb(DamageValue& damage) {
        // A hit equal to the pool already breaks the shield: with 100 left, 99 plays FX3 and 100
        // removes the effect. The test stands before pool.absorb so that it sees the shield as it
        // was before the hit.
        if (pool.hp > damage.resultValue)
            cast.fxOn(target(), Fx::FX3);
        else
            effect.remove();
        pool.absorb(damage);
    }

    /// The upgrade: poison and roots for the enemies around the flower.
    void burst() {
        if (!modifier)
            return;
        cast.enemyArea->inArea(cast, cast.caster().position(), modifier->area);
        // Has to come before primeDot, which then works with the upgrade's values instead of the
        // shield skill's.
        cast.skill = modifier;
        cast.primeDot(Fx::NONE);
        cast.applyEffect("root", modifier->duration, modifier->hitrate, {}, Fx::FX1);
    }
};

/// Poisons the enemy furthest away.
struct FloweyPoison : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->furthest(cast, cast.caster().position());
        cast.primeDot(Fx::FX1);
    }
};

/// A one-off cast of vines, from the flower to the point between the two outermost enemies.
struct FloweyVinesData {
    // Both are picked by place on the field, not by distance from the flower: nearest is the enemy
    // closest to -2000, furthest the one closest to 2000. A lone enemy fills both.
    Hero* nearest;
    Hero* furthest;
    // Computed while the record is built, so both pointers must be set by then. Enemies at 300 and
    // 500 give 400, which stays fixed however they move later.
    double targetPosition = (nearest->position() + furthest->position()) * 0.5;
    ViewPosition middlePosition;
    int direction = 0;
};

/// The ground anchor moved by an offset that grows with the hero's picture.
ViewPosition shifted(const HeroViewAnchors& anchors, int side, double dx, double dy) {
    ViewPosition point = anchors.ground;
    // Only the horizontal offset is mirrored by side. With scale 2, side -1, dx 22 and dy 12 the
    // point moves by -44 and +24.
    point.x += anchors.scale * side * dx;
    point.y += anchors.scale * dy;
    return point;
}

struct VineOffsets {
    double dx;
    double dy;
    double dx2;
    double dy2;
    double yScale;
};

/// A vine from one enemy toward another, its ends set off on each by the offsets.
class VineFx : public IViewTransformProviderBehavior {
public:
    VineFx(const Hero& from, const Hero& to, const VineOffsets& offsets)
        : _from(from), _to(to), _offsets(offsets) {}

protected:
    struct Ends {
        ViewPosition from;
        ViewPosition to;
        ViewPosition fromShifted;
        ViewPosition toShifted;
    };

    // Worked out anew at each call, so a vine follows both heroes while they are dragged. They are
    // held by reference and must outlive the picture.
    Ends ends() const {
        const HeroViewAnchors& a = _from.anchors();
        const HeroViewAnchors& b = _to.anchors();
        // With this sign a positive offset leads from the first hero toward the second, which is
        // why the offsets at the second hero are given as negative ones.
        const int side = b.ground.x > a.ground.x ? 1 : -1;
        return {a.ground, b.ground, shifted(a, side, _offsets.dx, _offsets.dy),
                shifted(b, side, _offsets.dx2, _offsets.dy2)};
    }

    /// The vine from `from` to the tip, drawn at the nearer depth of `from` and `depth`.
    const ViewTransform* ray(const ViewPosition& from, double tipX, double tipY, double depth,
                             const ViewTransformProvider& provider) {
        _m = ViewTransform::at(from);
        _m.rayTo(tipX, tipY, provider.assetBounds.width, _offsets.yScale);
        _m.tz = std::min(from.z, depth);
        return &_m;
    }

private:
    const Hero& _from;
    const Hero& _to;
    VineOffsets _offsets;
    ViewTransform _m;
};

/// A vine stretched between two enemies.
class FloweyVinesLineFx : public VineFx {
public:
    using VineFx::VineFx;

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const Ends ends = this->ends();
        return ray(ends.fromShifted, ends.toShifted.x, ends.toShifted.y, ends.toShifted.z, provider);
    }
};

/// A vine growing from one enemy toward the middle between the two, throwing up dirt as it goes.
class FloweyVinesLineStartFx : public VineFx {
public:
    static constexpr double GROWTH = 0.85;

    FloweyVinesLineStartFx(const Hero& from, const Hero& to, const VineOffsets& offsets,
                           const BattleSkillDescription* skill)
        : VineFx(from, to, offsets), _skill(skill) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const Ends ends = this->ends();
        const double t = provider.getRelativeTime();
        // The tip starts a fifth of the way to the middle and arrives at t = 0.85. Between enemies
        // at 100 and 300 it stands at 120 for t = 0, at 160 for t = 0.425 and at 200 for t = 0.85.
        const double f = std::min(1.0, 0.2 + 0.8 * t / GROWTH);
        double tipX = ends.from.x * (1 - f) + f * (ends.from.x + ends.to.x) / 2;
        double tipY = ends.from.y * (1 - f) + f * (ends.from.y + ends.to.y) / 2;
        // Dirt goes up when this step number changes, not on each frame. As _lastTT starts at 0
        // and f at 0.2, the first call already throws some; a long frame that skips steps throws
        // one burst.
        if (skillInt(f * 5) != skillInt(_lastTT * 5)) {
            showFxAt(ViewTransform::at({tipX, tipY, ends.to.z}), _skill, Fx::FX4);
            _lastTT = f;
        }
        const ViewPosition& from = ends.fromShifted;
        double depth = ends.to.z;
        if (t > GROWTH) {
            // Near the end it reaches for the other vine's end.
            const ViewPosition& to = ends.toShifted;
            // Runs from 0 to 1 over the last 0.15, so t = 0.925 gives 0.5. Blending from the tip
            // reached so far keeps it from jumping when this stretch begins.
            const double u = (t - GROWTH) / (1 - GROWTH);
            tipX = tipX * (1 - u) + u * (to.x / 2 + from.x / 2);
            tipY = tipY * (1 - u) + u * (to.y / 2 + from.y / 2);
            depth = (to.z + from.z) / 2;
        }
        return ray(from, tipX, tipY, depth, provider);
    }

private:
    const BattleSkillDescription* _skill;
    double _lastTT = 0;
};

/// A trail of pieces left behind by something that burrows from one point to another.
class FakeProjectileTraceFx : public IViewTransformProviderBehavior {
public:
    FakeProjectileTraceFx(const ViewPosition& source, const ViewPosition& target, double traceLength,
                          const BattleSkillDescription* skill, Fx fxIdent, double firstDistance)
        : _source(source),
          _target(target),
          _traceLength(traceLength),
          _skill(skill),
          _fxIdent(fxIdent),
          _distancePassed(firstDistance) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const double length = _source.flatDistanceTo(_target);
        const double reached = length * provider.getRelativeTime();
        // Pieces are laid one step behind the front. With a step of 87.5 and a first distance of
        // 43.75, the first lies at 43.75 once the front is past 131.25, the next at 131.25 once it
        // is past 218.75. The loop lets a long frame lay several. With a length of zero it is not
        // entered, so the division inside does not meet a zero.
        while (_distancePassed + _traceLength < reached && _distancePassed + _traceLength < length) {
            _m.moveTo(ViewPosition::interpolate(_source, _target, _distancePassed / length));
            _m.directTo(_target.x, _target.y, _source.x > _target.x ? -1 : 1);
            _distancePassed += _traceLength;
            showFxAt(_m, _skill, _fxIdent);
        }
        return &_m;
    }

    void finish(ViewTransformProvider& /*provider*/) override {
        _m.a = _m.d = 1;
        showFxAt(_m, _skill, Fx::BULLET_HIT);
    }

private:
    ViewPosition _source;
    ViewPosition _target;
    double _traceLength;
    const BattleSkillDescription* _skill;
    Fx _fxIdent;
    double _distancePassed;
    ViewTransform _m;
};

/// Vines burrow to the point between the two outermost enemies, then poison them and drag them together.
struct FloweyVines : SkillScript {
    static constexpr double vinesDeployTime = 0.3;
    static constexpr double vinesDuration = 1;
    static constexpr double dx1 = 22, dx2 = 35, dy = 12, dy2 = 15, yLeft = -29, yRight = -44;
    static constexpr double thickness1 = 2, thickness2 = 1.3, thickness3 = 0.75;
    static constexpr double TRAIL_STEP = 87.5;
    // Together with TRAIL_STEP this sets the burrowing speed: 87.5 / 0.1833 is about 477 units a
    // second, so a middle 400 away takes about 0.84 seconds.
    static constexpr double TRAIL_STEP_TIME = 0.18333333333333332;
    static constexpr double START_DELAY = 0.3;
    static constexpr double ATTACK_DELAY = 0.8;
    static constexpr double PULL_TIME = 0.4;
    static constexpr double ROOT_TIME = 0.8;
    static constexpr double PULL_MARGIN = 25;

    void applyCast(SkillCast& cast) override {
        Hero& flower = cast.caster();
        Hero* left = cast.enemyTeam->getNearestToPosition(-2000, &flower);
        Hero* right = cast.enemyTeam->getNearestToPosition(2000, &flower);
        // Must come before the record is built, since that reads both positions. A lone enemy
        // passes, as left and right are then the same hero.
        if (!left || !right) {
            cast.stop();
            return;
        }
        auto& vines =
            cast.behavior.emplace<FloweyVinesData>(FloweyVinesData{.nearest = left, .furthest = right});
        const double travel =
            std::abs(flower.position() - vines.targetPosition) / (TRAIL_STEP / TRAIL_STEP_TIME);
        // Counted from the trail's arrival, growth starts at 0.3, the full vines appear at 0.6 and
        // the attack falls at 1.1. The full vines last until 1.6 and so outlast the pull, which
        // ends at 1.5.
        cast.deferredUninterruptedAction(travel + START_DELAY, {this, &FloweyVines::startFx});
        cast.deferredUninterruptedAction(travel + START_DELAY + vinesDeployTime,
                                         {this, &FloweyVines::startVines});
        cast.deferredUninterruptedAction(travel + START_DELAY + ATTACK_DELAY,
                                         {this, &FloweyVines::startAttack});

        vines.middlePosition =
            ViewPosition::interpolate(left->anchors().ground, right->anchors().ground, 0.5);
        // Kept in the record because lines reads it in the later steps, when the flower may have
        // turned.
        vines.direction = flower.getVisualDirection();
        cast.complexFx(makeFx<FakeProjectileTraceFx>(flower.anchors().ground, vines.middlePosition,
                                                     TRAIL_STEP, cast.skill, Fx::FX1, TRAIL_STEP / 2),
                       Fx::NONE, {}, travel);
    }

    void startAttack(SkillCast& cast) {
        const auto& vines = cast.behavior.get<FloweyVinesData>();
        if (vines.furthest == vines.nearest) {
            cast.select(vines.furthest);
            cast.primeDot(Fx::FX2);
        } else {
            // Both are measured against the stored middle, so moving the first does not shift the
            // goal of the second.
            for (Hero* enemy : {vines.furthest, vines.nearest})
                pull(cast, *enemy, vines.targetPosition);
            meetHalfway(*vines.furthest, *vines.nearest);
        }
        if (!sinceVersion(119))
            cast.enemyTeam->furthestSome(cast, cast.caster(), 2);
    }

    /// Poisons the enemy, slides it to within a margin of the middle and roots it there.
    static void pull(SkillCast& cast, Hero& enemy, double middle) {
        cast.select(&enemy);
        cast.primeDot(Fx::NONE);
        // Signed, so one formula serves both sides. With the middle at 400, an enemy at 500 gets
        // the point 600 behind it and a slide of 75, ending at 425; one at 300 gets the point 200
        // and ends at 375.
        const double offset = enemy.position() - middle;
        cast.applyEffect("slideback", PULL_TIME, -1,
                         {middle + 2 * offset, std::abs(offset) - PULL_MARGIN, PULL_TIME}, Fx::NONE);
        // Begins together with the slide and lasts twice as long, so the enemy is held for another
        // 0.4 seconds after arriving.
        cast.applyEffect("root", ROOT_TIME, -1, {}, Fx::NONE);
    }

    static void meetHalfway(const Hero& a, const Hero& b) {
        IBattleBodyProxy* viewA = scene().getBodyProxy(a);
        IBattleBodyProxy* viewB = scene().getBodyProxy(b);
        if (!viewA || !viewB)
            return;
        // Levels the pictures' heights only. Heights of 100 and 140 give 120, hence speeds of 50
        // and -50 over 0.4 seconds.
        const double mid = (viewA->getViewPosition().y + viewB->getViewPosition().y) / 2;
        for (IBattleBodyProxy* view : {viewA, viewB})
            view->setYSpeed((mid - view->getViewPosition().y) / PULL_TIME, PULL_TIME, 0, 1);
    }

    void startFx(SkillCast& cast) {
        const auto& vines = cast.behavior.get<FloweyVinesData>();
        cast.fxOn(*vines.furthest, Fx::FX2);
        cast.fxOn(*vines.nearest, Fx::FX2);
        if (vines.furthest == vines.nearest)
            return;
        // Three vines from each enemy grow to meet in the middle. The extra 0.001 keeps them up
        // just past the moment startVines brings the full ones, so no gap shows.
        for (const auto& [from, to, offsets] : lines(vines))
            cast.complexFx(makeFx<FloweyVinesLineStartFx>(*from, *to, offsets, cast.skill), Fx::FX3, {},
                           vinesDeployTime + 0.001);
    }

    void startVines(SkillCast& cast) {
        const auto& vines = cast.behavior.get<FloweyVinesData>();
        if (vines.furthest == vines.nearest)
            return;
        // One full vine spans both enemies, so the three from the furthest are enough. This relies
        // on the order of entries in lines.
        for (const auto& [from, to, offsets] : lines(vines) | std::views::take(3))
            cast.complexFx(makeFx<FloweyVinesLineFx>(*from, *to, offsets), Fx::FX3, {}, vinesDuration);
    }

    struct Line {
        const Hero* from;
        const Hero* to;
        VineOffsets offsets;
    };

    /// Three vines from the furthest enemy, then three from the nearest.
    static std::array<Line, 6> lines(const FloweyVinesData& vines) {
        const bool right = vines.direction > 0;
        // a and ya belong to the nearest enemy, b and yb to the furthest. Facing right gives 22,
        // 35, -29 and -44; facing left swaps the values within each pair.
        const double a = right ? dx1 : dx2, b = right ? dx2 : dx1;
        const double ya = right ? yLeft : yRight, yb = right ? yRight : yLeft;
        const Hero* far = vines.furthest;
        const Hero* near = vines.nearest;
        // Entries three places apart are partners. Facing right, the first runs from (35, -56) to
        // (-22, -41) and its partner joins the same ends the other way round. The third pair
        // crosses, with heights from -59 to -14 and from -44 to -29; both average -36.5, so at
        // equal scales the halves still meet.
        return {{
            {far, near, {b, yb - dy, -a, ya - dy, -thickness2}},
            {far, near, {b, yb + dy, -a, ya + dy, -thickness1}},
            {far, near, {b, yb - dy2, -a, ya + dy2, -thickness3}},
            {near, far, {a, ya - dy, -b, yb - dy, thickness2}},
            {near, far, {a, ya + dy, -b, yb + dy, thickness1}},
            {near, far, {a, ya - dy2, -b, yb + dy2, thickness3}},
        }};
    }
};

} // namespace

// Skills and effects are registered apart, so both can be named FloweyUlt; the effect's name must
// match the one passed to selfEffect.
void registerFloweyScripts(ScriptTable& table) {
    table.skill<FloweyPoison>("FloweyPoison");
    table.skill<FloweyUlt>("FloweyUlt");
    table.skill<FloweyVines>("FloweyVines");
    table.effect<EffectFloweyUlt>("FloweyUlt");
}

} // namespace velmora::battle
