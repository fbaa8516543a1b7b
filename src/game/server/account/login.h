#pragma once

#include "game/server/command.h"

namespace velmora {

class AccountsModel;

/// Logs in and, in the same request, fetches everything that the player model needs.
class CommandMobileLogin : public RPCCommandBase {
public:
    /// The exchange is over and the login has not completed, for whatever reason.
    Signal<> signal_abandoned;

    CommandMobileLogin(AccountsModel& model, const Delegate<const Json&>& onLoginComplete);

private:
    void successHandler() override;
    void onRpc_responseHandler() override;

    Ref<AccountsModel> _model;
    Delegate<const Json&> _onLoginComplete;
};

} // namespace velmora
