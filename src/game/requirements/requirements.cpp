/*
 * Parses requirement sets, checks them and lets callers wait until they are met. A subscription
 * walks its set in order and, at the first unmet requirement, asks the manager to await it, and
 * the manager finds or makes a watch for that requirement's key. The watch listens to whatever the
 * requirement named in `subscribe`, and on completion it resumes every walk that waits for it.
 * Subscriptions, watches and the record of completed watches belong to one user and are dropped
 * when the user changes.
 */
#include "game/requirements/requirements.h"

#include "base/collections.h"
#include "base/game_timer.h"
#include "base/logger.h"
#include "base/milliseconds.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/requirements/requirement_types.h"
#include "game/server/account/account_manager.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

namespace {

// Identity goes by content, not by object: two sets that each ask for team level 12 both get
// "teamLevel/12".
std::string keyOf(const IRequirement& requirement) {
    return concat(requirement.type(), "/", requirement.parameters());
}

} // namespace

/// One subscription: walks its set, and waits at each requirement that is not met.
class RequirementExpectant : public Object {
public:
    RequirementExpectant(RequirementsUtils& manager, const Requirements& set)
        : _manager(manager), _set(&set) {}

    IExpectant ready() const { return _ready; }

    // Runs at the start and again after each wait. Take a set of `untilDate` and then `teamLevel`:
    // the date holds, the level does not, so the walk waits at the level. When that is reached,
    // the walk starts over and tests the date again. If the date has passed meanwhile, the walk
    // waits there and the set does not become ready.
    void step() {
        // A condition that was met earlier on the walk may have lapsed during the wait.
        if (_conditionSeen)
            _position = 0;
        while (_position < _set->list().size()) {
            // The position moves on before the test, so a walk without conditions resumes behind
            // the requirement it waited for and does not test it twice.
            const IRequirement& requirement = *_set->list()[_position++];
            _conditionSeen |= requirement.isCondition();
            if (!requirement.isCompleted())
                return _manager.await(requirement, {this, &RequirementExpectant::step});
        }
        _ready.setReady();
    }

    // Matters only after a finished walk, as one that is still waiting goes back over its
    // conditions in `step`.
    void recheckConditions() {
        if (!_ready.isReady())
            return;
        for (const auto& requirement : _set->list()) {
            if (requirement->isCondition() && !requirement->isCompleted()) {
                // Callers get this new latch from now on. The position needs no reset: the
                // finished walk has passed this condition, so `step` starts from the front.
                _ready = Expectant();
                return _manager.await(*requirement, {this, &RequirementExpectant::step});
            }
        }
    }

private:
    RequirementsUtils& _manager;
    // Holding the set also keeps its address taken, and that address is the key of this
    // subscription in the manager.
    Ref<const Requirements> _set;
    size_t _position = 0;
    bool _conditionSeen = false;
    Expectant _ready;
};

void RequirementWatch::recheck() {
    if (_requirement->isCompleted())
        complete();
}

// With a target of 500 and a clock at 200 the timer runs for 300. If the clock then reads 490,
// another wait of 10 follows. A time that has already passed calls back without a timer.
void RequirementWatch::at(int64_t serverTime, const Delegate<>& callback) {
    GameTimer::instance().ready().isReady(this, [=, this] {
        const int64_t left = serverTime - serverNow();
        // The clock may be corrected meanwhile, so it is read again when the timer fires.
        // A time ages ahead must not wrap round to a wait of none.
        if (left > 0)
            _timer.start(millisecondsIn(left), {this, [=, this] { at(serverTime, callback); }});
        else
            callback();
    });
}

Requirements& Requirements::add(Ref<IRequirement> requirement) {
    // That set is one shared object, so an addition would show up wherever data was absent.
    ensure(!_uncompleted, "nothing can be added to the uncompleted set");
    _list.push_back(std::move(requirement));
    return *this;
}

Requirements::List Requirements::getByType(RequireType type) const {
    return filtered(_list, [&](const auto& requirement) { return requirement->type() == type; });
}

