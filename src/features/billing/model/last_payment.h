#pragma once

#include "base/json.h"
#include "game/requirements/requirements.h"

namespace velmora {

/// When the player last paid.
class LastPayment : public Object {
public:
    /// The time was settled or has changed.
    Signal<> lastPaymentTimeUpdate;

    static LastPayment& instance();

    /// Server seconds; 0 for a player who never paid.
    int64_t lastPaymentTime() const { return _time; }
    IExpectant lastPaymentTimeReady() const { return _ready; }
    /// 0 settles the time without changing it.
    void setLastUpdateData(int64_t time);
    /// Back to a time not yet known, for the user of the next login.
    void forget();

private:
    int64_t _time = 0;
    Expectant _ready;
};

/// The seconds since the last payment compare with `value` as the operator says: "ge", "gt", "le" or "lt".
/// It is met only once a subscription has seen that.
class LastPaymentDeltaEventRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "lastPaymentDelta";

    explicit LastPaymentDeltaEventRequirement(const Json& data)
        : value(data["value"].asInt()), comparison(data["operator"].asString()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override;
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

    const int value;
    const std::string comparison;

private:
    bool holdsNow() const;
    void test(RequirementWatch& watch) const;
};

} // namespace velmora
