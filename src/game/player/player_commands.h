#pragma once

#include "game/server/cost_command.h"

namespace velmora {

class PlayerRefillableEntry;

/// Buys one refill of a refillable: battles, tries, the skip of a cooldown.
class RefillableRefillCommand : public CostCommand {
public:
    using CostCommand::CostCommand;

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

protected:
    /// Null when the player has no such refillable, which makes the command impossible.
    virtual PlayerRefillableEntry* getPlayerRefillable(Player& player) const = 0;
};

/// The commands that concern the player as a whole.
class PlayerCommandList : public Object {
public:
    Ref<RPCCommandBase> userResetDay();
    /// The answer is a list of user objects.
    Ref<RPCCommandBase> userGetInfoByIds(const std::vector<std::string>& userIds);

    Ref<RPCCommandBase> subscriptionGetInfo();
    Ref<CostCommand> subscriptionFarmGifts(bool farmZeppelinGift = true);
    /// The catalogue with the offers and the quests that depend on payments.
    Ref<RPCCommandBase> updateBilllingsAndSpecialOffers();

    // TODO(offers): specialOfferFarmReward
};

} // namespace velmora
