/*
 * Animates values over time on a clock that is advanced step by step. The clock hands the elapsed
 * seconds to its motions; a tween turns them into progress for its setters, while a sequence feeds
 * them to its current step and passes what is left to the next. Listeners and setters run in the
 * middle of this and may reset, stop or add motions, so the loops recheck the generation and
 * running state, and the clock empties slots before it erases them.
 */
#include "display/tween.h"

#include "base/global.h"
#include "display/display_object.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora {
namespace {

/// Sums of frame times fall a hair short of round durations; that must not cost an extra frame.
constexpr double TIME_TOLERANCE = 1e-9;

} // namespace

void Motion::stop() {
    if (_clock)
        _clock->remove(this);
}

Tween::Tween(Object* target, double seconds, Ease ease) {
    reset(target, seconds, ease);
}

// Leaves the tween on the clock it is on. The delay is cleared before rewind(), which sets the
// time to minus the delay. A negative or NaN duration becomes 0.
Tween* Tween::reset(Object* target, double seconds, Ease ease) {
    signal_start.clear();
    signal_update.clear();
    signal_repeat.clear();
    signal_complete.clear();
    _target = target;
    _needsTarget = target != nullptr;
    _tracks.clear();
    _curve = nullptr;
    _ease = ease;
    _totalTime = seconds > 0 ? seconds : 0;
    _delay = 0;
    _repeatCount = 1;
    _reverse = false;
    rewind();
    return this;
}

// Time below 0 is delay still to pass. The new generation tells an advance() or apply() further up
// the call stack that its state is out of date.
void Tween::rewind() {
    _currentTime = -_delay;
    _progress = 0;
    _cycle = 0;
    _started = _complete = false;
    ++_generation;
}

Object& Tween::requireTarget() const {
    if (!_target.get())
        throw std::logic_error("This tween has no target to animate");
    return *_target.get();
}

Tween* Tween::xTo(double x) {
    return animate(&DisplayObject::x, &DisplayObject::setX, x);
}
Tween* Tween::yTo(double y) {
    return animate(&DisplayObject::y, &DisplayObject::setY, y);
}
Tween* Tween::scaleXTo(double scale) {
    return animate(&DisplayObject::scaleX, &DisplayObject::setScaleX, scale);
}
Tween* Tween::scaleYTo(double scale) {
    return animate(&DisplayObject::scaleY, &DisplayObject::setScaleY, scale);
}
Tween* Tween::rotateTo(double radians) {
    return animate(&DisplayObject::rotation, &DisplayObject::setRotation, radians);
}
Tween* Tween::fadeTo(double alpha) {
    return animate(&DisplayObject::alpha, &DisplayObject::setAlpha, alpha);
}
Tween* Tween::widthTo(double width) {
    return animate(&DisplayObject::width, &DisplayObject::setWidth, width);
}
Tween* Tween::heightTo(double height) {
    return animate(&DisplayObject::height, &DisplayObject::setHeight, height);
}

Tween* Tween::animate(std::function<double()> get, std::function<void(double)> set, double to) {
    // Before the start the 0 has no effect, since start() reads the real value; a track added
    // later has missed that and reads it now.
    const double from = _started ? get() : 0;
    _tracks.push_back({std::move(get), std::move(set), from, to});
    return this;
}

Tween* Tween::animate(double from, double to, std::function<void(double)> set) {
    return animate([from] { return from; }, std::move(set), to);
}

Tween* Tween::animate(double& field, double to) {
    requireTarget();
    return animate([&field] { return field; }, [&field](double value) { field = value; }, to);
}

Tween* Tween::ease(Ease ease) {
    _ease = ease;
    _curve = nullptr;
    return this;
}

Tween* Tween::ease(std::function<double(double)> curve) {
    _curve = std::move(curve);
    return this;
}

Tween* Tween::delay(double seconds) {
    // Keeps the time already waited: 0.4 into a delay of 1 the time is -0.6, and a new delay of 3
    // makes it -2.6.
    _currentTime += _delay - seconds;
    _delay = seconds;
    return this;
}

// `count` is the total number of runs. At 0 or below, ++_cycle, which counts up from 1, does not
// meet it and the tween goes on repeating.
Tween* Tween::repeat(int count, bool reverse) {
    _repeatCount = count;
    _reverse = reverse;
    return this;
}

// Returns the seconds it had no use for, so that a sequence can pass them on. A lost target
// completes the tween without signal_complete.
double Tween::advance(double seconds) {
    if (_needsTarget && !_target.get())
        _complete = true;
    if (_complete) {
        stop();
        return seconds;
    }

    // `wasRunning` keeps a tween that is advanced without a clock, such as a sequence's step, from
    // counting as stopped.
    const auto interrupted = [this, generation = _generation, wasRunning = isRunning()] {
        return _generation != generation || (wasRunning && !isRunning());
    };
    _currentTime += seconds;
    while (_currentTime >= -TIME_TOLERANCE && !interrupted()) {
        if (!_started) {
            start();
            continue;
        }
        const bool ended = _currentTime >= _totalTime - TIME_TOLERANCE;
        // With a total of 0.5 and a time of 0.6, the surplus is 0.1 and the time is set back to
        // 0.5. A repeat then begins 0.1 into its next cycle within the same call.
        const double surplus = std::max(0.0, _currentTime - _totalTime);
        if (ended)
            _currentTime = _totalTime;
        apply();
        if (!ended || interrupted())
            break;

        if (++_cycle == _repeatCount) {
            _complete = true;
            // Taken off the clock before the signal, so that a listener can reset the tween and
            // add it again; add() ignores a motion the clock still holds.
            stop();
            signal_complete.dispatch();
            return surplus;
        }
        _currentTime = surplus;
        signal_repeat.dispatch();
        // Repetitions that take no time would never use the surplus up.
        if (_totalTime <= 0)
            break;
    }
    return 0;
}

