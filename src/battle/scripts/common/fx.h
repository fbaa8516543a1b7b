#pragma once

#include "battle/core/context.h"
#include "battle/view/idents.h"
#include "battle/view/transform_provider.h"

#include <functional>

// Ready-made rules for placing an fx. A script makes one with `makeFx` and hands it to its cast:
//
//     cast.complexFx(makeFx<OnHeroFx>(target).disposeWithEffect(effect), EffectAnimationIdent::FX1);
//
// For a path of its own, `frameFx` saves it a class. None of this may change the battle.

namespace velmora::battle {

class BattleSkillDescription;
class Effect;
class Hero;
class SkillCast;

template <class Fx, class... Args>
Fx& makeFx(Args&&... args) {
    return Context::make<Fx>(std::forward<Args>(args)...);
}

/// `anchor` brought forward to just in front of the hero's body.
ViewPosition inFrontOf(const Hero& hero, ViewPosition anchor);

/// Leaves an fx of `skill` at a fixed transform until its animation ends.
void showFxAt(const ViewTransform& m, const BattleSkillDescription* skill, EffectAnimationIdent ident,
              std::string_view assetKey = {});

/// An fx that a function places: it updates the transform each frame, and answers false to end the fx.
template <class Place>
IViewTransformProviderBehavior& frameFx(Place place) {
    struct FrameFx final : IViewTransformProviderBehavior {
        explicit FrameFx(Place place) : place(std::move(place)) {}
        const ViewTransform* getTransform(ViewTransformProvider& provider) override {
            return place(m, provider) ? &m : nullptr;
        }

        Place place;
        ViewTransform m;
    };
    return makeFx<FrameFx>(std::move(place));
}

// Fixed on the field.

/// Stays where `m` puts it, and can be told to play an ending.
class CustomTransformFx : public IViewTransformProviderBehavior {
public:
    ViewTransform m;

    explicit CustomTransformFx(const ViewTransform& m = {}) : m(m) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
    bool isOneShot() const override { return true; }
    /// Plays that clip once, from the next frame on.
    void end(std::string endClip) { _switchToEnding = std::move(endClip); }

private:
    std::string _switchToEnding;
};

/// Switches to the "_END" variant of its animation after `duration` seconds.
class CustomTransformWithEndingFx : public CustomTransformFx {
public:
    CustomTransformWithEndingFx(const ViewTransform& m, EffectAnimationIdent ident, double duration)
        : CustomTransformFx(m), _ident(ident), _duration(duration) {}
    bool isOneShot() const override { return false; }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;

private:
    EffectAnimationIdent _ident;
    double _duration;
    double _prevTime = 0;
};

/// Drifts from its start, slowing evenly to a halt at `stopTime`; with 0 it never slows.
class CustomTransformWithSpeedFx : public CustomTransformFx {
public:
    CustomTransformWithSpeedFx(const ViewTransform& m, double vx, double vy, double stopTime)
        : CustomTransformFx(m), _start(m.position()), _vx(vx), _vy(vy), _stopTime(stopTime) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;

private:
    ViewPosition _start;
    double _vx;
    double _vy;
    double _stopTime;
};

/// Moves on at an even speed on every axis, `velocity` being the way covered in a second.
class UniformProjectileFx : public IViewTransformProviderBehavior {
public:
    UniformProjectileFx(const ViewTransform& transform, const ViewPosition& velocity);

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;

private:
    ViewTransform _transform;
    ViewPosition _velocity;
    double _startTime;
    ViewTransform _m;
};

/// A ring at a hero's feet, behind the hero, sized for `radius`; its art is drawn for a radius of 200.
class AuraEffectFx : public IViewTransformProviderBehavior {
public:
    AuraEffectFx(const Hero& hero, double radius) : _hero(hero), _scale(radius / 200) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;

private:
    const Hero& _hero;
    double _scale;
    ViewTransform _m;
};

/// A decoration that the view must not fade.
class BattlegroundFx : public CustomTransformFx {
public:
    using CustomTransformFx::CustomTransformFx;

    bool canApplyAlpha() const override { return false; }
    bool isOneShot() const override { return false; }
};

/// Stays just behind where the hero stands now.
class StaticMapFxBack : public CustomTransformFx {
public:
    StaticMapFxBack(const Hero& hero, double xOffset);
};

/// Stays just in front of where the hero stands now.
class StaticMapFxFront : public CustomTransformFx {
public:
    StaticMapFxFront(const Hero& hero, double xOffset);

    void end() { CustomTransformFx::end("FX_END"); }
};

// On a hero.

/// Sits on a hero until something that it is tied to ends, and then plays its end clip if it has one.
class OnHeroFx : public IViewTransformProviderBehavior {
public:
    /// The offset from the hero's ground anchor, and the scale.
    ViewTransform transform;
    /// Set this for an fx that shows a fill.
    std::function<double()> progress;

    /// Without `syncHeroTransform` the fx is pinned where the hero stands now.
    explicit OnHeroFx(const Hero& hero, const ViewTransform& transform = {}, bool syncHeroTransform = true,
                      bool syncHeroDirection = true);

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
    std::optional<double> getProgress(const ViewTransformProvider&) const override;

    OnHeroFx& disposeWithSkillCast(const SkillCast& cast);
    OnHeroFx& disposeWithEffect(const Effect& effect);
    OnHeroFx& disposeWithHero(const Hero& hero);
    /// Leaves the end clip behind instead of carrying it along.
    OnHeroFx& disposeWithUnsyncTransform();
    OnHeroFx& setEndFx(std::string clip);
    /// Ends the fx on the next frame, with `clip` in place of the end clip when one is given.
    void end(std::string clip = {});
    bool shouldDispose() const;
    bool isOneShot() const override {
        return !_linkedSkillCast && !_linkedEffect && !_linkedHero && _endFxIdent.empty();
    }

