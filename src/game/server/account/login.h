#pragma once

#include "game/server/command.h"

namespace velmora {

class AccountsModel;

/// A command whose answer starts a session, which every request sent after it carries.
class CommandLogin : public RPCCommandBase {
protected:
    using RPCCommandBase::RPCCommandBase;

    /// Hands the session to the client that carries the commands; an override of `successHandler` calls it
    /// before the base.
    static void setSession(std::string sessionId);
};

/// Logs in and, in the same request, fetches everything that the player model needs.
class CommandMobileLogin : public CommandLogin {
public:
    /// The exchange is over and the login has not completed, for whatever reason.
    Signal<> signal_abandoned;

    CommandMobileLogin(AccountsModel& model, const Delegate<const Json&>& onLoginComplete);

private:
    void successHandler() override;
    void onRpc_responseHandler() override;

    /// The clock asks the server again when the answer was long on its way.
    void checkTheClock() const;

    Ref<AccountsModel> _model;
    Delegate<const Json&> _onLoginComplete;
    int64_t _sentAt;
};

} // namespace velmora
