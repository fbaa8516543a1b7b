/*
 * Builds the commands that summon, evolve and level up titans, and sends them through
 * TitanCommandList. A constructor fills in the arguments and the cost, prerequisiteCheck marks a
 * command that would buy nothing or waste something as invalid, and clientExecute brings the
 * player's own data up to date. Sparks are always worked out from the titan as it stands before
 * the change, so the reward must be set before the star or the experience is added.
 */
#include "features/titans/model/commands.h"

#include "features/chests/model/summoning_circle.h"
#include "features/titans/model/player_titan_data.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/server/command_requirement.h"

namespace velmora {

namespace {

Json argsFor(int titanId) {
    return Json::object({{"titanId", titanId}});
}

RewardData sparksFor(const PlayerTitanEntry& titan, const HeroLevel* newLevel,
                     const TitanStarEvolutionData* newStar) {
    RewardData reward;
    // Compares the power to come with the present one: from 1200 to 1350 adds 150 sparks. Without
    // a gain the reward stays empty.
    if (const int gain = titan.powerAt(newLevel, newStar) - titan.getPower(); gain > 0)
        reward.addInventoryItem(DataStorage::consumable().getTitanSparkDesc(), gain);
    return reward;
}

int experienceBoughtWith(const InventoryItem& price) {
    // Divides the price by the cost of one point, so 10 star money at 0.04 a point buys 250
    // experience. Rounding keeps a quotient such as 249.9999 from losing a point.
    return toInt32(roundHalfUp(price.amount() / DataStorage::rule().titanExperienceStarMoneyCost));
}

} // namespace

CommandTitanCraft::CommandTitanCraft(const TitanDescription* titan)
    : CostCommand("titanCraft", argsFor(titan->id)), _titan(titan) {
    _cost = titan->summonCost;
    _reward.emplace().addTitan(titan);
}

CommandTitanEvolve::CommandTitanEvolve(PlayerTitanEntry& titan)
    : CostCommand("titanEvolve", argsFor(titan.id())), _titan(&titan) {
    // A titan without a star entry, or at its last star, gets no cost, and prerequisiteCheck takes
    // the missing cost as invalid.
    if (const TitanStarEvolutionData* next = titan.star() ? titan.star()->next : nullptr) {
        _cost = titan.titan()->evolveCost(*next);
        // The level is passed unchanged, so the sparks pay for the star alone.
        _reward = sparksFor(titan, titan.level(), next);
    }
}

CommandRequirement CommandTitanEvolve::prerequisiteCheck(Player&) {
    return {.cost = _cost, .invalid = !_cost};
}

void CommandTitanEvolve::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    // The star can change after the base call because the sparks were already fixed in the
    // constructor.
    player.titans->titanEvolveStar(*_titan);
}

TitanExperienceCommand::TitanExperienceCommand(std::string name, Json args, PlayerTitanEntry& titan,
                                               int experience)
    : CostCommand(std::move(name), std::move(args)), _titan(&titan), _experience(experience) {
    _isImmediate = false;
}

CommandRequirement TitanExperienceCommand::prerequisiteCheck(Player& player) {
    return {.cost = _cost, .invalid = wastes(player)};
}

void TitanExperienceCommand::clientExecute(Player& player) {
    // The sparks follow the levels that are really gained, which may be none or several.
    const int total = _titan->experience() +
                      experienceUnderCap(_titan->experience(), _experience, player.titans->getMaxTitanExp());
    _reward = sparksFor(*_titan, _titan->levelAfter(total), _titan->star());
    // The reward carries the full amount, since PlayerTitanData::addRewardExp makes the same cut
    // at the cap. The base call comes last because it needs the finished reward.
    _reward->addTitanXp(_titan->titan(), _experience);
    CostCommand::clientExecute(player);
}

CommandTitanLevelUp::CommandTitanLevelUp(PlayerTitanEntry& titan, const InventoryItem& price)
    : TitanExperienceCommand("titanLevelUp", argsFor(titan.id()), titan, experienceBoughtWith(price)) {
    _cost.emplace().starmoney = price.amount();
}

bool CommandTitanLevelUp::wastes(const Player& player) const {
    // The level bought at the team's cap would be cut off there.
    return _titan->levelNumber() >= player.levelData().level()->maxTitanLevel;
}

CommandTitanConsumableUseXP::CommandTitanConsumableUseXP(PlayerTitanEntry& titan,
                                                         const ConsumableDescription* potion, int amount)
    : TitanExperienceCommand("consumableUseTitanXp",
                             argsFor(titan.id()).set("libId", potion->id).set("amount", amount), titan,
                             toInt32(double(potion->rewardAmount) * amount)),
      _potionValue(potion->rewardAmount),
      _amount(amount) {
    _cost.emplace().addInventoryItem(potion, amount);
}

bool CommandTitanConsumableUseXP::wastes(const Player& player) const {
    // The total is multiplied in 64 bits for the same reason, then checked against the room left
    // under the team's cap.
    return !allTakenUnderCap(_titan->experience(), int64_t{_potionValue} * _amount, _potionValue,
                             player.titans->getMaxTitanExp());
}

Ref<CommandTitanCraft> TitanCommandList::titanCraft(const TitanDescription* titan) {
    // The command is built from these arguments during the call, so its cost comes from the
    // titan's data at that moment.
    return sendCommand<CommandTitanCraft>(titan);
}

Ref<CostCommand> TitanCommandList::titanEvolve(PlayerTitanEntry& titan) {
    return sendCommand<CommandTitanEvolve>(titan);
}

Ref<CostCommand> TitanCommandList::titanConsumableUseXP(PlayerTitanEntry& titan,
                                                        const ConsumableDescription* potion, int amount) {
    return sendCommand<CommandTitanConsumableUseXP>(titan, potion, amount);
}

Ref<CostCommand> TitanCommandList::titanLevelUp(PlayerTitanEntry& titan, const InventoryItem& price) {
    return sendCommand<CommandTitanLevelUp>(titan, price);
}

Ref<CommandTitanUseSummoningCircle> TitanCommandList::titanUseSummonCircle(bool paid, int amount) {
    return sendCommand<CommandTitanUseSummoningCircle>(paid, amount);
}

} // namespace velmora
