#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_types.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_challenge.h"
#include "features/chat/ui/chat_popup.h"
#include "features/chat/ui/chat_user_card.h"
#include "features/chat/ui/chat_vip.h"
#include "features/chat/ui/send_replay_popup.h"
#include "features/clan/model/clan_rules.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_base.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

#include <algorithm>

namespace velmora::test {
namespace {

void openChat(const ChatType* tab) {
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, {}, ChatPopupData{tab, {}});
}

/// The newest message of a channel, as the sandbox's history gave it.
Ref<ChatLogMessage> newest(const ChatType* type, std::string_view messageType = {}) {
    const auto& log = core().chat->model().getModel(type).log();
    for (auto message = log.rbegin(); message != log.rend(); ++message)
        if (messageType.empty() || (*message)->messageType() == messageType)
            return *message;
    return nullptr;
}

GALLERY(chat, clan) {
    openChat(chat_type::CLAN);
}

// A plain member finds no edit button on the news, and reads who may change them.
ARRANGED_GALLERY(chat, clan_member) {
    arrange([](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_MEMBER); });
    openChat(chat_type::CLAN);
}

// Pictographs in their own colours among the letters, and a script that only a fallback font of the machine
// has.
GALLERY(chat, pictographs) {
    for (const char* text : {"Tower cleared at last 🎉🔥🔥",
                             "Thanks for the titan spheres ❤️👍 see you at the war ⚔️", "გამარჯობა! 😀"}) {
        core().chat->service().action_send(text, chat_type::CLAN);
        // The server takes one text in a while.
        wait(DataStorage::rule().chatRule->minTimeoutSeconds * 1000 + 1000);
        settle();
    }
    openChat(chat_type::CLAN);
}

// Pictographs of several characters drawn as one, a skin tone, a family, flags and keycaps, and lines written
// from the right, with the Arabic letters joined and lam and alef drawn as one.
GALLERY(chat, sequences) {
    const char* sequences = "GG 👍🏽👍🏿 family 👨‍👩‍👧‍👦 "
                            "🇫🇷🇯🇵 keys 1️⃣2️⃣ 🏳️‍🌈";
    const char* arabic = "السلام عليكم! نلتقي في الحرب 3 مرات";
    const char* hebrew = "שלום חברים, נתראה ב-9 🎉 Ready? مرحبا";
    for (const char* text : {sequences, arabic, hebrew}) {
        core().chat->service().action_send(text, chat_type::CLAN);
        wait(DataStorage::rule().chatRule->minTimeoutSeconds * 1000 + 1000);
        settle();
    }
    openChat(chat_type::CLAN);
}

GALLERY(chat, server) {
    allowTruncation("tf_header");
    openChat(chat_type::SERVER);
}

GALLERY(chat, announcement) {
    openChat(chat_type::ANNOUNCEMENT);
}

GALLERY(chat, training) {
    openChat(chat_type::TRAINING);
}

GALLERY(chat, vip) {
    openChat(chat_type::VIP);
}

ARRANGED_GALLERY(chat, vip_promo) {
    arrange([](sandbox::Call& call) { call.player.set("vipPoints", 120); });
    openChat(chat_type::VIP);
    rest();
    // The tab comes once the server has told the status.
    tapText("VIP assistant");
}

ARRANGED_GALLERY(chat, vip_after_hours) {
    // Support works in the evening only, across midnight.
    server().content().addSplit(
        Json::parse(R"({"rule": {"chat": {"vipChat": {"workHours": {"start": 20, "finish": 4}}}}})"));
    arrange([](sandbox::Call&) {});
    // What support wrote has been read, so the hours decide.
    ChatModel& vip = core().chat->model().getModel(chat_type::VIP);
    vip.setLastReadMessageId(vip.lastReceivedMessageId());
    openChat(chat_type::VIP);
}

// Support has just answered, so the star to rate it stands inside the input's end.
GALLERY(chat, vip_answered) {
    core().commandManager->chat->chatSendText("Where is the tower?", chat_type::VIP);
    settle();
    openChat(chat_type::VIP);
}

GALLERY(chat, vip_rate) {
    make<VipChatRatePopup>(core().chat->model().getModel(chat_type::VIP).lastSupportMessage())->open();
}

ARRANGED_GALLERY(chat, user_card) {
    // A moderator's card of a clanmate, with the bans.
    arrange([](sandbox::Call& call) { call.player.set("flags", call.player["flags"].asInt() | 2); });
    make<ChatUserInfoPopUpMediator>(
        player(), core().chat->model().getModel(chat_type::CLAN).log().front()->initiator(), true)
        ->open();
}

// A clanmate's messages hidden from his card: the notice stands under the chat's own name for the list.
GALLERY(chat, hidden_player) {
    make<ChatUserInfoPopUpMediator>(
        player(), core().chat->model().getModel(chat_type::CLAN).log().front()->initiator(), true)
        ->open();
    tap("button_black_list");
}

GALLERY(chat, black_list) {
    openChat(chat_type::SERVER);
    rest();
    // Two who wrote on the server.
    const auto& log = core().chat->model().getModel(chat_type::SERVER).log();
    for (const std::string& id : {log.front()->initiator()->id(), log.back()->initiator()->id()})
        complete(sendCommand<CommandChatBlackListAdd>(id));
    tap("button_hidden_players");
}

GALLERY(chat, black_list_empty) {
    openChat(chat_type::SERVER);
    tap("button_hidden_players");
}

// A player without titans who takes up a titan challenge is told so, as he is when he offers one.
ARRANGED_GALLERY(chat, no_titans_to_accept) {
    arrange([](sandbox::Call& call) { call.player.set("titans", Json::object()); });
    openChat(chat_type::TRAINING);
    rest();
    const auto& log = core().chat->model().getModel(chat_type::TRAINING).log();
    const auto titans = std::ranges::find_if(log, [](const Ref<ChatLogMessage>& message) {
        return message->challengeData() && message->challengeData()->isTitanBattle();
    });
    ASSERT_NE(titans, log.end());
    const std::string accept = concat("chat_row_", (*titans)->id(), "/button_accept");
    tap(accept);
}

GALLERY(chat, challenge_type) {
    openPopup<ChatChallengeTypeSelectPopup>({});
}

GALLERY(chat, send_challenge) {
    view().navigator->navigateTo(SendChallengePopup::WINDOW_NAME, {}, ChallengePopupData{{1, 2, 3}, false});
}

GALLERY(chat, send_replay) {
    const Ref<ChatLogMessage> replay = newest(chat_type::TRAINING, ChatLogMessage::TYPE_REPLAY);
    make<SendReplayPopUpMediator>(player(), replay->data()["replayId"].asString())->open();
}

} // namespace
} // namespace velmora::test
