/*
 * Drives the HTTP and WebSocket clients over loopback connections. A LoopbackServer runs a script
 * that reads and writes raw bytes as the peer, while the test body pumps the Scheduler through
 * runUntil until a signal has delivered the outcome; fetch and endOf wrap that wait for one
 * request and one socket. Variables that a script fills are read after server.join(), or are
 * atomic.
 */
#include "base/codecs.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "platform/http.h"
#include "platform/web_socket.h"
#include "support/base/temp_dir.h"
#include "support/platform/loopback_server.h"

#include <atomic>
#include <gmock/gmock.h>
#include <openssl/sha.h>

namespace velmora::test {
namespace {

using namespace std::literals;
using testing::ElementsAre;
using testing::HasSubstr;

class Network : public testing::Test {
protected:
    // Each turn moves the Scheduler 15 ms on but sleeps only 1 ms, so scheduled delays can pass
    // faster than the wall clock. The 15 s limit is real time and ends a wait that would otherwise
    // hang.
    static void runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Scheduler::instance().advance(15);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(done());
    }

    static HttpResponse fetch(HttpRequest request, const std::string& trusted = {}) {
        const Ref<HttpClient> client = makeNetworkHttpClient(trusted);
        std::optional<HttpResponse> response;
        client->send(std::move(request))->signal_complete.add(nullptr, [&](const auto& r) { response = r; });
        runUntil([&] { return response.has_value(); });
        // A failed assertion in runUntil leaves only that helper, so this line is reached without
        // a response too; the default avoids reading an empty optional.
        return response.value_or(HttpResponse());
    }

    static WebSocketClose endOf(WebSocketRequest request, const std::string& trusted = {}) {
        const Ref<WebSocket> socket = makeNetworkWebSocketClient(trusted)->connect(std::move(request));
        std::optional<WebSocketClose> end;
        socket->signal_close.add(nullptr, [&](const auto& close) { end = close; });
        runUntil([&] { return end.has_value(); });
        return end.value_or(WebSocketClose());
    }

    TempDir dir;
    const std::string certificate = dir.path() + "/certificate.pem";
};

auto answering(std::string reply) {
    return [reply](Peer& peer) {
        peer.readHead();
        peer.write(reply);
    };
}

std::string acceptWebSocket(Peer& peer) {
    const std::string head = peer.readHead();
    const size_t key = head.find("Sec-WebSocket-Key: ");
    // The header name with its colon and space is 19 characters, and the key, 16 bytes in base64,
    // is 24. The handshake's answer is the SHA-1 of the key and this fixed suffix, again in
    // base64.
    const std::string proof = head.substr(key + 19, 24) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    std::string digest(SHA_DIGEST_LENGTH, '\0');
    SHA1(reinterpret_cast<const unsigned char*>(proof.data()), proof.size(),
         reinterpret_cast<unsigned char*>(digest.data()));
    peer.write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Accept: " +
               base64Encode(digest) + "\r\n\r\n");
    return head;
}

/// A short frame from the client, as "<opcode>:<payload>".
std::string readFrame(Peer& peer) {
    // Two header bytes and four mask bytes, as a client masks what it sends. The length comes from
    // the low seven bits alone, so this reads payloads of up to 125 bytes; 126 and 127 announce a
    // longer length field.
    const std::string head = peer.read(6);
    if (head.size() < 6)
        return "hung up";
    std::string payload = peer.read(head[1] & 0x7F);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(payload[i] ^ head[2 + i % 4]);
    return concat(head[0] & 0x0F, ':', payload);
}

TEST_F(Network, PostCarriesItsHeadersAndBodyAndAnyStatusIsAnAnswer) {
    for (const int status : {200, 404, 410, 510}) {
        std::string received;
        LoopbackServer server([&](Peer& peer) {
            received = peer.readHead();
            received += peer.read(3);
            peer.write(concat("HTTP/1.1 ", status, " X\r\nx-served: yes\r\nContent-Length: 4\r\n\r\nbody"));
        });
        const HttpResponse response =
            fetch({server.url("http"), "POST", {{"X-Id", "7"}, {"X-Empty", ""}}, "a\0b"s});
        server.join();

        // A 404 is still a completed exchange: failure stays none, and ok() is what tells the
        // statuses apart.
        EXPECT_EQ(response.failure, HttpFailure::none);
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.ok(), status == 200);
        EXPECT_EQ(response.body, "body");
        EXPECT_EQ(findHeader(response.headers, "X-Served"), "yes");
        EXPECT_THAT(received, HasSubstr("POST /path?x=1 HTTP/1.1"));
        EXPECT_THAT(received, HasSubstr("X-Id: 7\r\nX-Empty:\r\n"));
        EXPECT_TRUE(received.ends_with("\r\n\r\na\0b"s));
    }
}

