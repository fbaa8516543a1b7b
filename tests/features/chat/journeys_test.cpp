#include "base/collections.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_popup.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/titans/model/player_titan_data.h"
#include "game/core/game_core.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/text/clip_input.h"
#include "platform/application.h"
#include "sandbox/clans.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

class ChatJourney : public GameTest {
protected:
    ChatsModel& chats() const { return core().chat->model(); }
    ChatModel& channel(const ChatType* type) const { return chats().getModel(type); }
    const ChatLogMessage& last(const ChatType* type) const { return *channel(type).log().back(); }

    void write(const std::string& text) {
        tap("tf_message_input");
        typeText(text);
        tap("button_send");
        rest();
    }

    /// Drags the list down until the part of a row is inside it.
    void scrollTo(const std::string& path) {
        const DisplayObject* list = find("chat_list_message/list_container");
        const Point middle = centerOf(list);
        for (int n = 0; n < 10 && centerOf(find(path)).y < middle.y - list->height() / 2 + 40; ++n) {
            swipe(middle, {middle.x, middle.y + 150});
            wait(1500);
        }
    }

    /// Texts numbered from the first id on, from someone in the clan.
    void pushClanTexts(int first, int count) {
        onServer([=](sandbox::Call& call) {
            for (int id = first; id < first + count; ++id)
                call.push("chatMessage",
                          Json::object({{"chatType", "clan"},
                                        {"id", id},
                                        {"userId", "someone"},
                                        {"messageType", "text"},
                                        {"ctime", call.now},
                                        {"data", Json::object({{"text", concat("number ", id)}})}}));
        });
    }

    /// The chat from the clan's town, on the clan's channel.
    void openFromTheClanTown() {
        tap("btn_clan");
        tap("btn_chat");
        rest();
    }

    void openTheServerChannel() {
        openFromTheClanTown();
        tapText("Server");
        rest();
    }
};

TEST_F(ChatJourney, TheVeteranTalksInTheClanChatWhereAQueuedTextWaitsForThePause) {
    login(Profile::Veteran);
    ASSERT_TRUE(player().clan->clan()->hasUnreadNews());
    openFromTheClanTown();
    ASSERT_NE(topWindow<ChatPopup>(), nullptr);
    EXPECT_EQ(topWindow<ChatPopup>()->selectedTab(), chat_type::CLAN);
    EXPECT_GE(element("header_layout_container").getBounds(nullptr).y, 0)
        << "the title's ribbon is on the screen";
    EXPECT_FALSE(player().clan->clan()->hasUnreadNews()) << "showing the clan tab reads the news";
    EXPECT_FALSE(channel(chat_type::CLAN).haveNewMessage());

    write("Evening, everyone!");
    EXPECT_EQ(last(chat_type::CLAN).text(), "Evening, everyone!");
    EXPECT_FALSE(last(chat_type::CLAN).isVirtualMessage()) << "the server's copy took the place of the text";

    write("Dungeon at eight?");
    EXPECT_TRUE(last(chat_type::CLAN).isVirtualMessage()) << "within the pause the text waits";
    EXPECT_TRUE(isShown("chat_row_-1"));
    wait(5000);
    rest();
    EXPECT_EQ(channel(chat_type::CLAN).virtualCount(), 0);
    // A companion answers every other text, live.
    EXPECT_EQ(last(chat_type::CLAN).text(), "Count me in.");
    EXPECT_NE(last(chat_type::CLAN).userId(), player().id());
    expectModelMatchesFreshLogin();
}

// The field is a line of text in the middle of its background; a touch anywhere on the background is the
// field's.
TEST_F(ChatJourney, ATouchAnywhereOnTheInputsBackgroundStartsTyping) {
    login(Profile::Veteran);
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, {}, ChatPopupData{chat_type::SERVER, {}});
    rest();
    const Rect background = element("message_bg").getBounds(nullptr);
    const Rect field = element("tf_message_input").getBounds(nullptr);
    const Point corner{background.x + 4, background.y + 4};
    ASSERT_FALSE(field.contains(corner));
    tap(corner);
    EXPECT_TRUE(bound<ClipInput>("tf_message_input").hasFocus());
    typeText("Hello");
    EXPECT_EQ(bound<ClipInput>("tf_message_input").text(), "Hello");
}

