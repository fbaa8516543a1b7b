/*
 * Builds the debug requests and sends each through the command list.
 */
#include "features/debug/model/push_commands.h"

#include "features/billing/model/player_billing_data.h"

namespace velmora {

CommandPushBillingTest::CommandPushBillingTest(const PlayerBillingDescription& billing)
    : RPCCommandBase("pushBilling") {
    // Only the product's id travels, so the server has to find the rest by it.
    rpcRequest.writeParam("id", billing.id);
}

void DebugCommandList::pushTest() {
    sendCommand<CommandPushTest>();
}

void DebugCommandList::pushBillingTest(const PlayerBillingDescription& billing) {
    sendCommand<CommandPushBillingTest>(billing);
}

} // namespace velmora
