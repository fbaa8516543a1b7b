// Feeds a client, as it starts, the values that its stores keep on the disk, which anyone with the files can
// alter: an object of stores, each an object of keys and their values, put over what the veteran's device
// held after a login. The stores hold the settings of the device and of each player (with the account's
// credentials), the login's own records, the timeouts of the player's windows, the console's history and the
// rating chain. The client starts on them and goes home; it may refuse what it cannot use, or start afresh,
// but it must never crash.

#include "platform/platform.h"
#include "tools/fuzz/logged_in.h"

#include <filesystem>

using namespace velmora;
using namespace velmora::test;

namespace {

namespace fs = std::filesystem;

/// The stores of the device as the veteran's login left them, which every input starts from.
const fs::path& cleanStores(PlayerDriver& client) {
    static const fs::path kept = [&] {
        client.quit();
        const fs::path copy = client.deviceDirectory() + "/clean";
        fs::remove_all(copy);
        fs::copy(client.deviceDirectory() + "/data", copy, fs::copy_options::recursive);
        return copy;
    }();
    return kept;
}

void restoreStores(PlayerDriver& client) {
    const fs::path& clean = cleanStores(client);
    const fs::path data = client.deviceDirectory() + "/data";
    fs::remove_all(data);
    fs::copy(clean, data, fs::copy_options::recursive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Json stored;
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& driver = loggedIn();
        driver.prepareDevice = [](Platform& platform) {
            for (const auto& [name, values] : stored.members())
                for (const auto& [key, value] : values.members())
                    platform.stores.open(name).set(key, value);
        };
        return driver;
    }();
    stored = jsonOf(textOf(data, size));
    if (!stored.isObject() ||
        std::ranges::any_of(stored.members(), [](const auto& store) { return !store.value.isObject(); }))
        return 0;
    client.quit();
    restoreStores(client);
    try {
        client.launch();
        client.waitForGame();
    } catch (const std::runtime_error&) {
        // A start that ends on an error screen has refused what it read.
    }
    digest(client);
    client.quit();
    return 0;
}
