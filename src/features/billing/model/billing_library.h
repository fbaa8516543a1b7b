#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/signal.h"

#include <map>
#include <set>
#include <string>

namespace velmora {

/// A store product id, one instance per text, so that products compare by address.
class ProductId {
public:
    /// Never null; made on first use.
    static const ProductId* valueOf(const std::string& alias);

    explicit ProductId(std::string alias) : _alias(std::move(alias)) {}
    const std::string& alias() const { return _alias; }

private:
    std::string _alias;
};

/// A kind of product, one instance per text.
class BillingType {
public:
    static const BillingType* valueOf(const std::string& alias);
    static const BillingType* PROMO() { return valueOf("promo"); }

    explicit BillingType(std::string alias) : _alias(std::move(alias)) {}
    const std::string& alias() const { return _alias; }

private:
    std::string _alias;
};

struct BillingLibItem {
    const ProductId* productId;
    const BillingType* type;
};

/// Which store products exist and of which kind: the static data's section "billing".
class BillingsLib : public Object {
public:
    using ProductSet = std::set<const ProductId*>;

    /// Null for a product that the section lacks.
    const BillingLibItem* byProductId(const ProductId* id) const;
    /// Empty for a type that no product has.
    const ProductSet& byType(const BillingType* type) const;
    IExpectant ready() const { return _ready; }

    /// A record without a product id or a type is skipped: it names nothing that the store could sell.
    void init(const Json& section);

private:
    std::map<const ProductId*, BillingLibItem> _byProduct;
    std::map<const BillingType*, ProductSet> _byType;
    ProductSet _none;
    Expectant _ready;
};

/// What windows observe of the store: whether it can sell, its currency, and each purchase.
class BillingsModel : public Object {
public:
    Signal<> billingsAvailableUpdate;
    Signal<const ProductId*> billingSuccess;
    /// The catalogue was handed to the store for its prices.
    Signal<> billingUpdate;
    /// A purchase ended without success; the product id.
    Signal<const std::string&> billingUserCancel;

    bool billingsAvailable() const { return _billingsAvailable; }
    /// Empty until the store has told.
    const std::string& currencyCode() const { return _currencyCode; }
    /// Server seconds of the last payment, 0 while none is known.
    int64_t lastPaymentTime() const;
    IExpectant lastPaymentTimeReady() const;
    /// The signal of the last payment's time; see `LastPayment`.
    Signal<>& lastPaymentTimeUpdate() const;

    // For the store glue and the service.
    void setBillingsAvailable(bool value);
    void onBillingSuccess(const ProductId* product);
    void onBilingsUpdated() { billingUpdate.dispatch(); }
    void onBillingUserCancel(const std::string& productId) { billingUserCancel.dispatch(productId); }
    void setCurrency(std::string code) { _currencyCode = std::move(code); }
    /// 0 settles the time without changing it.
    void setLastUpdateData(int64_t time);

private:
    bool _billingsAvailable = true;
    std::string _currencyCode;
};

/// The VAT percentage by country that a social network's build shows in the bank.
class RuleFBVat {
public:
    explicit RuleFBVat(const Json& rule);

    /// 0 for an empty code and a country without an entry.
    int getForCountryCode(const std::string& countryCode) const;

private:
    std::map<std::string, int> _percentByCountry;
};

} // namespace velmora
