#pragma once

#include "game/core/core_manager.h"
#include "game/server/account/session_data.h"

#include <string_view>

namespace velmora {

class PopupStashEventParams;
class RPCCommandBase;
class UserInfo;

struct UserModel {
    /// How often the server has seen the current user change their nickname.
    int nicknameChangedCounter = 0;
};

/// Sends the requests that change the player's profile.
class UserService : public Object {
public:
    explicit UserService(UserModel& model) : _model(model) {}

    void init();
    void getNameChangedCount();

    // These two answer null, and send nothing, while their previous request is in flight.
    Ref<RPCCommandBase> setName(const std::string& name);
    /// Logs in again afterwards, since the game day moves with the time zone.
    Ref<RPCCommandBase> setTimeZone(int timeZone);

    Ref<RPCCommandBase> setAvatar(int avatarId);
    Ref<RPCCommandBase> setBorder(int borderId);

private:
    Ref<RPCCommandBase> sendLocked(bool& lock, Ref<RPCCommandBase> command);
    void storeNameChangedCount(RPCCommandBase& command);

    UserModel& _model;
    bool _renaming = false;
    bool _changingTimeZone = false;
};

struct UserUtil {
    /// The renames that cost nothing and start no cooldown.
    int nicknameUpdateFreeAttempts() const;
    /// The chat's card of another user, with the moderator's bans where `banAvailable`.
    void showUserInfo(Ref<UserInfo> user, bool banAvailable, const std::string& buttonName,
                      const PopupStashEventParams& source) const;
};

/// The player's profile: nickname, avatar, border and time zone.
class UsersManager : public CoreManager, public ISessionDataItem {
public:
    const UserModel& model() const { return _model; }
    UserService& service() { return _service; }
    UserUtil util() const { return {}; }

    void onUser(const UserId&) override { _service.getNameChangedCount(); }

protected:
    void construct() override { SessionDataItem::registerItem(this); }
    void init(const Json&) override { _service.init(); }

private:
    UserModel _model;
    UserService _service{_model};
};

} // namespace velmora
