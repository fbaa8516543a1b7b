#pragma once

#include <memory>

namespace velmora::sandbox {

class Server;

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

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace velmora::sandbox
