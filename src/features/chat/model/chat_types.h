#pragma once

#include "base/json.h"
#include "base/object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Requirements;

/// An interned name: one instance per entry, so values compare by address and serve as keys.
template <class Tag>
class ChatEnum {
public:
    /// The one instance of the name, made on first use.
    static const ChatEnum* valueOf(std::string_view entry);
    /// The instance if the name is registered; null otherwise, and nothing is registered.
    static const ChatEnum* getItem(std::string_view entry);
    /// In the order of registration.
    static const std::vector<const ChatEnum*>& getItems();

    const std::string& entry() const { return _entry; }
    bool isSame(const ChatEnum* other) const { return this == other; }

    explicit ChatEnum(std::string entry) : _entry(std::move(entry)) {}

private:
    std::string _entry;
};

struct ChatTypeTag;
struct ChatStatusTag;
struct ChatTypingStatusTag;
extern template class ChatEnum<ChatTypeTag>;
extern template class ChatEnum<ChatStatusTag>;
extern template class ChatEnum<ChatTypingStatusTag>;

/// A chat channel; its entry travels as "chatType".
using ChatType = ChatEnum<ChatTypeTag>;
/// A channel's availability; its entry travels as "chatStatus".
using ChatStatus = ChatEnum<ChatStatusTag>;
/// The other side's typing mark.
using ChatTypingStatus = ChatEnum<ChatTypingStatusTag>;

namespace chat_type {
extern const ChatType* const SERVER;
extern const ChatType* const CLAN;
extern const ChatType* const ANNOUNCEMENT;
extern const ChatType* const TRAINING;
extern const ChatType* const VIP;
/// "ChatType{server}".
std::string toString(const ChatType* type);
} // namespace chat_type

namespace chat_status {
extern const ChatStatus* const NONE;
extern const ChatStatus* const AVAILABLE;
extern const ChatStatus* const PROMO;
extern const ChatStatus* const OFF;
} // namespace chat_status

namespace chat_typing {
extern const ChatTypingStatus* const START;
extern const ChatTypingStatus* const STOP;
} // namespace chat_typing

/// The support's working hours, in UTC hours of the day.
struct ChatWorkHours {
    int start = 0;
    int finish = 0;

    /// A range whose start lies above its finish wraps midnight.
    bool contains(int utcHour) const;
};

/// The chat's settings from the rule "chat".
class ChatLib {
public:
    void init(const Json& libData);

    int maxMessageLength = 0;
    /// When these are met the VIP chat may be offered as a promotion.
    Ref<Requirements> promoRequirements;
    /// When these are met the VIP chat is open to the player.
    Ref<Requirements> availableRequirements;
    int repeatedHistoryRequestDelay = 0;
    int rateButtonAvailableTime = 0;
    int rateWindowAvailableTime = 0;
    double stopTypingInterval = 0;
    bool isBeta = false;
    /// Absent: support works at all hours.
    std::optional<ChatWorkHours> workHours;

    static constexpr std::string_view mechanic = "chat";
};

/// The typed rule "chat".
struct ChatRuleValueObject {
    explicit ChatRuleValueObject(const Json& rule);

    Json banDuration;
    uint32_t maxMessageLength = 0;
    uint32_t minMessageLength = 0;
    uint32_t minTimeoutSeconds = 0;
    Json chatSendChallengeType;
    Json chatSendReplayType;
};

} // namespace velmora
