// Feeds the reader of the installation's configuration file, which whoever installs the client writes by
// hand. It must give a configuration that names the game server, or refuse the file with `ConfigError`.

#include "game/config/client_config.h"

#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const ClientConfig config = ClientConfig::parse({reinterpret_cast<const char*>(data), size});
        if (!config.rpcURL.ends_with('/'))
            std::abort();
    } catch (const ConfigError&) {
        // A refusal that says what is wrong is the right answer.
    }
    return 0;
}
