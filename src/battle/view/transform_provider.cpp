/*
 * Keeps the clock of a script-placed fx, started at the display time of its construction, and asks
 * the behaviour for transforms until that clock passes the duration.
 */
#include "battle/view/transform_provider.h"

#include "battle/engine/battle_engine.h"

#include <algorithm>

namespace velmora::battle {

ViewTransformProvider::ViewTransformProvider(IViewTransformProviderBehavior& behavior, double duration,
                                             double zBackOffset)
    : timeline(&Context::engine().displayTimeline),
      startTime(timeline->time),
      duration(duration),
      zBackOffset(zBackOffset),
      _behavior(behavior),
      _context(Context::current()) {}

const ViewTransform* ViewTransformProvider::getTransform() {
    // A behaviour may start another fx, and the view draws outside any scope.
    const BattleScope scope(_context);
    // The end itself still counts: with start 2 and duration 3, time 5 asks for a transform, and
    // only a later time finishes.
    if (timeline->time > startTime + duration) {
        _behavior.finish(*this);
        return nullptr;
    }
    return _behavior.getTransform(*this);
}

double ViewTransformProvider::getLifetime() const {
    return timeline->time - startTime;
}

double ViewTransformProvider::getRelativeTime() const {
    // A duration of zero or less counts as complete, which also avoids the division.
    return duration > 0 ? std::clamp(getLifetime() / duration, 0.0, 1.0) : 1;
}

void ViewTransformProvider::playEnding(std::string ending) {
    switchAsset = std::move(ending);
    setTime = 0;
    setPlayingOnce = true;
}

} // namespace velmora::battle
