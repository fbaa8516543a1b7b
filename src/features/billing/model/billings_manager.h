#pragma once

#include "game/core/core_manager.h"

namespace velmora {

class BillingsLib;
class BillingsModel;
class BillingsService;
class BundlesManager;
class MobileBillingsController;
class PromoCodesBillingController;

/// Real-money purchases: `core().billing`.
class BillingsManager : public CoreManager {
public:
    /// A configuration that names a test store buys there; any other uses the device's store.
    static constexpr const char* TEST_STORE_SERVICE = "testStore";

    BillingsManager();

    BillingsService* service() const { return _service.get(); }
    BillingsModel* model() const { return _model.get(); }
    BillingsLib* lib() const { return _lib.get(); }
    BundlesManager& bundle() const { return *_bundle; }

protected:
    void init(const Json& libData) override;

private:
    Ref<BillingsLib> _lib;
    Ref<BillingsModel> _model;
    Ref<MobileBillingsController> _store;
    Ref<BillingsService> _service;
    Ref<PromoCodesBillingController> _promo;
    Ref<BundlesManager> _bundle;
};

} // namespace velmora