// Outside a clan the server channel is a newcomer's only company: a chatter answers his first text, and every
// other one after it.
TEST_F(ChatJourney, ANewcomerPastTheTourIsAnsweredInTheServerChat) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 22); });
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, {}, ChatPopupData{chat_type::SERVER, {}});
    rest();
    ASSERT_GE(channel(chat_type::SERVER).log().size(), 50u) << "there is talk to read";
    write("Hello, I am new here");
    EXPECT_EQ(last(chat_type::SERVER).text(), "Hi there, welcome to the server!");
    const std::string chatter = last(chat_type::SERVER).userId();
    EXPECT_NE(chatter, player().id());
    wait(6000);
    write("Thanks!");
    EXPECT_EQ(last(chat_type::SERVER).userId(), player().id()) << "the second text stands unanswered";
    wait(6000);
    write("Any tips for a new player?");
    wait(6000);
    rest();
    EXPECT_EQ(last(chat_type::SERVER).text(), "The campaign gives the most experience early on. Keep going!");
    EXPECT_NE(last(chat_type::SERVER).userId(), chatter) << "another chatter takes his turn";
    expectModelMatchesFreshLogin();
}

TEST_F(ChatJourney, AnAuthorPutOnTheBlackListVanishesOnceTheServerAgrees) {
    login(Profile::Veteran);
    openTheServerChannel();
    wait(1000);
    ASSERT_GE(channel(chat_type::SERVER).log().size(), 50u);
    const int newest = last(chat_type::SERVER).id();
    const std::string author = last(chat_type::SERVER).userId();
    const Json authorRecord =
        Json::object({{"id", author}, {"name", last(chat_type::SERVER).initiator()->nickname()}});
    tap(concat("chat_row_", newest, "/tf_header"));
    rest();
    tap("button_black_list");
    rest();
    EXPECT_TRUE(chats().blackList().contains(author));
    EXPECT_EQ(topWindowName(), "message_popup") << "the notice comes with the server's agreement";
    tap("button_ok");
    EXPECT_FALSE(isShown(concat("chat_row_", newest)));
    expectModelMatchesFreshLogin();

    // The author's messages are gone, so the card comes another way.
    PopupList::instance().popup_chat_user_info(make<UserInfo>(authorRecord), true);
    rest();
    tap("button_black_list");
    rest();
    EXPECT_FALSE(chats().blackList().contains(author));
    expectModelMatchesFreshLogin();
}

// Two taps that land in one frame, before the request has left and locked the screen, show a hidden player
// or all of them once.
TEST_F(ChatJourney, TheBlackListsButtonsTappedTwiceInOneFrameSendOnce) {
    login(Profile::Veteran);
    openFromTheClanTown();
    tapText("Server");
    rest();
    const auto& log = channel(chat_type::SERVER).log();
    for (const std::string& id : {log.front()->userId(), log.back()->userId()})
        complete(sendCommand<CommandChatBlackListAdd>(id));
    tap("button_hidden_players");
    tapTwiceInOneFrame("button_show");
    EXPECT_EQ(network().calls("chatBlackListRemove").size(), 1u);
    EXPECT_EQ(chats().blackList().size(), 1u);
    tapTwiceInOneFrame("button_clear");
    EXPECT_EQ(network().calls("chatBlackListDrop").size(), 1u);
    EXPECT_TRUE(chats().blackList().empty());
    expectModelMatchesFreshLogin();
}

