#include "base/scheduler.h"
#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_types.h"
#include "features/chat/model/chat_utils.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_content.h"
#include "features/chat/ui/chat_markers.h"
#include "features/chat/ui/chat_popup.h"
#include "features/chat/ui/chat_tabs.h"
#include "features/chat/ui/chat_user_card.h"
#include "features/chat/ui/chat_vip.h"
#include "features/chat/ui/send_replay_popup.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/text/clip_input.h"
#include "platform/application.h"

#include "sandbox/clans.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

class ChatWindows : public GameTest {
protected:
    void openTheChat() {
        view().navigator->navigateTo(ChatPopup::WINDOW_NAME);
        rest();
    }

    ChatModel& channel(const ChatType* type) const { return core().chat->model().getModel(type); }
    /// Whether the tab, counted from the top, shows its marker.
    static bool marked(int tab) {
        Sprite* strip = find("tab_layout_container")->asSprite();
        Sprite* button = strip->getChildAt(tab)->asSprite();
        const DisplayObject* marker = button ? button->getChildByName("marker_icon") : nullptr;
        return marker && marker->visible();
    }
    /// A tab of no window, with only the place of its dot, hidden.
    static Ref<GuiClipNestedContainer> bareTab(const Ref<Sprite>& dot) {
        auto tab = make<GuiClipNestedContainer>();
        dot->setName("marker_icon");
        dot->setVisible(false);
        tab->container()->addChild(dot);
        return tab;
    }
};

TEST_F(ChatWindows, TheSandboxChecksRightsRolesAndLimitsWhateverTheClientSends) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("clanRole", sandbox::MEMBER); });
    const std::pair<const char*, Json> refused[] = {
        {"chatBan", Json::object({{"id", "910001"}, {"banId", 0}})},
        {"chatSendText", Json::object({{"chatType", "announcement"}, {"text", "Only leaders write here"}})},
        {"chatSendText", Json::object({{"chatType", "clan"}, {"text", std::string(201, 'x')}})},
        {"chatSendText", Json::object({{"chatType", "clan"}, {"text", "\n\t \r\n"}})},
        // The chat's inputs hold one line: a forged break or escape reached every clanmate's screen.
        {"chatSendText", Json::object({{"chatType", "clan"}, {"text", "Two\nlines"}})},
        {"chatSendText", Json::object({{"chatType", "clan"}, {"text", "\x1b[2JWiped"}})},
        {"chatSendText", Json::object({{"chatType", "guild"}, {"text", "No such channel"}})},
        {"chatAcceptChallenge", Json::object({{"messageId", 999}, {"heroes", Json::array({1})}})},
    };
    for (const auto& [name, args] : refused)
        EXPECT_NE(anyRefusal(name, args), "") << name << " " << args.dump();
    // The veteran's hero 3 has fallen in the clan dungeon, and the challenge's team greys him out.
    const auto challenge = [](int third) {
        return Json::object({{"chatType", "training"},
                             {"type", "hero"},
                             {"heroes", Json::array({1, 2, third})},
                             {"text", "Who dares?"}});
    };
    EXPECT_EQ(refusal("chatSendChallenge", challenge(3)), "NotAvailable");
    EXPECT_EQ(refusal("chatSendChallenge", challenge(4)), "");

    // Below the challenges' team level, which the training tab asks, a clanmate's challenge is not fought.
    Json accept;
    int level = 0;
    onServer([&](sandbox::Call& call) {
        level = call.player["level"].asInt();
        call.player.set("level", 10);
        const Json training = call.document("chat", "training_" + call.player["clanId"].asString());
        for (const Json& message : training["messages"].items())
            if (message["data"]["type"] == "hero" && message["userId"].asString() != call.userId())
                accept = Json::object({{"messageId", message["id"]}, {"heroes", Json::array({1, 2, 4})}});
    });
    EXPECT_EQ(refusal("chatAcceptChallenge", accept), "NotAvailable");
    onServer([&](sandbox::Call& call) { call.player.set("level", level); });
}

