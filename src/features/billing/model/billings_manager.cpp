/*
 * Builds the billing objects, wires them to one shared model and starts them from the static data.
 * The constructor only connects them; init() loads the data.
 */
#include "features/billing/model/billings_manager.h"

#include "features/billing/model/billing_library.h"
#include "features/billing/model/bundles.h"
#include "features/billing/model/last_payment.h"
#include "features/billing/model/store.h"
#include "features/billing/model/test_store.h"
#include "game/config/client_config.h"
#include "game/core/game_core.h"
#include "game/requirements/requirements.h"
#include "platform/platform.h"

namespace velmora {

namespace {

Ref<PurchaseService> chooseStore() {
    const std::string address = ClientConfig::instance().service(BillingsManager::TEST_STORE_SERVICE);
    // A configured address puts TestStore in place of the platform's purchases.
    if (address.empty())
        return Platform::instance().purchases;
    return make<TestStore>(address);
}

} // namespace

// The store needs the model, and the service needs both, so the members must be declared in that
// order.
BillingsManager::BillingsManager()
    : _lib(make<BillingsLib>()),
      _model(make<BillingsModel>()),
      _store(make<MobileBillingsController>(chooseStore(), _model)),
      _service(make<BillingsService>(_store, _model)),
      _bundle(make<BundlesManager>()) {
    core().requirements->registerType<LastPaymentDeltaEventRequirement>();
}

void BillingsManager::init(const Json& libData) {
    _bundle->init(libData);
    _lib->init(libData["billing"]);
    _store->init();
    _service->init();
    // Created last, once the library that it receives has been filled.
    _promo = make<PromoCodesBillingController>(*_lib, *_model);
}

} // namespace velmora