TEST_F(ChatJourney, HiddenPlayersAreShownAgainOneByOneOrAllAtOnce) {
    login(Profile::Veteran);
    openTheServerChannel();
    const auto& log = channel(chat_type::SERVER).log();
    const std::set<std::string> hidden = {log.front()->userId(), log.back()->userId()};
    ASSERT_EQ(hidden.size(), 2u);
    for (const std::string& id : hidden)
        complete(sendCommand<CommandChatBlackListAdd>(id));
    tap("button_hidden_players");
    EXPECT_TRUE(isShown("tf_nickname#1"));
    const auto windowHeight = [] { return topWindow<PopupBase>()->height(); };
    // From the last row's button to the list's foot.
    const auto underTheLastRow = [](std::string_view button) {
        return find("list_clip")->getBounds(nullptr).bottom() - find(button)->getBounds(nullptr).bottom();
    };
    const double twoRows = windowHeight();
    EXPECT_LT(underTheLastRow("button_show#1"), 40) << "the list's foot stands close under its rows";

    tap("button_show");
    rest();
    EXPECT_EQ(chats().blackList(), std::set{*hidden.rbegin()}) << "the rows are in the order of the ids";
    EXPECT_FALSE(isShown("tf_nickname#1"));
    const double oneRow = windowHeight();
    EXPECT_LT(oneRow, twoRows - 50) << "a row shorter";
    EXPECT_LT(underTheLastRow("button_show"), 40);

    tap("button_clear");
    rest();
    EXPECT_TRUE(chats().blackList().empty());
    EXPECT_TRUE(isShown("tf_empty"));
    EXPECT_FALSE(isShown("button_clear"));
    EXPECT_LT(windowHeight(), oneRow - 50) << "the empty list is as tall as its words";

    // One hidden while the window is open gives the list its row and the button its room.
    complete(sendCommand<CommandChatBlackListAdd>(*hidden.begin()));
    rest();
    EXPECT_TRUE(isShown("button_clear"));
    EXPECT_FALSE(isShown("tf_empty"));
    EXPECT_DOUBLE_EQ(windowHeight(), oneRow);
    expectModelMatchesFreshLogin();
}

// One whose first message came live, after the channel's history, is named in the list of hidden players by
// that message: the list once called him "Not met since you came in" seconds after his card hid him.
TEST_F(ChatJourney, APlayerHiddenFromAMessageThatCameLiveIsNamedInTheHiddenList) {
    login(Profile::Veteran);
    openTheServerChannel();
    wait(1000);
    const std::string newcomer = "931777";
    onServer([&](sandbox::Call& call) {
        call.document("user", newcomer).set("id", newcomer).set("name", "Latecomer");
        call.push("chatMessage",
                  Json::object({{"chatType", "server"},
                                {"id", 990},
                                {"userId", newcomer},
                                {"user", Json::object({{"id", newcomer}, {"name", "Latecomer"}})},
                                {"messageType", "text"},
                                {"ctime", call.now},
                                {"data", Json::object({{"text", "Anyone up for the tower?"}})}}));
    });
    rest();
    ASSERT_EQ(chats().getUser(newcomer), nullptr) << "no history has named him";
    tap("chat_row_990/tf_header");
    rest();
    tap("button_black_list");
    rest();
    tap("button_ok");
    ASSERT_TRUE(chats().blackList().contains(newcomer));

    tap("button_hidden_players");
    EXPECT_EQ(text("tf_nickname"), "Latecomer");
}

// A login again within the run, as the error screen's Reload makes, takes the server's list of hidden players
// as it stands: one whom the server no longer hides, such as after a clear whose answer was lost, shows
// again. The login once added the server's list to the one it held, and the player stayed hidden until the
// next start.
TEST_F(ChatJourney, ALoginAgainShowsAPlayerWhomTheServerNoLongerHides) {
    login(Profile::Veteran);
    openTheServerChannel();
    const std::string author = last(chat_type::SERVER).userId();
    complete(sendCommand<CommandChatBlackListAdd>(author));
    ASSERT_TRUE(chats().blackList().contains(author));
    onServer([](sandbox::Call& call) { call.player.objectAt("chat").set("blackList", Json::array()); });

    core().account->service().restart("uncaughtError");
    settle();

    EXPECT_TRUE(chats().blackList().empty());
    expectModelMatchesFreshLogin();
}

// The list of hidden players draws its bar only while its rows overflow, and takes it away as they go.
TEST_F(ChatJourney, TheHiddenPlayersBarShowsOnlyWhileTheRowsOverflow) {
    login(Profile::Veteran);
    openTheServerChannel();
    std::set<std::string> authors;
    for (const auto& message : channel(chat_type::SERVER).log())
        if (!message->userId().empty() && message->userId() != player().id())
            authors.insert(message->userId());
    ASSERT_GE(authors.size(), 8u);
    const auto barShown = [] { return shownObjects(element("scroll_slider_container")).size() > 1; };

    for (const std::string& id : std::vector(authors.begin(), std::next(authors.begin(), 2)))
        complete(sendCommand<CommandChatBlackListAdd>(id));
    tap("button_hidden_players");
    EXPECT_FALSE(barShown()) << "two rows fit";

    for (const std::string& id : authors)
        if (!chats().blackList().contains(id))
            complete(sendCommand<CommandChatBlackListAdd>(id));
    rest();
    EXPECT_TRUE(barShown()) << authors.size() << " rows overflow";

    tap("button_clear");
    rest();
    EXPECT_TRUE(isShown("tf_empty"));
    EXPECT_FALSE(barShown());
}

