/*
 * Keeps the catalogue of store products and passes on news of purchases and payment times. Product
 * ids and types are interned, so the maps and sets of BillingsLib can key on their addresses
 * instead of their text. BillingsModel holds no payment time of its own but forwards to
 * LastPayment, and RuleFBVat looks up percentages by country.
 */
#include "features/billing/model/billing_library.h"

#include "base/game_timer.h"
#include "base/global.h"
#include "base/strings.h"
#include "features/billing/model/last_payment.h"

#include <memory>

namespace velmora {

namespace {

// Owns one T for each text. The values sit behind unique_ptr and are not removed, so a pointer
// handed out stays valid as long as the table does.
template <class T>
struct Interned {
    std::map<std::string, std::unique_ptr<T>, std::less<>> byAlias;

    const T* valueOf(const std::string& alias) {
        // Indexing inserts a null entry for a new text, which the next step fills.
        std::unique_ptr<T>& entry = byAlias[alias];
        if (!entry)
            entry = std::make_unique<T>(alias);
        return entry.get();
    }
};

} // namespace

const ProductId* ProductId::valueOf(const std::string& alias) {
    return global<Interned<ProductId>>().valueOf(alias);
}

const BillingType* BillingType::valueOf(const std::string& alias) {
    return global<Interned<BillingType>>().valueOf(alias);
}

const BillingLibItem* BillingsLib::byProductId(const ProductId* id) const {
    const auto found = _byProduct.find(id);
    return found == _byProduct.end() ? nullptr : &found->second;
}

const BillingsLib::ProductSet& BillingsLib::byType(const BillingType* type) const {
    const auto found = _byType.find(type);
    // Returns a reference, so the empty case needs a set that lives as long as the library.
    return found == _byType.end() ? _none : found->second;
}

void BillingsLib::init(const Json& section) {
    for (const Json& record : section.items()) {
        if (!record["productId"].isString() || !record["type"].isString())
            continue;
        const BillingLibItem item{ProductId::valueOf(record["productId"].asString()),
                                  BillingType::valueOf(record["type"].asString())};
        _byProduct[item.productId] = item;
        _byType[item.type].insert(item.productId);
    }
    // Set only after every record is indexed, so whoever waits for it finds both maps complete.
    _ready.setReady();
}

int64_t BillingsModel::lastPaymentTime() const {
    return LastPayment::instance().lastPaymentTime();
}

IExpectant BillingsModel::lastPaymentTimeReady() const {
    return LastPayment::instance().lastPaymentTimeReady();
}

Signal<>& BillingsModel::lastPaymentTimeUpdate() const {
    return LastPayment::instance().lastPaymentTimeUpdate;
}

void BillingsModel::setBillingsAvailable(bool value) {
    // Only a change is announced. The model starts out available, so a first call with true stays
    // silent.
    if (value == _billingsAvailable)
        return;
    _billingsAvailable = value;
    billingsAvailableUpdate.dispatch();
}

void BillingsModel::onBillingSuccess(const ProductId* product) {
    // Listeners run before the time of this purchase is passed to LastPayment.
    billingSuccess.dispatch(product);
    setLastUpdateData(serverNow());
}

void BillingsModel::setLastUpdateData(int64_t time) {
    LastPayment::instance().setLastUpdateData(time);
}

RuleFBVat::RuleFBVat(const Json& rule) {
    for (const JsonMember& entry : rule.members())
        _percentByCountry[toUpper(entry.key)] = entry.value.asInt();
}

int RuleFBVat::getForCountryCode(const std::string& countryCode) const {
    const auto found = _percentByCountry.find(toUpper(countryCode));
    return countryCode.empty() || found == _percentByCountry.end() ? 0 : found->second;
}

} // namespace velmora
