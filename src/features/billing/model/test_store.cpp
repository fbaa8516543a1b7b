#include "features/billing/model/test_store.h"

#include "base/global.h"
#include "base/numbers.h"
#include "base/scheduler.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/ui/game_view.h"
#include "game/ui/shell/lock_screen.h"
#include "platform/http.h"
#include "platform/platform.h"

#include <algorithm>

namespace velmora {

namespace {

/// The store's code for a purchase that could not be made.
constexpr int ERROR_CODE_UNAVAILABLE = 6;
/// How often an order whose answer was lost is asked again, and after how long.
constexpr int PURCHASE_REPEATS = 3;
constexpr int64_t PURCHASE_REPEAT_DELAY_MS = 2000;

/// An owner of the spinner, for one purchase.
class SpinnerHold : public Object {};

bool isJson(const std::string& text) {
    try {
        Json::parse(text);
        return true;
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace

void TestStoreOrder::answer(bool buy) {
    if (const Delegate<bool> answer = std::exchange(_answer, {}))
        answer(buy);
}

void TestStoreOrder::withdraw() {
    if (std::exchange(_answer, {}))
        signal_withdrawn.dispatch();
}

TestStoreOrders& testStoreOrders() {
    return global<TestStoreOrders>();
}

void TestStore::post(Json request, Delegate<const std::string&> onAnswer,
                     Delegate<const std::string&, bool> onFailure) {
    AccountsModel& accounts = core().account->model();
    request.set("account", accounts.authData().accountId);
    request.set("user", accounts.currentUserId().alias());
    Ref<HttpCall> call =
        Platform::instance().http->send({.url = _address,
                                         .method = "POST",
                                         .headers = {{"Content-Type", "application/json; charset=UTF-8"}},
                                         .body = request.dump()});
    call->signal_complete.add(this, [this, call = call.get(), onAnswer,
                                     onFailure](const HttpResponse& response) {
        std::erase_if(_calls, [call](const Ref<HttpCall>& held) { return held.get() == call; });
        // Without a status the request may have reached the store all the same.
        if (!response.ok())
            return onFailure(response.error.empty() ? response.body : response.error, response.status == 0);
        // A store on the device never answers with half a message; this one is across a network, so an
        // answer that was cut off fails as the call would, though the store has acted on the request.
        if (!isJson(response.body))
            return onFailure("the store's answer is broken", true);
        onAnswer(response.body);
    });
    _calls.push_back(std::move(call));
}

void TestStore::start(const std::string&) {
    // The sheet is the game's own window, so a reload of the game takes it along; the purchase that it asked
    // for ends with the user change, and one that the player confirmed already is the server's to settle.
    core().account->model().userChangeStart.add(this, &TestStore::onUserChange);
    post(Json::object({{"op", "start"}}), {this, [this](const std::string&) { signal_started.dispatch(); }},
         {this, [this](const std::string& why, bool) {
              signal_startError.dispatch("Billing Unavailable: " + why);
          }});
}

void TestStore::requestProductInfo(const std::vector<std::string>& productIds) {
    post(Json::object({{"op", "products"}, {"products", Json(productIds)}}),
         {this,
          [this](const std::string& answer) {
              for (const Json& details : Json::parse(answer)["details"].items())
                  _details[details["productId"].asString()] = details;
              signal_productInfo.dispatch(answer);
          }},
         {this, [this](const std::string& why, bool) { signal_productInfoError.dispatch(why); }});
}

void TestStore::purchase(const std::string& productId) {
    // A store asks about one purchase at a time.
    withdrawOrder();
    const Json details = _details[productId];
    _order = make<TestStoreOrder>(
        productId, details["title"].asString(productId), details["price"].asString(),
        Delegate<bool>(this, [this, productId](bool buy) { onConfirmed(productId, buy); }));
    testStoreOrders().signal_order.dispatch(_order);
}

void TestStore::onUserChange() {
    withdrawOrder();
    // An order on its way is the server's to settle now, and the next game does not wait on it.
    if (const Ref<Object> hold = std::move(_hold))
        view().lockScreen->spiner->unlock(hold.get());
    // Unfinished, they stay in the store's queue, which lists them to the next start.
    _lateReceipts.clear();
}

void TestStore::withdrawOrder() {
    if (const Ref<TestStoreOrder> order = std::move(_order))
        order->withdraw();
}

void TestStore::onConfirmed(const std::string& productId, bool buy) {
    _order = nullptr;
    if (!buy) {
        signal_purchaseError.dispatch("RESULT_USER_CANCELED");
        return handLateReceipts();
    }
    // The order's own number, so that a request that the network repeats buys once.
    const std::string order = std::to_string(static_cast<uint64_t>(randomUnit() * 0x1p53));
    // From here the game waits on the network, not on the player: a link that is lost meanwhile is told as a
    // server call's would be.
    _hold = make<SpinnerHold>();
    view().lockScreen->spiner->lock(_hold.get(), true);
    askToBuy(productId, order, _hold, PURCHASE_REPEATS);
}

void TestStore::askToBuy(const std::string& productId, const std::string& order, Ref<Object> hold,
                         int repeats) {
    post(Json::object({{"op", "purchase"}, {"productId", productId}, {"order", order}}),
         {this,
          [this, hold](const std::string& payload) {
              if (!endsThisGamesPurchase(hold))
                  return onLateReceipt(payload);
              signal_purchased.dispatch(payload);
              handLateReceipts();
          }},
         {this, [this, productId, order, hold, repeats](const std::string&, bool mayHaveBought) {
              // An order whose answer was lost may have been bought: asked again, the store answers with its
              // receipt, or buys it now, so that the player is not told of a failure that the next start
              // would belie.
              if (mayHaveBought && repeats > 0)
                  return Scheduler::instance().after(PURCHASE_REPEAT_DELAY_MS,
                                                     {this, [this, productId, order, hold, repeats] {
                                                          askToBuy(productId, order, hold, repeats - 1);
                                                      }});
              // The game that asked ended the purchase when the player left it, with no word to him.
              if (!endsThisGamesPurchase(hold))
                  return;
              signal_purchaseError.dispatch(purchaseFailure(productId));
              handLateReceipts();
          }});
}

bool TestStore::endsThisGamesPurchase(const Ref<Object>& hold) {
    view().lockScreen->spiner->unlock(hold.get());
    if (hold != _hold)
        return false;
    _hold = nullptr;
    return true;
}

void TestStore::onLateReceipt(const std::string& payload) {
    // The game matches a receipt to its running purchase by the product alone: it would tell the player of
    // his purchase before its own answer, or take another product's receipt for a fault.
    if (_order || _hold)
        return _lateReceipts.push_back(payload);
    signal_purchased.dispatch(payload);
}

void TestStore::handLateReceipts() {
    for (const std::string& payload : std::exchange(_lateReceipts, {}))
        signal_purchased.dispatch(payload);
}

std::string TestStore::purchaseFailure(const std::string& productId) {
    return Json::object({{"productId", productId}, {"errorCode", ERROR_CODE_UNAVAILABLE}}).dump();
}

void TestStore::finishPurchase(const std::string& productId, const std::string& receipt) {
    post(Json::object({{"op", "finish"}, {"productId", productId}, {"receipt", receipt}}), {}, {});
}

} // namespace velmora
