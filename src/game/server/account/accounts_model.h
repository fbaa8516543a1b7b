#pragma once

#include "base/expectant.h"
#include "base/signal.h"
#include "game/server/account/user_id.h"

namespace velmora {

class Requirements;
class UserInfo;

/// The summary of a user that the account choice shows.
struct UserDto {
    UserDto() = default;
    explicit UserDto(const Json& record);

    UserId id;
    int level = 0;
    int serverId = 0;
    int avatarId = 0;
    std::string name;
    Json avatar;
    Json border;
    int borderId = 0;
};

struct ServerData {
    ServerId id;
    int maxLevel = 0;
    /// Empty when the server is open to every language.
    std::vector<std::string> locales;
};

/// Credentials, with a latch that says they are decided. What is unknown is empty. Never log the key.
class AuthData : public Expectant {
public:
    std::string accountId;
    std::string authKey;
    std::string syncId;
    std::string deviceId;

    bool hasAccount() const { return !accountId.empty() && !authKey.empty(); }
    bool isEquals(const AuthData& other) const {
        return accountId == other.accountId && syncId == other.syncId;
    }
};

/// The player's platform account, and the game account that is linked to it.
class SyncAuthData : public AuthData {
public:
    std::optional<UserDto> userData;
    std::string syncNickname;
};

/// Who is playing: the credentials, the current user, and the account's users on the game servers.
class AccountsModel : public Object {
public:
    /// Per-user state is to be dropped; the new `loginComplete` is in place already.
    Signal<> userChangeStart;
    Signal<> userChangeComplete;
    Signal<> usersChange;

    /// The chosen credentials.
    const AuthData& authData() const { return _authData; }
    const SyncAuthData& syncData() const { return _syncData; }
    /// Nobody's until the first login.
    const UserId& currentUserId() const { return _currentUserId; }
    IExpectant userAvailable() const { return _userAvailable; }
    /// A new latch at every change of user.
    IExpectant loginComplete() const { return _loginComplete; }
    /// What a player needs to be offered the platform account; null while there is no such rule.
    const Requirements* getSyncRequirements();

    /// The server list has been read once. It is read again after every login.
    IExpectant ready() const { return _ready; }
    const std::vector<ServerData>& getServers() const { return _availableServers; }
    const std::vector<Ref<UserInfo>>& getUsers() const { return _availableUsers; }
    // Each is null when the lists have no such entry.
    const ServerData* getServerData(const ServerId& server) const;
    UserInfo* getServerUser(const ServerId& server) const;
    UserInfo* currentUser() const;

    void reset();

private:
    friend class AccountService;
    friend class CommandMobileLogin;
    friend class MobileRegistrationController;

    void setCurrent(const UserId& uid);
    void clearCurrent();
    void startUserChange();
    void addServer(ServerData server);
    void addUser(Ref<UserInfo> user);

    UserId _currentUserId;
    std::string _loginReason = "start";
    Ref<Requirements> _syncRequirements;
    AuthData _authData;
    SyncAuthData _syncData;
    /// The credentials found on the device.
    AuthData _localData;
    Expectant _userAvailable;
    Expectant _loginComplete;

    std::vector<ServerData> _availableServers;
    std::vector<Ref<UserInfo>> _availableUsers;
    Expectant _ready;
};

} // namespace velmora