void Tween::start() {
    _started = true;
    signal_start.dispatch();
    // Read after the signal, so that values set by a start listener become the starting point.
    for (Track& track : _tracks)
        track.from = track.get();
}

void Tween::apply() {
    double ratio = _totalTime > 0 ? std::clamp(_currentTime / _totalTime, 0.0, 1.0) : 1;
    // The second, fourth and later even runs go backwards. Flipping the ratio before the easing
    // retraces the same curve.
    if (_reverse && _cycle % 2 == 1)
        ratio = 1 - ratio;
    _progress = _curve ? _curve(ratio) : applyEase(_ease, ratio);

    // A setter may reset this tween, so each runs from a copy and the list is checked again after it.
    const int generation = _generation;
    for (std::size_t i = 0; generation == _generation && i < _tracks.size(); ++i) {
        const auto set = _tracks[i].set;
        set(std::lerp(_tracks[i].from, _tracks[i].to, _progress));
    }
    if (generation == _generation)
        signal_update.dispatch();
}

Tween* TweenSequence::append(Object* target, double seconds, Ease ease) {
    return _steps.emplace_back(make<Tween>(target, seconds, ease)).get();
}

void TweenSequence::advanceTime(double seconds) {
    const bool wasRunning = isRunning();
    // The -1 matches no time left, so the first round start passes the test below. Two starts with
    // the same time left, say 0.3 and 0.3, show that the round between them used none.
    double leftAtRoundStart = -1;
    while (!_complete && wasRunning == isRunning()) {
        if (_current < _steps.size()) {
            Tween& step = *_steps[_current];
            seconds = step.advance(seconds);
            if (!step.isComplete())
                return;
            ++_current;
        } else if (++_cycle == _repeatCount || allTargetsGone()) {
            _complete = true;
            stop();
            signal_complete.dispatch();
        } else {
            _current = 0;
            // Finished steps would hand the time straight back, so they are rewound, which also
            // brings back their delays.
            for (const auto& step : _steps)
                step->rewind();
            // A round that takes no time would repeat for ever.
            if (seconds == 0 || std::exchange(leftAtRoundStart, seconds) == seconds)
                return;
        }
    }
}

// The first test exempts a sequence whose steps were all made without a target; otherwise it would
// end after one round, however many were asked for.
bool TweenSequence::allTargetsGone() const {
    return std::ranges::any_of(_steps, [](const Ref<Tween>& step) { return step->_needsTarget; }) &&
           std::ranges::none_of(_steps, [](const Ref<Tween>& step) { return step->target(); });
}

bool TweenSequence::hasTarget(const Object* target) const {
    return std::ranges::any_of(_steps, [&](const Ref<Tween>& step) { return step->hasTarget(target); });
}

AnimationClock::~AnimationClock() {
    purge();
}

Tween* AnimationClock::tween(Object* target, double seconds, Ease ease) {
    auto tween = make<Tween>(target, seconds, ease);
    add(tween);
    return tween.get();
}

TweenSequence* AnimationClock::sequence() {
    auto sequence = make<TweenSequence>();
    add(sequence);
    return sequence.get();
}

void AnimationClock::add(Ref<Motion> motion) {
    if (!motion || motion->_clock == this)
        return;
    motion->stop();
    motion->_clock = this;
    _motions.push_back(std::move(motion));
}

// Empties the slot but keeps the list's length, because this also runs inside loops over the list;
// advanceTime() drops empty slots at its start.
void AnimationClock::remove(Motion* motion) {
    if (!motion || motion->_clock != this)
        return;
    motion->_clock = nullptr;
    *std::ranges::find(_motions, motion, &Ref<Motion>::get) = nullptr;
}

void AnimationClock::removeTweens(const Object* target) {
    for (const auto& motion : _motions)
        if (motion && motion->hasTarget(target))
            remove(motion.get());
}

bool AnimationClock::containsTweens(const Object* target) const {
    return std::ranges::any_of(
        _motions, [&](const Ref<Motion>& motion) { return motion && motion->hasTarget(target); });
}

void AnimationClock::purge() {
    for (auto& motion : _motions) {
        if (motion)
            motion->_clock = nullptr;
        motion = nullptr;
    }
    signal_advance.clear();
}

void AnimationClock::advanceTime(double seconds) {
    _elapsedTime += seconds;
    std::erase_if(_motions, [](const Ref<Motion>& motion) { return !motion; });
    // Motions added during the loop wait for the next call. Indexing stays valid when an addition
    // makes the list reallocate.
    const std::size_t count = _motions.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Motion* motion = _motions[i].get()) {
            motion->advanceTime(seconds);
            if (motion->isComplete())
                remove(motion);
        }
    }
    signal_advance.dispatch(seconds);
}

AnimationClock& animationClock() {
    return global<AnimationClock>();
}

Tween* tween(Object* target, double seconds, Ease ease) {
    return animationClock().tween(target, seconds, ease);
}

} // namespace velmora
