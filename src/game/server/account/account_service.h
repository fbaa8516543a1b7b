#pragma once

#include "game/server/account/accounts_model.h"

namespace velmora {

class RPCCommandBase;
struct StoredCredentials;

/// Finds, registers and stores the account's credentials, and logs its users in.
class AccountService : public Object {
public:
    /// Gets the login's results by request name.
    using LoginCallback = Delegate<const Json&>;

    explicit AccountService(Ref<AccountsModel> model) : _model(std::move(model)) {}

    // A login, restart or switch while another is under way is a critical error.

    /// The first login. The callback serves every later one as well.
    Ref<RPCCommandBase> login(const LoginCallback& callback);
    /// Logs the current user in again; the latch is that login's.
    IExpectant restart(const std::string& reason = "unknown");
    /// A login, restart or switch is on its way.
    bool isBusy() const { return _locked; }
    /// Plays as the account's user on that server, creating one if there is none.
    void switchTo(const ServerId& server);
    /// Moves the current user to another server; does nothing during a login.
    void migrateTo(const ServerId& server);
    /// Changes to the game account of a platform account, registering one if there is none.
    void switchAccount(const AuthData& data);

    /// Starts the search for credentials on the device, unless they are known.
    const AuthData& getLocalData();
    /// Starts the search for the platform account, once.
    const SyncAuthData& getSyncData();

private:
    friend class AccountManager;
    friend class MobileRegistrationController;

    void applyLocal(const StoredCredentials& credentials);
    void checkSync();
    void onSyncAccountFound(RPCCommandBase& command);
    void linkLocalAccount();
    void endSync();
    void registration(const AuthData& data);
    void applyAccount(const AuthData& data);
    Json deviceArguments() const;

    void requireUnlocked() const;
    void unlock() { _locked = false; }
    /// Sends a request under the login lock, which its failure releases.
    Ref<RPCCommandBase> sendLocked(const char* name, const Json& args);
    Ref<RPCCommandBase> sendLogin();
    IExpectant setCurrent(const UserId& uid, bool force = false);
    void getAllServers();
    void pollUntilReady(const UserId& uid);

    Ref<AccountsModel> _model;
    LoginCallback _onLoginComplete;
    bool _locked = false;
    bool _syncLocked = false;
};

} // namespace velmora
