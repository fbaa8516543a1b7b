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
        _nickname = Translate::has(name) ? Translate::translate(name) : name;
    }
    if (_nickname.empty())
        _nickname = Translate::translate("UI_COMMON_USR_NO_NAME");

    const std::pair<std::string_view, int&> numbers[] = {
        {F_LAST_LOGIN_TIME, _lastLoginTime},
        {F_AVATAR_ID, _avatarId},
        {F_FRAME_ID, _frameId},
        {F_BORDER_ID, _borderId},
        {F_LEVEL, _level},
        {F_EXPERIENCE, _experience},
        {F_CLAN_ROLE, _clanRole},
    };
    for (const auto& [key, field] : numbers)
        if (data.has(key))
            field = data[key].asInt();
    if (data.has(F_ACCOUNT_ID))
        _accountId = data[F_ACCOUNT_ID].asString();
    if (data.has(F_SOCIAL_ID))
        _socialId = data[F_SOCIAL_ID].asString();
    if (data.has(F_MAY_SEND_GIFT))
        _maySendGift = data[F_MAY_SEND_GIFT].asBool();

    if (data[F_CLAN_ID].hasValue() && (!_clanInfo || _clanInfo->id() != data[F_CLAN_ID].asInt())) {
        _clanInfo = make<ClanUserInfoValueObject>();
        _clanInfo->setupFromUser(data);
    }

    _isChatModerator = data["isChatModerator"].asInt() != 0;
    return *this;
}

void UserInfo::setServerId(int serverId) {
    _serverId = serverId;
    _server = ServerId::valueOf(serverId);
}

} // namespace velmora
