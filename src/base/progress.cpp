/*
 * Combines weighted sources and latches into one cached figure. A change from a member marks the
 * cache stale and, unless the pack is locked, notifies followers; the sum is worked out again only
 * when somebody next reads it.
 */
#include "base/progress.h"

#include "base/numbers.h"

#include <algorithm>

namespace velmora {

ProgressPack& ProgressPack::addProgress(Ref<IProgressData> source, int weight) {
    // A source added again is ignored, and its first weight stays.
    if (std::ranges::any_of(_sources, [&](const auto& member) { return member.first == source; }))
        return *this;
    source->progressSignal.add(this, &ProgressPack::onChange);
    _sources.emplace_back(std::move(source), weight);
    _sumOfWeights += weight;
    _changed = true;
    return *this;
}

ProgressPack& ProgressPack::addExpectant(const IExpectant& latch, int weight) {
    if (std::ranges::any_of(_latches, [&](const auto& member) { return member.first == latch; }))
        return *this;
    _latches.emplace_back(latch, weight);
    _sumOfWeights += weight;
    // The entry and its weight are stored first, so a callback finds them in place.
    latch.isReady(this, &ProgressPack::onChange);
    _changed = true;
    return *this;
}

double ProgressPack::progress() const {
    if (std::exchange(_changed, false)) {
        int sum = 0;
        // Each source is cut to whole units: 0.55 at weight 10 adds 5. A source reporting NaN adds
        // 0.
        for (const auto& [source, weight] : _sources)
            sum += toInt32(source->progress() * weight);
        for (const auto& [latch, weight] : _latches)
            sum += latch.isReady() ? weight : 0;
        int total = _weightTotal > 0 ? _weightTotal : _sumOfWeights;
        _lastProgress = total == 0 ? NaN : static_cast<double>(sum) / total;
    }
    return _lastProgress;
}

void ProgressPack::unlock() {
    _locked = false;
    // The flag stays set until progress is read, so changes held back by the lock cause one
    // notification here.
    if (_changed)
        progressSignal.dispatch();
}

void ProgressPack::onChange() {
    _changed = true;
    if (!_locked)
        progressSignal.dispatch();
}

} // namespace velmora