TEST_F(ChatJourney, TheVeteranPostsAHeroChallengeAcceptsATitanOneAndWatchesAReplay) {
    login(Profile::Veteran);
    openFromTheClanTown();
    // A challenge is posted to the training channel: only its tab offers one, where the player sees it land.
    EXPECT_FALSE(isShown("btn_challenge"));
    tapText("Training");
    rest();
    tap("btn_challenge");
    tap("button_hero");
    rest();
    // The veteran's hero 3 has fallen in the clan dungeon, which the window asked after: he stands last, out
    // of the team's reach.
    EXPECT_EQ(network().calls("dungeonGetInfo").size(), 1u);
    for (const char* hero : {"unit_1", "unit_2", "unit_4"})
        tap(hero);
    tap("button_start");
    rest();
    tap("tf_message_input");
    typeText("Anyone?");
    tap("action_btn");
    rest();
    ASSERT_EQ(network().calls("chatSendChallenge").size(), 1u);
    EXPECT_EQ(network().calls("chatSendChallenge")[0]["type"].asString(), "hero");
    EXPECT_FALSE(contains(network().calls("chatSendChallenge")[0]["heroes"].asInts(), 3));
    EXPECT_EQ(last(chat_type::TRAINING).messageType(), "challenge");
    EXPECT_EQ(last(chat_type::TRAINING).text(), "Anyone?");

    wait(7000);
    const ChatLogMessage* titans = nullptr;
    for (const auto& message : channel(chat_type::TRAINING).log())
        if (message->challengeData() && message->challengeData()->isTitanBattle())
            titans = message.get();
    ASSERT_NE(titans, nullptr);
    ASSERT_EQ(titans->data()["heroes"].size(), 3u);
    for (const Json& titan : titans->data()["heroes"].items())
        EXPECT_GT(titan["elementSpiritLevel"].asInt(), 0)
            << "the challenger's titans come with his water spirit";
    scrollTo(concat("chat_row_", titans->id(), "/button_accept"));
    tap(concat("chat_row_", titans->id(), "/button_accept"));
    rest();
    for (const auto& titan : player().titans->getList())
        if (titan->id() <= player().titans->getList()[2]->id())
            tap(concat("unit_", titan->id()));
    tap("button_start");
    rest();
    ASSERT_EQ(network().calls("chatAcceptChallenge").size(), 1u);
    fightToTheEnd(*this);
    rest();
    EXPECT_EQ(topWindow<ChatPopup>() != nullptr, true);

    const std::string replayId = channel(chat_type::TRAINING).log()[2]->data()["replayId"].asString();
    const std::string watch =
        concat("chat_row_", channel(chat_type::TRAINING).log()[2]->id(), "/button_watch");
    scrollTo(watch);
    tap(watch);
    rest();
    ASSERT_EQ(network().calls("battleGetReplay").size(), 1u);
    EXPECT_EQ(network().calls("battleGetReplay")[0]["id"].asString(), replayId);
    fightToTheEnd(*this);
    expectModelMatchesFreshLogin();
}

