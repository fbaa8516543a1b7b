/*
 * Interns the chat's names and reads its settings from the rule data. Each tag has a registry of
 * its own, where valueOf adds a missing name and getItem just looks, so pointers can be compared
 * in place of strings. The constants register their names during static initialization, which puts
 * the known channels into getItems before ChatsModel::init walks them.
 */
#include "features/chat/model/chat_types.h"

#include "base/strings.h"
#include "game/core/game_core.h"
#include "game/requirements/requirements.h"

#include <map>
#include <memory>

namespace velmora {

namespace {

template <class Tag>
struct Registry {
    // The map owns the values through pointers, so their addresses hold while it grows; inOrder
    // borrows them. The transparent comparison lets a string_view be looked up without building a
    // string.
    std::map<std::string, std::unique_ptr<ChatEnum<Tag>>, std::less<>> byEntry;
    std::vector<const ChatEnum<Tag>*> inOrder;
};

// Instances live for the process: they are names, and a later login sees the same channels.
template <class Tag>
Registry<Tag>& registry() {
    // Built on first use, so a constant's initializer can register a name whatever the order of
    // static initialization.
    static Registry<Tag> instance;
    return instance;
}

} // namespace

template <class Tag>
const ChatEnum<Tag>* ChatEnum<Tag>::valueOf(std::string_view entry) {
    if (const ChatEnum* found = getItem(entry))
        return found;
    Registry<Tag>& names = registry<Tag>();
    auto made = std::make_unique<ChatEnum>(std::string(entry));
    // Taken before the move below, which leaves the owner empty.
    const ChatEnum* value = made.get();
    names.byEntry.emplace(std::string(entry), std::move(made));
    names.inOrder.push_back(value);
    return value;
}

template <class Tag>
const ChatEnum<Tag>* ChatEnum<Tag>::getItem(std::string_view entry) {
    const Registry<Tag>& names = registry<Tag>();
    const auto found = names.byEntry.find(entry);
    return found == names.byEntry.end() ? nullptr : found->second.get();
}

template <class Tag>
const std::vector<const ChatEnum<Tag>*>& ChatEnum<Tag>::getItems() {
    return registry<Tag>().inOrder;
}

// The template's bodies live here and the header declares these instances extern, so a new tag
// needs a line in both places to link.
template class ChatEnum<ChatTypeTag>;
template class ChatEnum<ChatStatusTag>;
template class ChatEnum<ChatTypingStatusTag>;

namespace chat_type {
// The order of these lines is the order in which getItems returns the channels.
const ChatType* const SERVER = ChatType::valueOf("server");
const ChatType* const CLAN = ChatType::valueOf("clan");
const ChatType* const ANNOUNCEMENT = ChatType::valueOf("announcement");
const ChatType* const TRAINING = ChatType::valueOf("training");
const ChatType* const VIP = ChatType::valueOf("vip");

std::string toString(const ChatType* type) {
    return concat("ChatType{", type->entry(), "}");
}
} // namespace chat_type

namespace chat_status {
const ChatStatus* const NONE = ChatStatus::valueOf("none");
const ChatStatus* const AVAILABLE = ChatStatus::valueOf("available");
const ChatStatus* const PROMO = ChatStatus::valueOf("promo");
const ChatStatus* const OFF = ChatStatus::valueOf("off");
} // namespace chat_status

namespace chat_typing {
const ChatTypingStatus* const START = ChatTypingStatus::valueOf("start");
const ChatTypingStatus* const STOP = ChatTypingStatus::valueOf("stop");
} // namespace chat_typing

bool ChatWorkHours::contains(int utcHour) const {
    // The start is included and the finish is not: 9 to 18 holds 9 and 17 but not 18. Equal hours
    // give an empty range.
    if (start <= finish)
        return utcHour >= start && utcHour < finish;
    // Past midnight either side will do: 22 to 6 holds 23 and 5, but neither 6 nor 12.
    return utcHour >= start || utcHour < finish;
}

// The requirements service must exist by now, as it parses both conditions.
void ChatLib::init(const Json& libData) {
    const Json rule = libData["rule"]["chat"];
    const Json vip = rule["vipChat"];
    promoRequirements = core().requirements->parse(vip["promo"]);
    availableRequirements = core().requirements->parse(vip["available"]);
    maxMessageLength = rule["maxMessageLength"].asInt();
    repeatedHistoryRequestDelay = rule["repeatedHistoryRequestDelay"].asInt();
    rateButtonAvailableTime = vip["rateButtonAvailableTime"].asInt();
    rateWindowAvailableTime = vip["rateWindowAvailableTime"].asInt();
    stopTypingInterval = vip["stopTypingInterval"].asNumber();
    isBeta = vip["isBeta"].asBool();
    // Hours missing from the data clear those of an earlier init, so support counts as working all
    // day again.
    if (const Json hours = vip["workHours"]; hours.isObject())
        workHours = ChatWorkHours{hours["start"].asInt(), hours["finish"].asInt()};
    else
        workHours.reset();
}

ChatRuleValueObject::ChatRuleValueObject(const Json& rule)
    : banDuration(rule["banDuration"].clone()),
      maxMessageLength(rule["maxMessageLength"].asUint()),
      minMessageLength(rule["minMessageLength"].asUint()),
      minTimeoutSeconds(rule["minTimeoutSeconds"].asUint()),
      chatSendChallengeType(rule["chatSendChallengeType"].clone()),
      chatSendReplayType(rule["chatSendReplayType"].clone()) {}

} // namespace velmora