Ref<Requirements> RequirementsLib::getRequirements(std::string_view ident) const {
    // Hands out the stored object itself, so callers that subscribe to one ident share a
    // subscription.
    if (const auto* set = findValue(_sets, ident))
        return *set;
    throw std::runtime_error(concat(ident, ": there is no such field in the requirement table"));
}

RequirementsUtils::RequirementsUtils() : _uncompleted(make<Requirements>()) {
    _uncompleted->_uncompleted = true;
    registerCommonRequirements(*this);
}

void RequirementsUtils::init(const Json& libData) {
    for (const auto& [ident, entry] : libData["requirement"].members())
        _lib._sets[ident] = parse(entry["config"]);
    // Progress seen for one user must not count for the next.
    core().account->model().userChangeStart.add(this, &RequirementsUtils::dropCache);
}

void RequirementsUtils::registerType(RequireType type, Parser parser) {
    if (!_parsers.emplace(type, std::move(parser)).second)
        throw std::logic_error(concat("requirement registration duplicate type=", type));
}

Ref<Requirements> RequirementsUtils::parse(const Json& data) const {
    // Absent data differs from an empty object: the latter gives an ordinary empty set, whose
    // subscription is ready at once.
    if (!data.hasValue())
        return _uncompleted;
    auto set = make<Requirements>();
    for (const auto& [type, value] : data.members()) {
        if (const Parser* parser = findValue(_parsers, type))
            (*parser)(*set, value);
        else
            reportError("requirement parser not found", "type=" + type);
    }
    return set;
}

Ref<Requirements> RequirementsUtils::check(const Requirements& requirements, bool full) const {
    auto unmet = make<Requirements>();
    // Without `full`, the first find ends the testing. If the second and third of three are unmet,
    // the result holds the second, and with `full` it holds both.
    for (const auto& requirement : requirements.list())
        if ((full || unmet->isEmpty()) && !requirement->isCompleted())
            unmet->add(requirement);
    return unmet;
}

bool RequirementsUtils::isMet(const Requirements& requirements) const {
    const Requirements::List& list = requirements.list();
    // True for an empty list, hence also for the uncompleted set.
    return std::all_of(list.begin(), list.end(),
                       [](const auto& requirement) { return requirement->isCompleted(); });
}

IExpectant RequirementsUtils::subscrube(const Requirements& requirements) {
    // The list of this set is empty, so a walk would finish at once. It has to be caught before
    // one starts.
    if (requirements.isUncompleted())
        return Expectant::UNCOMPLETED;
    // For a new set this lookup leaves an empty entry, which is filled below.
    Ref<RequirementExpectant> subscription = _subscriptions[&requirements];
    if (subscription) {
        subscription->recheckConditions();
    } else {
        subscription = _subscriptions[&requirements] = make<RequirementExpectant>(*this, requirements);
        subscription->step();
    }
    return subscription->ready();
}

void RequirementsUtils::await(const IRequirement& requirement, const Delegate<>& onReady) {
    // The caller has just found the requirement unmet, so it is not tested again here.
    const std::string key = keyOf(requirement);
    if (const auto* shared = findValue(_watches, key)) {
        (*shared)->met().isReady(onReady);
        return;
    }
    // The local reference keeps the watch alive if `subscribe` completes it at once and the
    // handler below takes it out of the map.
    const Ref<RequirementWatch> watch = _watches[key] = make<RequirementWatch>(requirement);
    // A finished watch is not kept: whoever asks for it later has found the requirement unmet again.
    watch->met().isReady(this, [this, key] {
        // Runs ahead of `onReady`, so the resumed walk already gets true from `hasSeen` and cannot
        // join the finished watch.
        _seen.insert(key);
        _watches.erase(key);
    });
    watch->met().isReady(onReady);
    requirement.subscribe(*watch);
}

bool RequirementsUtils::hasSeen(const IRequirement& requirement) const {
    return _seen.contains(keyOf(requirement));
}

// The parsers and the parsed sets stay, as they do not depend on the user.
void RequirementsUtils::dropCache() {
    _subscriptions.clear();
    _watches.clear();
    _seen.clear();
}

} // namespace velmora
