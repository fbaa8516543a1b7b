#include "features/shops/model/shop_service.h"

#include "features/shops/model/shop_manager.h"
#include "features/shops/model/special_shop.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/server/server_clock.h"

namespace velmora {

namespace {

int shopId(std::string_view shopType) {
    const ShopDescription* shop = core().shop->lib.getShopByType(shopType);
    return shop ? shop->id : 0;
}

} // namespace

CommandShopGet::CommandShopGet(std::string shopType, const char* requestName)
    : RPCCommandBase(requestName), shop(std::move(shopType)) {
    rpcRequest.writeParam("shopId", shopId(shop));
}

void CommandShopGet::successHandler() {
    refreshTime = body()["refreshTime"].asInt64();
    slots = readShopSlots(body()["slots"]);
    RPCCommandBase::successHandler();
}

bool CommandShopGetIfOpen::missedDeadline(const CommandResultError& error) const {
    return refusedOwnCall(error) && error.name == "NotAvailable";
}

void CommandShopGetIfOpen::onRpc_errorHandler(const CommandResultError& error) {
    if (!missedDeadline(error))
        return CommandShopGet::onRpc_errorHandler(error);
    closed = true;
    onRpc_infoHandler(Json::object());
}

CommandShopBuy::CommandShopBuy(Ref<ShopSlotValueObject> bought)
    : CostCommand("shopBuy"), slot(std::move(bought)) {
    rpcRequest.writeParam("shopId", shopId(slot->shopType));
    rpcRequest.writeParam("slot", slot->id);
    // Names the assortment, so that a slot of one that has expired is not sold from the next.
    const ShopModel* shop = core().shop->model->getShopByType(slot->shopType);
    rpcRequest.writeParam("refreshTime", shop ? shop->refreshTime() : 0);
    _cost = slot->cost;
    _reward = slot->reward;
    // A window that sells a slot may outlive its shop, as the featured hero's presentation outlives the fair
    // that closes with its run: a buy from it is told so unsent. A shop names no end of its own (0 is none),
    // so a buy that reaches the server after the shop closed is told by `missedDeadline`.
    setDeadline({core().shop->utils->isShopAvailable(slot->shopType) ? 0 : CommandDeadline::LONG_PAST,
                 "UI_SHOP_CLOSED"});
}

// A retry may reach the server only after the shop closed, as once a phone that slept wakes: the server
// refuses it as it refuses a closed shop, and the client's model holds the shop closed by then.
bool CommandShopBuy::missedDeadline(const CommandResultError& error) const {
    return refusedOwnCall(error) && error.name == "NotAvailable" &&
           !core().shop->utils->isShopAvailable(slot->shopType);
}

void CommandShopBuy::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    slot->setBought(true);
    slot->update();
}

CommandShopRefresh::CommandShopRefresh(std::string shopType)
    : CostCommand("shopRefresh"), shop(std::move(shopType)) {
    rpcRequest.writeParam("shopId", shopId(shop));
    if (const ShopDescription* description = core().shop->lib.getShopByType(shop))
        _refillableId = description->resetRefillableId;
    if (const PlayerRefillableEntry* refillable = GameModel::player().refillable->getById(_refillableId))
        _cost = refillable->refillCost();
}

void CommandShopRefresh::successHandler() {
    refreshTime = body()["refreshTime"].asInt64();
    slots = readShopSlots(body()["slots"]);
    CostCommand::successHandler();
}

// The answer names the price that the server charged, which is the next one of the day only as far as the
// client knows: the day may have turned while the refresh was on its way.
void CommandShopRefresh::clientExecute(Player& player) {
    takeCharged(body()["cost"]);
    CostCommand::clientExecute(player);
    player.refillable->refill(player.refillable->getById(_refillableId));
}

Ref<RPCCommandBase> ShopCommandList::specialShopBuy(SpecialShopMerchant& merchant) {
    return sendCommand<CommandSpecialShopBuy>(merchant);
}

void ShopService::init() {
    CommandManager& commands = *core().commandManager;
    for (const char* name :
         {CommandShopGet::SHOP_GET, CommandShopGetNext::SHOP_GET_NEXT, "shopBuy", "shopRefresh"})
        commands.addNonBlockingRequest(name);
}

void ShopService::slotBuy(Ref<ShopSlotValueObject> slot) {
    // A buy sent beside a refresh would name a slot of goods that the refresh replaces on the server.
    if (_buying || _refreshing)
        return;
    _buying = true;
    slot->setBuying(true);
    const Ref<CommandShopBuy> command = make<CommandShopBuy>(slot);
    command->onComplete(this, [this](CommandShopBuy& done) {
        releaseBuy(*done.slot);
        _model->boughtSignal.dispatch(*done.slot);
    });
    // After a soft error the server's message is shown, and the next buy must still go out.
    command->onRefused(this, [this, slot] { releaseBuy(*slot); });
    executeRPCCommand(command);
}

void ShopService::shopRefresh(std::string_view shopType) {
    if (_buying)
        return;
    _model->takeNextShop(shopType);
    if (_refreshing)
        return;
    _refreshing = true;
    const Ref<CommandShopRefresh> command = make<CommandShopRefresh>(std::string(shopType));
    command->signal_complete.addOnce(this, [this](CommandShopRefresh& done) {
        releaseRefresh();
        if (ShopModel* shop = _model->getShopByType(done.shop))
            shop->update(done.slots, done.refreshTime);
    });
    command->onRefused(this, &ShopService::releaseRefresh);
    executeRPCCommand(command);
}

Ref<CommandShopGet> ShopService::shopGet(std::string_view shopType) {
    const Ref<CommandShopGet> command = sendCommand<CommandShopGet>(std::string(shopType));
    command->signal_complete.addOnce(this, [this](CommandShopGet& done) {
        if (ShopModel* shop = _model->getShopByType(done.shop))
            shop->update(done.slots, done.refreshTime);
    });
    return command;
}

void ShopService::shopGetIfOpen(std::string_view shopType) {
    sendCommand<CommandShopGetIfOpen>(std::string(shopType))
        ->signal_complete.addOnce(this, [this](CommandShopGetIfOpen& done) {
            ShopModel* shop = _model->getShopByType(done.shop);
            if (!shop)
                return;
            if (done.closed)
                shop->reset();
            else
                shop->update(done.slots, done.refreshTime);
        });
}

void ShopService::shopGetNext(std::string_view shopType) {
    sendCommand<CommandShopGetNext>(std::string(shopType))
        ->signal_complete.addOnce(this, [this](CommandShopGetNext& done) {
            // The server answers with the period after its own current one. Its clock may run ahead of
            // ours, so an answer that comes within that much of the held period's end may already be the
            // period after the next: the renewal fetches the shop instead.
            const ShopModel* shop = _model->getShopByType(done.shop);
            if (shop && shop->getTimeLeft() > SERVER_CLOCK_LEEWAY)
                _model->setNextShop(done.shop, {done.slots, done.refreshTime});
        });
}

} // namespace velmora
