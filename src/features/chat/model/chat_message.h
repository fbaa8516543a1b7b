#pragma once

#include "base/json.h"
#include "base/object.h"
#include "features/chat/model/chat_types.h"

namespace velmora {

class PlayerArenaEnemy;
class UserInfo;

/// A member of the game's support staff in the VIP channel.
class SupportMember : public Object {
public:
    static Ref<SupportMember> parse(const Json& data);

    std::string id, avatarUrl, nickname, name, surname, position, about;
};

/// A battle challenge: the challenger's team as an arena enemy, the comment and the battle's kind.
class ChatMessageChallengeData : public Object {
public:
    explicit ChatMessageChallengeData(const Json& data);

    const Ref<PlayerArenaEnemy>& enemy() const { return _enemy; }
    const std::string& text() const { return _text; }
    bool isTitanBattle() const { return _isTitanBattle; }

protected:
    Ref<PlayerArenaEnemy> _enemy;
    std::string _text;
    bool _isTitanBattle = false;
};

/// A posted battle: the opponent, whose record may come later with a history's users.
class ChatMessageReplayData : public Object {
public:
    explicit ChatMessageReplayData(const Json& message);

    const std::string& enemyID() const { return _enemyID; }
    const Ref<UserInfo>& enemy() const { return _enemy; }
    void setEnemy(Ref<UserInfo> enemy) { _enemy = std::move(enemy); }

private:
    std::string _enemyID;
    Ref<UserInfo> _enemy;
};

/// One message of a channel, from the server's message object or from a text that waits to be sent.
class ChatLogMessage : public Object {
public:
    static constexpr std::string_view TYPE_TEXT = "text";
    static constexpr std::string_view TYPE_REPLAY = "replay";
    static constexpr std::string_view TYPE_CHALLENGE = "challenge";
    static constexpr std::string_view TYPE_X100 = "x100";
    static constexpr std::string_view TYPE_HERO = "hero";
    static constexpr std::string_view TYPE_COIN_SUPER = "coinSuper";
    static constexpr std::string_view TYPE_ARTIFACT_CHEST_LU = "artifactChestLU";

    explicit ChatLogMessage(const Json& message);
    /// The local copy of a text in the send queue: id -1, written now by the player.
    static Ref<ChatLogMessage> makeVirtual(const ChatType* chatType, const std::string& text);
    /// Whether the type is one of the four messages about a player's event.
    static bool isEventType(std::string_view messageType);

    /// Null for a channel that is not registered.
    const ChatType* chatType() const { return _chatType; }
    const std::string& text() const { return _text; }
    int id() const { return _id; }
    const std::string& userId() const { return _userId; }
    const std::string& messageType() const { return _messageType; }
    const Json& data() const { return _data; }
    int64_t ctime() const { return _ctime; }
    bool userIsBanned() const { return _userIsBanned; }
    void setBanned() { _userIsBanned = true; }
    /// The user shown as the author; null when unknown.
    const Ref<UserInfo>& initiator() const { return _initiator; }
    void setInitiator(Ref<UserInfo> user) { _initiator = std::move(user); }
    const Ref<ChatMessageChallengeData>& challengeData() const { return _challengeData; }
    const Ref<ChatMessageReplayData>& replayData() const { return _replayData; }
    const std::string& supportMemberId() const { return _supportMemberId; }
    const Ref<SupportMember>& supportMember() const { return _supportMember; }
    void setSupportMember(Ref<SupportMember> member) { _supportMember = std::move(member); }
    bool isVirtualMessage() const { return _isVirtualMessage; }
    bool isEdited() const { return _isEdited; }
    int clanRole() const { return _clanRole; }

private:
    const ChatType* _chatType = nullptr;
    std::string _text;
    int _id = 0;
    std::string _userId;
    std::string _messageType;
    Json _data;
    int64_t _ctime = 0;
    bool _userIsBanned = false;
    Ref<UserInfo> _initiator;
    Ref<ChatMessageChallengeData> _challengeData;
    Ref<ChatMessageReplayData> _replayData;
    std::string _supportMemberId;
    Ref<SupportMember> _supportMember;
    bool _isVirtualMessage = false;
    bool _isEdited = false;
    int _clanRole = 0;
};

/// The first `characters` characters of a text; the whole text for a negative count.
std::string cutToCharacters(const std::string& text, int characters);
/// Cuts a received text to the longest one allowed, marking the cut with "...".
std::string cutChatText(const std::string& text, int maxLength);

} // namespace velmora
