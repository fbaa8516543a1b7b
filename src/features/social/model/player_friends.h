#pragma once

#include "base/json.h"
#include "base/signal.h"
#include "game/device/social.h"
#include "game/server/command.h"

#include <map>
#include <string>
#include <vector>

namespace velmora {

class PlatformFacade;
class RpcRequest;
class UserInfo;

/// A friend on the social platform, joined with the game account that the friend plays, if any.
class PlayerFriendEntry : public Object {
public:
    /// Each part may be missing: a friend who does not play has only the platform's side.
    PlayerFriendEntry(const Json& account, std::optional<PlatformUser> platformUser,
                      Ref<UserInfo> serverUser);

    /// Empty without an account.
    const std::string& accountId() const { return _accountId; }
    /// The game user that the account plays now.
    const std::string& userId() const { return _userId; }
    bool canSendGift() const { return _canSendGift; }
    int giftsReceived() const { return _giftsReceived; }
    const Ref<UserInfo>& serverUser() const { return _serverUser; }
    const std::optional<PlatformUser>& platformUser() const { return _platformUser; }

    // What the game and the platform know of the friend; empty or 0 where they know nothing.
    int serverId() const;
    std::string socialId() const;
    std::string nickname() const;
    int64_t serverUserLastLogin() const;
    int level() const;
    int serverUserClanId() const;
    int serverUserClanRole() const;
    std::string realName() const;
    std::string photoURL() const;

private:
    friend class PlayerFriendData;

    void setCanSendGift(bool canSendGift) { _canSendGift = canSendGift; }

    std::string _accountId;
    std::string _userId;
    bool _canSendGift = false;
    int _giftsReceived = 0;
    std::optional<PlatformUser> _platformUser;
    Ref<UserInfo> _serverUser;
};

/// The player's friends on the social platform, as the server knows them after the login.
class PlayerFriendData : public Object {
public:
    using Friends = std::vector<Ref<PlayerFriendEntry>>;

    Signal<> signal_update;

    /// The answer to "friendsGetInfo"; an absent one, from a login that did not ask, changes nothing.
    void init(const Json& data, const PlatformFacade& facade);

    const PlayerFriendEntry* getBySocialId(const std::string& id) const;
    /// An app friend by account, else a friend who does not play by social id.
    const PlayerFriendEntry* getByAccountId(const std::string& id) const;
    Friends getFriendsToSendGift() const;
    Friends getAppFriends() const;
    Friends getNotAppFriends() const;
    /// Those friends can be sent no more gifts today.
    void onDailyGiftSent(const Friends& friends);

private:
    std::map<std::string, Ref<PlayerFriendEntry>> _appBySocialId;
    std::map<std::string, Ref<PlayerFriendEntry>> _appByAccountId;
    std::map<std::string, Ref<PlayerFriendEntry>> _notAppBySocialId;
};

/// Tells the server the platform's friends, so that it answers with the accounts of those who play.
class CommandFriendsGet : public RPCCommandBase {
public:
    static constexpr const char* NAME = "friendsGetInfo";

    /// The platform has told both of its friend lists, empty or not.
    static bool isCommandAvailable(const PlatformFacade& facade);
    /// Appends the call to a batch, such as the login's; nothing when the command is not available.
    static void addFriendsGetToRequest(RpcRequest& batch, const PlatformFacade& facade,
                                       std::string_view network);

    /// Throws when the command is not available.
    CommandFriendsGet(const PlatformFacade& facade, std::string_view network);

    Json resultData() const { return result().data[NAME]; }
};

} // namespace velmora
