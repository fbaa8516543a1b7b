#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>

struct ssl_st;
struct ssl_ctx_st;

namespace velmora::test {

/// The server's side of one connection, in raw bytes, so that a script can break any protocol.
class Peer {
public:
    Peer(int socket, ssl_st* tls) : _socket(socket), _tls(tls) {}

    /// Fewer bytes when the client hangs up.
    std::string read(size_t count);
    /// Up to and including the empty line.
    std::string readHead();
    void write(std::string_view bytes);
    void waitForHangUp();

private:
    int _socket;
    ssl_st* _tls;
};

/// Runs a script on the first connection to a free loopback port, on a thread of its own.
class LoopbackServer {
public:
    /// With a path, it speaks TLS under a fresh self-signed certificate for "localhost", saved there.
    explicit LoopbackServer(std::function<void(Peer&)> script, const std::string& certificatePath = {});
    ~LoopbackServer();

    std::string url(std::string_view scheme, std::string_view host = "localhost") const;
    /// Returns once the script has ended.
    void join();

private:
    void serve(const std::function<void(Peer&)>& script);

    int _listener;
    int _port = 0;
    ssl_ctx_st* _tls = nullptr;
    std::thread _thread;
};

} // namespace velmora::test
