/*
 * Swaps a source name for the target of its best entry whose requirement is met, and tells
 * listeners when that choice changes. The entries are grouped by source, and replace picks among
 * them afresh at each call. subscribe sets up one tracker per source, which calls replace again
 * when an unmet requirement comes to be met or a date runs out, and signals if the result differs.
 * The trackers go, with their listeners, when a user change starts.
 */
#include "game/assets/loading/ident_replacement.h"

#include "base/game_timer.h"
#include "base/json.h"
#include "base/milliseconds.h"
#include "game/core/game_core.h"
#include "game/requirements/requirement_types.h"
#include "game/server/account/account_manager.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

namespace {

const Requirements& requirementsOf(const IdentReplacementDesc& entry) {
    return *core().requirements->lib().getRequirements(entry.requirementIdent);
}

bool applies(const IdentReplacementDesc& entry) {
    return core().requirements->isMet(requirementsOf(entry));
}

} // namespace

/// Follows one source: looks again when an entry comes to apply, and when one runs out.
class IdentReplacementTracker : public Object {
public:
    Signal<const std::string&> signal_change;

    IdentReplacementTracker(IdentReplacementManager& manager, std::string source)
        : _manager(manager), _source(std::move(source)) {}

    const std::string& target() const { return _target; }

private:
    void construct() override { check(); }

    void check() {
        std::optional<int64_t> nextEnd;
        const int64_t now = serverNow();
        for (const IdentReplacementDesc& entry : _manager.lib().getTargets(_source)) {
            if (!applies(entry))
                awaitEntry(entry);
            // The dates of all the source's entries count, met or not, and the timer goes to the
            // nearest one still ahead. With now at 1000 and dates of 900, 5000 and 3000, nextEnd
            // becomes 3000 and the wait covers 2000.
            for (const auto& requirement : requirementsOf(entry).list())
                if (const auto* until = as<UntilDateRequirement>(requirement); until && until->date > now)
                    nextEnd = std::min<int64_t>(until->date, nextEnd.value_or(INT64_MAX));
        }
        // A date ages ahead must not wrap round to a wait of none.
        if (nextEnd)
            _timer.start(millisecondsIn(*nextEnd - now), {this, &IdentReplacementTracker::check});

        // The first pass, from construct, finds _target empty and no listener added yet, so its
        // dispatch reaches nobody; subscribe passes the target on itself.
        if (std::string target = _manager.replace(_source); target != _target) {
            _target = std::move(target);
            signal_change.dispatch(_target);
        }
    }

    void awaitEntry(const IdentReplacementDesc& entry) {
        const IExpectant met = core().requirements->subscrube(requirementsOf(entry));
        // The latch may be ready for a set that no longer holds, and would then call back without end.
        if (!met.isReady())
            met.isReady(this, &IdentReplacementTracker::check);
    }

    IdentReplacementManager& _manager;
    std::string _source;
    std::string _target;
    Timer _timer;
};

void IdentReplacementLib::init(const Json& libData) {
    for (const Json& row : libData["identReplacement"].items())
        _entriesBySource[row["source"].asString()].push_back(
            {row["source"].asString(), row["target"].asString(), row["requirement"].asString(),
             row["priority"].asInt()});
}

const std::vector<IdentReplacementDesc>& IdentReplacementLib::getTargets(const std::string& source) const {
    // Outlives the call, so the reference returned for an unknown source stays valid.
    static const std::vector<IdentReplacementDesc> none;
    const auto entries = _entriesBySource.find(source);
    return entries == _entriesBySource.end() ? none : entries->second;
}

void IdentReplacementManager::init(const Json& libData) {
    core().account->model().userChangeStart.add(this, [this] { _trackers.clear(); });
    _lib.init(libData);
}

std::string IdentReplacementManager::replace(const std::string& source) const {
    const IdentReplacementDesc* best = nullptr;
    // The strict comparison leaves a tie with the entry read first: of met entries with priorities
    // 1, 5 and 5, the second wins.
    for (const IdentReplacementDesc& entry : _lib.getTargets(source))
        if (applies(entry) && (!best || entry.priority > best->priority))
            best = &entry;
    return best ? best->target : source;
}

void IdentReplacementManager::subscribe(const std::string& source, const Listener& onChange) {
    // A source without entries has nothing to follow, so it gets this one call and no tracker.
    if (!_lib.haveSource(source))
        return onChange(source);
    if (!_trackers.contains(source))
        _trackers.emplace(source, make<IdentReplacementTracker>(*this, source));
    // The copied Ref keeps the tracker alive through onChange, even if the callback leads to a
    // user change that clears _trackers.
    const Ref<IdentReplacementTracker> tracker = _trackers.at(source);
    tracker->signal_change.add(onChange);
    onChange(tracker->target());
}

void IdentReplacementManager::unSubscribe(const std::string& source, const Listener& onChange) {
    // The tracker stays in the map even without listeners, still following its source, and serves
    // the next subscribe.
    if (const auto tracker = _trackers.find(source); tracker != _trackers.end())
        tracker->second->signal_change.remove(onChange);
}

} // namespace velmora
