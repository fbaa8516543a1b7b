/*
 * Holds the account's servers and users in two lists, and finds the current user by id at each
 * call instead of keeping a pointer. A change of user first clears the id and replaces both
 * latches, then sets the new id, which opens the first of them.
 */
#include "game/server/account/accounts_model.h"

#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/player/user_info.h"
#include "game/requirements/requirements.h"

#include <algorithm>

namespace velmora {

UserDto::UserDto(const Json& record)
    : id(UserId::valueOf(record["id"])),
      level(record["level"].asInt()),
      serverId(record["serverId"].asInt()),
      avatarId(record["avatarId"].asInt()),
      name(record["name"].asString()),
      avatar(record["avatar"]),
      border(record["border"]),
      borderId(record["borderId"].asInt()) {}

// The rule is parsed once and kept; while there is none, each call looks for it again.
const Requirements* AccountsModel::getSyncRequirements() {
    if (const Json rule = core().config->lib().getRule("googleSync"); rule && !_syncRequirements)
        _syncRequirements = core().requirements->parse(rule["requirement"]);
    return _syncRequirements;
}

const ServerData* AccountsModel::getServerData(const ServerId& server) const {
    const auto found = std::ranges::find(_availableServers, server, &ServerData::id);
    // The pointer leads into the vector, so addServer or reset invalidates it.
    return found == _availableServers.end() ? nullptr : &*found;
}

UserInfo* AccountsModel::getServerUser(const ServerId& server) const {
    for (UserInfo* user : _availableUsers)
        if (user->server() == server)
            return user;
    return nullptr;
}

UserInfo* AccountsModel::currentUser() const {
    for (UserInfo* user : _availableUsers)
        if (user->uid() == _currentUserId)
            return user;
    return nullptr;
}

// The current id and the latches stay, so currentUser is null until that user is added again.
void AccountsModel::reset() {
    _availableServers.clear();
    _availableUsers.clear();
}

void AccountsModel::setCurrent(const UserId& uid) {
    _currentUserId = uid;
    _userAvailable.setReady();
}

void AccountsModel::clearCurrent() {
    _currentUserId = {};
    // Replaced before the signal goes out, so that a listener asking for the user waits for the
    // next one.
    _userAvailable = Expectant();
    startUserChange();
}

void AccountsModel::startUserChange() {
    _loginComplete = Expectant();
    userChangeStart.dispatch();
}

void AccountsModel::addServer(ServerData server) {
    // A known server is replaced and moves to the end: adding 1 to 1, 2, 3 gives 2, 3, 1.
    std::erase_if(_availableServers, [&](const ServerData& known) { return known.id == server.id; });
    _availableServers.push_back(std::move(server));
}

void AccountsModel::addUser(Ref<UserInfo> user) {
    // The server is the key here, not the user id, which leaves one user per server.
    std::erase_if(_availableUsers, [&](const UserInfo* known) { return known->server() == user->server(); });
    _availableUsers.push_back(std::move(user));
    if (_ready.isReady())
        usersChange.dispatch();
}

} // namespace velmora
