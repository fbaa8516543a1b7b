#pragma once

#include "base/expectant.h"
#include "base/scheduler.h"
#include "game/device/platform_facade.h"
#include "game/server/cost_command.h"

#include <map>
#include <set>

namespace velmora {

class BillingPopupValueObject;
class BillingsModel;
class PlayerBillingDescription;
class ProductId;
class PurchaseService;

/// What the store says of one product. One record per product id lives for the whole run.
class MobilePlatformProductBilling : public Object {
public:
    /// For a product that the store does not know.
    static Json placeholder(const std::string& productId);

    explicit MobilePlatformProductBilling(const std::string& productId);

    /// Fills the record from the store's product data; a second answer overwrites it.
    void complete(const Json& data);
    IExpectant ready() const { return _ready; }

    std::string description;
    std::string price;
    std::string price_currency_code;
    std::string price_currency_symbol;
    std::string countryCode;
    const ProductId* productId;
    std::string title;
    /// The price as a number; -1 when the store gave none.
    double value = -1;

private:
    Expectant _ready;
};

/// One store purchase as the client passes it on.
struct MobilePlatformPaymentResult {
    static constexpr std::string_view RESULT_SUCCESS = "RESULT_SUCCESS";
    static constexpr std::string_view RESULT_ERROR = "RESULT_ERROR";

    std::string productId;
    std::string receipt;
    std::string result;
    std::string resultDetails;
};

/// A running purchase, as the window that started it sees it.
class BillingBuyCommandBase : public PlatformCommand {
public:
    Signal<BillingBuyCommandBase&> signal_paymentBoxError;
    Signal<BillingBuyCommandBase&> signal_paymentSuccess;

    explicit BillingBuyCommandBase(Ref<BillingPopupValueObject> billing) : _billing(std::move(billing)) {}

    BillingPopupValueObject& getBilling() const { return *_billing; }
    /// What the server granted; empty until success.
    const std::optional<RewardData>& reward() const { return _reward; }
    /// What a result window shows.
    const std::optional<RewardData>& displayReward() const { return _reward; }
    /// An offer's window lists all that the purchase brought, so the seller need not list it again.
    bool rewardListed() const { return _rewardListed; }

protected:
    Ref<BillingPopupValueObject> _billing;
    std::optional<RewardData> _reward;
    bool _rewardListed = false;
};

class CommandBillingCompleteMobileTransaction;

/// A purchase through the platform store.
class MobileBillingBuyCommand : public BillingBuyCommandBase {
public:
    using BillingBuyCommandBase::BillingBuyCommandBase;

    const std::string& productId() const;
    std::string toString() const;

    void execute() override;
    // For the store glue.
    void onSuccess(CommandBillingCompleteMobileTransaction& completion);
    void onFail() { signal_paymentBoxError.dispatch(*this); }
};

/// Hands a store receipt to the server, which grants the product and says so once.
class CommandBillingCompleteMobileTransaction : public CostCommand {
public:
    Signal<CommandBillingCompleteMobileTransaction&> signal_paymentSuccess;

    CommandBillingCompleteMobileTransaction(MobilePlatformPaymentResult payment,
                                            Ref<MobilePlatformProductBilling> product);

    const MobilePlatformPaymentResult& payment() const { return _payment; }
    const MobilePlatformProductBilling& product() const { return *_product; }
    /// What the server granted, as the player took it: a pack's hero whom he owned comes as his soul stones,
    /// and a skin of a hero he owned, which went onto the hero, is still listed.
    RewardData grantedReward() const { return _granted.value_or(RewardData(body()["reward"])); }
    /// Said by an offer that opens a window of its own which lists the whole purchase.
    void markRewardListed() { _rewardListed = true; }
    bool rewardListed() const { return _rewardListed; }

