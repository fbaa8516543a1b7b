#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"
#include "platform/application.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

using testing::ElementsAre;

class Push : public ClientTest {
protected:
    void SetUp() override {
        login();
        client().subscribe("note", {this, [this](const SocketClientEvent& event) {
                                        received.push_back(event.body()["n"].asInt());
                                    }});
        client().linkRestored.add(this, [this] { ++restored; });
    }

    static WSSClient& client() { return core().commandManager->messageClient(); }
    void inject(const std::string& body) {
        network().socket()->inject(concat(R"({"result": {"type": "note", "body": )", body, "}}"));
    }

    std::vector<int> received;
    int restored = 0;
};

TEST_F(Push, RepeatedAndForeignMessagesAreDropped) {
    inject(R"({"n": 1, "confirmation": {"id": 7}})");
    inject(R"({"n": 2, "confirmation": {"id": 7}})");
    inject(R"({"n": 3, "pushUserId": "9", "confirmation": {"id": 8}})");
    inject(concat(R"({"n": 4, "pushUserId": )", player().id(), "}"));
    network().socket()->inject("not JSON");
    inject(R"({"n": 5})");
    settle();

    EXPECT_THAT(received, ElementsAre(1, 4, 5));
    EXPECT_EQ(Json(network().calls("confirmPush")).dump(), R"([{"confirmation":{"id":7}}])");
    EXPECT_EQ(takeErrors().size(), 1u);
}

TEST_F(Push, MessagesWaitForTheForegroundWhilePingsGoOn) {
    Application::instance().setActive(false);
    inject(R"({"n": 1})");
    inject(R"({"n": 2})");
    wait(25000);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(network().socket()->pings, 2);

    Application::instance().setActive(true);
    EXPECT_THAT(received, ElementsAre(1, 2));
}

TEST_F(Push, ReconnectsByItselfAfterAProtocolFailureButNotAfterAnOrderlyClose) {
    network().socket()->end(WebSocketEnd::protocolError);
    wait(29000);
    EXPECT_FALSE(client().connected());
    waitUntil([] { return client().connected(); }, 62000);

    network().socket()->end(WebSocketEnd::closed);
    onServer([](sandbox::Call& call) { call.push("note", Json::object({{"n", 1}})); });
    wait(100000);
    EXPECT_FALSE(client().connected());

    Application::instance().invoke({});
    settle();
    EXPECT_THAT(received, ElementsAre(1));
}

// As when the server is restarted: its tokens are gone, and it is still down at the first try.
TEST_F(Push, ALinkThatBreaksIsTriedAgainUntilTheServerIsBack) {
    server().pushes().revokeTokens();
    network().socket()->end(WebSocketEnd::network);
    wait(29000);
    EXPECT_FALSE(client().connected());

    const SandboxSocket* broken = network().socket();
    waitUntil([&] { return network().socket() != broken; }, 62000);
    network().socket()->end(WebSocketEnd::network);
    waitUntil([] { return client().connected(); }, 182000);

    onServer([](sandbox::Call& call) { call.push("note", Json::object({{"n", 1}})); });
    settle();
    EXPECT_THAT(received, ElementsAre(1));
}

// A login brings the whole model, and its own socket is no link that returns.
TEST_F(Push, ALinkThatReturnsIsToldButALoginsOwnIsNot) {
    network().socket()->end(WebSocketEnd::network);
    core().commandManager->initMessageClient(player());
    settle();
    EXPECT_TRUE(client().connected());
    EXPECT_EQ(restored, 0);

    network().socket()->end(WebSocketEnd::network);
    wait(1000);
    EXPECT_FALSE(client().connected());
    waitUntil([] { return client().connected(); }, 92000);
    EXPECT_EQ(restored, 1);
}

// The server restarts, or stays away a while, under a player who goes on playing: the first call that it
// answers brings the link back, and with it what was pushed meanwhile.
TEST_F(Push, ALinkLostWithTheServerReturnsWithTheServersFirstAnswer) {
    const auto answerACall = [&] {
        complete(sendCommand("getTime"));
        wait(100);
    };
    wait(61000); // the link has held for a minute
    network().socket()->end(WebSocketEnd::network);
    onServer([](sandbox::Call& call) { call.push("note", Json::object({{"n", 1}})); });
    answerACall();
    EXPECT_TRUE(client().connected());
    EXPECT_THAT(received, ElementsAre(1));

    // Broken again before it held: the server is still away at the next try.
    network().socket()->end(WebSocketEnd::network);
    const SandboxSocket* broken = network().socket();
    waitUntil([&] { return network().socket() != broken; }, 182000);
    network().socket()->end(WebSocketEnd::network);
    answerACall();
    EXPECT_TRUE(client().connected());
    EXPECT_EQ(restored, 2);

    // Dropped soon after its login, by a server that answers: the link keeps to its wait.
    network().socket()->end(WebSocketEnd::network);
    answerACall();
    EXPECT_FALSE(client().connected());
}

TEST_F(Push, AServerThatDropsEachLinkAtOnceIsMetLessAndLessOften) {
    const int64_t start = Scheduler::instance().now();
    for (int i = 0; i < 6; ++i) {
        network().socket()->end(WebSocketEnd::network);
        waitUntil([] { return !client().connected(); });
        waitUntil([] { return client().connected(); }, 600000);
    }
    // The waits grow from half a minute: at least 30 + 60 + ... + 180 s.
    EXPECT_GE(Scheduler::instance().now() - start, 630000);
    EXPECT_EQ(restored, 6);
}

TEST_F(Push, ARefusedTokenIsReplacedAtOnceButNotInALoop) {
    const auto reconnect = [&] {
        network().socket()->close();
        Application::instance().invoke({});
        wait(20000);
    };
    server().pushes().revokeTokens();
    reconnect();
    EXPECT_TRUE(client().connected());

    server().pushes().revokeTokens();
    server().registry().on("getPushdCredentials", [](sandbox::Call&) { return Json::object(); });
    network().log.clear();
    reconnect();
    EXPECT_EQ(network().calls("getPushdCredentials").size(), 1u);
    wait(75000);
    EXPECT_EQ(network().calls("getPushdCredentials").size(), 2u);
}

} // namespace
} // namespace velmora::test
