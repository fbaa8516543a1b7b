/*
 * Holds the time of the last payment and tests requirements on the seconds since then. A
 * subscribed watch is tested when that time is settled or updated, and it is either completed or,
 * where waiting helps, scheduled.
 */
#include "features/billing/model/last_payment.h"

#include "base/game_timer.h"
#include "base/global.h"
#include "base/strings.h"
#include "game/core/game_core.h"

namespace velmora {

LastPayment& LastPayment::instance() {
    return global<LastPayment>();
}

void LastPayment::setLastUpdateData(int64_t time) {
    if (time != 0)
        _time = time;
    _ready.setReady();
    lastPaymentTimeUpdate.dispatch();
}

void LastPayment::forget() {
    _time = 0;
    _ready = Expectant();
}

std::string LastPaymentDeltaEventRequirement::parameters() const {
    return concat(value, "_", comparison);
}

bool LastPaymentDeltaEventRequirement::isCompleted() const {
    return core().requirements->hasSeen(*this);
}

void LastPaymentDeltaEventRequirement::subscribe(RequirementWatch& watch) const {
    const Delegate<> testAgain(&watch, [this, &watch] { test(watch); });
    LastPayment::instance().lastPaymentTimeUpdate.add(testAgain);
    LastPayment::instance().lastPaymentTimeReady().isReady(testAgain);
}

bool LastPaymentDeltaEventRequirement::holdsNow() const {
    const int64_t delta = serverNow() - LastPayment::instance().lastPaymentTime();
    return (comparison == "ge" && delta >= value) || (comparison == "gt" && delta > value) ||
           (comparison == "le" && delta <= value) || (comparison == "lt" && delta < value);
}

void LastPaymentDeltaEventRequirement::test(RequirementWatch& watch) const {
    // The delta grows with time, so only "ge" and "gt" can come true by waiting; "le" and "lt"
    // need a new payment. With a payment at 10000 and a value of 3600, the watch fires at 13601,
    // when "gt" holds too.
    if (holdsNow())
        watch.complete();
    else if (comparison == "ge" || comparison == "gt")
        watch.at(LastPayment::instance().lastPaymentTime() + value + 1,
                 {&watch, &RequirementWatch::complete});
}

} // namespace velmora