// The chat's settings go back as "chatGetInfo" gave them, key by key; the sandbox kept whatever else a call
// named, of any size, and handed it back at every login.
TEST_F(ChatWindows, TheChatTakesBackOnlyTheSettingsThatItGave) {
    login(Profile::Veteran);
    ASSERT_TRUE(serverPlayer()["chat"]["settings"]["showEvents"].isBool());
    EXPECT_EQ(refusal("chatSetSettings", Json::object({{"notes", std::string(100000, 'x')}})),
              "InvalidArgument");
    EXPECT_EQ(refusal("chatSetSettings", Json::object({{"showEvents", "no"}})), "InvalidArgument");
    EXPECT_EQ(refusal("chatSetSettings", Json::object({{"showEvents", false}})), "");
    EXPECT_EQ(refusal("chatSetSettings", Json::object()), "");
}

TEST_F(ChatWindows, ACommentTooLongForTheReplayStaysInItsWindow) {
    login(Profile::Veteran);
    Scheduler::instance().skip(60 * 1000);
    const auto& log = channel(chat_type::TRAINING).log();
    const auto replay = std::ranges::find_if(
        log, [](const auto& message) { return message->messageType() == ChatLogMessage::TYPE_REPLAY; });
    ASSERT_NE(replay, log.end());
    const auto window = make<SendReplayPopUpMediator>(player(), (*replay)->data()["replayId"].asString());
    window->open();
    rest();
    const int longest = static_cast<int>(DataStorage::rule().chatRule->maxMessageLength);

    window->sendReplay(std::string(static_cast<size_t>(longest) + 1, 'x'));
    rest();
    EXPECT_FALSE(window->disposed());
    EXPECT_TRUE(network().calls("chatSendReplay").empty());

    window->sendReplay(std::string(static_cast<size_t>(longest), 'x'));
    rest();
    EXPECT_TRUE(window->disposed());
    EXPECT_EQ(network().calls("chatSendReplay").size(), 1u);
}

// A newcomer has no community links under the welcome, and the list rises into their band.
TEST_F(ChatWindows, WithoutLinksTheServerChatsListStandsUnderTheWelcome) {
    login(Profile::New);
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, {}, ChatPopupData{chat_type::SERVER, {}});
    rest();
    EXPECT_FALSE(isShown("link_layout"));
    const Rect welcome = element("title_tf").getBounds(nullptr);
    const Rect list = element("chat_list_message").getBounds(nullptr);
    const Rect input = element("message_bg").getBounds(nullptr);
    EXPECT_LT(list.y - welcome.bottom(), 40);
    EXPECT_LE(list.bottom(), input.y);
    EXPECT_GT(list.bottom(), input.y - 30) << "the list keeps its foot";
}

TEST_F(ChatWindows, ANewcomerIsBelowTheServerChatsLevelInNoClanAndWithoutTheVipChat) {
    login(Profile::New);
    EXPECT_EQ(refusal("chatSendText", Json::object({{"chatType", "server"}, {"text", "Hello there"}})),
              "NotAvailable");
    EXPECT_EQ(refusal("guildMasterChatSubscribe", Json::object({{"subscribed", true}})), "NotAvailable");
    EXPECT_EQ(refusal("chatSendMark", Json::object({{"mark", 5}, {"supportMemberId", "m1"}, {"ts", 0}})),
              "NotAvailable");
}

TEST_F(ChatWindows, ATabsMarkerGoesASecondAfterItsChannelIsRead) {
    login(Profile::Veteran);
    openTheChat();
    wait(1100);
    EXPECT_FALSE(marked(1)) << "the shown tab's marker goes once its channel and news are read";
    ASSERT_TRUE(marked(3));
    tapText("Training");
    wait(500);
    EXPECT_TRUE(marked(3));
    wait(700);
    EXPECT_FALSE(marked(3));
    EXPECT_FALSE(channel(chat_type::TRAINING).haveNewMessage());
}

// The window switches off the rule of the tab it shows: that raises no dot, and one that is up waits for the
// channel to be read.
TEST_F(ChatWindows, ASwitchedOffTabKeepsItsDotUntilItsChannelIsRead) {
    login(Profile::Veteran);
    ChatModel& room = channel(chat_type::TRAINING);
    room.setLastReceivedMessageId(room.lastReadMessageId() + 1);
    room.checkHaveUnreadMessage();
    const auto dot = make<Sprite>();
    const auto tab = bareTab(dot);
    const auto rule = make<ChatTabNotifyIconController>();
    rule->setChatType(chat_type::TRAINING);
    rule->setTarget(tab.get());
    ASSERT_TRUE(dot->visible());
    rule->setEnabled(false);
    wait(1100);
    EXPECT_TRUE(dot->visible()) << "its channel is still unread";
    room.setLastReadMessageId(room.lastReceivedMessageId());
    wait(500);
    EXPECT_TRUE(dot->visible());
    wait(600);
    EXPECT_FALSE(dot->visible());
    room.setLastReceivedMessageId(room.lastReadMessageId() + 1);
    room.checkHaveUnreadMessage();
    EXPECT_FALSE(dot->visible()) << "a switched-off tab raises none";
    rule->dispose();
}

