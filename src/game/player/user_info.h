/*
 * Declares a user profile that outsiders read through getters but cannot write field by field,
 * since the setters are protected. Data comes in through parse(), takeLooksOf() or a derived
 * class. A profile built without data holds zeros, empty strings and no clan until then.
 */
#pragma once

#include "base/object.h"
#include "game/server/account/user_id.h"

namespace velmora {

class ClanUserInfoValueObject;

/// A user's public profile: a sender, a friend, a clan member, an opponent.
class UserInfo : public Object {
public:
    // The keys under which parse() looks for each field. The moderator flag has none here; parse()
    // names its key directly.
    static constexpr std::string_view F_ID = "id";
    static constexpr std::string_view F_NAME = "name";
    static constexpr std::string_view F_SERVER_ID = "serverId";
    static constexpr std::string_view F_LAST_LOGIN_TIME = "lastLoginTime";
    static constexpr std::string_view F_AVATAR_ID = "avatarId";
    static constexpr std::string_view F_FRAME_ID = "frameId";
    static constexpr std::string_view F_BORDER_ID = "borderId";
    static constexpr std::string_view F_LEVEL = "level";
    static constexpr std::string_view F_EXPERIENCE = "experience";
    static constexpr std::string_view F_ACCOUNT_ID = "accountId";
    static constexpr std::string_view F_CLAN_ROLE = "clanRole";
    static constexpr std::string_view F_CLAN_ID = "clanId";
    static constexpr std::string_view F_SOCIAL_ID = "socialId";
    static constexpr std::string_view F_MAY_SEND_GIFT = "maySendGift";

    // The nickname is empty at this point, as the placeholder for a missing name is set by
    // parse().
    UserInfo() = default;
    explicit UserInfo(const Json& data) { parse(data); }

    /// Reads a user object. What a partial one leaves out stays as it was, except the moderator flag.
    UserInfo& parse(const Json& data);
    /// Takes the other's name, avatar and border: a copy of a user who has renamed himself or changed his
    /// look.
    void takeLooksOf(const UserInfo& other);

    // Taken from the UserId, so the text and uid() cannot disagree.
    const std::string& id() const { return _uid.alias(); }
    const UserId& uid() const { return _uid; }
    const std::string& nickname() const { return _nickname; }
    int serverId() const { return _serverId; }
    const ServerId& server() const { return _server; }
    int64_t lastLoginTime() const { return _lastLoginTime; }
    int avatarId() const { return _avatarId; }
    int frameId() const { return _frameId; }
    int borderId() const { return _borderId; }
    int level() const { return _level; }
    int experience() const { return _experience; }
    const std::string& accountId() const { return _accountId; }
    int clanRole() const { return _clanRole; }
    const std::string& socialId() const { return _socialId; }
    bool maySendGift() const { return _maySendGift; }
    bool isChatModerator() const { return _isChatModerator; }
    /// Null for a user without a clan.
    const Ref<ClanUserInfoValueObject>& clanInfo() const { return _clanInfo; }

protected:
    void setId(const Json& id) { _uid = UserId::valueOf(id); }
    // Sets the number and the ServerId together; writing _serverId alone would leave server() at
    // the old value.
    void setServerId(int serverId);
    void setNickname(std::string nickname) { _nickname = std::move(nickname); }
    void setLastLoginTime(int64_t time) { _lastLoginTime = time; }
    // parse() calls this and the other integer setters for looks, level, experience and clan role
    // through member pointers, so they must keep taking one int and returning nothing.
    void setAvatarId(int id) { _avatarId = id; }
    void setframeId(int id) { _frameId = id; }
    void setBorderId(int id) { _borderId = id; }
    void setLevel(int level) { _level = level; }
    void setExperience(int experience) { _experience = experience; }
    void setAccountId(std::string id) { _accountId = std::move(id); }
    void setClanRole(int role) { _clanRole = role; }
    void setSocialId(std::string id) { _socialId = std::move(id); }
    void setMaySendGift(bool may) { _maySendGift = may; }
    // Replaces the whole record; null takes the user out of the clan. parse() calls it only when
    // the clan id differs from that of the record held.
    void setClanInfo(Ref<ClanUserInfoValueObject> clanInfo);

private:
    UserId _uid;
    int _serverId = 0;
    // Derived from _serverId by setServerId(), and default-built until that is called.
    ServerId _server;
    std::string _nickname;
    int64_t _lastLoginTime = 0;
    int _avatarId = 0;
    int _frameId = 0;
    int _borderId = 0;
    int _level = 0;
    int _experience = 0;
    std::string _accountId;
    int _clanRole = 0;
    std::string _socialId;
    bool _maySendGift = false;
    Ref<ClanUserInfoValueObject> _clanInfo;
    // Has no setter: parse() writes it on every call.
    bool _isChatModerator = false;
};

} // namespace velmora
