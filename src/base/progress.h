#pragma once

#include "base/expectant.h"
#include "base/signal.h"

#include <vector>

namespace velmora {

/// Something whose progress can be shown. Implemented by `Object`s.
class IProgressData {
public:
    /// Dispatched whenever `progress` may have changed.
    Signal<> progressSignal;

    virtual ~IProgressData() = default;
    /// From 0 to 1; NaN when there is nothing to measure.
    virtual double progress() const = 0;
};

/// Combines progress sources and latches into one weighted figure, which moves in whole units of weight.
class ProgressPack : public Object, public IProgressData {
public:
    /// A total above 0 is the denominator in place of the sum of the weights.
    explicit ProgressPack(int weightTotal = 0) : _weightTotal(weightTotal) {}

    ProgressPack& addProgress(Ref<IProgressData> source, int weight);
    ProgressPack& addExpectant(const IExpectant& latch, int weight);
    double progress() const override;

    /// Holds notifications back until `unlock`.
    void lock() { _locked = true; }
    void unlock();

private:
    void onChange();

    std::vector<std::pair<Ref<IProgressData>, int>> _sources;
    std::vector<std::pair<IExpectant, int>> _latches;
    int _weightTotal;
    int _sumOfWeights = 0;
    bool _locked = false;
    mutable bool _changed = false;
    mutable double _lastProgress = 0;
};

/// Lets a screen under construction add to the preloader's bar. Reached through `global`.
struct ProgressPackEvent {
    Signal<const IExpectant&> withExpectant;
    Signal<IProgressData*> withProgress;
};

} // namespace velmora
