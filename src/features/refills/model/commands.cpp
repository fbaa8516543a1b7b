/*
 * Defines the commands that buy stamina, skill points and gold, and the functions that send them.
 * The stamina and skill point commands share the base refill check and differ in the entry they
 * name and in how they treat the VIP level. The alchemy command sets its own price: once before
 * sending, from the count of purchases so far, and again from the answer when it arrives.
 */
#include "features/refills/model/commands.h"

#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

CommandRequirement CommandStaminaBuy::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = RefillableRefillCommand::prerequisiteCheck(player);
    // The base check's VIP level is dropped, since a level matters here only once a limit in force
    // is used up.
    requirement.vipLevel = 0;
    const PlayerRefillableEntry* energy = getPlayerRefillable(player);
    if (energy && player.useEnergyBuyLimit() && !energy->canRefill()) {
        // With 3 refills counted, this looks up the level that allows a 4th. A negative level
        // means that none does, which makes the command invalid.
        requirement.vipLevel = energy->getVipLevelToRefill(energy->refillCount() + 1);
        requirement.invalid = requirement.vipLevel < 0;
    }
    return requirement;
}

PlayerRefillableEntry* CommandStaminaBuy::getPlayerRefillable(Player& player) const {
    return player.refillable->stamina();
}

CommandRequirement CommandSkillPointsBuy::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = RefillableRefillCommand::prerequisiteCheck(player);
    requirement.vipLevel = 0;
    return requirement;
}

PlayerRefillableEntry* CommandSkillPointsBuy::getPlayerRefillable(Player& player) const {
    return player.refillable->skillpoints();
}

CommandAlchemyUse::CommandAlchemyUse(bool multiUse)
    : CostCommand("refillableAlchemyUse", Json::object({{"multi", multiUse}})),
      _uses(multiUse ? MULTI_ROLL : 1) {}

void CommandAlchemyUse::priceAt(const PlayerAlchemyRefillableEntry& alchemy, int attempt) {
    // All ten uses go at the price of the first.
    _cost = alchemy.getCostForAttempt(attempt);
    // A first price of 20 becomes 200 for ten uses.
    _cost->multiply(_uses);
}

CommandRequirement CommandAlchemyUse::prerequisiteCheck(Player& player) {
    const PlayerAlchemyRefillableEntry* alchemy = player.refillable->alchemy();
    if (!alchemy)
        return {.invalid = true};
    // Sets the inherited _cost before the base check runs. With 3 purchases made, attempt 3 prices
    // the 4th.
    priceAt(*alchemy, alchemy->refillCount());

    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    const int limit = alchemy->maxRefillCount();
    if (limit != PlayerRefillableEntry::UNLIMITED && alchemy->refillCount() + _uses > limit)
        requirement.vipLevel = alchemy->getVipLevelToRefill(_uses);
    return requirement;
}

// Priced by the day's count of the answer's first use, as the server priced it: another use may have been
// sent while the one before waited for its answer, and the day may have turned on the server meanwhile.
void CommandAlchemyUse::successHandler() {
    const std::vector<Json> uses = body().items();
    const PlayerAlchemyRefillableEntry* alchemy = GameModel::player().refillable->alchemy();
    // Try numbers count from 1 and attempts from 0, so an answer that starts at try 4 is priced at
    // attempt 3.
    if (alchemy && !uses.empty())
        priceAt(*alchemy, uses.front()["tryNumber"].asInt() - 1);
    _reward.emplace();
    for (const Json& use : uses) {
        _rewardList.push_back({RewardData(use["reward"]), _cost.value_or(ResourceListData()),
                               use["crit"].asInt(), use["tryNumber"].asInt()});
        _reward->add(_rewardList.back().reward);
    }
    // Runs last, when the cost and the summed reward have been settled from the answer.
    CostCommand::successHandler();
}

void CommandAlchemyUse::clientExecute(Player& player) {
    // A tenfold purchase is booked as ten refills, not one.
    for (int use = 0; use < _uses; ++use)
        player.refillable->refill(player.refillable->alchemy());
    CostCommand::clientExecute(player);
}

Ref<CommandStaminaBuy> refillableStaminaBuy() {
    return sendCommand<CommandStaminaBuy>();
}

Ref<CommandSkillPointsBuy> refillableSkillPointsBuy() {
    return sendCommand<CommandSkillPointsBuy>();
}

Ref<CommandAlchemyUse> refillableGoldBuy(bool multiUse) {
    return sendCommand<CommandAlchemyUse>(multiUse);
}

} // namespace velmora
