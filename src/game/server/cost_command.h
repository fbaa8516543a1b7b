#pragma once

#include "game/data/reward.h"
#include "game/server/command.h"
#include "game/server/command_requirement.h"

namespace velmora {

/// A command that spends a cost and then takes a reward. A subclass sets either at any moment before that.
class CostCommand : public RPCCommandBase {
public:
    using RPCCommandBase::RPCCommandBase;

    const std::optional<ResourceListData>& cost() const { return _cost; }
    const std::optional<RewardData>& reward() const { return _reward; }

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

protected:
    /// The server prices a purchase as it reaches it, so a sale that ends or starts while the purchase is on
    /// its way has it charge another price than the one fixed here. Its answer names what it charged (a raw
    /// price, absent from a free one): that becomes the cost, and the player is told of the change.
    void takeCharged(const Json& charged);

    std::optional<ResourceListData> _cost;
    std::optional<RewardData> _reward;
};

} // namespace velmora
