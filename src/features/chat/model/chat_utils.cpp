/*
 * Gives the chat core and its windows shared helpers for times, bans, the blacklist, the posting
 * pause and links. The state they ask about lives in the chat models and the player's data, and
 * times are measured against serverNow. updateClanLog is the one that changes anything: it reloads
 * or empties the clan's channels through ChatService. Link search is a small hand-written scanner
 * that tries linkAt at each position of a text.
 */
#include "features/chat/model/chat_utils.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chats_model.h"
#include "features/clan/model/player_clan.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/popups/popup_list.h"

#include <ctime>
#include <string_view>

namespace velmora {

namespace {

std::tm localTime(int64_t seconds) {
    // localtime_r fills the caller's own struct, so two results can be compared without one
    // overwriting the other.
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

} // namespace

namespace chat_dates {

std::string messageTime(int64_t seconds) {
    return concat(DateFormatter::HHMM(seconds), "   ", DateFormatter::DDMMYY(seconds));
}

int utcOffsetMinutes(int64_t seconds) {
    // tm_gmtoff counts seconds east of UTC, hence the sign: at UTC+3 it is 10800 and the result is
    // -180. It is taken for the given moment, so daylight saving is included.
    return static_cast<int>(-localTime(seconds).tm_gmtoff / 60);
}

} // namespace chat_dates

void ChatUtils::updateClanLog() {
    ChatService& service = core().chat->service();
    const bool inClan = GameModel::player().clan->clan() != nullptr;
    // The cast to void gives both branches of the conditional the same type, since clearLog
    // returns nothing.
    for (const ChatType* chatType : {chat_type::CLAN, chat_type::ANNOUNCEMENT, chat_type::TRAINING})
        inClan ? (void)service.chatGetAll(chatType) : service.clearLog(chatType);
}

std::string ChatUtils::formatTime(int64_t seconds) const {
    return localTime(seconds).tm_mday == localTime(serverNow()).tm_mday ? DateFormatter::HHMM(seconds)
                                                                        : DateFormatter::DDMMYYYY(seconds);
}

std::optional<double> ChatUtils::getBanTime(const ChatModel& model) const {
    if (!model.banUntil())
        return std::nullopt;
    return *model.banUntil() - static_cast<double>(serverNow());
}

bool ChatUtils::isBanned(const ChatModel& model) const {
    // A ban ends at the very second it names: 0 seconds left is no longer banned.
    const std::optional<double> left = getBanTime(model);
    return left && *left > 0;
}

bool ChatUtils::inBlackList(const UserInfo* user) const {
    // A message without an author passes null here and counts as not blacklisted.
    return user && core().chat->model().blackList().contains(user->id());
}

bool ChatUtils::checkMessageTimeout() const {
    const uint32_t pause = DataStorage::rule().chatRule->minTimeoutSeconds;
    // Uses the same limit as ChatService::action_send, one second beyond the rule's pause.
    if (core().chat->model().secondsSinceLastMessage() > static_cast<int64_t>(pause) + 1)
        return true;
    PopupList::instance().message(Translate::translateArgs("UI_POPUP_CHAT_MESSAGE_TIMEOUT", pause));
    return false;
}

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

/// What may end a link's tail; a full stop, a comma or a colon may only stand inside it.
bool endsLink(char c) {
    return isNameChar(c) || std::string_view("@?^=%&/~+#").find(c) != std::string_view::npos;
}

bool inLink(char c) {
    return endsLink(c) || c == '.' || c == ',' || c == ':';
}

/// The length of the link that starts at `start`, or 0: a scheme, a host of two or more dotted names, and the
/// longest tail that ends in one of `endsLink`'s characters.
size_t linkAt(std::string_view text, size_t start) {
    size_t at = start;
    // The schemes cannot be mistaken for one another, as each is matched up to its slashes; their
    // order does not matter.
    for (std::string_view scheme : {"http://", "https://", "ftp://"})
        if (text.substr(start).starts_with(scheme)) {
            at += scheme.size();
            break;
        }
    if (at == start)
        return 0;
    const auto nameEnd = [&](size_t from) {
        while (from < text.size() && isNameChar(text[from]))
            ++from;
        return from;
    };
    const size_t hostStart = at;
    at = nameEnd(at);
    if (at == hostStart)
        return 0;
    bool dotted = false;
    // A dot belongs to the host only when a name follows it, so a full stop after the host is left
    // out.
    while (at + 1 < text.size() && text[at] == '.' && isNameChar(text[at + 1])) {
        at = nameEnd(at + 1);
        dotted = true;
    }
    if (!dotted)
        return 0;
    // The scan runs on over dots, commas and colons, but the end moves just past characters that
    // may close a link. For a host followed by "/c.," four characters are scanned and the link
    // ends after the c.
    size_t end = at;
    for (; at < text.size() && inLink(text[at]); ++at)
        if (endsLink(text[at]))
            end = at + 1;
    return end - start;
}

} // namespace

std::string ChatUtils::searchLink(const std::string& text) {
    // Tries each position from the left, so a link is found even when it is glued to the word
    // before it.
    for (size_t start = 0; start < text.size(); ++start)
        if (const size_t length = linkAt(text, start))
            return text.substr(start, length);
    return {};
}

} // namespace velmora