    void unsyncHeroTransform();
    void unsyncHeroDirection();

private:
    const Hero& _hero;
    const SkillCast* _linkedSkillCast = nullptr;
    const Effect* _linkedEffect = nullptr;
    const Hero* _linkedHero = nullptr;
    ViewTransform _m;
    std::string _endFxIdent;
    bool _syncHeroTransform = true;
    bool _syncHeroDirection;
    bool _unsyncTransformOnDispose = false;
    bool _shouldDisposeExplicitly = false;
    bool _isDisposing = false;
};

/// Always follows a hero, also while it plays its ending.
class OnHeroTransform : public CustomTransformFx {
public:
    ViewTransform transform;
    std::function<double()> progress;

    explicit OnHeroTransform(const Hero& hero, const ViewTransform& transform = {},
                             bool keepHeroDirection = true)
        : transform(transform), _hero(hero), _keepHeroDirection(keepHeroDirection) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
    std::optional<double> getProgress(const ViewTransformProvider&) const override;

    bool isOneShot() const override { return !_linkedSkillCast; }
    /// Ends the fx with the cast.
    OnHeroTransform& linkSkillCast(const SkillCast& cast);

private:
    const Hero& _hero;
    const SkillCast* _linkedSkillCast = nullptr;
    bool _keepHeroDirection;
};

/// Follows a hero while a cast is active, facing as the caster did at first.
class OnHeroWhileSkillCastFx : public OnHeroFx {
public:
    OnHeroWhileSkillCastFx(const SkillCast& cast, const Hero& hero);
};

/// Lies at a hero's feet, behind everything else.
class StaticMapFx : public IViewTransformProviderBehavior {
public:
    StaticMapFx(const Hero& hero, double xOffset) : _hero(&hero), _xOffset(xOffset) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
    void end() { _hero = nullptr; }

private:
    const Hero* _hero;
    double _xOffset;
    ViewTransform _m;
};

/// Stays where the hero stands now, but keeps just in front of it. A `direction` of 0 is the hero's.
class ZLockedOnHeroFx : public CustomTransformFx {
public:
    ZLockedOnHeroFx(const Hero& hero, double xOffset, double yOffset, int direction);

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;

private:
    const Hero& _hero;
};

// Between two heroes.

/// One piece of a beam from the source's marker to the target's chest. It ends with the cast.
class RayFx : public IViewTransformProviderBehavior {
public:
    RayFx(const Hero& source, const Hero& target, const SkillCast& cast)
        : _source(source), _target(target), _cast(cast) {}

protected:
    bool bothEndsAvailable() const;

    const Hero& _source;
    const Hero& _target;
    const SkillCast& _cast;
    ViewTransform _m;
};

/// The flash at the marker, turned towards the target.
class RaySource : public RayFx {
public:
    using RayFx::RayFx;
    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
};

/// The stretched middle, which stays even when a hero at its ends is gone.
class RayShaft : public RayFx {
public:
    using RayFx::RayFx;
    const ViewTransform* getTransform(ViewTransformProvider& provider) override;

    /// How much of the picture's width is not part of the beam.
    void setLengthDelta(double delta) { _lengthDelta = delta; }

private:
    double _lengthDelta = 0;
};

/// The splash on the chest, turned along the beam.
class RayTarget : public RayFx {
public:
    using RayFx::RayFx;
    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
};

/// The upright splash on the chest.
class RayHit : public RayFx {
public:
    RayHit(const Hero& target, const SkillCast& cast) : RayFx(target, target, cast) {}
    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
};

/// A picture centred between the feet of two heroes while an effect lasts.
class LinkEffectFx : public IViewTransformProviderBehavior {
public:
    LinkEffectFx(const Effect& effect, const Hero& from, const Hero& to)
        : _effect(effect), _from(from), _to(to) {}
    bool isCentered() const override { return true; }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;

private:
    const Effect& _effect;
    const Hero& _from;
    const Hero& _to;
    ViewTransform _m;
};

// In flight.

/// Flies along a parabola for the provider's duration, turned along its path.
class ArcFx : public IViewTransformProviderBehavior {
public:
    ViewPosition source;
    ViewPosition target;
    /// Four times the height of the arc above the straight line.
    double g;
    ViewTransform m;

    ArcFx(const ViewPosition& source, const ViewPosition& target, double g)
        : source(source), target(target), g(g), m(ViewTransform::at(source)) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
};

/// A skill's projectile lobbed at a hero's chest, where it leaves the skill's hit animation.
class BallisticBullet : public ArcFx {
public:
    /// The arc rises by `duration` × `height`.
    BallisticBullet(double duration, double height, const Hero& sourceHero, const Hero& targetHero,
                    const BattleSkillDescription* skill);

    void finish(ViewTransformProvider& provider) override;

    /// What it leaves where it lands; a miss may show another.
    EffectAnimationIdent endFx = EffectAnimationIdent::BULLET_HIT;

private:
    const BattleSkillDescription* _skill;
};

// Before a team.

/// The front layer of a wall that glides ahead of the caster's team while an effect lasts.
class TeamBarrierFx : public IViewTransformProviderBehavior {
public:
    std::function<double()> progress;

    /// `y` is the view height of the wall's origin.
    TeamBarrierFx(const Effect& effect, int direction, double y);

    const ViewTransform* getTransform(ViewTransformProvider& provider) override;
    std::optional<double> getProgress(const ViewTransformProvider&) const override;

    /// The layer behind the heroes, which goes where this one goes.
    IViewTransformProviderBehavior& back() const;

private:
    double frontPosition() const;

    const Effect& _effect;
    ViewTransform _m;
};

} // namespace velmora::battle
