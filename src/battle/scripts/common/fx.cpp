/*
 * Works out, frame by frame, where an fx is drawn. getTransform returns a pointer to a transform
 * kept inside the behavior, or null to end the fx, for example when the cast or effect it hangs on
 * is over. Placement starts from hero anchors, often through atFeet or carriedBy. Several classes
 * built on CustomTransformFx update `m` and then call the base version, which also starts a
 * pending end clip. Heroes, casts and effects are held by reference or pointer and read again on
 * later frames, so they must outlive the fx.
 */
#include "battle/scripts/common/fx.h"

#include "battle/skills/scripting.h"

#include <algorithm>

namespace velmora::battle {
namespace {

// An unset function means that the fx shows no fill. Calling an empty std::function would throw,
// hence the test.
std::optional<double> ask(const std::function<double()>& progress) {
    return progress ? std::optional(progress()) : std::nullopt;
}

/// Upright at the hero's feet, facing as the hero does.
ViewTransform atFeet(const Hero& hero, const ViewPosition& offset) {
    return ViewTransform::at(hero.anchors().ground + offset, hero.getVisualDirection());
}

// Facing changes only `a`; the offset is not mirrored. With a local x of 30, a hero at 400 who
// faces left gives x 430 and a negated `a`.
ViewTransform carriedBy(const Hero& hero, ViewTransform local, bool followPosition, bool followDirection) {
    if (followDirection) {
        local.a *= hero.getVisualDirection();
    }
    if (followPosition) {
        local.moveTo(local.position() + hero.anchors().ground);
    }
    return local;
}

} // namespace

// A body size of 20 brings an anchor at z 5 to z 26.
ViewPosition inFrontOf(const Hero& hero, ViewPosition anchor) {
    anchor.z += hero.body.size + 1;
    return anchor;
}

void showFxAt(const ViewTransform& m, const BattleSkillDescription* skill, EffectAnimationIdent ident,
              std::string_view assetKey) {
    scene().addComplexFx(Context::make<ViewTransformProvider>(makeFx<CustomTransformFx>(m)), skill, ident,
                         assetKey);
}

const ViewTransform* CustomTransformFx::getTransform(ViewTransformProvider& provider) {
    // The exchange empties the string as it hands the clip over, so the ending starts once and not
    // again on each frame.
    if (!_switchToEnding.empty()) {
        provider.playEnding(std::exchange(_switchToEnding, {}));
    }
    return &m;
}

const ViewTransform* CustomTransformWithEndingFx::getTransform(ViewTransformProvider& provider) {
    const double time = provider.getLifetime();
    // Looks for the frame that crosses the limit: with a duration of 2, lifetimes of 1.98 and then
    // 2.01 trigger it. The duration must be above 0, since _prevTime starts at 0 and has to be
    // below it.
    if (_prevTime < _duration && time >= _duration) {
        provider.switchAsset = std::string(_ident.name()) + "_END";
        provider.setTime = 0;
    }
    _prevTime = time;
    return CustomTransformFx::getTransform(provider);
}

const ViewTransform* CustomTransformWithSpeedFx::getTransform(ViewTransformProvider& provider) {
    // The seconds at full speed that would cover the same way.
    double time = provider.getLifetime();
    // Even braking covers t - t² / (2 · stop) seconds' worth of full speed. With a stop time of 2
    // that is 0.75 after one second and 1 after two. The min holds it there, as the formula would
    // otherwise run backwards, and the test for 0 avoids a division by zero.
    if (_stopTime != 0) {
        time = std::min(time, _stopTime);
        time -= time * time / _stopTime / 2;
    }
    m.tx = _start.x + _vx * time;
    m.ty = _start.y + _vy * time;
    return CustomTransformFx::getTransform(provider);
}

UniformProjectileFx::UniformProjectileFx(const ViewTransform& transform, const ViewPosition& velocity)
    : _transform(transform), _velocity(velocity), _startTime(Context::engine().displayTimeline.time) {}

const ViewTransform* UniformProjectileFx::getTransform(ViewTransformProvider& provider) {
    // The start was taken from the engine's display timeline, so the provider has to run on that
    // same clock.
    const double time = provider.timeline->time - _startTime;
    _m = _transform;
    _m.moveTo({_transform.tx + _velocity.x * time, _transform.ty + _velocity.y * time,
               _transform.tz + _velocity.z * time});
    return &_m;
}

const ViewTransform* AuraEffectFx::getTransform(ViewTransformProvider&) {
    constexpr double BEHIND_HERO = -100;
    _m = ViewTransform::at(_hero.anchors().ground + ViewPosition{0, 0, BEHIND_HERO});
    // Overwrites both scales: a radius of 300 gives 1.5, whichever way the hero faces.
    _m.a = _m.d = _scale;
    return &_m;
}

StaticMapFxBack::StaticMapFxBack(const Hero& hero, double xOffset)
    : CustomTransformFx(atFeet(hero, {xOffset, 0, -hero.body.size - 1})) {}

StaticMapFxFront::StaticMapFxFront(const Hero& hero, double xOffset)
    : CustomTransformFx(atFeet(hero, {xOffset, 0, hero.body.size + 1})) {}

OnHeroFx::OnHeroFx(const Hero& hero, const ViewTransform& transform, bool syncHeroTransform,
                   bool syncHeroDirection)
    : transform(transform), _hero(hero), _syncHeroDirection(syncHeroDirection) {
    // _syncHeroTransform starts out true, so this call still adds the hero's position to the
    // offset before it clears the flag.
    if (!syncHeroTransform) {
        unsyncHeroTransform();
    }
}

const ViewTransform* OnHeroFx::getTransform(ViewTransformProvider& provider) {
    // Once the ending plays, the conditions are no longer asked, or playEnding would restart the
    // clip on each frame. Unpinning comes first, so the clip stays where the hero stood on that
    // frame.
    if (!_isDisposing && shouldDispose()) {
        if (_unsyncTransformOnDispose) {
            unsyncHeroTransform();
        }
        if (_endFxIdent.empty()) {
            return nullptr;
        }
        _isDisposing = true;
        provider.playEnding(_endFxIdent);
    }
    _m = carriedBy(_hero, transform, _syncHeroTransform, _syncHeroDirection);
    return &_m;
}

std::optional<double> OnHeroFx::getProgress(const ViewTransformProvider&) const {
    return ask(progress);
}

OnHeroFx& OnHeroFx::disposeWithSkillCast(const SkillCast& cast) {
    _linkedSkillCast = &cast;
    return *this;
}

OnHeroFx& OnHeroFx::disposeWithEffect(const Effect& effect) {
    _linkedEffect = &effect;
    return *this;
}

OnHeroFx& OnHeroFx::disposeWithHero(const Hero& hero) {
    _linkedHero = &hero;
    return *this;
}

OnHeroFx& OnHeroFx::disposeWithUnsyncTransform() {
    _unsyncTransformOnDispose = true;
    return *this;
}

OnHeroFx& OnHeroFx::setEndFx(std::string clip) {
    _endFxIdent = std::move(clip);
    return *this;
}

// Without a clip, the one given to setEndFx stays in force. A call made after the ending has begun
// has no effect on what plays.
void OnHeroFx::end(std::string clip) {
    if (!clip.empty()) {
        setEndFx(std::move(clip));
    }
    _shouldDisposeExplicitly = true;
}

// The ties add up, and the first to end disposes the fx. A tie that was never set is null and
// doesn't count.
bool OnHeroFx::shouldDispose() const {
    return _shouldDisposeExplicitly || (_linkedSkillCast && !_linkedSkillCast->active) ||
           (_linkedEffect && _linkedEffect->disposed) || (_linkedHero && _linkedHero->isDead());
}

void OnHeroFx::unsyncHeroTransform() {
    // Folds the hero's position into the offset and clears the flag in one step, so a second call
    // changes nothing: offset 30 on a hero at 400 becomes 430 and stays 430.
    transform = carriedBy(_hero, transform, std::exchange(_syncHeroTransform, false), false);
}

void OnHeroFx::unsyncHeroDirection() {
    transform = carriedBy(_hero, transform, false, std::exchange(_syncHeroDirection, false));
}

const ViewTransform* OnHeroTransform::getTransform(ViewTransformProvider& provider) {
    if (_linkedSkillCast && !_linkedSkillCast->active) {
        return nullptr;
    }
    // `m` is rebuilt from `transform` on each frame, so changes to the placement belong in
    // `transform`.
    m = carriedBy(_hero, transform, true, _keepHeroDirection);
    return CustomTransformFx::getTransform(provider);
}

std::optional<double> OnHeroTransform::getProgress(const ViewTransformProvider&) const {
    return ask(progress);
}

OnHeroTransform& OnHeroTransform::linkSkillCast(const SkillCast& cast) {
    _linkedSkillCast = &cast;
    return *this;
}

OnHeroWhileSkillCastFx::OnHeroWhileSkillCastFx(const SkillCast& cast, const Hero& hero)
    : OnHeroFx(hero, ViewTransform::at({}, cast.caster().getVisualDirection()), true, false) {
    disposeWithSkillCast(cast);
}

const ViewTransform* StaticMapFx::getTransform(ViewTransformProvider&) {
    constexpr double BEHIND_EVERYTHING = -999;
    if (!_hero) {
        return nullptr;
    }
    // While the ground anchor is at (0, 0) the last transform is kept.
    if (const ViewPosition ground = _hero->anchors().ground; ground.x != 0 || ground.y != 0) {
        _m = atFeet(*_hero, {_xOffset});
        _m.tz = BEHIND_EVERYTHING;
    }
    return &_m;
}

ZLockedOnHeroFx::ZLockedOnHeroFx(const Hero& hero, double xOffset, double yOffset, int direction)
    : CustomTransformFx(atFeet(hero, {xOffset, yOffset})), _hero(hero) {
    if (direction != 0) {
        m.a = direction;
    }
}

const ViewTransform* ZLockedOnHeroFx::getTransform(ViewTransformProvider& provider) {
    // Only the depth follows the hero; x and y remain as they were at construction.
    m.tz = _hero.anchors().ground.z + 10;
    return CustomTransformFx::getTransform(provider);
}

bool RayFx::bothEndsAvailable() const {
    return _cast.active && _source.isAvailable() && _target.isAvailable();
}

const ViewTransform* RaySource::getTransform(ViewTransformProvider&) {
    if (!bothEndsAvailable()) {
        return nullptr;
    }
    const ViewPosition chest = _target.anchors().chest;
    _m.moveTo(inFrontOf(_source, _source.anchors().marker));
    _m.directTo(chest.x, chest.y);
    return &_m;
}

const ViewTransform* RayShaft::getTransform(ViewTransformProvider& provider) {
    if (!_cast.active) {
        return nullptr;
    }
    const ViewPosition marker = _source.anchors().marker;
    const ViewPosition chest = _target.anchors().chest;
    // The shaft lies 50 in front of the marker or of the midpoint between the two depths,
    // whichever is further forward. Marker z 10 and target size 29 give a midpoint of 20, so z is
    // 70.
    const double halfway = (marker.z + _target.body.size + 1) / 2;
    _m.moveTo({marker.x, marker.y, std::max(marker.z, halfway) + 50});
    _m.rayTo(chest.x, chest.y, (provider.assetBounds.width - _lengthDelta) * ASSET_SCALE);
    return &_m;
}

const ViewTransform* RayTarget::getTransform(ViewTransformProvider&) {
    if (!bothEndsAvailable()) {
        return nullptr;
    }
    const ViewPosition marker = _source.anchors().marker;
    _m.moveTo(inFrontOf(_target, _target.anchors().chest));
    // Uses the position set just above, so moveTo has to come first. The vector runs from the
    // marker to the chest.
    _m.directByVector(_m.tx - marker.x, _m.ty - marker.y);
    return &_m;
}

const ViewTransform* RayHit::getTransform(ViewTransformProvider&) {
    if (!bothEndsAvailable()) {
        return nullptr;
    }
    _m.moveTo(inFrontOf(_target, _target.anchors().chest));
    return &_m;
}

const ViewTransform* LinkEffectFx::getTransform(ViewTransformProvider& provider) {
    if (_effect.disposed) {
        return nullptr;
    }
    const ViewPosition to = _to.anchors().ground;
    _m.moveTo(ViewPosition::interpolate(_from.anchors().ground, to, 0.5));
    _m.rayTo(to.x, to.y, (provider.assetBounds.width - 15) * 0.5);
    // Shifted after rayTo, so that the shift doesn't tilt the picture.
    _m.ty -= 30;
    return &_m;
}

const ViewTransform* ArcFx::getTransform(ViewTransformProvider& provider) {
    const double r = provider.getRelativeTime();
    ViewPosition point = ViewPosition::interpolate(source, target, r);
    // The term is 0 at both ends and -g / 4 halfway: with g at 400 the point is 100 above the
    // straight line.
    point.y += g * r * (r - 1);
    // Turned before it is moved: `m` still holds the previous frame's place, so the heading
    // follows the path. After moveTo it would aim at its own position.
    m.directTo(point.x, point.y);
    m.moveTo(point);
    return &m;
}

BallisticBullet::BallisticBullet(double duration, double height, const Hero& sourceHero,
                                 const Hero& targetHero, const BattleSkillDescription* skill)
    : ArcFx(inFrontOf(sourceHero, sourceHero.getProjectileSpawnPosition(
                                      skill && skill->projectile ? &*skill->projectile : nullptr)),
            inFrontOf(targetHero, targetHero.anchors().chest), duration * height * 4),
      _skill(skill) {
    // Scatters the landing point by up to 20 to either side. The target was fixed at launch and
    // doesn't follow the hero.
    target.x += randomBetween(-20, 20);
}

void BallisticBullet::finish(ViewTransformProvider&) {
    // Keeps just the side of the flight heading: 0.8 becomes 1, while -0.3 and 0 become -1.
    const int direction = m.a > 0 ? 1 : -1;
    m.a = direction;
    m.c *= direction;
    m.d = 1;
    showFxAt(m, _skill, endFx);
}

namespace {

constexpr double BARRIER_OFFSET = 40;
constexpr double BARRIER_DEPTH = 300;

} // namespace

TeamBarrierFx::TeamBarrierFx(const Effect& effect, int direction, double y) : _effect(effect) {
    _m = ViewTransform::at(
        {effect.skillCast->caster().position() + direction * BARRIER_OFFSET, y, BARRIER_DEPTH}, direction);
    // frontPosition reads the direction back from _m.a and falls back on _m.tx for an empty team,
    // so _m must be filled first.
    _m.tx = frontPosition();
}

const ViewTransform* TeamBarrierFx::getTransform(ViewTransformProvider&) {
    if (_effect.disposed) {
        return nullptr;
    }
    // Covers 30% of the remaining way per call: from 100 towards 200 it goes to 130, then 151.
    _m.tx = _m.tx * 0.7 + frontPosition() * 0.3;
    return &_m;
}

std::optional<double> TeamBarrierFx::getProgress(const ViewTransformProvider&) const {
    return ask(progress);
}

IViewTransformProviderBehavior& TeamBarrierFx::back() const {
    return frameFx([this](ViewTransform& m, ViewTransformProvider&) {
        // Copies the front layer's transform and doesn't advance it, which would double the glide.
        // The barrier has to outlive this layer, as the function holds `this`.
        m = _m;
        m.tz = -BARRIER_DEPTH;
        return !_effect.disposed;
    });
}

double TeamBarrierFx::frontPosition() const {
    const double direction = _m.a;
    const std::vector<Hero*>& heroes = _effect.skillCast->caster().team->heroes;
    // Multiplying by the direction makes the foremost hero the largest: facing left, 300 beats
    // 500, and the wall stands at 260.
    const auto front =
        std::ranges::max_element(heroes, {}, [&](auto* hero) { return hero->position() * direction; });
    return front == heroes.end() ? _m.tx : (*front)->position() + direction * BARRIER_OFFSET;
}

} // namespace velmora::battle
