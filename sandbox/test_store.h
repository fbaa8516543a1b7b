#pragma once

#include "base/json.h"

namespace velmora::sandbox {

class Transaction;

/// The store that sells the static data's products without charging anything. Its ledger lives in the
/// sandbox's database: each receipt is a random token bound to the account and the user who bought, and it
/// waits in the account's queue until the client finishes it. A purchase names its order, which gets one
/// receipt however often its request arrives.
class TestStore {
public:
    static constexpr const char* PATH = "/store/";
    /// The currency of every price.
    static constexpr const char* CURRENCY = "USD";

    TestStore(Transaction& ledger, const Json& lib) : _ledger(ledger), _lib(lib) {}

    /// One request, {"op", "account", "user", ...}: "start", "products", "purchase" or "finish".
    Json answer(const Json& request);

    /// The product's record of the static data's section "billing", or absent.
    static Json product(const Json& lib, const std::string& productId);
    /// "4,99 USD", as the store writes a price.
    static std::string priceText(double price, const std::string& currency = CURRENCY);
    /// The ledger's record of a receipt: {"account", "user", "productId", "completed"}; empty if unknown.
    static Json receipt(Transaction& ledger, const std::string& token);
    /// Takes the receipt out of an account's queue, {"receipts": [...]}, whether the client finished it or
    /// the server gave it back.
    static void dequeue(Json queue, const std::string& token);

private:
    Json products(const Json& request);
    Json purchase(const Json& request);
    Json finish(const Json& request);
    Json queue(const std::string& account);

    Transaction& _ledger;
    const Json& _lib;
};

} // namespace velmora::sandbox
