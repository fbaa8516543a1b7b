#pragma once

#include "game/server/cost_command.h"

namespace velmora {

class PlayerRefillableEntry;
class PlayerSettingsParameter;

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

/// Takes an offer's free reward. It gives nothing by itself: the offer gives the reward when it has seen it.
class CommandOfferFarmReward : public CostCommand {
public:
    explicit CommandOfferFarmReward(int offerId)
        : CostCommand("offerFarmReward", Json::object({{"offerId", offerId}})) {}

    void clientExecute(Player& player) override {}
    /// The reward that the server granted, to the player.
    void farmReward(Player& player);

protected:
    void successHandler() override;
};

/// Stores one player setting on the server: the setting's name with the value it has when the command is
/// made.
class CommandPlayerSettingsSet : public RPCCommandBase {
public:
    explicit CommandPlayerSettingsSet(PlayerSettingsParameter& parameter);

    /// The server's confirmation becomes the setting's value.
    void clientExecute(Player& player) override;

private:
    Ref<PlayerSettingsParameter> _parameter;
    Json _value;
};

/// Other users as anybody may see them: one user object for each id that the server knows, which the caller
/// reads.
class CommandUserGetInfoByIds : public RPCCommandBase {
public:
    explicit CommandUserGetInfoByIds(const std::vector<std::string>& userIds)
        : RPCCommandBase("userGetInfoByIds", Json::object({{"ids", userIds}})) {}
};

/// The commands that concern the player as a whole.
class PlayerCommandList : public Object {
public:
    Ref<RPCCommandBase> userResetDay();
    Ref<CommandUserGetInfoByIds> userGetInfoByIds(const std::vector<std::string>& userIds);

    Ref<RPCCommandBase> subscriptionGetInfo();
    Ref<CostCommand> subscriptionFarmGifts(bool farmZeppelinGift = true);
    /// The catalogue with the offers and the quests that depend on payments.
    Ref<RPCCommandBase> updateBilllingsAndSpecialOffers();

    /// Takes the free reward of a running offer; the server checks that there is one to take.
    Ref<CommandOfferFarmReward> specialOfferFarmReward(int offerId);
    /// Sends a setting's current value, which a setting does itself when it changes.
    Ref<CommandPlayerSettingsSet> changeSettingsParameter(PlayerSettingsParameter& parameter);
};

} // namespace velmora