// Made while the player had no clan, the clan tab's rule does not follow the news of the clan he joins, yet
// counts them each time its channel makes it look again.
TEST_F(ChatWindows, TheClanTabCountsTheNewsOfAClanJoinedSinceItsRuleWasMade) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 20); });
    const auto dot = make<Sprite>();
    const auto tab = bareTab(dot);
    const auto rule = make<ClanChatNotifyIconController>();
    rule->setChatType(chat_type::CLAN);
    rule->setTarget(tab.get());

    int clan = 0;
    onServer([&](sandbox::Call& call) { clan = sandbox::clanTitled(call, "Open Hearth")["id"].asInt(); });
    ASSERT_TRUE(complete(core().commandManager->clan->clanJoin(clan))->isSucceeded());
    player().clan->clan()->setNews("The hall is open tonight");
    ChatModel& room = channel(chat_type::CLAN);
    room.setLastReceivedMessageId(room.lastReadMessageId() + 1);
    room.checkHaveUnreadMessage();
    ASSERT_TRUE(dot->visible());
    room.setLastReadMessageId(room.lastReceivedMessageId());
    wait(1100);
    EXPECT_TRUE(dot->visible()) << "the news of the clan joined since keep the dot";
    rule->dispose();
}

// The clan town's chat button tells of the VIP chat's preview until its tab is opened, and the server chat's
// messages never light it.
TEST_F(ChatWindows, TheTownsChatButtonAnnouncesTheVipPreviewUntilItsTabIsOpenedButNotTheServerChat) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("vipPoints", 10); });
    for (const ChatType* type :
         {chat_type::SERVER, chat_type::CLAN, chat_type::ANNOUNCEMENT, chat_type::TRAINING, chat_type::VIP})
        channel(type).setLastReadMessageId(channel(type).lastReceivedMessageId());
    ASSERT_EQ(channel(chat_type::VIP).status(), chat_status::PROMO);
    const auto button = make<ChatNotifyIconController>();
    EXPECT_TRUE(button->state().value()) << "the preview is new to the player";

    view().navigator->navigateTo(ChatPopup::WINDOW_NAME_VIP);
    rest();
    ASSERT_TRUE(isShown("promoState"));
    ChatModel& server = channel(chat_type::SERVER);
    server.setLastReceivedMessageId(server.lastReadMessageId() + 1);
    server.checkHaveUnreadMessage();
    EXPECT_FALSE(button->state().value()) << "the preview has been seen, and the server chat does not count";
    button->dispose();
}

TEST_F(ChatWindows, ARefusedIdOnTheBlackListSendsNothingAndSaysNothing) {
    login(Profile::Veteran);
    make<ChatUserInfoPopUpMediator>(player(),
                                    make<UserInfo>(Json::object({{"id", "guest"}, {"name", "Guest"}})), false)
        ->open();
    rest();
    tap("button_black_list");
    rest();
    EXPECT_TRUE(network().calls("chatBlackListAdd").empty());
    EXPECT_NE(topWindowName(), "message_popup");
}

// An author's record is as the history had him: one who has joined the player's clan since, or left it, is
// shown as the clan's own members list has him.
TEST_F(ChatWindows, TheCardOfAClanmateWhoJoinedOrLeftSinceTheHistoryShowsWhereHeIsNow) {
    login(Profile::Veteran);
    const ClanPrivateInfoValueObject& clan = *player().clan->clan();
    const std::string member = clan.members().front()->id() == player().id() ? clan.members().back()->id()
                                                                             : clan.members().front()->id();
    const std::string ownClan = toText(clan.id());
    const std::tuple<const char*, Json, std::string> cases[] = {
        {"joined since", Json::object({{"id", member}, {"name", "Newcomer"}}), "Clan: " + clan.title()},
        {"left since", Json::object({{"id", "4242"}, {"name", "Leaver"}, {"clanId", ownClan}}),
         "Not in a clan"},
    };
    for (const auto& [what, record, shown] : cases) {
        make<ChatUserInfoPopUpMediator>(player(), make<UserInfo>(record), false)->open();
        settle();
        rest();
        EXPECT_EQ(text("tf_clan"), shown) << what;
        pressBack();
    }
}

