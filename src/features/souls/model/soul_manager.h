#pragma once

#include "game/core/core_manager.h"
#include "game/data/inventory.h"
#include "game/server/cost_command.h"

namespace velmora {

/// An exchange in which the server picks the stones, and answers with what it took and what it gave.
class SoulExchangeCommand : public CostCommand {
public:
    using CostCommand::CostCommand;

    void clientExecute(Player& player) override;
};

class CommandInventoryExchangeStones : public SoulExchangeCommand {
public:
    static constexpr const char* INVENTORY_EXCHANGE_STONES = "inventoryExchangeStones";

    CommandInventoryExchangeStones() : SoulExchangeCommand(INVENTORY_EXCHANGE_STONES) {}
};

class CommandInventoryExchangeTitanStones : public SoulExchangeCommand {
public:
    static constexpr const char* INVENTORY_EXCHANGE_TITAN_STONES = "inventoryExchangeTitanStones";

    CommandInventoryExchangeTitanStones() : SoulExchangeCommand(INVENTORY_EXCHANGE_TITAN_STONES) {}
};

/// Which soul stones are of no more use, since their unit has all its stars, and what each is worth.
class SoulUtils : public Object {
public:
    void init();

    int getMinHeroStarRequired() const { return _heroTopStar; }
    bool hasHeroesOnMaxStars() const;
    bool hasFragmentsToSell() const { return !getFragmentsToSell().empty(); }
    InventoryItemList getFragmentsToSell() const;

    int getMinTitanStarRequired() const { return _titanTopStar; }
    bool hasTitansOnMaxStars() const;
    bool hasTitansFragmentsToSell() const { return !getTitansFragmentsToSell().empty(); }
    InventoryItemList getTitansFragmentsToSell() const;

    // Null where the rule names no reward.
    const InventoryItem* rewardPerHeroSoulStone() const { return _rewardPerHeroSoulStone; }
    const InventoryItem* rewardPerTitanSoulStone() const { return _rewardPerTitanSoulStone; }

private:
    int _heroTopStar = 0;
    int _titanTopStar = 0;
    Ref<InventoryItem> _rewardPerHeroSoulStone;
    Ref<InventoryItem> _rewardPerTitanSoulStone;
};

/// Exchanges all the spare stones of one kind, one request of each kind at a time.
class SoulService : public Object {
public:
    explicit SoulService(Ref<SoulUtils> utils) : _utils(std::move(utils)) {}

    void init();

    /// Each starts the exchange or joins the one under way; nothing when there is nothing to sell. The latch
    /// of an exchange that fails never becomes ready.
    std::optional<IExpectant> sellHeroStones();
    std::optional<IExpectant> sellTitanStones();

private:
    template <class Command>
    std::optional<IExpectant> sell(Ref<SoulExchangeCommand>& pending, bool hasStones);

    Ref<SoulUtils> _utils;
    Ref<SoulExchangeCommand> _heroExchange;
    Ref<SoulExchangeCommand> _titanExchange;
};

/// The trade in spare soul stones: `core().soul`.
class SoulManager : public CoreManager {
public:
    const Ref<SoulUtils> utils = make<SoulUtils>();
    const Ref<SoulService> service = make<SoulService>(utils);

private:
    void init(const Json& libData) override;
};

} // namespace velmora