// A newcomer joins a clan five team levels before his first titans, and its training channel holds a titan
// challenge: taking it up is refused as offering one is, not with a picker that has nothing to pick.
TEST_F(ChatJourney, ANewcomerWithoutTitansIsToldSoWhenHeTakesUpATitanChallenge) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 16); });
    int clan = 0;
    onServer([&](sandbox::Call& call) { clan = sandbox::clanTitled(call, "Open Hearth")["id"].asInt(); });
    ASSERT_TRUE(complete(core().commandManager->clan->clanJoin(clan))->isSucceeded());
    ASSERT_EQ(player().titans->getAmount(), 0);
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, {}, ChatPopupData{chat_type::TRAINING, {}});
    rest();
    const ChatLogMessage* titans = nullptr;
    for (const auto& message : channel(chat_type::TRAINING).log())
        if (message->challengeData() && message->challengeData()->isTitanBattle())
            titans = message.get();
    ASSERT_NE(titans, nullptr);
    scrollTo(concat("chat_row_", titans->id(), "/button_accept"));
    tap(concat("chat_row_", titans->id(), "/button_accept"));
    rest();
    EXPECT_TRUE(showsText("You have no titans to take up this challenge."));
    EXPECT_FALSE(isShown("button_start"));
    EXPECT_TRUE(network().calls("chatAcceptChallenge").empty());
}

// A row is drawn again at each change of its message, and its button must still act once for a tap.
TEST_F(ChatJourney, ALinkInARowDrawnAgainAndAgainOpensOnceForATap) {
    login(Profile::Veteran);
    openFromTheClanTown();
    // The author edits the message twice, and the row is drawn again each time.
    for (const char* page : {"first", "second", "third"}) {
        onServer([page](sandbox::Call& call) {
            call.push(
                "chatMessage",
                Json::object({{"chatType", "clan"},
                              {"id", 900},
                              {"userId", "someone"},
                              {"messageType", "text"},
                              {"isEdited", std::string_view(page) != "first"},
                              {"ctime", call.now},
                              {"data", Json::object({{"text", concat("see https://a.example/", page)}})}}));
        });
        rest();
    }
    std::vector<std::string> opened;
    struct Listener : Object {};
    const Ref<Listener> owner = make<Listener>();
    Application::instance().signal_urlOpened.add(owner,
                                                 [&](const std::string& url) { opened.push_back(url); });
    tap("chat_row_900/button_link");
    EXPECT_THAT(opened, testing::ElementsAre("https://a.example/third"));
}

// A text written as the chat opens, while the history still comes in above, is answered by a chatter in the
// same frame as the server's copy of it comes: the list shows each message once, the answer at its foot.
TEST_F(ChatJourney, AnAnswerThatFollowsTheOwnTextAtOnceShowsBelowIt) {
    login(Profile::Veteran);
    openTheServerChannel();
    write("Can you read me");
    rest();
    const ChatLogCollection& shown = *topWindow<ChatPopup>()->chatLog();
    ASSERT_GE(shown.length(), 2);
    const ChatLogEntry& mine = shown.getItemAt(shown.length() - 2);
    const ChatLogEntry& answer = shown.getItemAt(shown.length() - 1);
    ASSERT_EQ(mine->text(), "Can you read me");
    ASSERT_NE(answer->userId(), player().id());
    EXPECT_EQ(find(concat("chat_row_", mine->id(), "#1")), nullptr) << "the own text is shown once";
    const DisplayObject* row = find(concat("chat_row_", answer->id()));
    ASSERT_NE(row, nullptr);
    EXPECT_LE(row->getBounds(nullptr).bottom(),
              find("chat_list_message/list_container")->getBounds(nullptr).bottom() + 1);
}

TEST_F(ChatJourney, AChatLeftOpenShowsTheNewestMessagesOnly) {
    login(Profile::Veteran);
    openFromTheClanTown();
    constexpr int count = ChatPopup::MAX_MESSAGES + 10;
    pushClanTexts(900, count);
    rest();
    const ChatLogCollection& shown = *topWindow<ChatPopup>()->chatLog();
    ASSERT_EQ(shown.length(), ChatPopup::MAX_MESSAGES);
    EXPECT_EQ(shown.getItemAt(0)->id(), 910);
    EXPECT_EQ(shown.getItemAt(shown.length() - 1)->id(), 959);
    EXPECT_TRUE(isShown("chat_row_959"));
    EXPECT_EQ(find("chat_row_909"), nullptr);
}

