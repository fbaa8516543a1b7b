/*
 * Runs purchases through the platform store, from the product price to the reward that the server
 * grants. MobileBillingsController starts the store, collects the product ids that still lack a
 * price and asks for them in batches, one request at a time. A purchase is kept as the
 * controller's current command until the store answers; its receipt then waits for the product's
 * record to be filled and goes to the server in a completion command. That command's answer gives
 * the reward, reaches the buying command if there is one, and lets the store close the purchase.
 * BillingsService is the entrance for callers and also learns the store's currency before it asks
 * for the catalogue, while a small listener reloads the mail after promo products.
 */
#include "features/billing/model/store.h"

#include "base/codecs.h"
#include "base/game_timer.h"
#include "base/logger.h"
#include "base/translate.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/last_payment.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/subscription.h"
#include "features/mail/model/mail_commands.h"
#include "game/config/client_config.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/shell/lock_screen.h"
#include "platform/application.h"
#include "platform/device_services.h"

namespace velmora {

namespace {

// Compared with the whole error text: a cancellation arrives as this bare word, other errors are
// expected as JSON.
constexpr std::string_view USER_CANCELED = "RESULT_USER_CANCELED";

void report(std::string key, std::string request, std::string response) {
    ClientErrorManager::instance().sendErrorDescription(
        {std::move(key), std::move(request), std::move(response)});
}

/// What a report may say of a receipt: enough to find it in the ledger, and no more.
std::string receiptTrace(const std::string& productId, const std::string& receipt) {
    // The hash has 64 hex digits, of which the first 16 are kept, so the same receipt gives the
    // same trace in every report.
    return concat("productId=", productId, " receipt=", sha256Hex(receipt).substr(0, 16));
}

// A receipt may be a string or a JSON value of another kind; the latter is passed on as its JSON
// text, so that the server command and the trace both get a string.
std::string receiptOf(const Json& payload) {
    const Json receipt = payload["receipt"];
    return receipt.isString() ? receipt.asString() : receipt.dump();
}

} // namespace

// Has the same form as a store answer, so that complete() can fill an unknown product's record the
// ordinary way and release whoever waits for it.
Json MobilePlatformProductBilling::placeholder(const std::string& productId) {
    return Json::object({{"description", "missing_item"},
                         {"price", "0 NAN"},
                         {"price_currency_code", "NAN"},
                         {"price_currency_symbol", "NAN"},
                         {"productId", productId},
                         {"title", "missing_item"},
                         {"value", 0}});
}

MobilePlatformProductBilling::MobilePlatformProductBilling(const std::string& id)
    : productId(ProductId::valueOf(id)) {}

void MobilePlatformProductBilling::complete(const Json& data) {
    description = data["description"].asString();
    price = data["price"].asString();
    price_currency_code = data["price_currency_code"].asString();
    price_currency_symbol = data["price_currency_symbol"].asString();
    countryCode = data["countryCode"].asString();
    productId = ProductId::valueOf(data["productId"].asString());
    title = data["title"].asString();
    // A direct "value" wins over the amount in millionths. With only price_amount_micros = 4990000
    // the result is 4.99; with neither field it is -1.
    if (data["value"].hasValue())
        value = data["value"].asNumber();
    else if (data["price_amount_micros"].hasValue())
        value = data["price_amount_micros"].asNumber() / 1000000;
    else
        value = -1;
    // Comes last, because listeners read the price and the currency as soon as the record is
    // ready.
    _ready.setReady();
}

const std::string& MobileBillingBuyCommand::productId() const {
    return _billing->desc().productId;
}

std::string MobileBillingBuyCommand::toString() const {
    return concat("MobileBillingBuyCommand{productId=", productId(), "}");
}

// Goes through the service to the controller, which holds this command until the store's payment
// arrives or the purchase fails.
void MobileBillingBuyCommand::execute() {
    core().billing->service()->buyProduct(*this);
}

// The order matters: the reward is stored before any listener can ask for it, and the offer hooks
// run before rewardListed() is read, since an offer sets that mark on the completion. The payment
// signal comes last, when the refresh of the catalogue has already been asked for.
void MobileBillingBuyCommand::onSuccess(CommandBillingCompleteMobileTransaction& completion) {
    _reward = completion.grantedReward();
    GameModel::player().specialOffer->hooks.adjustBillingResult(completion);
    _rewardListed = completion.rewardListed();
    onComplete.dispatch(*this);
    onClientCommand.dispatch(*this);
    GameModel::player().billingData->buy(*_reward);
    signal_paymentSuccess.dispatch(*this);
}

// Price, currency and country are copied into the request here, so the product record must be
// filled by now; the controller makes this command only after the record is ready.
CommandBillingCompleteMobileTransaction::CommandBillingCompleteMobileTransaction(
    MobilePlatformPaymentResult payment, Ref<MobilePlatformProductBilling> product)
    : CostCommand("billingCompleteMobileTransaction"),
      _payment(std::move(payment)),
      _product(std::move(product)) {
    rpcRequest.writeParam("receipt", _payment.receipt);
    rpcRequest.writeParam("currency", _product->price_currency_code);
    rpcRequest.writeParam("price", _product->value);
    rpcRequest.writeParam("countryCode", _product->countryCode);
}

// Takes the reward through the base class and then works out what to show. Until this has run,
// grantedReward() falls back to the reward as it stands in the answer.
void CommandBillingCompleteMobileTransaction::clientExecute(Player& player) {
    _reward.emplace(body()["reward"]);
    // Held by the player's subscription, not by this command: a receipt that the store hands back at a start
    // completes before the view is ready, and its command is gone by then.
    if (!_reward->subscriptions.empty())
        view().viewReady().isReady(player.subscription,
                                   [] { core().commandManager->playerCommands->subscriptionGetInfo(); });
    // A copy from before the base class changes the reward, needed below to find the skins that
    // went missing from it.
    const RewardData sent = *_reward;
    CostCommand::clientExecute(player);
    // Taken after the base class has run, so that changes such as a hero turned into soul stones
    // are in it. If one skin was sent and its count is now 0, the loop adds it back; a skin that
    // is still there is not added twice.
    _granted = *_reward;
    // Taking the reward put each skin of an owned hero onto him and out of the reward.
    for (const Ref<InventoryItem>& skin :
         sent.fragmentCollection.getCollectionByType(InventoryItemType::SKIN)->getArray())
        if (_granted->fragmentCollection.getItemCount(skin->item()) == 0)
            _granted->addItem(*skin);
}

MobileBillingsController::MobileBillingsController(Ref<PurchaseService> store, Ref<BillingsModel> model)
    : _store(std::move(store)), _model(std::move(model)) {}

// May be called repeatedly, as buyProduct() does before each purchase; only the first call has an
// effect.
void MobileBillingsController::init() {
    if (_started)
        return;
    _started = true;
    // Subscribed before the support check, because a refused purchase on a device without a store
    // must also end when the user changes.
    core().account->model().userChangeStart.add(this, &MobileBillingsController::onUserChange);
    if (!_store->isSupported())
        return _model->setBillingsAvailable(false);
    // The listeners are in place before start(), so that no answer of the store can come before
    // them.
    _store->signal_started.add(this, &MobileBillingsController::onStarted);
    _store->signal_startError.add(this, &MobileBillingsController::onStartError);
    _store->signal_productInfo.add(this, &MobileBillingsController::onProductInfo);
    _store->signal_productInfoError.add(this, &MobileBillingsController::onProductInfoError);
    _store->signal_purchased.add(this, &MobileBillingsController::onPurchased);
    _store->signal_purchaseError.add(this, &MobileBillingsController::onPurchaseError);
    _store->start(ClientConfig::instance().service("storePublicKey"));
}

// A store that has started needs no further attempts on activation. Ids that were queued before
// the start have been waiting for this, as startBatch() does nothing until _initialized is set.
void MobileBillingsController::onStarted() {
    Application::instance().signal_activate.remove({this, &MobileBillingsController::restartStore});
    _initialized = true;
    _model->setBillingsAvailable(true);
    startBatch();
}

// Only an error that contains "Billing Unavailable" marks billing as unavailable. After any start
// error the next activation of the application tries again, and a later success marks it available
// once more.
void MobileBillingsController::onStartError(const std::string& error) {
    _initialized = false;
    if (error.find("Billing Unavailable") != std::string::npos)
        _model->setBillingsAvailable(false);
    Application::instance().signal_activate.add(this, &MobileBillingsController::restartStore);
}

void MobileBillingsController::restartStore() {
    if (!_initialized)
        _store->start(ClientConfig::instance().service("storePublicKey"));
}

// Finds or makes the record but sends nothing, so that a caller can queue many ids and then ask
// for them in one batch. Only a new record is queued: one that is filled, even with a placeholder,
// is not asked for again.
Ref<MobilePlatformProductBilling> MobileBillingsController::recordOf(const std::string& productId) {
    // A reference to the map's own slot, so the assignment below also stores the new record.
    Ref<MobilePlatformProductBilling>& record = _productData[productId];
    if (!record) {
        record = make<MobilePlatformProductBilling>(productId);
        _uncompletedProductIds.insert(productId);
    }
    return record;
}

// For a single product: unlike recordOf(), it also tries to send the request at once.
Ref<MobilePlatformProductBilling> MobileBillingsController::getProductData(const std::string& productId) {
    Ref<MobilePlatformProductBilling> record = recordOf(productId);
    startBatch();
    return record;
}

void MobileBillingsController::completeProducts(const std::vector<Ref<PlayerBillingDescription>>& list,
                                                const Delegate<>& onComplete) {
    GroupExpectant prices;
    for (const Ref<PlayerBillingDescription>& description : list) {
        // The description must have its record before its ready() joins the group, since that
        // latch stands for the price from this record.
        description->setProductData(recordOf(description->productId));
        prices.add(description->ready());
    }
    prices.build().isReady(onComplete);
    // After the loop, so that the new ids of the whole list travel in one request.
    startBatch();
    _model->onBilingsUpdated();
}

// Does nothing while the store is not started, a request is open or no id is waiting. Ids queued
// during an open request stay in _uncompletedProductIds for a later batch.
void MobileBillingsController::startBatch() {
    if (!_initialized || _dataCompleteLocked || _uncompletedProductIds.empty())
        return;
    _inRequest.assign(_uncompletedProductIds.begin(), _uncompletedProductIds.end());
    _dataCompleteLocked = true;
    // The count belongs to one batch; a repeat after a foreign answer goes straight to sendBatch()
    // and so keeps it.
    _foreignAnswers = 0;
    sendBatch();
}

// Sends the same ids again after RETRY_MS, which is 7 seconds, unless an answer or an error stops
// the timer first.
void MobileBillingsController::sendBatch() {
    _store->requestProductInfo(_inRequest);
    _retry.start(RETRY_MS, {this, &MobileBillingsController::sendBatch});
}

// Fills the records that the store answered for, decides what becomes of the ids it left out, and
// then hands on the purchases that came along.
void MobileBillingsController::onProductInfo(const std::string& answer) {
    _retry.stop();
    _dataCompleteLocked = false;
    const Json data = Json::parse(answer);
    // Starts as the whole batch and shrinks with each answered id. If a and b were asked and only
    // a comes, b remains; if c comes, erase() finds nothing and the answer counts as foreign.
    std::set<std::string> unanswered(_inRequest.begin(), _inRequest.end());
    bool foreign = false;
    int count = 0;
    for (const Json& details : data["details"].items()) {
        ++count;
        const std::string productId = details["productId"].asString();
        foreign |= unanswered.erase(productId) == 0;
        // The store may tell of a product that was not asked for; it gets a record too, so that
        // its price is at hand later.
        _productData.try_emplace(productId, make<MobilePlatformProductBilling>(productId));
        _productData[productId]->complete(details);
        _uncompletedProductIds.erase(productId);
    }
    // Each record belonged to this batch, so an id left out is one that the store does not know.
    // With a foreign record present that conclusion would be too early, and the ids are asked for
    // again further down.
    if (!foreign && !unanswered.empty()) {
        report("Unknown product", {},
               join(std::vector<std::string>(unanswered.begin(), unanswered.end()), ","));
        giveUpOn({unanswered.begin(), unanswered.end()});
        _inRequest.clear();
    }
    // The purchases come after the details, so that a receipt for a product in the same answer
    // finds its price already filled in.
    for (const Json& payload : data["purchases"].items())
        applyPurchase(payload);
    if (foreign && !unanswered.empty()) {
        // The answer was not all for this batch: ask again at once, and at last take what never comes as
        // unknown, so that its price does not wait for whatever request comes next.
        if (++_foreignAnswers >= FOREIGN_ANSWERS_LIMIT) {
            giveUpOn({unanswered.begin(), unanswered.end()});
            _foreignAnswers = 0;
        }
        if (!_uncompletedProductIds.empty()) {
            // The batch is rebuilt from what is still open, including ids queued meanwhile. For
            // one missing id, the first foreign answer raises the count to 1 and asks again; the
            // second reaches the limit of 2, fills in the placeholder and sets the count back to
            // 0.
            _inRequest.assign(_uncompletedProductIds.begin(), _uncompletedProductIds.end());
            _dataCompleteLocked = true;
            sendBatch();
        }
        return;
    }
    if (count > 0)
        startBatch();
}

// Filling the records with placeholders makes them ready, so a list that contains an unknown
// product does not wait for ever. A later store answer for the id still overwrites the
// placeholder.
void MobileBillingsController::giveUpOn(const std::vector<std::string>& productIds) {
    for (const std::string& productId : productIds) {
        recordOf(productId)->complete(MobilePlatformProductBilling::placeholder(productId));
        _uncompletedProductIds.erase(productId);
    }
}

// The error text may be a JSON list of the product ids that the store rejects, or plain text.
// Listed ids get placeholders; the others are asked for again.
void MobileBillingsController::onProductInfoError(const std::string& error) {
    report("On product info error", {}, error);
    _retry.stop();
    _dataCompleteLocked = false;
    std::vector<std::string> listed;
    // Text that is no such list leaves the vector empty, which means that no id is given up.
    try {
        listed = Json::parse(error).asStrings();
    } catch (const JsonError&) {
    }
    giveUpOn(listed);
    // When ids were listed, the rest can be asked for almost at once, after 100 ms; otherwise the
    // failure was a general one and the wait is 7000 ms. The timer calls startBatch(), which puts
    // together a new batch without the rejected ids.
    if (!_uncompletedProductIds.empty())
        _retry.start(listed.empty() ? RETRY_MS : ERROR_RETRY_MS,
                     {this, &MobileBillingsController::startBatch});
}

// One purchase at a time: a second call while _currentCommand is set throws. The command stays
// there until applyPurchase() or endWithoutSuccess() takes it out.
void MobileBillingsController::buyProduct(MobileBillingBuyCommand& command) {
    init();
    ensure(!_currentCommand, "currentCommand already exists");
    if (!_initialized)
        return refuse(command);
    lockSpinner();
    _currentCommand = &command;
    // The lambda holds its own reference to the command, so askStore() can compare it with the
    // current one even if the purchase has ended meanwhile.
    core().commandManager->request("getTime")->onComplete(
        this, [this, asking = Ref<MobileBillingBuyCommand>(&command)] { askStore(*asking); });
}

void MobileBillingsController::askStore(const MobileBillingBuyCommand& asking) {
    // A purchase that ended while the time was on its way (a reload of the game) asks the store for nothing,
    // nor for the purchase that runs by now, which has its own question on the way.
    if (_currentCommand.get() == &asking)
        _store->purchase(asking.productId());
}

void MobileBillingsController::refuse(MobileBillingBuyCommand& command) {
    // The caller subscribes to the command after `billingBuy` returns, so the refusal comes a turn later.
    // Till then it runs as any purchase does, under the spinner, so that a second tap meets the spinner and
    // not a second refusal with a message of its own.
    lockSpinner();
    // Set although the store is never asked, because endWithoutSuccess() finds here the command
    // whose failure it announces.
    _currentCommand = &command;
    Scheduler::instance().post({this, [this, refused = Ref<MobileBillingBuyCommand>(&command)] {
                                    // A user change ended it already, without a message.
                                    if (_currentCommand.get() == refused.get())
                                        showPurchaseError(endWithoutSuccess());
                                }});
}

// A payload seen before in this run is reported, and then applied like the first one, so that the
// server decides about it.
void MobileBillingsController::onPurchased(const std::string& payload) {
    unlockSpinner();
    if (!_completedRequests.insert(payload).second) {
        const Json data = Json::parse(payload);
        report("double payment data", _currentCommand ? _currentCommand->toString() : "",
               receiptTrace(data["productId"].asString(), receiptOf(data)));
    }
    applyPurchase(Json::parse(payload));
}

// Serves both the answer to a running purchase and receipts that the store hands over by itself;
// in the second case there may be no current command, and the buyer stays empty.
void MobileBillingsController::applyPurchase(const Json& payload) {
    const MobilePlatformPaymentResult payment{payload["productId"].asString(),
                                              receiptOf(payload),
                                              std::string(MobilePlatformPaymentResult::RESULT_SUCCESS),
                                              {}};
    // While a purchase of one product runs, a receipt for another one is not matched to it: the
    // game is restarted if the login is complete, and the exception ends the handling either way.
    if (_currentCommand && _currentCommand->productId() != payment.productId) {
        if (core().account->model().loginComplete().isReady())
            core().account->service().restart("applyPurchaseError");
        throw std::runtime_error("incorrect currency command");
    }
    // Taking the command out here means that a user change from now on no longer reports this paid
    // purchase as failed.
    const Ref<MobileBillingBuyCommand> buyer = std::move(_currentCommand);
    // The record's own latch must not hold the record, or a price that never comes keeps both for ever.
    MobilePlatformProductBilling* record = getProductData(payment.productId);
    record->ready().isReady(this, [this, payment, record, buyer] { complete(payment, record, buyer); });
}

// Sends the receipt to the server and, once the reward has been taken, tells the buyer, the model
// and the listeners in that order. The record is ready by now, as the request contains its price.
void MobileBillingsController::complete(const MobilePlatformPaymentResult& payment,
                                        const Ref<MobilePlatformProductBilling>& record,
                                        const Ref<MobileBillingBuyCommand>& buyer) {
    const auto completion = make<CommandBillingCompleteMobileTransaction>(payment, record);
    completion->signal_complete.add(this, &MobileBillingsController::onCompletionAnswer);
    executeRPCCommand(completion);
    // After the command manager's own listener, which gives the player the reward.
    completion->onClientExecute(this, [this, buyer](CommandBillingCompleteMobileTransaction& done) {
        // Without a buyer nobody else refreshes the catalogue, so it is done here; with one,
        // onSuccess() does it, and a second call would ask twice.
        Player& player = GameModel::player();
        if (buyer)
            buyer->onSuccess(done);
        else
            player.billingData->buy(done.grantedReward());
        done.signal_paymentSuccess.dispatch(done);
        _model->onBillingSuccess(done.product().productId);
        // Our clock's stamp serves until the server's, taken when the receipt came in, is known.
        sendCommand<CommandBillingGetLast>()->onClientExecute(
            this, [this](CommandBillingGetLast& last) { _model->setLastUpdateData(last.lastUpdateDate()); });
    });
}

// Runs for the server's answer, with an error in it or not. The product id and receipt come from
// the command itself, because an error answer need not repeat them.
void MobileBillingsController::onCompletionAnswer(CommandBillingCompleteMobileTransaction& completion) {
    unlockSpinner();
    const MobilePlatformPaymentResult& payment = completion.payment();
    if (const Json error = completion.body()["error"]; error.isString())
        report(error.asString() == "Already: completed" ? "Duplicate billing" : "billing error",
               receiptTrace(payment.productId, payment.receipt), error.asString());
    // Finishing is also what keeps a receipt that the server had already completed from being
    // handed over again at the next start.
    _store->finishPurchase(payment.productId, payment.receipt);
}

// A cancellation and a real error differ only in the report; both end the purchase and show the
// message.
void MobileBillingsController::onPurchaseError(const std::string& error) {
    if (error != USER_CANCELED) {
        // An error text that is no JSON must not stop the handler, or the command would stay
        // current and block the next purchase.
        try {
            const Json data = Json::parse(error);
            report("onPurchaseError", "data=" + error,
                   concat(" productId=", data["productId"].asString(),
                          " result=", MobilePlatformPaymentResult::RESULT_ERROR,
                          " resultDetails=", data["errorCode"].toString()));
        } catch (const JsonError& failure) {
            report("onPurchaseError", "data=" + error, failure.what());
        }
    } else {
        report("onPurchaseError", {}, "data=" + error);
    }
    showPurchaseError(endWithoutSuccess());
}

// The common end of a failed, refused or interrupted purchase. It shows no message itself, so that
// a user change can end a purchase silently. The result is empty when none was running.
std::string MobileBillingsController::endWithoutSuccess() {
    unlockSpinner();
    if (!_currentCommand)
        return {};
    // Moved out before onFail(), so that a listener which starts a new purchase at once does not
    // meet the check in buyProduct().
    const Ref<MobileBillingBuyCommand> failed = std::move(_currentCommand);
    _model->onBillingUserCancel(failed->productId());
    failed->onFail();
    return failed->productId();
}

void MobileBillingsController::showPurchaseError(const std::string& productId) {
    const auto message = make<MessagePopup>(Translate::translate("T_PURCHASE_ERROR_MESSAGE"),
                                            Translate::translate("T_PURCHASE_ERROR_TITLE"));
    // The id is copied into the handler, since the command may be gone by the time the player
    // closes the window.
    message->signal_okClose.add(this, [productId](MessagePopup& window) {
        Stash::click("on_purchase_cancelled", window.stashParams(), Json::object({{"productId", productId}}));
    });
    message->open();
}

void MobileBillingsController::lockSpinner() {
    view().lockScreen->spiner->lock(this, false);
}

// Lock and unlock both use this controller as the key. Unlocking also happens when no purchase
// runs, for example at a user change or after a receipt that the store sent by itself.
void MobileBillingsController::unlockSpinner() {
    view().lockScreen->spiner->unlock(this);
}

// The product that reveals the currency is named by a rule in the library, so the first request
// has to wait until the library is loaded.
BillingsService::BillingsService(Ref<MobileBillingsController> store, Ref<BillingsModel> model)
    : _store(std::move(store)), _model(std::move(model)) {
    core().config->lib().loaded().isReady(this, &BillingsService::requestCurrencyData);
}

// The command is returned when it has already been started, and the caller subscribes only then;
// this is why refuse() puts its answer off.
Ref<BillingBuyCommandBase> BillingsService::billingBuy(Ref<BillingPopupValueObject> entry) {
    const auto command = make<MobileBillingBuyCommand>(std::move(entry));
    core().commandManager->executeSocialCommand(*command);
    return command;
}

// Asks directly for the present login; onUserChange() sees to the later ones.
void BillingsService::init() {
    core().account->model().userChangeStart.add(this, &BillingsService::onUserChange);
    requestLastPayment();
}

// A reload logs in again in the same client, perhaps after a purchase whose answer it lost, and a switch
// brings another user: each login asks again, and until its answer the time is unknown, as at the start.
void BillingsService::onUserChange() {
    LastPayment::instance().forget();
    core().account->model().loginComplete().isReady(this, &BillingsService::requestLastPayment);
}

void BillingsService::requestLastPayment() {
    sendCommand<CommandBillingGetLast>()->onClientExecute(this, [this](CommandBillingGetLast& command) {
        _model->setLastUpdateData(command.lastUpdateDate());
    });
}

// An ordinary product serves as the probe: its store record tells the currency. Without the rule
// neither the currency nor the catalogue is asked for from here.
void BillingsService::requestCurrencyData() {
    const std::string probe = core().config->lib().getRule("currencyProductId").asString();
    if (probe.empty())
        return;
    _currencyProbe = _store->getProductData(probe);
    _currencyProbe->ready().isReady(this, &BillingsService::onCurrencyKnown);
}

// The currency goes into the model first, because the catalogue is requested in it. The request
// also waits for the login, as the catalogue is the player's own.
void BillingsService::onCurrencyKnown() {
    _model->setCurrency(_currencyProbe->price_currency_code);
    core().account->model().loginComplete().isReady(this, [] { sendCommand<CommandBillingsGet>(true); });
}

// Purchases can succeed before the library is ready, for instance with a receipt handed over at a
// start, so the listener is added at once and such products are kept until their type can be
// looked up.
PromoCodesBillingController::PromoCodesBillingController(const BillingsLib& lib, BillingsModel& model)
    : _lib(lib) {
    model.billingSuccess.add(this, &PromoCodesBillingController::onBillingSuccess);
    lib.ready().isReady(this, &PromoCodesBillingController::onLibReady);
}

void PromoCodesBillingController::onLibReady() {
    // Set before the loop; otherwise onBillingSuccess() would put each product back into the
    // waiting list.
    _libReady = true;
    // exchange() empties the member and gives the loop a list of its own, so each kept product is
    // handled once.
    for (const ProductId* product : std::exchange(_boughtBefore, {}))
        onBillingSuccess(product);
}

void PromoCodesBillingController::onBillingSuccess(const ProductId* product) {
    if (!_libReady)
        return _boughtBefore.push_back(product);
    if (_lib.byType(BillingType::PROMO()).contains(product))
        core().commandManager->mail->getAll();
}

} // namespace velmora
