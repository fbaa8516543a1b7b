// Feeds the log console of a logged-in client what a developer types into it: each line of the input is
// typed into its command line and entered, as a command with its arguments, in quotes and backslashes, or any
// other words. A battle that a line starts is fought to its end at once, and the windows that the lines open
// are closed after each input. The console may refuse a line; the client must never crash.

#include "controls/text_input.h"
#include "display/stage.h"
#include "platform/input.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

/// More lines would only repeat what the fuzzer's next input does.
constexpr size_t MOST_LINES = 4;

PlayerDriver& clientWithConsole() {
    return loggedIn([](PlayerDriver& client) { client.clientConfig.console = true; });
}

/// A key pressed in a turn of its own, which reports what the console throws, as the game's turns do.
void press(Key key) {
    Scheduler::instance().runTurn([key] {
        KeyEvent down{key};
        StageDriver::stage().signal_keyDown.dispatch(down);
    });
}

void enter(PlayerDriver& client, const std::string& line) {
    if (!PlayerDriver::isShown("log_console"))
        press(Key::Backquote);
    Scheduler::instance().runTurn(
        [&] { PlayerDriver::bound<TextInput>("log_console/console_input").setText(line); });
    press(Key::Enter);
    client.settle();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = clientWithConsole();
    std::vector<std::string> lines = split(textOf(data, size), "\n");
    lines.resize(std::min(lines.size(), MOST_LINES));
    for (const std::string& line : lines)
        enter(client, line);
    endWhatTheInputOpened(client);
    return 0;
}
