#include "sandbox/economy.h"
#include "sandbox/registry.h"

// The developers' push tests, which the client's debug console sends: "pushSend" pushes a plain test message
// to the caller, and "pushBilling" the push of a payment of one of the store's products, without any charge
// or reward.

namespace velmora::sandbox {

namespace {

Json pushSend(Call& call) {
    call.push("test", Json::object({{"message", "A test push from the sandbox"}}));
    return true;
}

Json pushBilling(Call& call) {
    const int id = call.intArg("id");
    const Json product = findRecord(call.lib()["billing"], "id", id);
    require(product.hasValue(), "NotFound", "no such billing product");
    call.push("paymentSuccess", Json::object({{"billingId", id}, {"test", true}}));
    return true;
}

} // namespace

void registerDebug(Registry& registry) {
    registry.on("pushSend", pushSend);
    registry.on("pushBilling", pushBilling);
}

} // namespace velmora::sandbox
