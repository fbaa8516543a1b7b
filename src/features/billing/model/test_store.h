#pragma once

#include "platform/device_services.h"

#include <map>

namespace velmora {

class HttpCall;

/// One purchase that the test store asks the player to confirm. Nothing is charged either way.
class TestStoreOrder : public Object {
public:
    TestStoreOrder(std::string productId, std::string title, std::string price, Delegate<bool> answer)
        : productId(std::move(productId)),
          title(std::move(title)),
          price(std::move(price)),
          _answer(std::move(answer)) {}

    const std::string productId;
    const std::string title;
    const std::string price;

    /// Fired when the order is void before the player answered: the window that asks closes without one.
    Signal<> signal_withdrawn;

    /// The first answer counts.
    void answer(bool buy);
    /// Drops the order unanswered; a later answer counts for nothing.
    void withdraw();

private:
    Delegate<bool> _answer;
};

/// Where the test store's orders go to be confirmed: the window that asks the player listens here.
struct TestStoreOrders {
    Signal<Ref<TestStoreOrder>> signal_order;
};
TestStoreOrders& testStoreOrders();

/// A store that charges nothing, served by the address that the configuration names. Its receipts are kept
/// by the server that serves it, bound to the account and the user who bought, until they are finished.
class TestStore : public PurchaseService {
public:
    explicit TestStore(std::string address) : _address(std::move(address)) {}

    void start(const std::string& publicKey) override;
    void requestProductInfo(const std::vector<std::string>& productIds) override;
    void purchase(const std::string& productId) override;
    void finishPurchase(const std::string& productId, const std::string& receipt) override;

private:
    /// `onAnswer` gets the body of a successful answer, `onFailure` what went wrong and whether the answer
    /// was lost, so that the store may have acted on the request.
    void post(Json request, Delegate<const std::string&> onAnswer,
              Delegate<const std::string&, bool> onFailure);
    void onConfirmed(const std::string& productId, bool buy);
    /// Asks the store to buy, and asks again with the same order up to `repeats` times while answers are
    /// lost. `hold` holds the spinner until the last answer.
    void askToBuy(const std::string& productId, const std::string& order, Ref<Object> hold, int repeats);
    /// The player has left the game: its order is void, and its purchase on the way holds nothing.
    void onUserChange();
    /// The open order, if any, is void: it belonged to a game that the player has left.
    void withdrawOrder();
    /// Lets go of the spinner for an order that has its answer, and tells whether the order is of this game,
    /// whose purchase then ends.
    bool endsThisGamesPurchase(const Ref<Object>& hold);
    /// The receipt of an order of a game that the player has left goes to the game when no purchase of its
    /// own is underway, which the game would take it for.
    void onLateReceipt(const std::string& payload);
    void handLateReceipts();
    static std::string purchaseFailure(const std::string& productId);

    std::string _address;
    /// The store's product data by id, for the confirmation.
    std::map<std::string, Json> _details;
    /// The one order that waits for the player's answer.
    Ref<TestStoreOrder> _order;
    std::vector<Ref<HttpCall>> _calls;
    /// What holds the spinner for the purchase bought in this game until its answer: each purchase holds it
    /// by its own, so that the late answer to one of a game that the player left lets go of nothing else.
    Ref<Object> _hold;
    /// Receipts of orders of a game that the player has left, which came while a purchase of this game was
    /// underway: the game would take them for that purchase's.
    std::vector<std::string> _lateReceipts;
};

} // namespace velmora
