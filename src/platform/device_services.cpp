/*
 * Supplies the answers of services that the device lacks. Each request posts its reply to the
 * scheduler instead of dispatching it directly, so the caller has returned from the request before
 * a listener runs. The network state is the exception and signals within the call.
 */
#include "platform/device_services.h"

#include "base/scheduler.h"

namespace velmora {

namespace {

constexpr const char* BILLING_UNAVAILABLE = "Billing Unavailable";
constexpr int BILLING_UNAVAILABLE_CODE = 3;

} // namespace

// Dispatches even when the value is unchanged. The flag is set first, so a listener that asks sees
// the new state.
void NetworkState::setConnected(bool connected) {
    _connected = connected;
    signal_change.dispatch();
}

void IdentityService::requestAccount() {
    Scheduler::instance().post({this, [this] { signal_account.dispatch("", ""); }});
}

void IdentityService::requestAdvertisingId() {
    Scheduler::instance().post({this, [this] { signal_advertisingId.dispatch(""); }});
}

void PurchaseService::start(const std::string&) {
    Scheduler::instance().post({this, [this] { signal_startError.dispatch(BILLING_UNAVAILABLE); }});
}

void PurchaseService::requestProductInfo(const std::vector<std::string>&) {
    Scheduler::instance().post({this, [this] { signal_productInfoError.dispatch(BILLING_UNAVAILABLE); }});
}

void PurchaseService::purchase(const std::string& productId) {
    const Json error = Json::object({{"productId", productId}, {"errorCode", BILLING_UNAVAILABLE_CODE}});
    // The text is built beforehand and moved into the task, because the caller's product id may be
    // gone when it runs.
    Scheduler::instance().post({this, [this, text = error.dump()] { signal_purchaseError.dispatch(text); }});
}

void PushService::checkAvailability() {
    Scheduler::instance().post({this, [this] { signal_availability.dispatch(SERVICE_MISSING); }});
}

void PushService::requestToken() {
    Scheduler::instance().post(
        {this, [this] { signal_token.dispatch("", "this device has no push service"); }});
}

void PushAnalyticsService::start(const Json&, int) {
    Scheduler::instance().post({this, [this] { signal_startError.dispatch(UNAVAILABLE); }});
}

void AdService::showVideo(const std::string&) {
    Scheduler::instance().post(
        {this, [this] { signal_videoFailed.dispatch("this device has no ad service"); }});
}

// Reports the wall as closed and not as failed, so a caller waiting for it to close carries on.
void AdService::showOfferWall(const std::string&) {
    Scheduler::instance().post({this, [this] { signal_offerWallClosed.dispatch(); }});
}

} // namespace velmora
