/*
 * Parses the server's message objects into the records that the chat keeps, with the parts for
 * challenges, replays and support staff. Texts that wait to be sent take the same path:
 * makeVirtual builds a message object and gives it to the same constructor, so both kinds are cut
 * and filled alike.
 */
#include "features/chat/model/chat_message.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "features/arena/model/player_arena_data.h"
#include "features/chat/model/chat_manager.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"

namespace velmora {

Ref<SupportMember> SupportMember::parse(const Json& data) {
    auto member = make<SupportMember>();
    member->id = data["id"].asString();
    member->avatarUrl = data["avatarUrl"].asString();
    member->nickname = data["nickname"].asString();
    member->name = data["name"].asString();
    member->surname = data["surname"].asString();
    member->position = data["position"].asString();
    member->about = data["about"].asString();
    return member;
}

ChatMessageChallengeData::ChatMessageChallengeData(const Json& data)
    : _enemy(make<PlayerArenaEnemy>(data)),
      _text(data["text"].asString()),
      _isTitanBattle(data["type"].asString() == "titan") {}

ChatMessageReplayData::ChatMessageReplayData(const Json& message)
    : _enemyID(message["data"]["enemyId"].asString()) {
    // The opponent is looked up by id among the message's own users. If it is not there, _enemy
    // stays null until setEnemy is called.
    if (const Json user = message["users"][_enemyID]; user.isObject())
        _enemy = make<UserInfo>(user);
}

std::string cutToCharacters(const std::string& text, int characters) {
    // Counts code points, not bytes, so a cut never splits a UTF-8 sequence: "héllo" cut to 2
    // gives "hé", which is three bytes.
    const std::u32string codePoints = decodeUtf8(text);
    if (characters < 0 || codePoints.size() <= static_cast<size_t>(characters))
        return text;
    return encodeUtf8(std::u32string_view(codePoints).substr(0, static_cast<size_t>(characters)));
}

std::string cutChatText(const std::string& text, int maxLength) {
    if (maxLength < 0 || utf8Length(text) <= static_cast<size_t>(maxLength))
        return text;
    // The dots come on top of the limit: "abcdef" with a limit of 4 becomes "abcd...", seven
    // characters. A text of exactly the limit is left whole.
    return cutToCharacters(text, maxLength) + "...";
}

ChatLogMessage::ChatLogMessage(const Json& message)
    : _chatType(ChatType::getItem(message["chatType"].asString())),
      _text(cutChatText(message["data"]["text"].asString(), core().chat->lib().maxMessageLength)),
      _id(message["id"].asInt()),
      _userId(message["userId"].asString()),
      _messageType(message["messageType"].asString()),
      _data(message["data"]),
      _ctime(message["ctime"].asInt64()),
      _isVirtualMessage(message["virtualMessage"].asBool()),
      _isEdited(message["isEdited"].asBool()),
      _clanRole(message["data"]["clanRole"].asInt()) {
    // The user sent with the message comes first; failing that, the player's own info is used for
    // their own messages. The check for an empty id keeps a message without an author from
    // matching a player whose id is still empty. Otherwise the author stays null.
    if (const Json user = message["user"]; user.isObject())
        _initiator = make<UserInfo>(user);
    else if (!_userId.empty() && _userId == GameModel::player().id())
        _initiator = GameModel::player().getUserInfo();
    if (const std::string manager = message["managerId"].asString(); !manager.empty())
        _supportMemberId = manager;
    if (const Json manager = message["manager"]; manager.isObject())
        _supportMember = SupportMember::parse(manager);
    if (_messageType == TYPE_CHALLENGE)
        _challengeData = make<ChatMessageChallengeData>(_data);
    else if (_messageType == TYPE_REPLAY)
        _replayData = make<ChatMessageReplayData>(message);
}

// No "user" is given: the constructor finds the author by comparing the id with the player's own.
Ref<ChatLogMessage> ChatLogMessage::makeVirtual(const ChatType* chatType, const std::string& text) {
    return make<ChatLogMessage>(Json::object({{"chatType", chatType->entry()},
                                              {"userId", GameModel::player().id()},
                                              {"messageType", TYPE_TEXT},
                                              {"data", Json::object({{"text", text}})},
                                              {"ctime", serverNow()},
                                              {"virtualMessage", true},
                                              {"id", -1}}));
}

bool ChatLogMessage::isEventType(std::string_view messageType) {
    return messageType == TYPE_HERO || messageType == TYPE_X100 || messageType == TYPE_COIN_SUPER ||
           messageType == TYPE_ARTIFACT_CHEST_LU;
}

} // namespace velmora
