#pragma once

#include "game/server/command.h"

namespace velmora {

class PlayerBillingDescription;

/// Asks the game server to push a test message to this client.
class CommandPushTest : public RPCCommandBase {
public:
    CommandPushTest() : RPCCommandBase("pushSend") {}
};

/// Asks the game server to push the payment of a product to this client; nothing is charged or given.
class CommandPushBillingTest : public RPCCommandBase {
public:
    explicit CommandPushBillingTest(const PlayerBillingDescription& billing);
};

/// The debug console's server requests.
class DebugCommandList : public Object {
public:
    void pushTest();
    void pushBillingTest(const PlayerBillingDescription& billing);
};

} // namespace velmora
