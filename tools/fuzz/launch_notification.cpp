// Feeds a logged-in client the arguments that the system launches it with when the player taps a
// notification: "notification" and the notification's record, or any other words. The record names its type
// and ident, which the next login reports. The client may ignore the arguments; it must never crash.

#include "platform/application.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

/// The input's lines, each one argument; most inputs are a record alone, after "notification".
std::vector<std::string> argumentsOf(std::string_view text) {
    std::vector<std::string> arguments;
    if (!text.starts_with('\n'))
        arguments.emplace_back("notification");
    for (const std::string& line : split(text, "\n"))
        arguments.emplace_back(line);
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    const std::vector<std::string> arguments = argumentsOf(textOf(data, size));
    Scheduler::instance().runTurn([&] { Application::instance().invoke(arguments); });
    digest(client);
    return 0;
}