TEST_F(ChatWindows, BroughtBackWhileSupportHasWrittenTheClientOpensTheVipTab) {
    login(Profile::Veteran);
    ASSERT_TRUE(channel(chat_type::VIP).haveNewMessage());
    Application::instance().signal_invoke.dispatch({});
    rest();
    ASSERT_NE(topWindow<ChatPopup>(), nullptr);
    EXPECT_EQ(topWindow<ChatPopup>()->selectedTab(), chat_type::VIP);
    EXPECT_FALSE(channel(chat_type::VIP).haveNewMessage());
}

TEST_F(ChatWindows, StarsRateUpToATappedOneAndBackToTheOneBeforeALitOne) {
    login(Profile::Veteran);
    auto rating = make<VipChatRatePopup>(channel(chat_type::VIP).lastSupportMessage());
    rating->open();
    rest();
    const std::pair<const char*, int> taps[] = {
        {"star_button$2", 2}, {"star_button$2", 1}, {"star_button$0", -1}};
    for (const auto& [star, selected] : taps) {
        tap(star);
        EXPECT_EQ(rating->selected(), selected) << star;
    }
    tap("button_confirm");
    rest();
    ASSERT_EQ(network().calls("chatSendMark").size(), 1u);
    EXPECT_EQ(network().calls("chatSendMark")[0]["mark"].asInt(), 0);
}

TEST_F(ChatWindows, OutsideTheHoursTheNoticeGivesThemOnTheDevicesClock) {
    // Support works 9 to 18 UTC; the client starts at 8 UTC, on a device three hours east.
    server().content().addSplit(
        Json::parse(R"({"rule": {"chat": {"vipChat": {"workHours": {"start": 9, "finish": 18}}}}})"));
    setenv("TZ", "Etc/GMT-3", 1);
    tzset();
    login(Profile::Veteran);
    ChatModel& vip = channel(chat_type::VIP);
    vip.setLastReadMessageId(vip.lastReceivedMessageId());
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME_VIP);
    rest();
    const std::string notice = text("notAvailableState/tf_description");
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_NE(notice.find("12:00 to 21:00"), std::string::npos) << notice;
}

// Unread messages open the conversation outside the hours too; nobody would answer there, so it takes no text
// and its prompt gives the hours.
TEST_F(ChatWindows, OutsideTheHoursTheConversationTakesNoText) {
    // Support works 9 to 18 UTC; the client starts at 8 UTC.
    server().content().addSplit(
        Json::parse(R"({"rule": {"chat": {"vipChat": {"workHours": {"start": 9, "finish": 18}}}}})"));
    login(Profile::Veteran);
    ASSERT_TRUE(channel(chat_type::VIP).haveNewMessage());
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME_VIP);
    rest();
    const auto& input = bound<ClipInput>("availableState/tf_message_input");
    EXPECT_FALSE(input.isEditable());
    EXPECT_NE(input.prompt().find("from 09:00 to 18:00"), std::string::npos) << input.prompt();
}

// The tab waits for the conversation's VIP level while it shows the promotion; reached, the level answers
// each later wait at once, and the tab must not keep choosing again.
TEST_F(ChatWindows, TheVipTabOutlivesReachingTheConversationsLevel) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.set("vipPoints", 10); });
    ChatModel& vip = channel(chat_type::VIP);
    vip.setLastReadMessageId(vip.lastReceivedMessageId());
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME_VIP);
    rest();
    ASSERT_TRUE(isShown("promoState"));

    onServer([](sandbox::Call& call) { call.player.set("vipPoints", 1000); });
    player().takeReward(RewardData(Json::object({{"vipPoints", 990}})));
    rest();
    EXPECT_EQ(topWindow<ChatPopup>()->selectedTab(), chat_type::VIP);
}

// A window that came by itself over the chat while the player typed left the chat's field without the
// keyboard once it closed.
TEST_F(ChatWindows, TheFieldHasTheKeyboardAgainAfterAWindowThatCameOverIt) {
    login(Profile::Veteran);
    openTheChat();
    tap("tf_message_input");
    const WeakRef<TextInput> field = TextInput::focused();
    ASSERT_TRUE(field);
    typeText("hel");
    view().navigator->navigateTo("clanWarsSelectPopup");
    rest();
    typeText("xx");
    pressKey(Key::Back);
    rest();
    ASSERT_EQ(topWindowName(), "chats");
    typeText("lo");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "hello");
}

