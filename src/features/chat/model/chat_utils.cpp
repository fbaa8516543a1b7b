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
#include <regex>

namespace velmora {

namespace {

std::tm localTime(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

} // namespace

namespace chat_dates {

std::string messageTime(int64_t seconds) {
    const std::tm local = localTime(seconds);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%H:%M   %d-%m-%y", &local));
}

int utcOffsetMinutes(int64_t seconds) {
    return static_cast<int>(-localTime(seconds).tm_gmtoff / 60);
}

} // namespace chat_dates

void ChatUtils::updateClanLog() {
    ChatService& service = core().chat->service();
    const bool inClan = GameModel::player().clan->clan() != nullptr;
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
    const std::optional<double> left = getBanTime(model);
    return left && *left > 0;
}

bool ChatUtils::inBlackList(const UserInfo* user) const {
    return user && core().chat->model().blackList().contains(user->id());
}

bool ChatUtils::checkMessageTimeout() const {
    const std::optional<double> last = core().chat->model().lastMessageTime();
    const int64_t elapsed = last ? serverNow() - static_cast<int64_t>(*last) : 0;
    const uint32_t pause = DataStorage::rule().chatRule->minTimeoutSeconds;
    if (elapsed > static_cast<int64_t>(pause) + 1)
        return true;
    PopupList::instance().message(Translate::translateArgs("UI_POPUP_CHAT_MESSAGE_TIMEOUT", pause));
    return false;
}

std::string ChatUtils::searchLink(const std::string& text) {
    static const std::regex link(R"((?:https?|ftp)://[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]+)+)"
                                 R"((?:[A-Za-z0-9_@.,?^=%&:/~+#-]*[A-Za-z0-9_@?^=%&/~+#-])?)");
    std::smatch found;
    return std::regex_search(text, found, link) ? found.str() : std::string();
}

} // namespace velmora
