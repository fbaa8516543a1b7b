/*
 * Joins three sources into one view of the player's friends: the platform's lists from the facade,
 * and the accounts and game users in the server's answer. The request carries platform ids out;
 * PlayerFriendData::init takes the answer back and rebuilds three maps, which the lookups and
 * lists then read. App friends are indexed by account id and, when the platform knows them, by
 * social id too, both maps sharing one entry. A rebuild and a report of sent gifts both end in
 * signal_update.
 */
#include "features/social/model/player_friends.h"

#include "features/clan/model/clan_records.h"
#include "game/device/platform_facade.h"
#include "game/player/user_info.h"
#include "game/server/rpc/rpc_request.h"

#include <stdexcept>

namespace velmora {

namespace {

// Friends on these networks who do not play are not the server's business.
bool sendsOnlyAppFriends(std::string_view network) {
    return network == PlatformNetwork::FACEBOOK || network == PlatformNetwork::IOS ||
           network == PlatformNetwork::ANDROID;
}

Json friendIds(const PlatformFacade& facade, std::string_view network) {
    // Both lists are optionals that get dereferenced below, so this check has to come first.
    if (!CommandFriendsGet::isCommandAvailable(facade))
        throw std::logic_error(
            "Command is not available. Use isCommandAvailable() to check before instantiating.");
    Json ids = Json::array();
    for (const PlatformUser& user : *facade.appFriends())
        ids.push(user.id);
    // With 3 app friends and 40 others, Facebook sends 3 ids, while a network outside the list
    // above sends all 43.
    if (!sendsOnlyAppFriends(network))
        for (const PlatformUser& user : *facade.notAppFriends())
            ids.push(user.id);
    return Json::object({{"ids", ids}});
}

// The facade knows its friends by the accounts that they own; a facade that has not mapped them yet is asked
// by the platform id that the account record names.
const PlatformUser* platformUserOf(const PlatformFacade& facade, const Json& account) {
    const PlatformUser* user = facade.getPlatformUserById(account["id"].asString());
    return user ? user : facade.getPlatformUserById(account["facebookId"].asString());
}

// The first user with this account id wins; null means that the answer holds no game user for the
// account.
Ref<UserInfo> serverUserOf(const Json& users, const std::string& accountId) {
    for (const Json& user : users.items())
        if (user[UserInfo::F_ACCOUNT_ID].asString() == accountId)
            return make<UserInfo>(user);
    return nullptr;
}

PlayerFriendData::Friends valuesOf(const std::map<std::string, Ref<PlayerFriendEntry>>& index) {
    PlayerFriendData::Friends friends;
    for (const auto& [id, entry] : index)
        friends.push_back(entry);
    return friends;
}

const PlayerFriendEntry* find(const std::map<std::string, Ref<PlayerFriendEntry>>& index,
                              const std::string& id) {
    const auto found = index.find(id);
    return found == index.end() ? nullptr : found->second.get();
}

} // namespace

// For a friend who does not play, init passes an empty Json, which leaves the ids empty, the gift
// count 0 and canSendGift false.
PlayerFriendEntry::PlayerFriendEntry(const Json& account, std::optional<PlatformUser> platformUser,
                                     Ref<UserInfo> serverUser)
    : _accountId(account["id"].asString()),
      _userId(account["currentUserId"].asString()),
      _canSendGift(account["maySendGift"].asBool()),
      _giftsReceived(account["giftsReceived"].asInt()),
      _platformUser(std::move(platformUser)),
      _serverUser(std::move(serverUser)) {}

int PlayerFriendEntry::serverId() const {
    return _serverUser ? _serverUser->serverId() : 0;
}

std::string PlayerFriendEntry::socialId() const {
    return _platformUser ? _platformUser->id : std::string();
}

std::string PlayerFriendEntry::nickname() const {
    return _serverUser ? _serverUser->nickname() : std::string();
}

int64_t PlayerFriendEntry::serverUserLastLogin() const {
    return _serverUser ? _serverUser->lastLoginTime() : 0;
}

int PlayerFriendEntry::level() const {
    return _serverUser ? _serverUser->level() : 0;
}

int PlayerFriendEntry::serverUserClanId() const {
    // Two things can be missing here, the game user and that user's clan; either one gives 0.
    return _serverUser && _serverUser->clanInfo() ? _serverUser->clanInfo()->id() : 0;
}

int PlayerFriendEntry::serverUserClanRole() const {
    return _serverUser ? _serverUser->clanRole() : 0;
}

std::string PlayerFriendEntry::realName() const {
    return _platformUser ? _platformUser->realName() : std::string();
}

std::string PlayerFriendEntry::photoURL() const {
    return _platformUser ? _platformUser->photoURL : std::string();
}

void PlayerFriendData::init(const Json& data, const PlatformFacade& facade) {
    // Returning before the maps are cleared keeps the earlier friends, and no signal fires.
    if (!data.isObject())
        return;
    _appBySocialId.clear();
    _appByAccountId.clear();
    for (const Json& account : data["accounts"].items()) {
        const PlatformUser* platformUser = platformUserOf(facade, account);
        // The platform user is copied into the entry, so the entry does not depend on the facade's
        // pointer later.
        auto entry =
            make<PlayerFriendEntry>(account, platformUser ? std::optional(*platformUser) : std::nullopt,
                                    serverUserOf(data["users"], account["id"].asString()));
        _appByAccountId[entry->accountId()] = entry;
        // Without a platform user the social id is empty, and all such entries would collide under
        // one key.
        if (platformUser)
            _appBySocialId[entry->socialId()] = entry;
    }
    _notAppBySocialId.clear();
    if (facade.notAppFriends())
        for (const PlatformUser& user : *facade.notAppFriends())
            _notAppBySocialId[user.id] = make<PlayerFriendEntry>(Json(), user, nullptr);
    // Fired once, after all three maps are filled, so that listeners never see a half-built state.
    signal_update.dispatch();
}

// The pointer is borrowed from the map: the next init clears the maps and may destroy the entry.
const PlayerFriendEntry* PlayerFriendData::getBySocialId(const std::string& id) const {
    return find(_appBySocialId, id);
}

const PlayerFriendEntry* PlayerFriendData::getByAccountId(const std::string& id) const {
    const PlayerFriendEntry* entry = find(_appByAccountId, id);
    return entry ? entry : find(_notAppBySocialId, id);
}

PlayerFriendData::Friends PlayerFriendData::getFriendsToSendGift() const {
    Friends friends;
    // The map sorts its keys as strings, so account "10" comes before account "9" in the result.
    for (const auto& [id, entry] : _appByAccountId)
        if (entry->canSendGift())
            friends.push_back(entry);
    return friends;
}

PlayerFriendData::Friends PlayerFriendData::getAppFriends() const {
    return valuesOf(_appByAccountId);
}

PlayerFriendData::Friends PlayerFriendData::getNotAppFriends() const {
    return valuesOf(_notAppBySocialId);
}

// Matches by identity as well as by account id: entries obtained before a later init are no longer
// in the map, so they leave the fresh gift state untouched. The signal fires even if nothing
// matched.
void PlayerFriendData::onDailyGiftSent(const Friends& friends) {
    for (const Ref<PlayerFriendEntry>& sent : friends)
        if (const auto found = _appByAccountId.find(sent->accountId());
            found != _appByAccountId.end() && found->second == sent)
            found->second->setCanSendGift(false);
    signal_update.dispatch();
}

bool CommandFriendsGet::isCommandAvailable(const PlatformFacade& facade) {
    // An empty list still counts as told; only an absent one makes the command unavailable.
    return facade.appFriends().has_value() && facade.notAppFriends().has_value();
}

void CommandFriendsGet::addFriendsGetToRequest(RpcRequest& batch, const PlatformFacade& facade,
                                               std::string_view network) {
    if (isCommandAvailable(facade))
        batch.writeRequest(RpcRequest(NAME, friendIds(facade, network)));
}

// The ids are built before the base class is constructed, so an unavailable command throws without
// a base ever existing.
CommandFriendsGet::CommandFriendsGet(const PlatformFacade& facade, std::string_view network)
    : RPCCommandBase(NAME, friendIds(facade, network)) {}

} // namespace velmora
