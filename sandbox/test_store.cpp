/*
 * Answers the client's store requests out of the ledger's documents. Three kinds of document work
 * together: an order, keyed by account and order number, remembers the token it was given; a
 * receipt, keyed by token, remembers who bought what; and an account's queue lists the tokens not
 * yet finished. A purchase writes all three, a product listing reads the queue back so that an
 * interrupted purchase turns up again, and finishing takes the token out of the queue. Bad
 * requests end in std::invalid_argument.
 */
#include "sandbox/test_store.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "sandbox/database.h"
#include "sandbox/push_hub.h"

#include <stdexcept>

namespace velmora::sandbox {

Json TestStore::product(const Json& lib, const std::string& productId) {
    for (const Json& record : lib["billing"].items())
        if (record["productId"].asString() == productId)
            return record;
    return {};
}

std::string TestStore::priceText(double price, const std::string& currency) {
    return concat(NumberUtils::format(price, 2, true), " ", currency);
}

Json TestStore::receipt(Transaction& ledger, const std::string& token) {
    return ledger.document("storeReceipt", token);
}

// The document is a handle: what purchase and dequeue change in it is changed in the ledger.
Json TestStore::queue(const std::string& account) {
    return _ledger.document("storeQueue", account);
}

Json TestStore::answer(const Json& request) {
    const std::string op = request["op"].asString();
    // Checked before the operation is looked at, so even "start" fails without an account.
    if (request["account"].asString().empty())
        throw std::invalid_argument("the test store needs the buyer's account");
    if (op == "start")
        return Json::object();
    if (op == "products")
        return products(request);
    if (op == "purchase")
        return purchase(request);
    if (op == "finish")
        return finish(request);
    throw std::invalid_argument("the test store knows no operation " + op);
}

Json TestStore::products(const Json& request) {
    Json details = Json::array();
    for (const std::string& productId : request["products"].asStrings()) {
        const Json record = product(_lib, productId);
        // A product that is unknown or has no numeric price is left out of the answer instead of
        // failing the whole listing.
        if (!record || !record["price"].isNumber())
            continue;
        const double price = record["price"].asNumber();
        details.push(Json::object({{"productId", productId},
                                   {"title", record["title"].asString(productId)},
                                   {"description", record["title"].asString(productId)},
                                   {"price", priceText(price)},
                                   {"price_currency_code", CURRENCY},
                                   {"price_currency_symbol", "$"},
                                   {"countryCode", "US"},
                                   {"value", price}}));
    }
    // The client learns of unfinished purchases here; the queue holds bare tokens, so each product
    // is looked up in its receipt.
    Json purchases = Json::array();
    for (const Json& token : queue(request["account"].asString())["receipts"].items())
        purchases.push(Json::object({{"productId", receipt(_ledger, token.asString())["productId"].clone()},
                                     {"receipt", token.clone()}}));
    return Json::object({{"details", details}, {"purchases", purchases}});
}

Json TestStore::purchase(const Json& request) {
    const std::string productId = request["productId"].asString();
    if (!product(_lib, productId)["price"].isNumber())
        throw std::invalid_argument("the test store does not sell " + productId);
    const std::string orderId = request["order"].asString();
    if (orderId.empty())
        throw std::invalid_argument("the test store needs the order's number");
    // A repeated request is the same order, which has its receipt already.
    Json order = _ledger.document("storeOrder", concat(request["account"].asString(), ":", orderId));
    if (order.has("receipt"))
        return Json::object(
            {{"productId", order["productId"].clone()}, {"receipt", order["receipt"].clone()}});
    // The order takes the token too, which is what lets a repeat of the request find it above.
    const std::string token = randomToken();
    order.set("productId", productId).set("receipt", token);
    receipt(_ledger, token)
        .set("account", request["account"].clone())
        .set("user", request["user"].clone())
        .set("productId", productId)
        .set("completed", false);
    queue(request["account"].asString()).arrayAt("receipts").push(token);
    return Json::object({{"productId", productId}, {"receipt", token}});
}

void TestStore::dequeue(Json queue, const std::string& token) {
    Json receipts = queue.arrayAt("receipts");
    // Removal moves the next element to the same index, hence the step back. The index is signed
    // because removing the first element takes it to -1 before the loop raises it to 0.
    for (int64_t index = 0; index < static_cast<int64_t>(receipts.size()); ++index)
        if (receipts[index].asString() == token)
            receipts.remove(index--);
}

// The receipt's record stays in the ledger. Finishing twice, or with an unknown token, changes
// nothing and gets the same empty answer.
Json TestStore::finish(const Json& request) {
    dequeue(queue(request["account"].asString()), request["receipt"].asString());
    return Json::object();
}

} // namespace velmora::sandbox
