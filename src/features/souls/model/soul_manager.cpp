/*
 * Finds the soul stones of units that have reached the top star and exchanges them through the
 * server. SoulUtils works out the top stars and the reward per stone once in init, and reads the
 * player's units and inventory afresh on each query. SoulService sends the request, keeping one
 * pending command per kind so that a second call joins the first.
 */
#include "features/souls/model/soul_manager.h"

#include "features/heroes/model/player_hero_data.h"
#include "features/titans/model/player_titan_data.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"

namespace velmora {

namespace {

template <class Units>
auto atStar(const Units& units, int star) {
    return units.getFilteredList([star](const UnitEntry& unit) { return unit.starCount() >= star; });
}

// Units whose stone is absent from the inventory or has amount 0 are skipped. The list refers to
// the inventory's own entries, not to copies.
template <class Entries>
InventoryItemList stonesOf(const Entries& units) {
    InventoryItemList stones;
    for (const UnitEntry* unit : units) {
        InventoryItem* held = GameModel::player().inventory->getFragmentCollection().getItem(unit->unit());
        if (held && held->amount() > 0)
            stones.push_back(held);
    }
    return stones;
}

} // namespace

void SoulExchangeCommand::clientExecute(Player& player) {
    // The server chooses the stones, so cost and reward are known only from its answer; both are
    // set before the base class's step runs.
    _cost.emplace(body()["cost"]);
    _reward.emplace(body()["reward"]);
    CostCommand::clientExecute(player);
}

void SoulUtils::init() {
    // Probes upward until a star has no entry: with stars 1 to 6 defined, the lookup of 7 fails
    // and the top star is 6.
    while (DataStorage::enums().getById_EvolutionStar(_heroTopStar + 1))
        ++_heroTopStar;
    while (DataStorage::enums().getById_titanEvolutionStar(_titanTopStar + 1))
        ++_titanTopStar;

    const Json shops = core().config->lib().getRule("shop");
    _rewardPerHeroSoulStone = RewardData(shops["soulshop"]["rewardPerSoulStone"]).outputDisplayFirst();
    _rewardPerTitanSoulStone =
        RewardData(shops["titanSoulShop"]["rewardPerTitanSoulStone"]).outputDisplayFirst();
}

bool SoulUtils::hasHeroesOnMaxStars() const {
    return !atStar(*GameModel::player().heroes, _heroTopStar).empty();
}

InventoryItemList SoulUtils::getFragmentsToSell() const {
    return stonesOf(atStar(*GameModel::player().heroes, _heroTopStar));
}

bool SoulUtils::hasTitansOnMaxStars() const {
    return !atStar(*GameModel::player().titans, _titanTopStar).empty();
}

InventoryItemList SoulUtils::getTitansFragmentsToSell() const {
    return stonesOf(atStar(*GameModel::player().titans, _titanTopStar));
}

void SoulService::init() {
    core().commandManager->addNonBlockingRequest(CommandInventoryExchangeStones::INVENTORY_EXCHANGE_STONES);
    core().commandManager->addNonBlockingRequest(
        CommandInventoryExchangeTitanStones::INVENTORY_EXCHANGE_TITAN_STONES);
}

// The pending reference is one of the service's two members, so the handlers may keep it after
// this method returns. Success and both kinds of error clear it, which lets the next call start a
// new exchange.
template <class Command>
std::optional<IExpectant> SoulService::sell(Ref<SoulExchangeCommand>& pending, bool hasStones) {
    if (pending)
        return pending->completeExpectant();
    if (!hasStones)
        return {};

    const Ref<Command> command = make<Command>();
    // Ahead of all other listeners: one may sell again, and a critical error cuts the rest short.
    auto forget = [&pending] { pending = nullptr; };
    command->completeExpectant().isReady(this, forget);
    command->signal_error.add(this, forget);
    command->signal_soft_error.add(this, forget);
    // Set before the command is sent, so that a handler clearing it can never run ahead of the
    // assignment.
    pending = command;
    executeRPCCommand(command);
    // Taken from the local command because pending may already be null by now.
    return command->completeExpectant();
}

std::optional<IExpectant> SoulService::sellHeroStones() {
    return sell<CommandInventoryExchangeStones>(_heroExchange, _utils->hasFragmentsToSell());
}

std::optional<IExpectant> SoulService::sellTitanStones() {
    return sell<CommandInventoryExchangeTitanStones>(_titanExchange, _utils->hasTitansFragmentsToSell());
}

void SoulManager::init(const Json&) {
    service->init();
    utils->init();
}

} // namespace velmora
