/*
 * Defines the basic requirement types, each a small immutable object built from the JSON value
 * under its type's key. `type` and `parameters` together form the key by which equal requirements
 * share one watch, so `parameters` must contain every value that `isCompleted` depends on. Of
 * these classes only `UntilDateRequirement` calls itself a condition. For the others a
 * subscription does not go back once it is ready, even if the player's value drops later.
 */
#pragma once

#include "base/json.h"
#include "game/requirements/requirements.h"

namespace velmora {

/// The team level is at least `level`.
class TeamLevelRequirement : public IRequirement {
public:
    // Serves both as the key in the data and as the first half of the watch key, so it must be
    // unique among the registered types.
    static constexpr RequireType REQUIRE_TYPE = "teamLevel";

    // The value is a bare number: an entry "teamLevel": 12 gives level 12 and the watch key
    // "teamLevel/12".
    explicit TeamLevelRequirement(const Json& data) : level(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(level); }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

    // Constant because a running watch is filed under a key made from it.
    const int level;
};

/// The VIP level is at least `level`.
class VipLevelRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "vipLevel";

    explicit VipLevelRequirement(const Json& data) : level(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(level); }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

    const int level;
};

/// The player has at least `value` gems.
class StarmoneyRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "starmoney";

    explicit StarmoneyRequirement(const Json& data) : value(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(value); }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

    const int value;
};

/// The player has fewer than `value` gems.
class StarmoneyLessThanRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "starmoneyLessThan";

    explicit StarmoneyLessThanRequirement(const Json& data) : value(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    // The same text as for `StarmoneyRequirement`, yet the type keeps the watches apart:
    // "starmoney/100" and "starmoneyLessThan/100".
    std::string parameters() const override { return std::to_string(value); }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

    const int value;
};

/// The player has at least `amount` of the coin `id`. Never met for an unknown coin.
class InventoryItemCoinRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "inventoryItemCoin";

    // Unlike its neighbours this one reads an object, with "id" and "amount" as its members.
    explicit InventoryItemCoinRequirement(const Json& data)
        : id(data["id"].asInt()), amount(data["amount"].asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override;
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

    const int id;
    const int amount;
};

/// The server's clock has reached `date`.
class FromDateRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "fromDate";

    // The number must be in the unit of `serverNow()`, with which it is compared directly.
    explicit FromDateRequirement(const Json& data) : date(data.asInt64()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(date); }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

    const int64_t date;
};

/// The server's clock has not reached `date` yet.
class UntilDateRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "untilDate";

    explicit UntilDateRequirement(const Json& data) : date(data.asInt64()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(date); }
    // Time can take this one away again, so a subscription checks it anew after each wait and
    // whenever the set is subscribed to again.
    bool isCondition() const override { return true; }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

    const int64_t date;
};

/// Registers the types of this file.
void registerCommonRequirements(RequirementsUtils& requirements);

} // namespace velmora
