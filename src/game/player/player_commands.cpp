#include "game/player/player_commands.h"

#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/subscription.h"
#include "game/config/player_settings.h"
#include "game/player/day_reset.h"
#include "game/player/player.h"
#include "game/player/refillables.h"

namespace velmora {

CommandRequirement RefillableRefillCommand::prerequisiteCheck(Player& player) {
    const PlayerRefillableEntry* entry = getPlayerRefillable(player);
    if (!entry)
        return {.invalid = true};
    _cost = entry->refillCost();
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    if (!entry->canRefill()) {
        // The level that allows one purchase more; the player's own allows as many as were made.
        requirement.vipLevel = entry->getVipLevelToRefill(entry->refillCount() + 1);
        requirement.invalid = requirement.vipLevel < 0;
    }
    return requirement;
}

// Priced again by the purchases answered before it, as the server priced it: a second one may have been sent
// while the first waited for its answer, at the price that the first paid. An answer that names its price
// has the last word, as the day may have turned on the server while the purchase was on its way.
void RefillableRefillCommand::clientExecute(Player& player) {
    PlayerRefillableEntry* entry = getPlayerRefillable(player);
    _cost = entry->refillCost();
    takeCharged(body()["cost"]);
    player.refillable->refill(entry);
    CostCommand::clientExecute(player);
}

// The answer is the reward record itself.
void CommandOfferFarmReward::successHandler() {
    _reward.emplace(body());
    CostCommand::successHandler();
}

void CommandOfferFarmReward::farmReward(Player& player) {
    if (_reward)
        player.takeReward(*_reward);
}

CommandPlayerSettingsSet::CommandPlayerSettingsSet(PlayerSettingsParameter& parameter)
    : RPCCommandBase("settingsSet", Json::object({{parameter.getName(), parameter.getJsonValue()}})),
      _parameter(&parameter),
      _value(parameter.getJsonValue()) {}

void CommandPlayerSettingsSet::clientExecute(Player& player) {
    player.settings->syncronizeParameter(*_parameter, _value);
    RPCCommandBase::clientExecute(player);
}

Ref<CommandOfferFarmReward> PlayerCommandList::specialOfferFarmReward(int offerId) {
    return sendCommand<CommandOfferFarmReward>(offerId);
}

Ref<CommandPlayerSettingsSet> PlayerCommandList::changeSettingsParameter(PlayerSettingsParameter& parameter) {
    return sendCommand<CommandPlayerSettingsSet>(parameter);
}

Ref<RPCCommandBase> PlayerCommandList::userResetDay() {
    return sendCommand<CommandUserResetDay>();
}

Ref<CommandUserGetInfoByIds> PlayerCommandList::userGetInfoByIds(const std::vector<std::string>& userIds) {
    return sendCommand<CommandUserGetInfoByIds>(userIds);
}

Ref<RPCCommandBase> PlayerCommandList::subscriptionGetInfo() {
    return sendCommand<CommandSubscriptionOnPurchaseGetInfo>();
}

Ref<CostCommand> PlayerCommandList::subscriptionFarmGifts(bool farmZeppelinGift) {
    return sendCommand<CommandSubscriptionFarmGifts>(farmZeppelinGift);
}

Ref<RPCCommandBase> PlayerCommandList::updateBilllingsAndSpecialOffers() {
    return sendCommand<CommandBillingsGet>(true);
}

} // namespace velmora