TEST_F(Network, ACutBodyAndASilentServerAreFailures) {
    // Nine bytes of the hundred announced arrive before the script ends; the part that came is
    // dropped, not handed over as a body.
    LoopbackServer cutting(answering("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this"));
    const HttpResponse cut = fetch({cutting.url("http")});
    EXPECT_EQ(cut.failure, HttpFailure::network);
    EXPECT_FALSE(cut.ok());
    EXPECT_EQ(cut.body, "");

    // The connection stays open without a byte, so only the request's own timeout can end it.
    LoopbackServer silent([](Peer& peer) { peer.waitForHangUp(); });
    EXPECT_EQ(fetch({.url = silent.url("http"), .timeoutMs = 100}).failure, HttpFailure::timeout);
}

// Announced or not, a length beyond the request's bound ends the exchange rather than fill the memory.
TEST_F(Network, AnAnswerBeyondTheRequestsBoundIsAFailure) {
    const std::string body(1000, 'x');
    for (const std::string length : {"Content-Length: 1000\r\n", "Connection: close\r\n"}) {
        LoopbackServer server(answering("HTTP/1.1 200 OK\r\n" + length + "\r\n" + body));
        const HttpResponse response = fetch({.url = server.url("http"), .maxBodyBytes = 999});
        EXPECT_EQ(response.failure, HttpFailure::network) << length;
        EXPECT_EQ(response.body, "") << length;
    }
    LoopbackServer server(answering("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body));
    EXPECT_EQ(fetch({.url = server.url("http"), .maxBodyBytes = 1000}).body, body);
}

TEST_F(Network, CancelHangsUpAndNeverCompletes) {
    std::atomic<bool> hungUp = false;
    LoopbackServer server([&](Peer& peer) {
        // Ten of a hundred bytes go out and the peer then holds on, so the cancel falls in
        // mid-body.
        answering("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")(peer);
        peer.waitForHangUp();
        hungUp = true;
    });
    const Ref<HttpClient> client = makeNetworkHttpClient();
    const Ref<HttpCall> call = client->send({server.url("http")});
    call->signal_complete.add(nullptr, [] { ADD_FAILURE() << "a cancelled call completed"; });
    runUntil([&] { return call->bytesLoaded() == 10; });
    EXPECT_EQ(call->bytesTotal(), 100);

    call->cancel();
    runUntil([&] { return hungUp.load(); });
}

TEST_F(Network, UnsafeAddressesAreRefusedBeforeAnythingIsSent) {
    for (const std::string rest :
         {"://example.com/", "://127.0.0.1.example.com/", "://localhost@example.com/", "://[2001:db8::1]/",
          "://10.0.0.1/", "x://localhost/", "://"}) {
        EXPECT_EQ(fetch({"http" + rest}).failure, HttpFailure::refused) << rest;
        EXPECT_EQ(endOf({"ws" + rest}).reason, WebSocketEnd::refused) << rest;
    }
    EXPECT_THAT(fetch({"http://example.com/"}).error, HasSubstr("use https for example.com"));
    EXPECT_EQ(fetch({"file:///etc/passwd"}).failure, HttpFailure::refused);
    // The line break in the value would start a second header. The result is refused rather than
    // network, though the host is local.
    EXPECT_EQ(fetch({"http://localhost:1/", "GET", {{"X-Id", "1\r\nX-Evil: 1"}}}).failure,
              HttpFailure::refused);

    LoopbackServer redirecting(answering("HTTP/1.1 302 Found\r\nLocation: http://example.com/\r\n\r\n"));
    EXPECT_EQ(fetch({redirecting.url("http")}).failure, HttpFailure::refused);
}

TEST_F(Network, TlsNeedsATrustedCertificateForTheRightHost) {
    const struct {
        std::string trusted;
        const char* host;
        bool accepted;
    } cases[] = {
        {certificate, "localhost", true}, {"", "localhost", false}, {certificate, "127.0.0.1", false}};
    for (const auto& [trusted, host, accepted] : cases) {
        LoopbackServer web(answering("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), certificate);
        const HttpResponse response = fetch({web.url("https", host)}, trusted);
        EXPECT_EQ(response.failure, accepted ? HttpFailure::none : HttpFailure::untrusted) << response.error;
        EXPECT_EQ(response.error.empty(), accepted);

        LoopbackServer push(
            [](Peer& peer) {
                acceptWebSocket(peer);
                // A close frame with the two-byte payload 0x03E8, which is 1000; the read after it
                // waits for the client's reply before the script ends.
                peer.write("\x88\x02\x03\xE8");
                readFrame(peer);
            },
            certificate);
        const WebSocketClose end = endOf({push.url("wss", host)}, trusted);
        EXPECT_EQ(end.reason, accepted ? WebSocketEnd::closed : WebSocketEnd::refused) << end.message;
    }
}

TEST_F(Network, WebSocketSendsPingsReceivesAndCloses) {
    std::string head;
    std::vector<std::string> frames;
    LoopbackServer server([&](Peer& peer) {
        head = acceptWebSocket(peer);
        // A braced list is evaluated from left to right, so the three reads keep the order on the
        // wire.
        frames = {readFrame(peer), readFrame(peer), readFrame(peer)};
        // One message in two frames: 01 opens a text that is not final, 80 is its final
        // continuation, and the client must join them into "hi!".
        peer.write("\x01\x02hi\x80\x01!");
        frames.push_back(readFrame(peer));
        peer.write("\x88\x02\x03\xE8");
    });
    const Ref<WebSocket> socket = makeNetworkWebSocketClient()->connect({server.url("ws")});
    std::vector<std::string> events;
    socket->signal_open.add(nullptr, [&] {
        socket->send("one");
        socket->ping();
        socket->send("two");
    });
    socket->signal_message.add(nullptr, [&](const std::string& text) {
        events.push_back(text);
        socket->close();
    });
    socket->signal_close.add(nullptr,
                             [&](const auto& end) { events.push_back(concat("closed ", end.code)); });
    runUntil([&] { return events.size() == 2; });
    server.join();

    EXPECT_THAT(head, HasSubstr("Origin: *\r\n"));
    EXPECT_THAT(frames, ElementsAre("1:one", "9:", "1:two", "8:\x03\xE8"));
    EXPECT_THAT(events, ElementsAre("hi!", "closed 1000"));
    EXPECT_FALSE(socket->isOpen());
}

TEST_F(Network, WebSocketTellsHowItEnded) {
    // Reading one frame at the end keeps the script going until the client has answered or hung
    // up, so the outcome comes from the frame sent.
    const auto sending = [](std::string frame) {
        return [frame](Peer& peer) {
            acceptWebSocket(peer);
            peer.write(frame);
            readFrame(peer);
        };
    };
    // The first close carries 0x03E9, which is 1001. Opcode 15 in 8F is reserved, hence 1002. The
    // third frame announces a 64-bit length of 2^32 bytes, hence 1009. acceptWebSocket alone ends
    // without a close frame, which is told as 1006. Only the last case sets a timeout of its own.
    const struct {
        std::function<void(Peer&)> script;
        WebSocketEnd reason;
        int code;
        int timeoutMs = 10000;
    } cases[] = {
        {sending("\x88\x02\x03\xE9"), WebSocketEnd::closed, 1001},
        {sending("\x8F\x00"s), WebSocketEnd::protocolError, 1002},
        {sending("\x81\x7F\0\0\0\x01\0\0\0\0"s), WebSocketEnd::protocolError, 1009},
        {acceptWebSocket, WebSocketEnd::network, 1006},
        {answering("HTTP/1.1 403 No\r\nContent-Length: 0\r\n\r\n"), WebSocketEnd::handshakeFailed, 1006},
        {&Peer::waitForHangUp, WebSocketEnd::handshakeFailed, 1006, 100},
    };
    for (const auto& [script, reason, code, timeoutMs] : cases) {
        LoopbackServer server(script);
        const WebSocketClose end = endOf({.url = server.url("ws"), .handshakeTimeoutMs = timeoutMs});
        EXPECT_EQ(end.reason, reason) << end.message;
        EXPECT_EQ(end.code, code);
    }
    EXPECT_EQ(endOf({"ws://127.0.0.1:1/"}).reason, WebSocketEnd::network);
}

} // namespace
} // namespace velmora::test