TEST_F(ChatWindows, TheLeaderEditsTheClanNewsInPlace) {
    login(Profile::Veteran);
    openTheChat();
    // The edit button stands beside the header, a small gap away, and the header stays centred over the news.
    const Rect header = find("tf_clan_news_header")->getBounds(nullptr);
    const Rect button = find("button_edit_news")->getBounds(nullptr);
    const Rect news = find("tf_clan_news")->getBounds(nullptr);
    EXPECT_NEAR(button.x, header.x + header.width + ChatContentClanNewsClip::HEADER_GAP, 2);
    EXPECT_NEAR(header.x + header.width / 2, news.x + news.width / 2, 4);
    tap("button_edit_news");
    tap("tf_input");
    typeText(" Tonight!");
    tap("button_save");
    rest();
    ASSERT_EQ(network().calls("clanUpdate").size(), 1u);
    EXPECT_EQ(network().calls("clanUpdate")[0]["news"].asString(),
              "The dungeon is open: bring your titans! Tonight!");
    EXPECT_EQ(text("tf_clan_news"), "The dungeon is open: bring your titans! Tonight!");
}

// A paste past the length that the clan keeps is cut in the editor, and saved without a refusal.
TEST_F(ChatWindows, TheNewsEditorTakesNoMoreThanTheClanKeeps) {
    login(Profile::Veteran);
    openTheChat();
    tap("button_edit_news");
    tap("tf_input");
    const int longest = DataStorage::rule().clanRule->maxDescriptionLength;
    Application::instance().setClipboardText(std::string(static_cast<size_t>(longest) * 2, 'n'));
    pressKey({.key = keyOf('V'), .control = true});
    tap("button_save");
    rest();
    EXPECT_TRUE(takeErrors().empty());
    ASSERT_EQ(network().calls("clanUpdate").size(), 1u);
    EXPECT_EQ(utf8Length(network().calls("clanUpdate")[0]["news"].asString()), static_cast<size_t>(longest));
    EXPECT_EQ(utf8Length(player().clan->clan()->news()), static_cast<size_t>(longest));
}

// A role that may not edit the news finds no edit button, and reads who may instead.
TEST_F(ChatWindows, TheNewsSayWhoMayEditThemToARoleThatMayNot) {
    login(Profile::Veteran);
    for (const int role : {ClanRole::CODE_LEADER, ClanRole::CODE_WARLORD, ClanRole::CODE_MEMBER}) {
        SCOPED_TRACE(role);
        arrange([role](sandbox::Call& call) { call.player.set("clanRole", role); });
        openTheChat();
        const bool leader = role == ClanRole::CODE_LEADER;
        EXPECT_EQ(isShown("button_edit_news"), leader);
        EXPECT_EQ(showsText("Only the leader may change the news."), !leader);
        GamePopupManager::closeAll();
        rest();
    }
}

// A role given or taken while the chat stays open changes what its tabs offer at once: the announcer's
// input, and the news' edit button, come and go with the rights.
TEST_F(ChatWindows, ARoleChangedWhileTheChatIsOpenChangesWhatItsTabsOffer) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("clanRole", sandbox::MEMBER); });
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME_ANNOUNCEMENT);
    rest();
    ASSERT_FALSE(isShown("button_send"));
    takeClanRole(sandbox::OFFICER);
    rest();
    EXPECT_TRUE(isShown("button_send"));
    EXPECT_TRUE(isShown("count_tf"));
    EXPECT_FALSE(isShown("push_setting"));
    takeClanRole(sandbox::MEMBER);
    rest();
    EXPECT_FALSE(isShown("button_send"));
    EXPECT_TRUE(isShown("push_setting"));
    GamePopupManager::closeAll();
    rest();

    takeClanRole(sandbox::LEADER);
    rest();
    openTheChat();
    ASSERT_TRUE(isShown("button_edit_news"));
    takeClanRole(sandbox::OFFICER);
    rest();
    EXPECT_FALSE(isShown("button_edit_news"));
    EXPECT_TRUE(showsText("Only the leader may change the news."));
    takeClanRole(sandbox::LEADER);
    rest();
    EXPECT_TRUE(isShown("button_edit_news"));
    EXPECT_FALSE(showsText("Only the leader may change the news."));
    tap("button_edit_news");
    EXPECT_TRUE(isShown("button_save"));

    // A change made while another tab is shown is found on coming back.
    tapText("Announcements");
    rest();
    takeClanRole(sandbox::MEMBER);
    rest();
    tapText("Clan");
    rest();
    EXPECT_FALSE(isShown("button_edit_news"));
    EXPECT_TRUE(showsText("Only the leader may change the news."));
    takeClanRole(sandbox::OFFICER);
    rest();
    tapText("Announcements");
    rest();
    EXPECT_TRUE(isShown("button_send"));
}

