/*
 * Finds the player's account, signs requests with it, and moves the player between accounts and
 * servers. There are two candidates, the local account from the store or the device id and the one
 * linked to the platform account. Each becomes ready on its own, and `applyAccount` makes the
 * chosen one current. `_locked` spans a whole login or change of user: it is taken before the
 * first request and released when the login ends or a step fails. `_syncLocked` does the same for
 * the platform lookup alone.
 */
#include "game/server/account/account_service.h"

#include "base/logger.h"
#include "game/config/game_context.h"
#include "game/core/critical_error.h"
#include "game/core/game_core.h"
#include "game/device/device_data.h"
#include "game/player/user_info.h"
#include "game/server/account/credential_store.h"
#include "game/server/account/device_identity.h"
#include "game/server/account/login.h"
#include "game/server/command_manager.h"
#include "game/server/form.h"
#include "game/server/rpc/rpc_client.h"
#include "platform/platform.h"

#include <ctime>

namespace velmora {

namespace {

constexpr Logger logger("game.server::AccountService");
constexpr int MIGRATION_POLL_MS = 100;

/// The device's offset from UTC in whole hours, cut towards zero.
int deviceTimeZone() {
    const std::time_t now = Scheduler::instance().unixTimeMs() / 1000;
    std::tm local{};
    localtime_r(&now, &local);
    // The offset is in seconds: +5:30 is 19800 and gives 5, -3:30 is -12600 and gives -3.
    return static_cast<int>(local.tm_gmtoff / 3600);
}

// Changes the command manager's own parameters in place, without storing anything on the device.
void signAs(const std::string& accountId, const std::string& authKey) {
    RPCClientInitializerParams& params = core().commandManager->initializer();
    params.user_id = accountId;
    params.auth_key = authKey;
}

// Copies the three credentials only. Readiness is left to the caller, who sets it once the data is
// complete.
void assign(AuthData& data, const StoredCredentials& credentials) {
    data.accountId = credentials.accountId;
    data.authKey = credentials.authKey;
    data.syncId = credentials.syncId;
}

/// A request whose failure the listener hears of before the command manager makes it critical.
Ref<RPCCommandBase> sendWatched(const char* name, const Json& args,
                                const RPCCommandBase::Listener& onFailure) {
    Ref<RPCCommandBase> command = make<RPCCommandBase>(name, args);
    // Both kinds of failure lead to the same listener, attached before the command is sent.
    // Callers add their success handler to the returned command.
    command->signal_error.add(onFailure);
    command->signal_soft_error.add(onFailure);
    executeRPCCommand(command);
    return command;
}

} // namespace

// Returns at once, possibly before the data is there, so callers wait on the result's readiness.
// The store comes first, then the server's record for the device id.
const AuthData& AccountService::getLocalData() {
    AuthData& local = _model->_localData;
    if (local.isReady())
        return local;

    const StoredCredentials stored = CredentialStore::load();
    const std::string& deviceId = _model->authData().deviceId;
    // Half a pair is of no use for signing, so it counts as nothing stored.
    if (!stored.accountId.empty() && !stored.authKey.empty()) {
        applyLocal(stored);
    } else if (deviceId.empty()) {
        // Ready without an account: nothing is left to ask, and those who wait must still go on.
        local.setReady();
    } else {
        sendWatched("userGetByDevice", Json::object({{"deviceId", deviceId}}),
                    {this, [&local] { local.setReady(); }})
            ->onComplete(this, [this](RPCCommandBase& command) {
                const Json& found = command.body();
                // Kept in the model only. The store is written when the account is applied.
                applyLocal(
                    {found["accountId"].asString(), found["authKey"].asString(), found["syncId"].asString()});
            });
    }
    return local;
}

void AccountService::applyLocal(const StoredCredentials& credentials) {
    logger.debug("local account", credentials.accountId, "sync id", credentials.syncId);
    signAs(credentials.accountId, credentials.authKey);
    assign(_model->_localData, credentials);
    _model->_localData.setReady();
}

const SyncAuthData& AccountService::getSyncData() {
    SyncAuthData& sync = _model->_syncData;
    // The exchange takes the lock and tells whether it was free, so callers that come during a
    // lookup share the one under way.
    if (!sync.isReady() && !std::exchange(_syncLocked, true))
        AccountSyncProvider::instance().sync(sync, {this, &AccountService::checkSync});
    return sync;
}

void AccountService::checkSync() {
    const std::string& syncId = _model->_syncData.syncId;
    // With no platform account there is nothing to look up, and nothing to link the device's account to.
    if (syncId.empty() || syncId == _model->_localData.syncId)
        return endSync();
    // A failure frees the lock but leaves the data unready, so the next `getSyncData` tries again.
    sendWatched("userGetBySync", Json::object({{"syncId", syncId}}), {this, [this] { _syncLocked = false; }})
        ->onComplete(this, &AccountService::onSyncAccountFound);
}

void AccountService::onSyncAccountFound(RPCCommandBase& command) {
    SyncAuthData& sync = _model->_syncData;
    sync.accountId = command.body()["accountId"].asString();
    sync.authKey = command.body()["authKey"].asString();
    if (const Json user = command.body()["user"]; user.hasValue())
        sync.userData.emplace(user);
    logger.debug("platform account", sync.accountId, "sync id", sync.syncId);

    // Subscribed first, so that the link is made before anyone decides between the two accounts.
    _model->_localData.isReady(this, &AccountService::linkLocalAccount);
    endSync();
}

// Needs the results of both lookups. Two different accounts are left as they are, since choosing
// between them is not done here.
void AccountService::linkLocalAccount() {
    AuthData& local = _model->_localData;
    const SyncAuthData& sync = _model->_syncData;
    // The server already knows this link, so only the device has to note it.
    if (sync.accountId == local.accountId) {
        local.syncId = sync.syncId;
        CredentialStore::saveSyncId(sync.syncId);
    } else if (sync.accountId.empty() && local.syncId.empty()) {
        // The platform account is still free and the local one unlinked. The model takes the id at
        // once, the store only after the server has confirmed the link.
        local.syncId = sync.syncId;
        sendCommand("userLink", Json::object({{"syncId", sync.syncId}}))
            ->onComplete(this, [syncId = sync.syncId] { CredentialStore::saveSyncId(syncId); });
    }
}

void AccountService::endSync() {
    _syncLocked = false;
    _model->_syncData.setReady();
}

Json AccountService::deviceArguments() const {
    const DeviceData& device = core().context->deviceData();
    Json args = Json::object({{"device", device.getDto()}});
    // Without a device id none of the device's identifiers are sent, the advertising one included.
    if (const std::string& deviceId = _model->authData().deviceId; !deviceId.empty()) {
        args.set("deviceId", deviceId).set("adid", textOrNull(AdvertisingId::instance().adId()));
        if (Platform::isIos)
            args.set("idfv", device.idfv());
    }
    return args;
}

void AccountService::registration(const AuthData& data) {
    // The sync id is copied because the wait may outlast the caller's data.
    AdvertisingId::instance().ready().isReady(this, [this, syncId = data.syncId] {
        logger.debug("registration, sync id", syncId);
        // A new account has no credentials yet, so those of the previous one must not sign the
        // request.
        signAs({}, {});
        Json args = deviceArguments().set("timeZone", deviceTimeZone());
        if (!syncId.empty())
            args.set("syncId", syncId);
        sendCommand("registration", args)->onComplete(this, [this, syncId](RPCCommandBase& command) {
            applyLocal(
                {command.body()["accountId"].asString(), command.body()["authKey"].asString(), syncId});
            applyAccount(_model->_localData);
        });
    });
}

// Stores the account, signs with it and publishes it as the current one. Before the first login
// that is all. During a running session it also leaves the current user and logs in again.
void AccountService::applyAccount(const AuthData& data) {
    logger.debug("apply account", data.accountId, "sync id", data.syncId);
    const bool loggedIn = _model->loginComplete().isReady();
    // A copy, because `data` may be one of the model's own objects.
    const StoredCredentials credentials{data.accountId, data.authKey, data.syncId};
    CredentialStore::save(credentials);
    signAs(data.accountId, data.authKey);
    // Compares addresses, not contents: only the model's own platform account gets this device
    // attached to it.
    if (&data == &_model->_syncData && !_model->authData().deviceId.empty())
        AdvertisingId::instance().ready().isReady(
            this, [this] { sendCommand("userSetDevice", deviceArguments()); });

    assign(_model->_authData, credentials);
    _model->_authData.setReady();
    if (loggedIn) {
        _model->clearCurrent();
        sendLogin();
    }
}

void AccountService::switchAccount(const AuthData& data) {
    if (data.syncId.empty())
        throw CriticalError("switch to invalid account");

    // The server hears of the switch only if there was a local account to switch from. This may
    // happen after the new account is already applied, as the wait does not hold up the code
    // below.
    _model->_localData.isReady(this, [this, syncId = data.syncId] {
        if (!_model->_localData.hasAccount())
            return;
        Json args = Json::object({{"syncId", syncId}});
        if (const std::string& deviceId = _model->authData().deviceId; !deviceId.empty())
            args.set("deviceId", deviceId);
        sendCommand("userSwitch", args);
    });
    // A platform account without a game account gets a new one, linked through its sync id.
    if (data.accountId.empty())
        registration(data);
    else
        applyAccount(data);
}

// Throws instead of queueing, so callers must not start a second change while one runs.
void AccountService::requireUnlocked() const {
    if (_locked)
        throw CriticalError("concurrent login error");
}

Ref<RPCCommandBase> AccountService::login(const LoginCallback& callback) {
    requireUnlocked();
    _locked = true;
    // Kept because later logins, after a change of user or account, report to the same callback.
    _onLoginComplete = callback;
    return sendLogin();
}

IExpectant AccountService::restart(const std::string& reason) {
    requireUnlocked();
    _locked = true;
    _model->_loginReason = "restart_" + reason;
    // The user stays the same, so without `force` this would return before any login.
    return setCurrent(_model->currentUserId(), true);
}

Ref<RPCCommandBase> AccountService::sendLogin() {
    // The old session ends before the new login is built.
    core().commandManager->clearSession();
    const Ref<CommandMobileLogin> login = make<CommandMobileLogin>(*_model, _onLoginComplete);
    login->onComplete(this, &AccountService::unlock);
    // After a failed login the player must be able to try again.
    login->signal_abandoned.add(this, &AccountService::unlock);
    executeRPCCommand(login);
    return login;
}

// Expects the lock to be held by the caller. It is released here if there is nothing to change,
// and otherwise at the end of the login.
IExpectant AccountService::setCurrent(const UserId& uid, bool force) {
    if (!force && (!_model->currentUserId() || _model->currentUserId() == uid)) {
        unlock();
        return Expectant::COMPLETED;
    }
    // The login command is built from the model, so the new user has to be in place first.
    _model->setCurrent(uid);
    _model->startUserChange();
    return sendLogin()->completeExpectant();
}

void AccountService::getAllServers() {
    sendCommand("serverGetAll")->onComplete(this, [this](RPCCommandBase& command) {
        for (const Json& server : command.body()["servers"].items())
            _model->addServer(
                {ServerId::valueOf(server["id"]), server["maxLevel"].asInt(), server["locales"].asStrings()});
        for (const Json& record : command.body()["users"].items())
            _model->addUser(make<UserInfo>(record));
        // Set last, so that whoever waits for the model finds both servers and users.
        _model->_ready.setReady();
    });
}

// Only a failure unlocks here. The success handler has to carry on to `setCurrent`, or the lock
// stays taken.
Ref<RPCCommandBase> AccountService::sendLocked(const char* name, const Json& args) {
    _locked = true;
    return sendWatched(name, args, {this, &AccountService::unlock});
}

void AccountService::switchTo(const ServerId& server) {
    requireUnlocked();
    _model->_loginReason = "userSwitch";
    const UserInfo* user = _model->getServerUser(server);
    // Without a user on that server one is created, otherwise the player changes to the existing
    // one. Choosing the current user's server sends nothing and takes no lock.
    if (!user) {
        sendLocked("userCreate", Json::object({{"serverId", server.alias()}}))
            ->onComplete(this,
                         [this](RPCCommandBase& command) { setCurrent(UserId::valueOf(command.body())); });
    } else if (const UserId uid = user->uid(); uid != _model->currentUserId()) {
        sendLocked("userChange", Json::object({{"id", uid.alias()}}))->onComplete(this, [this, uid] {
            setCurrent(uid);
        });
    }
}

void AccountService::migrateTo(const ServerId& server) {
    // Does nothing during another change, where `switchTo` would throw.
    if (_locked)
        return;
    if (_model->getServerUser(server))
        throw std::logic_error("user already created on target server");
    _model->_loginReason = "userMigrate";
    sendLocked("userMigrate", Json::object({{"serverId", server.alias()}}))
        ->onComplete(this,
                     [this](RPCCommandBase& command) { pollUntilReady(UserId::valueOf(command.body())); });
}

// Asks whether the migrated user is ready, and after each negative answer waits
// `MIGRATION_POLL_MS` before asking again, so requests do not overlap. The lock stays taken
// between the rounds. A failed request frees it and ends the polling.
void AccountService::pollUntilReady(const UserId& uid) {
    sendLocked("isUserReady", Json::object({{"newId", uid.alias()}}))
        ->onComplete(this, [this, uid](RPCCommandBase& command) {
            if (command.body())
                setCurrent(uid);
            else
                Scheduler::instance().after(MIGRATION_POLL_MS, {this, [this, uid] { pollUntilReady(uid); }});
        });
}

} // namespace velmora
