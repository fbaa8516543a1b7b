#pragma once

#include "features/shops/model/shop_data.h"
#include "game/server/cost_command.h"

namespace velmora {

class SpecialShopMerchant;

/// Fetches a shop's current assortment.
class CommandShopGet : public RPCCommandBase {
public:
    static constexpr const char* SHOP_GET = "shopGet";

    explicit CommandShopGet(std::string shopType, const char* requestName = SHOP_GET);

    const std::string shop;
    int64_t refreshTime = 0;
    ShopSlots slots;

protected:
    void successHandler() override;
};

/// Fetches the assortment that follows the current one.
class CommandShopGetNext : public CommandShopGet {
public:
    static constexpr const char* SHOP_GET_NEXT = "shopGetNext";

    explicit CommandShopGetNext(std::string shopType) : CommandShopGet(std::move(shopType), SHOP_GET_NEXT) {}
};

/// Fetches a shop that may have closed on the server, as an event's shops do when its run ends. The server's
/// refusal of a closed shop is then no error but `closed`, and the rest of its batch goes again without it.
class CommandShopGetIfOpen : public CommandShopGet {
public:
    explicit CommandShopGetIfOpen(std::string shopType) : CommandShopGet(std::move(shopType)) {}

    bool closed = false;

    bool missedDeadline(const CommandResultError& error) const override;

protected:
    void onRpc_errorHandler(const CommandResultError& error) override;
};

/// Buys one slot at its stored price.
class CommandShopBuy : public CostCommand {
public:
    explicit CommandShopBuy(Ref<ShopSlotValueObject> slot);

    const Ref<ShopSlotValueObject> slot;

    void clientExecute(Player& player) override;
    /// The server refuses a buy from a shop that has closed, which the client's model then holds closed.
    bool missedDeadline(const CommandResultError& error) const override;
};

/// Replaces a shop's assortment now, at the next price of its reset refillable.
class CommandShopRefresh : public CostCommand {
public:
    explicit CommandShopRefresh(std::string shopType);

    const std::string shop;
    int64_t refreshTime = 0;
    ShopSlots slots;

    void clientExecute(Player& player) override;

protected:
    void successHandler() override;

private:
    int _refillableId = 0;
};

/// The shops' commands that the command manager offers: `core().commandManager->shop`.
class ShopCommandList : public Object {
public:
    /// Buys the whole offer of a merchant's visit.
    Ref<RPCCommandBase> specialShopBuy(SpecialShopMerchant& merchant);
};

/// Sends the four shop requests and writes their answers into the shops' models. A buy or a refresh runs
/// alone across all shops; another one asked meanwhile is dropped.
class ShopService : public Object {
public:
    explicit ShopService(Ref<ShopsModel> model) : _model(std::move(model)) {}

    void init();

    void slotBuy(Ref<ShopSlotValueObject> slot);
    /// Drops the assortment fetched ahead, which the refreshed one would make stale.
    void shopRefresh(std::string_view shopType);
    /// The model takes the answer when it comes.
    Ref<CommandShopGet> shopGet(std::string_view shopType);
    void shopGetNext(std::string_view shopType);
    /// Asks again for a shop that may have closed on the server: a closed one forgets its goods, and one
    /// that has opened again takes its new ones.
    void shopGetIfOpen(std::string_view shopType);

private:
    void releaseBuy(ShopSlotValueObject& slot) {
        _buying = false;
        slot.setBuying(false);
    }
    void releaseRefresh() { _refreshing = false; }

    Ref<ShopsModel> _model;
    bool _buying = false;
    bool _refreshing = false;
};

} // namespace velmora
