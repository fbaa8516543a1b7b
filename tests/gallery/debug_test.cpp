#include "platform/input.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(debug, console) {
    clientConfig.console = true;
    arrange([](sandbox::Call&) {});
    pressKey(Key::Backquote);
    tap("log_group_console");
}

GALLERY(debug, battle_verification) {
    clientConfig.console = true;
    arrange([](sandbox::Call&) {});
    pressKey(Key::Backquote);
    type("log_console/console_input", "testVerification");
    pressKey(Key::Enter);
    rest();
}

GALLERY(debug, battle_balance) {
    clientConfig.console = true;
    arrange([](sandbox::Call&) {});
    pressKey(Key::Backquote);
    type("log_console/console_input", "testBalance");
    pressKey(Key::Enter);
    waitUntil([] { return showsText("100 of 100"); });
}

} // namespace
} // namespace velmora::test