// The full list drops its oldest row for each new one: a message that takes more room than the one that went,
// as one with a link does, still comes to the foot of the list, and so does the answer after it.
TEST_F(ChatJourney, AFullListLeftAtItsNewestFollowsALongerMessageAndTheNextOne) {
    login(Profile::Veteran);
    openTheServerChannel();
    wait(1000);
    ASSERT_EQ(topWindow<ChatPopup>()->chatLog()->length(), ChatPopup::MAX_MESSAGES);
    const std::string author = last(chat_type::SERVER).userId();
    for (const auto& [id, text] :
         {std::pair(5000, "The guide: https://a.example/guide."), {5001, "Thanks!"}}) {
        onServer([&, id, text](sandbox::Call& call) {
            call.push("chatMessage", Json::object({{"chatType", "server"},
                                                   {"id", id},
                                                   {"userId", author},
                                                   {"messageType", "text"},
                                                   {"ctime", call.now},
                                                   {"data", Json::object({{"text", text}})}}));
        });
        rest();
        const DisplayObject* row = find(concat("chat_row_", id));
        ASSERT_NE(row, nullptr);
        EXPECT_LE(row->getBounds(nullptr).bottom(),
                  find("chat_list_message/list_container")->getBounds(nullptr).bottom() + 1)
            << "message " << id;
    }
}

// The history comes again, as after the link came back, and its older messages come in above one per frame:
// a player who has scrolled up to them keeps reading the same rows where they stand.
TEST_F(ChatJourney, OlderMessagesComingInAboveLeaveTheRowsBeingReadInPlace) {
    login(Profile::Veteran);
    openFromTheClanTown();
    pushClanTexts(900, ChatPopup::MAX_MESSAGES);
    rest();
    const ChatLogCollection& shown = *topWindow<ChatPopup>()->chatLog();
    chats().chatLogUpdate(chat_type::CLAN);
    frames(2);
    const Point middle = centerOf(find("chat_list_message/list_container"));
    wheel(middle, 40);
    frames(15);
    // The row nearest the middle of the list.
    const auto offMiddle = [&](const std::string& row) { return std::abs(centerOf(find(row)).y - middle.y); };
    std::string read;
    for (int index = 0; index < shown.length(); ++index) {
        const std::string row = concat("chat_row_", shown.getItemAt(index)->id());
        if (read.empty() || offMiddle(row) < offMiddle(read))
            read = row;
    }
    const double top = centerOf(find(read)).y;
    const int before = shown.length();
    frames(10);
    ASSERT_GT(shown.length(), before) << "the older messages are still coming in";
    // Within the pixel to which the list rounds its place.
    EXPECT_NEAR(centerOf(find(read)).y, top, 1);
}

// The pushed message named no opponent, so a battle shared just now was "against Wanderer" until the history
// came.
TEST_F(ChatJourney, ABattleSharedFromTheArenaLogNamesItsOpponentAtOnce) {
    login(Profile::Veteran);
    make<ArenaPopupMediator>(player())->open();
    rest();
    tap("btn_logs");
    rest();
    const std::string opponent = text("tf_nickname");
    tap("button_chat");
    rest();
    tap("tf_message_input");
    typeText("Look at this one");
    tap("action_btn");
    rest();
    const ChatLogMessage& shared = last(chat_type::CLAN);
    ASSERT_NE(shared.replayData(), nullptr);
    ASSERT_NE(shared.replayData()->enemy(), nullptr);
    EXPECT_EQ(shared.replayData()->enemy()->nickname(), opponent);
}

TEST_F(ChatJourney, AMemberSubscribesToAnnouncementsAndTheLeaderPostsOne) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("clanRole", sandbox::MEMBER); });
    openFromTheClanTown();
    tapText("Announcements");
    rest();
    EXPECT_FALSE(isShown("button_send"));
    // The member's toggle and the announcer's count take turns in one place, in the middle of the page.
    const auto centred = [](const char* name) {
        return std::abs(centerOf(find(name)).x - centerOf(find("chat_list_message")).x) <= 2;
    };
    EXPECT_TRUE(centred("push_setting"));
    const int before = channel(chat_type::ANNOUNCEMENT).getSubscribedUsersCount();
    tap("push_setting");
    waitUntil([&] { return channel(chat_type::ANNOUNCEMENT).getSubscribedUsersCount() == before + 1; });
    expectModelMatchesFreshLogin();

    arrange([](sandbox::Call& call) { call.player.set("clanRole", sandbox::LEADER); });
    openFromTheClanTown();
    tapText("Announcements");
    rest();
    EXPECT_TRUE(isShown("count_tf"));
    EXPECT_TRUE(centred("count_tf"));
    write("Gather for the war at nine.");
    EXPECT_EQ(last(chat_type::ANNOUNCEMENT).text(), "Gather for the war at nine.");
    expectModelMatchesFreshLogin();
}

