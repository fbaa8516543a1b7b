/*
 * Drives the chat model through a client logged in to the sandbox server and checks it from three
 * sides: the channels' logs and counters, the requests that the network recorded, and the
 * documents that the sandbox holds. A test usually logs in, settles, then acts through the chat
 * service or the command list, or pushes a message from the server, and settles again before it
 * looks. Pauses and timers pass through wait(), so the order of sends, waits and settles is part
 * of what is tested. Many tests end with expectModelMatchesFreshLogin(), which holds the model
 * built up from pushes against one loaded anew. That login replaces the core's objects, so look
 * them up again after it. The last tests need no client.
 */
#include "base/game_timer.h"
#include "features/arena/model/player_arena_data.h"
#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_controller.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_utils.h"
#include "features/chat/model/chats_model.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/profile/model/users_manager.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"
#include "platform/web_socket.h"
#include "sandbox/clans.h"
#include "sandbox/server.h"
#include "support/client/client_fixture.h"

namespace velmora::test {

namespace {

// The helpers go through core() at each call and keep nothing, so they still answer for the
// current objects after a fresh login has replaced the earlier ones.
class ChatModelTest : public ClientTest {
protected:
    ChatManager& chat() const { return *core().chat; }
    ChatModel& channel(const ChatType* type) const { return chat().model().getModel(type); }
    // Texts in the log's order, the newest last. Virtual messages, still waiting to be sent, stand
    // in the log too and are listed with the rest.
    std::vector<std::string> texts(const ChatType* type) const {
        std::vector<std::string> result;
        for (const auto& message : channel(type).log())
            result.push_back(message->text());
        return result;
    }
    // Counts from the start of the test, the login's own requests included. A test that cares
    // about a later stretch takes the count first and subtracts it.
    size_t sent(std::string_view request) { return network().calls(request).size(); }
};

TEST_F(ChatModelTest, TheChatStartsWithEachLoginAndLoadsTheClanChannelsAndTheVipHistory) {
    login(Profile::Veteran);
    settle();
    EXPECT_EQ(sent("chatGetInfo"), 1u);
    EXPECT_EQ(channel(chat_type::CLAN).log().size(), 15u);
    EXPECT_EQ(channel(chat_type::ANNOUNCEMENT).log().size(), 3u);
    EXPECT_EQ(channel(chat_type::ANNOUNCEMENT).getSubscribedUsersCount(), 2);
    // An assertion that stops the test, since the next lines index into this log and would read
    // past its end if it were shorter.
    ASSERT_EQ(channel(chat_type::TRAINING).log().size(), 4u);
    EXPECT_TRUE(channel(chat_type::TRAINING).log()[1]->challengeData()->isTitanBattle());
    EXPECT_TRUE(channel(chat_type::TRAINING).log()[2]->replayData()->enemy());
    EXPECT_EQ(channel(chat_type::VIP).status(), chat_status::AVAILABLE);
    ASSERT_TRUE(channel(chat_type::VIP).lastSupportMessage());
    EXPECT_TRUE(channel(chat_type::SERVER).log().empty()) << "the server channel loads with its tab";

    // A second start doubles nothing: one more history of each clan channel, and the same pushes.
    core().commandManager->request("chatGetInfo");
    settle();
    EXPECT_EQ(channel(chat_type::CLAN).log().size(), 15u);
    // 2 * 3 + 2 = 8: the three clan channels once for each of the two starts, and two requests
    // beyond those channels. The log above still holds 15 messages, so the second history was
    // merged by message and not appended.
    EXPECT_EQ(sent("chatGetAll"), 2u * 3u + 2u);
}

// A clan that the sandbox's characters run has their talk in its channels when a newcomer joins it, none of
// it his, and they answer him there as the veteran's clanmates answer the veteran.
TEST_F(ChatModelTest, ANewcomerWhoJoinsACharactersClanFindsItsChannelsLived) {
    login();
    int clanId = 0;
    // The lambda fills clanId before arrange() returns, which the join below relies on.
    arrange([&](sandbox::Call& call) {
        call.player.set("level", 20);
        clanId = sandbox::clanTitled(call, "Silver Pines")["id"].asInt();
    });
    complete(core().commandManager->clan->clanJoin(clanId));
    settle();
    const std::string me = player().id();
    for (const ChatType* type : {chat_type::CLAN, chat_type::ANNOUNCEMENT, chat_type::TRAINING}) {
        // Checked before the loop, which would pass without looking at anything if the log were
        // empty.
        EXPECT_FALSE(channel(type).log().empty()) << type->entry();
        for (const auto& message : channel(type).log())
            EXPECT_NE(message->userId(), me) << type->entry();
    }
    EXPECT_EQ(channel(chat_type::CLAN).log().size(), 15u);
    EXPECT_EQ(channel(chat_type::ANNOUNCEMENT).log().size(), 3u);

    ChatService& service = chat().service();
    service.action_send("Hello, everyone!", chat_type::CLAN);
    // Ten seconds outlast the pause between two posts, so the second text goes out at once instead
    // of waiting as a virtual message. The count then is 15 + 2 texts + 1 answer = 18.
    wait(10000);
    service.action_send("Glad to be here.", chat_type::CLAN);
    settle();
    EXPECT_EQ(channel(chat_type::CLAN).log().size(), 18u) << "two texts and a clanmate's answer";
    // The answer follows the second text, not the first, so the log ends with a clanmate's line.
    EXPECT_NE(channel(chat_type::CLAN).log().back()->userId(), me);
}

// A player who joined such a clan before its channels were lived is no character of the sandbox's: the talk
// that a later newcomer finds is none of his, and his heroes and titans stay his own.
TEST_F(ChatModelTest, AClanmateWhoIsAPlayerIsNeitherQuotedNorArmedWhenTheChannelsAreLived) {
    login();
    const std::string earlier = "777001";
    // The yardstick for the comparison at the end. The user's document gets a clone, so whatever
    // the sandbox does to the stored hero cannot change this one as well.
    const Json hero = Json::object({{"id", 1}, {"level", 7}, {"star", 1}, {"color", 1}});
    int clanId = 0;
    arrange([&](sandbox::Call& call) {
        call.player.set("level", 20);
        Json clan = sandbox::clanTitled(call, "Silver Pines");
        clanId = clan["id"].asInt();
        // The earlier player is written straight into the sandbox and never logs in. He has one
        // hero and no titans, so anything more found on him later was added by the sandbox.
        Json user = call.document("user", earlier);
        user.merge(Json::object({{"id", earlier},
                                 {"accountId", "777"},
                                 {"name", "Wanderer"},
                                 {"level", 30},
                                 {"serverId", call.player["serverId"]},
                                 {"heroes", Json::object({{"1", hero.clone()}})}}));
        // He has to be enrolled before the join below, because it is the join that fills the
        // channels, and by then he must already count among the members.
        sandbox::enrol(clan, user, sandbox::MEMBER);
    });
    complete(core().commandManager->clan->clanJoin(clanId));
    settle();
    for (const ChatType* type : {chat_type::CLAN, chat_type::ANNOUNCEMENT, chat_type::TRAINING}) {
        EXPECT_FALSE(channel(type).log().empty()) << type->entry();
        for (const auto& message : channel(type).log())
            EXPECT_NE(message->userId(), earlier) << type->entry();
    }
    // Comparing the dumped text catches a field added to the hero as well as a changed one, and a
    // second hero beside him.
    onServer([&](sandbox::Call& call) {
        const Json user = call.document("user", earlier);
        EXPECT_EQ(user["heroes"].dump(), Json::object({{"1", hero}}).dump());
        EXPECT_FALSE(user.has("titans"));
    });
}

TEST_F(ChatModelTest, TextsGoOutAtOnceOrWaitAsVirtualMessagesUntilTheServersCopyReplacesThem) {
    login(Profile::Veteran);
    settle();
    ChatService& service = chat().service();
    // A refused text returns false and leaves no trace: no request now and none later from the
    // queue.
    EXPECT_FALSE(service.action_send("a", chat_type::CLAN)) << "below the shortest text";
    settle();
    EXPECT_EQ(sent("chatSendText"), 0u);
    // True means accepted, not sent. The first text goes out at once; the other two join the log
    // as virtual messages, hence one request, two virtual messages and "Third" already at the end
    // of the log.
    EXPECT_TRUE(service.action_send("First!", chat_type::CLAN));
    EXPECT_TRUE(service.action_send("Second", chat_type::CLAN));
    EXPECT_TRUE(service.action_send("Third", chat_type::CLAN));
    settle();
    EXPECT_EQ(sent("chatSendText"), 1u);
    EXPECT_EQ(channel(chat_type::CLAN).virtualCount(), 2);
    EXPECT_EQ(texts(chat_type::CLAN).back(), "Third");

    // The queue lets go of one text per pause: after 5 seconds 2 are sent and 1 waits, after 10
    // seconds 3 are sent and none waits.
    wait(5000);
    settle();
    EXPECT_EQ(sent("chatSendText"), 2u);
    EXPECT_EQ(channel(chat_type::CLAN).virtualCount(), 1);
    wait(5000);
    settle();
    EXPECT_EQ(sent("chatSendText"), 3u);
    EXPECT_EQ(channel(chat_type::CLAN).virtualCount(), 0);
    // The last four lines also show that each virtual message gave way to the server's copy: one
    // left beside its copy would appear here twice. The answer stands before "Third" because that
    // text was still waiting when the answer came.
    const std::vector<std::string> log = texts(chat_type::CLAN);
    // The companions answer every other text.
    EXPECT_EQ(std::vector(log.end() - 4, log.end()),
              (std::vector<std::string>{"First!", "Second", "Count me in.", "Third"}));
    expectModelMatchesFreshLogin();
}

// The player's lines, those he wrote before a rename and those he writes after, show him as he is now, as
// the history asked for anew does.
TEST_F(ChatModelTest, ThePlayersLinesFollowHisRenameAndAvatar) {
    login(Profile::Veteran);
    settle();
    EXPECT_TRUE(chat().service().action_send("Before", chat_type::CLAN));
    settle();
    int redrawn = 0;
    // Connected after the first text has settled, so the count holds redraws caused by the rename
    // and the avatar and not those of the post.
    chat().model().signal_updateChatLog().add(this, [&redrawn](const ChatType*) { ++redrawn; });
    UserService& users = core().users->service();
    complete(users.setName("Dawnkeeper"));
    complete(users.setAvatar(5));
    EXPECT_GT(redrawn, 0);
    // Lets the pause since "Before" run out, so that "After" is sent at once and is the server's
    // copy by the time the log is read.
    wait(5000);
    EXPECT_TRUE(chat().service().action_send("After", chat_type::CLAN));
    settle();
    int own = 0;
    for (const auto& message : channel(chat_type::CLAN).log())
        if (message->userId() == player().id()) {
            ++own;
            EXPECT_EQ(message->initiator()->nickname(), "Dawnkeeper") << message->text();
            EXPECT_EQ(message->initiator()->avatarId(), 5) << message->text();
        }
    // "Before" and "After" make two. The bound is a minimum because the loaded history may hold
    // more of his lines, and it keeps the loop from passing on none.
    EXPECT_GE(own, 2);
    expectModelMatchesFreshLogin();
}

TEST_F(ChatModelTest, AChangeOfUserDropsTheQueuedTextsAndTheirTimer) {
    login(Profile::Veteran);
    settle();
    ChatService& service = chat().service();
    // The first text takes the free slot and is sent; the second has to wait, which gives the test
    // something to drop.
    service.action_send("Now", chat_type::CLAN);
    service.action_send("Later", chat_type::CLAN);
    settle();
    ASSERT_EQ(channel(chat_type::CLAN).virtualCount(), 1);
    // The signal is dispatched by hand, without a real change of user, so the emptied queue is the
    // work of its listeners and not of a new login that replaced the service.
    core().account->model().userChangeStart.dispatch();
    EXPECT_EQ(service.queuedCount(), 0u);
    EXPECT_EQ(channel(chat_type::CLAN).virtualCount(), 0);
    // Twice the pause: a timer that had survived would have sent "Later" by now and made the count
    // 2.
    wait(10000);
    settle();
    EXPECT_EQ(sent("chatSendText"), 1u);
}

TEST_F(ChatModelTest, AFailedAnnouncementSubscriptionIsReleasedAndTheToggleRedrawn) {
    login(Profile::Veteran);
    settle();
    ChatModel& announcement = channel(chat_type::ANNOUNCEMENT);
    int redraws = 0;
    announcement.subscribedUsersUpdate().add(this, [&] { ++redraws; });
    // The scripted refusal serves one call; the same request further down succeeds.
    network().fail("guildMasterChatSubscribe", "NotAvailable");
    auto first = chat().service().guildMasterChatSubscribe(chat_type::ANNOUNCEMENT, true);
    // While a request is under way a second call gets the same command back, even though it asks
    // for the opposite. Nothing is queued, and the later wish is not remembered.
    EXPECT_EQ(chat().service().guildMasterChatSubscribe(chat_type::ANNOUNCEMENT, false), first);
    // The request does not lock the screen, so settling does not wait for it.
    waitUntil([&] { return redraws > 0; });
    takeErrors();
    // One redraw although the subscription did not change: the toggle has to be drawn again to go
    // back to the state that still holds.
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(announcement.isUserSubscribed(core().account->model().currentUserId()));

    // This goes through only if the failed command was let go; otherwise the call would return
    // that one again. The two subscribers from the login and the player make 3.
    complete(chat().service().guildMasterChatSubscribe(chat_type::ANNOUNCEMENT, true));
    settle();
    EXPECT_TRUE(announcement.isUserSubscribed(core().account->model().currentUserId()));
    EXPECT_EQ(announcement.getSubscribedUsersCount(), 3);
    expectModelMatchesFreshLogin();
}

// A disbanded clan leaves nothing behind in its channels: the announcement's subscribers go with the rest.
TEST_F(ChatModelTest, ADisbandedClansChannelsEmptyAsAtALoginWithoutAClan) {
    login(Profile::Veteran);
    settle();
    ASSERT_GT(channel(chat_type::ANNOUNCEMENT).getSubscribedUsersCount(), 0);
    std::string clanId;
    std::vector<std::string> shared;
    // Read before the clan is disbanded: afterwards neither the player's clan id nor the training
    // channel is there to tell which documents to look for.
    onServer([&](sandbox::Call& call) {
        clanId = call.player["clanId"].asString();
        for (const Json& message : call.document("chat", "training_" + clanId)["messages"].items())
            if (message["messageType"] == "replay")
                shared.push_back(message["data"]["replayId"].asString());
    });
    ASSERT_FALSE(shared.empty()) << "the sample's training channel shares battles";
    complete(core().commandManager->clan->clanDisband());
    settle();
    for (const ChatType* type : {chat_type::CLAN, chat_type::ANNOUNCEMENT, chat_type::TRAINING})
        EXPECT_TRUE(channel(type).log().empty()) << type->entry();
    // The subscribers are kept apart from the log, so an empty log does not prove that they are
    // gone.
    EXPECT_EQ(channel(chat_type::ANNOUNCEMENT).getSubscribedUsersCount(), 0);
    // The sandbox keeps none of the channels either, nor the battles that only they held.
    onServer([&](sandbox::Call& call) {
        for (const char* type : {"clan", "announcement", "training"})
            EXPECT_TRUE(call.document("chat", concat(type, "_", clanId)).empty()) << type;
        for (const std::string& id : shared)
            EXPECT_TRUE(call.document("replay", id).empty()) << id;
    });
    expectModelMatchesFreshLogin();
}

// The announcements' subscribers are members: one who leaves the clan is no longer counted, here or at the
// next login, and comes back unsubscribed.
TEST_F(ChatModelTest, AMemberWhoLeavesTheClanLeavesItsAnnouncementsSubscribers) {
    login(Profile::Veteran);
    settle();
    const ChatModel& announcements = channel(chat_type::ANNOUNCEMENT);
    const int before = announcements.getSubscribedUsersCount();
    // Finds the first member who is subscribed, or gives an empty string if there is none, which
    // the assertion below turns into a stop before anybody is dismissed.
    const std::string subscriber = [&] {
        for (const auto& member : player().clan->clan()->members())
            if (announcements.isUserSubscribed(UserId::valueOf(member->id())))
                return member->id();
        return std::string();
    }();
    ASSERT_NE(subscriber, "") << "the sample's announcements have subscribers";
    complete(core().commandManager->clan->clanDismissMember(subscriber));
    settle();
    // Measured against the count taken before, so the test does not depend on how many subscribers
    // the sample has.
    EXPECT_EQ(announcements.getSubscribedUsersCount(), before - 1);
    onServer([&](sandbox::Call& call) {
        const Json room = call.document("chat", "announcement_" + call.player["clanId"].asString());
        EXPECT_FALSE(contains(room["subscribers"].asStrings(), subscriber));
    });
    expectModelMatchesFreshLogin();
}

TEST_F(ChatModelTest, TheBlackListChangesOnlyWhenTheServerAgrees) {
    login(Profile::Veteran);
    settle();
    ChatCommandList& list = *core().commandManager->chat;
    // Zero, a negative number, letters and an empty string are refused on the client: the call
    // returns nothing to wait for and no request goes out.
    for (const char* refused : {"0", "-4", "abc", ""})
        EXPECT_FALSE(list.chatBlackListAdd(refused)) << refused;
    EXPECT_EQ(sent("chatBlackListAdd"), 0u);

    const std::string author = channel(chat_type::CLAN).log()[0]->userId();
    // The id is good this time and the request is sent, but the server refuses it. The list has to
    // stay empty, which shows that the client does not add the author ahead of the answer.
    network().fail("chatBlackListAdd", "NotAvailable");
    list.chatBlackListAdd(author);
    settle();
    takeErrors();
    EXPECT_TRUE(chat().model().blackList().empty());

    complete(list.chatBlackListAdd(author));
    EXPECT_TRUE(chat().model().blackList().contains(author));
    expectModelMatchesFreshLogin();
    // The fresh login made a new command list.
    complete(core().commandManager->chat->chatBlackListRemove(author));
    EXPECT_TRUE(chat().model().blackList().empty());
}

TEST_F(ChatModelTest, AForcedHistoryRequestReplacesThePendingCheckInsteadOfStartingAChain) {
    login(Profile::New);
    settle();
    // A server that never has the VIP history ready: the checks go on.
    server().registry().on("chatGetAll",
                           [](sandbox::Call&) { return Json::object({{"chatStatus", "none"}}); });
    // Taken after the handler was replaced and the login has settled, because the login asks for
    // histories of its own.
    const size_t before = sent("chatGetAll");
    // The forced requests fall at 0, 1 and 2 seconds, and the loop ends at 3. The wait below
    // brings the clock to 12.5, just past the check at 12 and well short of the next at 17.
    for (int n = 0; n < 3; ++n) {
        chat().controller().updateLogWithCheck(chat_type::VIP, true);
        settle();
        wait(1000);
    }
    wait(9500);
    settle();
    // Three forced requests, then one check every five seconds from the last of them: at 7 and 12 seconds.
    // A chain for each call would have asked at 5, 6, 7, 10, 11 and 12 seconds.
    EXPECT_EQ(sent("chatGetAll") - before, 3u + 2u);
    EXPECT_FALSE(chat().controller().isCompleted(chat_type::VIP));
}

TEST_F(ChatModelTest, RealtimeMessagesKeepAClosedChannelClosedAndTheVipChannelDropsDuplicates) {
    login(Profile::Veteran);
    settle();
    ChatModel& vip = channel(chat_type::VIP);
    const size_t held = vip.log().size();
    // The push below reuses this id, so the VIP channel has to recognise it as already received
    // although its text is new.
    const int last = vip.lastReceivedMessageId();
    onServer([&](sandbox::Call& call) {
        call.push("chatMessage", Json::object({{"chatType", "vip"},
                                               {"id", last},
                                               {"managerId", "m1"},
                                               {"messageType", "text"},
                                               {"data", Json::object({{"text", "again"}})}}));
        // No nickname is given, so the typing mark is set with an empty name.
        call.push("chatTyping", Json::object({{"chatType", "vip"}, {"event", "start"}}));
        // The push names the server channel, yet the subscriber is looked for in the announcement
        // channel below: that is where the subscription is kept, whatever channel the push names.
        call.push("gmChatSub",
                  Json::object({{"chatType", "server"}, {"userId", "42"}, {"subscribed", true}}));
        // Without a user id the ban is taken as the player's own, and it shows on the server
        // channel.
        call.push("chatBan", Json::object({{"banUntil", call.now + 100}}));
        // No channel has this name. The message has to be passed over without disturbing the
        // pushes before it.
        call.push("chatMessage", Json::object({{"chatType", "guild"}, {"id", 1}}));
    });
    settle();
    EXPECT_EQ(vip.log().size(), held);
    EXPECT_EQ(vip.typingStatus(), chat_typing::START);
    EXPECT_EQ(vip.typingNickname(), "");
    EXPECT_TRUE(channel(chat_type::ANNOUNCEMENT).isUserSubscribed(UserId::valueOf("42")));
    EXPECT_TRUE(chat().utils().isBanned(channel(chat_type::SERVER)));
}

// The typing mark and the subscribers tell only of a change, the whole set and the ban always; an edited
// message that the log lacks is not added, yet it counts as received and is told.
TEST_F(ChatModelTest, MarksTellOfChangesAndAnEditedStrangerIsToldButNotAdded) {
    login(Profile::Veteran);
    settle();
    ChatModel& server = channel(chat_type::SERVER);
    // Signals are connected under an object; this one belongs to the test alone and serves all
    // four of them.
    struct Listener : Object {};
    const auto listener = make<Listener>();
    int typing = 0, subscribers = 0, bans = 0, told = 0;
    server.signal_typing().add(listener.get(), [&] { ++typing; });
    server.subscribedUsersUpdate().add(listener.get(), [&] { ++subscribers; });
    server.signal_banUntilChange().add(listener.get(), [&] { ++bans; });
    chat().model().signal_chatMessage().add(listener.get(), [&] { ++told; });

    server.setTypingStatus(chat_typing::START, "Ann");
    // The status is already START, so the whole call is dropped: no signal, and the name stays
    // "Ann".
    server.setTypingStatus(chat_typing::START, "Bob");
    EXPECT_EQ(typing, 1);
    EXPECT_EQ(server.typingNickname(), "Ann");
    // The count goes to 1 with the first set, stays there when "7" is added again, and goes to 2
    // with the second set, though its members are the same.
    server.setSubscribers({"7", "9"});
    server.addSubscribedUser(UserId::valueOf("7"));
    server.setSubscribers({"7", "9"});
    EXPECT_EQ(subscribers, 2);
    server.setBanUntil(0);
    server.setBanUntil(0);
    EXPECT_EQ(bans, 2);

    const size_t held = server.log().size();
    // Well above the last id received, so the log cannot hold such a message and the edit finds
    // nothing to replace.
    const int id = server.lastReceivedMessageId() + 50;
    server.addMessage(make<ChatLogMessage>(Json::object({{"chatType", "server"},
                                                         {"id", id},
                                                         {"isEdited", true},
                                                         {"messageType", "text"},
                                                         {"data", Json::object({{"text", "changed"}})}})));
    EXPECT_EQ(server.log().size(), held);
    EXPECT_EQ(server.lastReceivedMessageId(), id);
    EXPECT_EQ(told, 1);
}

TEST_F(ChatModelTest, TheServersStampOnTheOwnCopyOfAPostReplacesTheClientsEstimate) {
    login(Profile::Veteran);
    settle();
    ASSERT_TRUE(chat().service().action_send("First!", chat_type::CLAN));
    settle();
    // The client's estimate, made when the text was sent. An unset time would become 0 and be
    // stopped by the next line.
    const double sentAt = chat().model().lastMessageTime().value_or(0);
    ASSERT_GT(sentAt, 0);
    const std::string self = GameModel::player().id();
    // Another user's message, stamped 30 seconds later: if authors were not told apart, the time
    // would move to sentAt + 30.
    onServer([&](sandbox::Call& call) {
        call.push("chatMessage", Json::object({{"chatType", "clan"},
                                               {"id", 900},
                                               {"userId", "someone"},
                                               {"messageType", "text"},
                                               {"ctime", sentAt + 30},
                                               {"data", Json::object({{"text", "not ours"}})}}));
    });
    settle();
    EXPECT_EQ(chat().model().lastMessageTime(), sentAt) << "another's message says nothing of our pause";
    // One second off the estimate is enough to tell whether the server's stamp was taken over or
    // the client's own kept.
    onServer([&](sandbox::Call& call) {
        call.push("chatMessage", Json::object({{"chatType", "clan"},
                                               {"id", 901},
                                               {"userId", self},
                                               {"messageType", "text"},
                                               {"ctime", sentAt + 1},
                                               {"data", Json::object({{"text", "ours, stamped late"}})}}));
    });
    settle();
    EXPECT_EQ(chat().model().lastMessageTime(), sentAt + 1);
}

// A message's time is seconds since 1970: the player's own post stamped past 2038 still stamps his pause.
TEST_F(ChatModelTest, AnOwnPostStampedPast2038StampsThePause) {
    login(Profile::Veteran);
    settle();
    // Larger than 2147483647, the highest value of a signed 32-bit integer, so a narrower type
    // anywhere on the way would spoil it. A double holds it exactly, which lets the comparison
    // below ask for equality.
    const int64_t past2038 = 4102444800; // 2100-01-01
    const std::string self = GameModel::player().id();
    onServer([&](sandbox::Call& call) {
        call.push("chatMessage", Json::object({{"chatType", "clan"},
                                               {"id", 902},
                                               {"userId", self},
                                               {"messageType", "text"},
                                               {"ctime", past2038},
                                               {"data", Json::object({{"text", "from the future"}})}}));
    });
    settle();
    EXPECT_EQ(chat().model().lastMessageTime(), past2038);
}

// A challenge is no post: the server keeps no pause for it, so its copy of it leaves the player's pause
// alone.
TEST_F(ChatModelTest, TheOwnChallengeLeavesThePauseSinceTheLastPost) {
    login(Profile::Veteran);
    settle();
    ASSERT_TRUE(chat().service().action_send("First!", chat_type::CLAN));
    settle();
    const std::optional<double> posted = chat().model().lastMessageTime();
    // Moves the clock a minute on, so that a pause wrongly started by the challenge would differ
    // from the time noted above.
    wait(60'000);
    // The team leaves out hero 3, with whom the server refuses a challenge from the veteran.
    chat().service().sendChallenge(chat_type::TRAINING, {1, 2, 4}, "", false);
    settle();
    EXPECT_EQ(chat().model().lastMessageTime(), posted);
    expectModelMatchesFreshLogin();
}

// The player's own challenge names him as he is now, in the channel and in the history asked for anew.
TEST_F(ChatModelTest, ThePlayersChallengeFollowsHisRename) {
    login(Profile::Veteran);
    settle();
    chat().service().sendChallenge(chat_type::TRAINING, {1, 2, 4}, "", false);
    settle();
    complete(core().users->service().setName("Dawnkeeper"));
    // The challenge keeps its author in enemy(), a record apart from the message's initiator, so a
    // rename has to reach it separately. The fallback text makes a missing challenge fail readably
    // instead of following a null pointer.
    const auto challenger = [this] {
        for (const auto& message : channel(chat_type::TRAINING).log())
            if (message->userId() == player().id() && message->challengeData())
                return message->challengeData()->enemy()->nickname();
        return std::string("no challenge");
    };
    EXPECT_EQ(challenger(), "Dawnkeeper");
    // Loads the histories again, so that the second check reads the name that the server gives and
    // not the one the client changed in place.
    core().commandManager->request("chatGetInfo");
    settle();
    EXPECT_EQ(challenger(), "Dawnkeeper") << "the server's history";
}

// The list's challenge is the older form, without its kind: the server takes it as one of heroes, and the
// list starts the pause at once, as it does for every post of its own.
TEST_F(ChatModelTest, TheListsChallengeNamesNoKindAndStartsThePause) {
    login(Profile::Veteran);
    settle();
    wait(60'000);
    core().commandManager->chat->chatSendChallenge(chat_type::TRAINING, {1, 2, 4}, "Beat this");
    // Checked before settling: the time comes from the sending itself, not from the server's
    // answer. The minute waited above keeps an earlier stamp from passing for this one.
    EXPECT_EQ(chat().model().lastMessageTime(), static_cast<double>(serverNow()));
    settle();
    // Hides the fixture's sent() for the rest of this test.
    const Json sent = network().calls("chatSendChallenge").back();
    EXPECT_EQ(sent["chatType"].asString(), "training");
    EXPECT_FALSE(sent.has("type"));
    const auto& log = channel(chat_type::TRAINING).log();
    const auto posted = std::ranges::find_if(
        log, [](const auto& message) { return message->challengeData() && message->text() == "Beat this"; });
    ASSERT_NE(posted, log.end());
    EXPECT_FALSE((*posted)->challengeData()->isTitanBattle());
}

// The server channel's subscription goes out once however often its tab comes and goes within the minute.
TEST_F(ChatModelTest, TheServerChannelIsSubscribedOnceAndLetGoAMinuteAfterItsTabCloses) {
    login(Profile::Veteran);
    settle();
    ChatService& service = chat().service();
    // The request goes out at 0 seconds and closing sets the release for 60. Opening again at 30
    // calls that off, and closing starts a new minute, so the release comes at 90. At 30 there is
    // one subscription and no release.
    service.chatSubscribe();
    service.chatUnSubscribe();
    wait(30'000);
    service.chatSubscribe();
    service.chatUnSubscribe();
    settle();
    EXPECT_EQ(sent("chatServerSubscribe"), 1u);
    EXPECT_EQ(sent("chatServerUnsubscribe"), 0u);
    wait(60'000);
    settle();
    EXPECT_EQ(sent("chatServerUnsubscribe"), 1u);
    EXPECT_THAT(network().calls("chatServerSubscribe").front().members(), testing::IsEmpty());
}

// As when the server restarts while the clan talks: what it pushed in the gap is gone with it.
TEST_F(ChatModelTest, AnOpenChatIsWholeAgainWhenThePushLinkReturns) {
    login(Profile::Veteran);
    settle();
    ChatService& service = chat().service();
    // Opens the server channel, which is why its history, too, has to be fetched again once the
    // link is back.
    service.chatSubscribe();
    settle();
    // Cuts the push link alone. Requests still reach the server, so both texts are posted, but the
    // pushes that would bring their copies and the answer do not arrive.
    network().socket()->end(WebSocketEnd::network);
    EXPECT_TRUE(service.action_send("First!", chat_type::CLAN));
    EXPECT_TRUE(service.action_send("Second", chat_type::CLAN));
    wait(5000);
    settle();
    // Throws away the pushes still waiting for this account, so the returning link cannot deliver
    // them late and the messages must come from the histories.
    onServer([](sandbox::Call& call) {
        call.batch().server.pushes().dropUnconfirmed(call.batch().account["id"].asString());
    });
    server().pushes().revokeTokens();
    // Counts by argument, because all channels ask for their history with the same request.
    const auto serverHistories = [&] {
        return std::ranges::count_if(network().calls("chatGetAll"), [](const Json& args) {
            return args["chatType"].asString() == "server";
        });
    };
    const auto historiesBefore = serverHistories();

    waitUntil([] { return core().commandManager->messageClient().connected(); }, 182000);
    settle();
    const std::vector<std::string> log = texts(chat_type::CLAN);
    EXPECT_EQ(std::vector(log.end() - 3, log.end()),
              (std::vector<std::string>{"First!", "Second", "Count me in."}));
    // The queued copy and the one from the history must not both remain.
    EXPECT_EQ(std::ranges::count(log, "Second"), 1);
    EXPECT_EQ(channel(chat_type::CLAN).virtualCount(), 0);
    EXPECT_EQ(serverHistories(), historiesBefore + 1);
    expectModelMatchesFreshLogin();
}

TEST(ChatUtilsTest, FindsTheFirstWebLinkAndCutsLongTexts) {
    const std::pair<const char*, const char*> links[] = {
        {"see https://a.example/x?y=1. And http://b.example", "https://a.example/x?y=1"},
        {"ftp://files.example/notes", "ftp://files.example/notes"},
        {"www.example.com has none", ""},
        {"http://localhost alone", ""},
        {"http://a. then https://b.c.d:8080/p,q, and", "https://b.c.d:8080/p,q"},
        {"xhttps://a-b.c_d/~e+f#g:.", "https://a-b.c_d/~e+f#g"},
        {"HTTP://a.b ftp:/c.d http://e.f..", "http://e.f"},
    };
    for (const auto& [text, link] : links)
        EXPECT_EQ(ChatUtils::searchLink(text), link) << text;
    // The limit is for the text kept, not for the result: 200 characters pass whole, while 201
    // become 200 and three dots, 203 in all.
    EXPECT_EQ(cutChatText(std::string(200, 'x'), 200), std::string(200, 'x'));
    EXPECT_EQ(cutChatText(std::string(201, 'x'), 200), std::string(200, 'x') + "...");
}

TEST(ChatUtilsTest, AMessagesTimeComesBeforeItsShortDate) {
    // The stamp is 09:05:30 UTC on 7 March 2019: the seconds are dropped, not rounded, and the day
    // comes before the month.
    EXPECT_EQ(chat_dates::messageTime(1551949530), "09:05   07-03-19");
}

TEST(ChatTypesTest, ChannelsAreInternedAndWorkHoursMayWrapMidnight) {
    // Looking a name up gives the same object as the constant, so channels can be compared by
    // pointer throughout. An unknown name gives null.
    EXPECT_EQ(ChatType::getItem("server"), chat_type::SERVER);
    EXPECT_EQ(ChatType::valueOf("server"), chat_type::SERVER);
    EXPECT_EQ(ChatType::getItem("guild"), nullptr);
    EXPECT_EQ(chat_type::toString(chat_type::SERVER), "ChatType{server}");
    EXPECT_EQ(ChatStatus::getItem("busy"), nullptr);
    // The start hour belongs to the range and the finish does not: 17 is inside 9 to 18, and 18 is
    // outside.
    const ChatWorkHours day{9, 18};
    // A start later than the finish runs over midnight: 23 lies after the start and 2 before the
    // finish, so both are inside, while 12 is neither.
    const ChatWorkHours night{22, 6};
    EXPECT_TRUE(day.contains(17));
    EXPECT_FALSE(day.contains(18));
    EXPECT_TRUE(night.contains(23));
    EXPECT_TRUE(night.contains(2));
    EXPECT_FALSE(night.contains(12));
}

} // namespace

} // namespace velmora::test