// Emptied, the news is gone, rather than kept as the words shown for none; the editor then starts empty.
TEST_F(ChatWindows, TheLeaderClearsTheClanNews) {
    login(Profile::Veteran);
    openTheChat();
    tap("button_edit_news");
    bound<ClipInput>("tf_input").setText("");
    tap("button_save");
    rest();
    ASSERT_EQ(network().calls("clanUpdate").size(), 1u);
    EXPECT_EQ(network().calls("clanUpdate")[0]["news"].asString(), "");
    onServer([](sandbox::Call& call) { EXPECT_EQ(sandbox::ownClan(call)["news"].asString(), ""); });
    EXPECT_EQ(text("tf_clan_news"), "No news yet. The clan's leader writes its news here.");
    EXPECT_FALSE(player().clan->clan()->hasUnreadNews());
    tap("button_edit_news");
    EXPECT_EQ(bound<ClipInput>("tf_input").text(), "");
}

TEST_F(ChatWindows, AModeratorBansAnAuthorWhoseMessagesThenShowBanned) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("flags", call.player["flags"].asInt() | 2); });
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, {}, ChatPopupData{chat_type::SERVER, {}});
    rest();
    wait(1000);
    const ChatLogMessage& newest = *channel(chat_type::SERVER).log().back();
    const std::string author = newest.userId();
    tap(concat("chat_row_", newest.id(), "/tf_header"));
    rest();
    tap("button_ban_2");
    rest();
    ASSERT_EQ(network().calls("chatBan").size(), 1u);
    EXPECT_EQ(network().calls("chatBan")[0]["banId"].asInt(), 1);
    for (const auto& message : channel(chat_type::SERVER).log())
        if (message->userId() == author)
            EXPECT_TRUE(message->userIsBanned()) << message->text();
}

// The ban's end is the server's; the prompt gives it on the device's clock, and the tab shown after it opens
// the input again.
TEST_F(ChatWindows, AServerChatBanEndsOnItsTimeAndTheTabShownAfterItTakesTextAgain) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        const int64_t until = call.now + 600;
        call.player.objectAt("chat").set("banUntil", until);
        call.push("chatBan", Json::object({{"userId", call.userId()}, {"banUntil", until}}));
    });
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, {}, ChatPopupData{chat_type::SERVER, {}});
    rest();
    const auto& input = bound<ClipInput>("tf_message_input");
    EXPECT_FALSE(input.isEditable());
    EXPECT_NE(input.prompt().find("You may write again from"), std::string::npos) << input.prompt();
    const Json text = Json::object({{"chatType", "server"}, {"text", "Am I heard?"}});
    EXPECT_EQ(anyRefusal("chatSendText", text), "Banned");

    wait(601 * 1000);
    tapText("Training");
    tapText("Server");
    EXPECT_TRUE(input.isEditable());
    EXPECT_EQ(input.prompt(), "Write a message…");
    EXPECT_EQ(refusal("chatSendText", text), "");
}

