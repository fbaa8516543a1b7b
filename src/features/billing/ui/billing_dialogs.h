#pragma once

#include "base/object.h"

#include <string>

namespace velmora {

class RPCCommandBase;

/// Tells a player whose purchases were refunded that the account is held, and leads to the bank.
struct RefundBlockExecutor {
    static constexpr const char* errorCode = "RefunderBlocked";
    static void execute(RPCCommandBase& command);
};

/// Asks the player to confirm each order of the test store, over everything else on the screen.
class TestStoreDialogController : public Object {
public:
    TestStoreDialogController();
};

/// Tells which VIP level a feature needs, and leads to the bank.
void openNotEnoughVip(const std::string& message, int vipLevel);

} // namespace velmora
