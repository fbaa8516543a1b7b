#pragma once

#include "base/object.h"
#include "base/signal.h"
#include "display/easing.h"

#include <functional>
#include <vector>

namespace velmora {

class AnimationClock;

/// Something that a clock owns and advances until it is complete.
class Motion : public Object {
public:
    virtual void advanceTime(double seconds) = 0;
    virtual bool isComplete() const = 0;
    virtual bool hasTarget(const Object* target) const = 0;

    /// Whether it is on a clock.
    bool isRunning() const { return _clock != nullptr; }
    /// Takes it off its clock where it stands, without completing it.
    void stop();

private:
    friend class AnimationClock;
    AnimationClock* _clock = nullptr;
};

/// Moves values from where they stand when it starts to given ends. It holds its target weakly and stops
/// when that is freed. The set-up calls chain:
///
///     tween(icon, 0.3, Ease::OutBack)->scaleTo(1)->fadeTo(1)->delay(0.1)->onComplete(this, &X::onShown);
class Tween : public Motion {
public:
    Signal<> signal_start;
    Signal<> signal_update;
    Signal<> signal_repeat;
    Signal<> signal_complete;

    /// A tween made this way stands still until it is added to a clock. The target may be null.
    Tween(Object* target, double seconds, Ease ease = Ease::Linear);
    /// Starts afresh, forgetting values, listeners, delay and repeats. It stays on its clock, if it has one.
    Tween* reset(Object* target, double seconds, Ease ease = Ease::Linear);

    // These need a display object as the target.
    Tween* moveTo(double x, double y) { return xTo(x)->yTo(y); }
    Tween* xTo(double x);
    Tween* yTo(double y);
    Tween* scaleTo(double scale) { return scaleXTo(scale)->scaleYTo(scale); }
    Tween* scaleXTo(double scale);
    Tween* scaleYTo(double scale);
    Tween* rotateTo(double radians);
    Tween* fadeTo(double alpha);
    Tween* widthTo(double width);
    Tween* heightTo(double height);

    /// Any property of the target: `animate(&Bar::value, &Bar::setValue, 100)`.
    template <class Getter, class T, class Value>
    Tween* animate(Getter get, void (T::*set)(Value), double to) {
        T* object = &dynamic_cast<T&>(requireTarget());
        return animate([=] { return static_cast<double>((object->*get)()); },
                       [=](double value) { (object->*set)(static_cast<Value>(value)); }, to);
    }
    /// Anything else. The functions may capture the target, since they are not called once it is gone.
    Tween* animate(std::function<double()> get, std::function<void(double)> set, double to);
    Tween* animate(double from, double to, std::function<void(double)> set);
    /// A field of the target.
    Tween* animate(double& field, double to);

    Tween* ease(Ease ease);
    Tween* ease(std::function<double(double)> curve);
    Tween* delay(double seconds);
    /// Plays `count` times in all, 0 meaning for ever; with `reverse`, every second time backwards.
    Tween* repeat(int count, bool reverse = false);

    // Each takes what Signal::add takes: an owner, and a method or a lambda.
    template <class O, class F>
    Tween* onStart(O&& owner, F f) {
        return signal_start.add(owner, f), this;
    }
    template <class O, class F>
    Tween* onUpdate(O&& owner, F f) {
        return signal_update.add(owner, f), this;
    }
    template <class O, class F>
    Tween* onRepeat(O&& owner, F f) {
        return signal_repeat.add(owner, f), this;
    }
    template <class O, class F>
    Tween* onComplete(O&& owner, F f) {
        return signal_complete.add(owner, f), this;
    }

    Object* target() const { return _target.get(); }
    /// Within the current repetition; negative during a delay.
    double currentTime() const { return _currentTime; }
    /// After easing.
    double progress() const { return _progress; }

    void advanceTime(double seconds) override { advance(seconds); }
    /// Returns the part of the time that was left over after completing.
    double advance(double seconds);
    bool isComplete() const override { return _complete; }
    bool hasTarget(const Object* target) const override { return target && _target.get() == target; }

private:
    friend class TweenSequence;

    struct Track {
        std::function<double()> get;
        std::function<void(double)> set;
        double from;
        double to;
    };

    Object& requireTarget() const;
    void start();
    void apply();
    void rewind();

    WeakRef<Object> _target;
    std::vector<Track> _tracks;
    std::function<double(double)> _curve;
    Ease _ease = Ease::Linear;
    double _totalTime = 0;
    double _currentTime = 0;
    double _delay = 0;
    double _progress = 0;
    int _repeatCount = 1;
    int _cycle = 0;
    /// Counts resets, so that a pass notices when one of its own listeners has reset the tween.
    int _generation = 0;
    bool _needsTarget = false;
    bool _reverse = false;
    bool _started = false;
    bool _complete = false;
};

/// Tweens, pauses and calls that play one after another.
class TweenSequence : public Motion {
public:
    Signal<> signal_complete;

    /// Adds a step and returns it to be set up.
    Tween* append(Object* target, double seconds, Ease ease = Ease::Linear);
    void wait(double seconds) { append(nullptr, seconds); }
    template <class O, class F>
    void call(O&& owner, F f) {
        append(nullptr, 0)->onComplete(owner, f);
    }
    /// Plays `count` times in all, 0 meaning for ever.
    void repeat(int count) { _repeatCount = count; }

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _complete; }
    bool hasTarget(const Object* target) const override;

private:
    bool allTargetsGone() const;

    std::vector<Ref<Tween>> _steps;
    std::size_t _current = 0;
    int _repeatCount = 1;
    int _cycle = 0;
    bool _complete = false;
};

/// Advances motions, and any object with an `advanceTime(double)`: another clock, for one. Anything may
/// join or leave during a pass; what joins is first advanced by the next.
class AnimationClock : public Object {
public:
    /// The listeners are held weakly and run after the motions.
    Signal<double> signal_advance;

    ~AnimationClock() override;

    /// Makes a tween and starts it.
    Tween* tween(Object* target, double seconds, Ease ease = Ease::Linear);
    TweenSequence* sequence();
    /// Calls back once after that time. `removeTweens(owner)` cancels it, and so does `stop` on the result.
    template <class O, class F>
    Tween* delayCall(double seconds, const O& owner, F f) {
        return tween(owner, seconds)->onComplete(owner, f);
    }

    /// Owns the motion until it completes or is removed; adding it twice changes nothing.
    void add(Ref<Motion> motion);
    void remove(Motion* motion);
    void removeTweens(const Object* target);
    bool containsTweens(const Object* target) const;
    /// Removes everything.
    void purge();

    /// Calls the object's `advanceTime` on every pass, until it leaves or is freed.
    template <class T>
    void join(T* object) {
        signal_advance.add(object, &T::advanceTime);
    }
    template <class T>
    void leave(T* object) {
        signal_advance.remove(object, &T::advanceTime);
    }

    void advanceTime(double seconds);
    double elapsedTime() const { return _elapsedTime; }

private:
    /// Removal leaves an empty slot, which the next pass closes.
    std::vector<Ref<Motion>> _motions;
    double _elapsedTime = 0;
};

/// The global clock, which the stage advances every frame.
AnimationClock& animationClock();

/// Starts a tween on the global clock.
Tween* tween(Object* target, double seconds, Ease ease = Ease::Linear);

} // namespace velmora