// A moderator's ban and a clan left can each close a channel while the player's text, or his acceptance of a
// challenge, is on its way there: he is told why, and nothing is posted or fought. (His pause still runs from
// the refused text, as the client starts it at once, so his model differs from a fresh login's by that time
// alone.)
TEST_F(ChatWindows, ATextSentAsItsChannelClosesIsRefusedWithTheReason) {
    login(Profile::Veteran);
    // A clanmate leads, and may dismiss him.
    std::string leader;
    int challenge = 0;
    arrange([&](sandbox::Call& call) {
        leader = sandbox::ownClan(call)["members"].asStrings().back();
        call.user(leader).set("clanRole", sandbox::LEADER);
        call.player.set("clanRole", sandbox::MEMBER);
        const Json training = call.document("chat", "training_" + call.player["clanId"].asString());
        for (const Json& message : training["messages"].items())
            if (message["data"]["type"] == "hero" && message["userId"].asString() != call.userId())
                challenge = message["id"].asInt();
    });
    ASSERT_NE(challenge, 0);
    std::vector<std::string> shown;
    core().commandManager->signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown.push_back(text); });
    const auto rows = [this](const ChatType* type, const std::string& text) {
        return std::ranges::count_if(channel(type).log(),
                                     [&](const auto& message) { return message->text() == text; });
    };

    // The second text waits for the pause, and the ban comes meanwhile.
    ChatService& service = core().chat->service();
    service.action_send("Good evening", chat_type::SERVER);
    settle();
    service.action_send("Anyone awake?", chat_type::SERVER);
    ASSERT_EQ(service.queuedCount(), 1u);
    onServer([](sandbox::Call& call) {
        const int64_t until = call.now + 600;
        call.player.objectAt("chat").set("banUntil", until);
        call.push("chatBan", Json::object({{"userId", call.userId()}, {"banUntil", until}}));
    });
    wait(DataStorage::rule().chatRule->minTimeoutSeconds * 1000 + 1000);
    settle();
    server().act(leader, [this](sandbox::Call& call) {
        sandbox::Call dismiss(call.batch(), "clanDismissMember", Json::object({{"id", player().id()}}));
        call.batch().server.registry().dispatch(dismiss);
    });
    core().commandManager->chat->chatSendText("Back in a moment", chat_type::CLAN);
    const auto accepted = core().commandManager->chat->chatAcceptChallenge(challenge, {1, 2, 4}, false,
                                                                           player().getUserInfo(), nullptr);
    settle();

    EXPECT_THAT(shown,
                testing::ElementsAre(testing::HasSubstr("closed the server chat to you"),
                                     "You are no longer in a clan, so your message was not sent.",
                                     "You are no longer in a clan, so the challenge was not taken up."));
    EXPECT_TRUE(accepted->softErrorExpectant().isReady());
    EXPECT_EQ(rows(chat_type::SERVER, "Anyone awake?"), 0) << "neither posted nor left pending";
    EXPECT_EQ(player().clan->clan(), nullptr);
    EXPECT_TRUE(core().chat->utils().isBanned(channel(chat_type::SERVER)));
}

TEST_F(ChatWindows, WithoutAClanTheClanRoomsLeadToTheClansAndTheServerTabStays) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 10); });
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME_ANNOUNCEMENT);
    rest();
    ASSERT_NE(topWindow<ChatPopup>(), nullptr);
    EXPECT_EQ(topWindow<ChatPopup>()->selectedTab(), chat_type::SERVER)
        << "named by the key, without a message";
    tapText("Clan");
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(isShown("button_close"));
    tapText("Find a clan");
    EXPECT_NE(topWindowName(), "chats") << "the clans' way in is open";
}

// Escape while typing closed the window, and what had been typed went with it.
TEST_F(ChatWindows, EscapeWhileTypingLeavesTheFieldAndKeepsTheWindow) {
    login(Profile::Veteran);
    openTheChat();
    tap("tf_message_input");
    typeText("Half a thought");
    pressKey(Key::Back);
    rest();
    EXPECT_EQ(TextInput::focused(), nullptr);
    ASSERT_EQ(topWindowName(), ChatPopup::WINDOW_NAME);
    EXPECT_EQ(bound<ClipInput>("tf_message_input").text(), "Half a thought");

    pressKey(Key::Back);
    rest();
    EXPECT_NE(topWindowName(), ChatPopup::WINDOW_NAME);
}

TEST_F(ChatWindows, TypingSendsStartOnceAndStopAfterAPause) {
    login(Profile::Veteran);
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME_VIP);
    rest();
    tap("tf_message_input");
    typeText("Hel");
    wait(1000);
    typeText("lo");
    const auto events = [this] {
        std::vector<std::string> sent;
        for (const Json& call : network().calls("chatSendTyping"))
            sent.push_back(call["event"].asString());
        return sent;
    };
    EXPECT_EQ(events(), std::vector<std::string>{"start"});
    wait(3500);
    EXPECT_EQ(events(), (std::vector<std::string>{"start", "stop"}));
}

} // namespace

} // namespace velmora::test
