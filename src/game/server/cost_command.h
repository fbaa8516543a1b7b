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
    std::optional<ResourceListData> _cost;
    std::optional<RewardData> _reward;
};

} // namespace velmora
