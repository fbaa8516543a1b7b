/*
 * Fills a profile from a user object that may carry only some fields, so one profile can be parsed
 * over repeatedly. Fields that are present go through the setters, while the name, the clan and
 * the moderator flag have rules of their own.
 */
#include "game/player/user_info.h"

#include "base/translate.h"
#include "features/clan/model/clan_records.h"

namespace velmora {

UserInfo& UserInfo::parse(const Json& data) {
    if (data.has(F_ID))
        setId(data[F_ID]);
    if (data.has(F_SERVER_ID))
        setServerId(data[F_SERVER_ID].asInt());

    if (data.has(F_NAME)) {
        // Bots and system senders are named by a translation key.
        const std::string name = data[F_NAME].asString();
        setNickname(Translate::has(name) ? Translate::translate(name) : name);
    }
    // Also runs when the object has no name: a new profile gets the placeholder, and a name read
    // earlier stays.
    if (_nickname.empty())
        setNickname(Translate::translate("UI_COMMON_USR_NO_NAME"));

    if (data.has(F_LAST_LOGIN_TIME))
        setLastLoginTime(data[F_LAST_LOGIN_TIME].asInt64());
    using IntSetter = void (UserInfo::*)(int);
    // Integer fields with the same treatment; another one needs just a row here.
    const std::pair<std::string_view, IntSetter> numbers[] = {
        {F_AVATAR_ID, &UserInfo::setAvatarId},    {F_FRAME_ID, &UserInfo::setframeId},
        {F_BORDER_ID, &UserInfo::setBorderId},    {F_LEVEL, &UserInfo::setLevel},
        {F_EXPERIENCE, &UserInfo::setExperience}, {F_CLAN_ROLE, &UserInfo::setClanRole},
    };
    for (const auto& [key, setter] : numbers)
        if (data.has(key))
            (this->*setter)(data[key].asInt());
    if (data.has(F_ACCOUNT_ID))
        setAccountId(data[F_ACCOUNT_ID].asString());
    if (data.has(F_SOCIAL_ID))
        setSocialId(data[F_SOCIAL_ID].asString());
    if (data.has(F_MAY_SEND_GIFT))
        setMaySendGift(data[F_MAY_SEND_GIFT].asBool());

    // The same clan id keeps the present record, and an id without a value does not clear it.
    if (data[F_CLAN_ID].hasValue() && (!_clanInfo || _clanInfo->id() != data[F_CLAN_ID].asInt())) {
        const Ref<ClanUserInfoValueObject> clan = make<ClanUserInfoValueObject>();
        clan->setupFromUser(data);
        setClanInfo(clan);
    }

    // Read without a presence check, so an object that lacks the flag resets it.
    _isChatModerator = data["isChatModerator"].asInt() != 0;
    return *this;
}

void UserInfo::takeLooksOf(const UserInfo& other) {
    _nickname = other._nickname;
    _avatarId = other._avatarId;
    _borderId = other._borderId;
}

void UserInfo::setServerId(int serverId) {
    _serverId = serverId;
    _server = ServerId::valueOf(serverId);
}

void UserInfo::setClanInfo(Ref<ClanUserInfoValueObject> clanInfo) {
    _clanInfo = std::move(clanInfo);
}

} // namespace velmora