// Back after weeks away, the returning veteran finds his clan's recent lines written by the others.
TEST_F(ChatJourney, AReturningPlayerWroteNoneOfTheClansRecentLines) {
    server().options().returning = true;
    login(Profile::Veteran);
    int lines = 0;
    onServer([&](sandbox::Call& call) {
        for (const Json& room : call.documents("chat"))
            for (const Json& message : room["messages"].items())
                if (message["chatType"] == "clan" || message["chatType"] == "announcement") {
                    ++lines;
                    EXPECT_NE(message["userId"], call.player["id"]) << message["data"]["text"].asString();
                }
    });
    EXPECT_GE(lines, 18);
}

TEST_F(ChatJourney, AtVipFiveSupportTypesAnswersAndIsRated) {
    login(Profile::Veteran);
    openFromTheClanTown();
    tapText("VIP assistant");
    rest();
    int typing = 0;
    channel(chat_type::VIP).signal_typing().add(this, [&] { ++typing; });
    write("Hello, my titans vanished!");
    EXPECT_GE(typing, 2) << "support began and stopped writing";
    ASSERT_FALSE(network().calls("chatSendTyping").empty());
    EXPECT_EQ(network().calls("chatSendTyping")[0]["event"].asString(), "start")
        << "the first keystroke says so";
    EXPECT_TRUE(last(chat_type::VIP).supportMember());
    wait(7000);
    write("Found them, thanks!");
    ASSERT_EQ(topWindowName(), "vip_chat_rate_window") << "support asks for a mark";
    for (const char* star : {"star_button$2"})
        tap(star);
    tap("button_confirm");
    rest();
    ASSERT_EQ(network().calls("chatSendMark").size(), 1u);
    EXPECT_EQ(network().calls("chatSendMark")[0]["mark"].asInt(), 3);
    expectModelMatchesFreshLogin();
}

// A veteran who never paid buys his way to the VIP chat's level: the chat's greeting, which his start found
// no history for, follows the chat's new status, as a fresh start would show it.
TEST_F(ChatJourney, APurchaseThatOpensTheVipChatBringsSupportsGreeting) {
    server().options().neverPaid = true;
    login(Profile::Veteran);
    // Just short of it, so that any pack takes him there.
    arrange([](sandbox::Call& call) { call.player.set("vipPoints", 995); });
    ASSERT_EQ(player().vipLevel()->level, 4);
    ASSERT_TRUE(channel(chat_type::VIP).log().empty());
    tap("button_plus");
    tap("billings_item$2");
    tap("test_store_dialog/button_buy");
    rest();
    ASSERT_GE(player().vipLevel()->level, 5);
    EXPECT_EQ(channel(chat_type::VIP).status(), chat_status::AVAILABLE);
    ASSERT_FALSE(channel(chat_type::VIP).log().empty());
    EXPECT_TRUE(last(chat_type::VIP).text().starts_with("Welcome to your personal support chat!"));
    expectModelMatchesFreshLogin();
}

// The first post waits out a lost request and reaches the server only just before the second: the server's
// refusal of the second is the client's own pause message, not an error.
TEST_F(ChatJourney, APostThatASlowNetworkBringsTooCloseToTheLastAsksThePlayerToWait) {
    login(Profile::Veteran);
    network().inject("chatSendText", Fault::DropRequest);
    core().commandManager->chat->chatSendText("Slow one", chat_type::CLAN);
    wait(SandboxNetwork::FAULT_DELAY_MS - 1000);
    const Ref<RPCCommandBase> second = sendCommand<CommandChatSendText>("Quick one", chat_type::CLAN);
    settle();
    EXPECT_FALSE(second->completeExpectant().isReady());
    EXPECT_TRUE(showsText("Please wait 5 seconds between messages."));
    EXPECT_EQ(last(chat_type::CLAN).text(), "Slow one");
}

} // namespace

} // namespace velmora::test