    void clientExecute(Player& player) override;
    /// The purchase is not finished, so the store hands it over again at the next start.
    std::string overfillNotice() const override { return "UI_BILLING_TOO_MUCH"; }

private:
    MobilePlatformPaymentResult _payment;
    Ref<MobilePlatformProductBilling> _product;
    std::optional<RewardData> _granted;
    bool _rewardListed = false;
};

/// The road to the platform store: its start, the products' prices, and one purchase at a time.
class MobileBillingsController : public Object {
public:
    static constexpr int RETRY_MS = 7000;
    static constexpr int ERROR_RETRY_MS = 100;
    /// Answers with foreign records after which the ids that they left out count as unknown.
    static constexpr int FOREIGN_ANSWERS_LIMIT = 2;

    MobileBillingsController(Ref<PurchaseService> store, Ref<BillingsModel> model);

    /// Starts the store once.
    void init();
    /// Gives each product its store record, and calls back once all of them are filled.
    void completeProducts(const std::vector<Ref<PlayerBillingDescription>>& list,
                          const Delegate<>& onComplete);
    /// Made and queued when new.
    Ref<MobilePlatformProductBilling> getProductData(const std::string& productId);
    void buyProduct(MobileBillingBuyCommand& command);

private:
    Ref<MobilePlatformProductBilling> recordOf(const std::string& productId);
    void onStarted();
    void onStartError(const std::string& error);
    void restartStore();
    void startBatch();
    void sendBatch();
    void onProductInfo(const std::string& answer);
    void onProductInfoError(const std::string& error);
    void giveUpOn(const std::vector<std::string>& productIds);

    void askStore(const MobileBillingBuyCommand& asking);
    void onPurchased(const std::string& payload);
    void onPurchaseError(const std::string& error);
    void applyPurchase(const Json& payload);
    void complete(const MobilePlatformPaymentResult& payment, const Ref<MobilePlatformProductBilling>& record,
                  const Ref<MobileBillingBuyCommand>& buyer);
    void onCompletionAnswer(CommandBillingCompleteMobileTransaction& completion);
    /// The product id of the purchase that was running, or empty.
    std::string endWithoutSuccess();
    void refuse(MobileBillingBuyCommand& command);
    void showPurchaseError(const std::string& productId);
    void onUserChange() { endWithoutSuccess(); }
    void lockSpinner();
    void unlockSpinner();

    Ref<PurchaseService> _store;
    Ref<BillingsModel> _model;
    bool _started = false;
    bool _initialized = false;
    std::map<std::string, Ref<MobilePlatformProductBilling>> _productData;
    std::set<std::string> _uncompletedProductIds;
    std::vector<std::string> _inRequest;
    bool _dataCompleteLocked = false;
    int _foreignAnswers = 0;
    Timer _retry;

    Ref<MobileBillingBuyCommand> _currentCommand;
    std::set<std::string> _completedRequests;
};

/// Buys products and fetches their prices: `core().billing->service()`.
class BillingsService : public Object {
public:
    BillingsService(Ref<MobileBillingsController> store, Ref<BillingsModel> model);

    /// Subscribe to the command's two signals. A second purchase while one runs throws.
    Ref<BillingBuyCommandBase> billingBuy(Ref<BillingPopupValueObject> entry);
    void buyProduct(MobileBillingBuyCommand& command) { _store->buyProduct(command); }
    void completeProducts(const std::vector<Ref<PlayerBillingDescription>>& list,
                          const Delegate<>& onComplete) {
        _store->completeProducts(list, onComplete);
    }
    /// Asks the server when the player last paid, at this login and at each one after it.
    void init();

private:
    void onUserChange();
    void requestLastPayment();
    void requestCurrencyData();
    void onCurrencyKnown();

    Ref<MobileBillingsController> _store;
    Ref<BillingsModel> _model;
    Ref<MobilePlatformProductBilling> _currencyProbe;
};

/// Reloads the mail after a promo product has been bought, since the server sends its goods as a letter.
class PromoCodesBillingController : public Object {
public:
    PromoCodesBillingController(const class BillingsLib& lib, BillingsModel& model);

private:
    void onLibReady();
    void onBillingSuccess(const ProductId* product);

    const BillingsLib& _lib;
    bool _libReady = false;
    std::vector<const ProductId*> _boughtBefore;
};

} // namespace velmora
