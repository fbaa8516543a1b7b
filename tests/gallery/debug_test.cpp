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

} // namespace
} // namespace velmora::test
