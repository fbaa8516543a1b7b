#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace velmora::sandbox {

class PushHub;
class Server;
struct Request;
struct Response;

/// Serves a sandbox over HTTP and WebSocket on one loopback port.
class Listener {
public:
    /// Port 0 takes any free one. Throws when the port cannot be had. The server must outlive the listener.
    Listener(Server& server, int port);
    ~Listener();

    int port() const;
    /// Serves until the process is interrupted or terminated.
    void run();
    /// Does what can be done without waiting.
    void poll();
    /// From now on, `beat` runs once a period while the listener serves, on the machine's steady clock: a
    /// clock moved on jumps to the next beat at once.
    void beatEvery(std::chrono::milliseconds period, std::function<void()> beat);

private:
    using Answer = std::function<Response(const Request&)>;

    // The socket library's templates, the slowest code of the sandbox to compile, live in listener.cpp, which
    // knows of the server only this, so that a change to the server does not compile them again.
    Listener(Answer answer, PushHub& pushes, int port);

    class Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace velmora::sandbox
