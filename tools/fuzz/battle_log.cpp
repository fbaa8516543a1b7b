// Feeds the reader of battle logs, which come back from the server with replays and error reports.

#include "battle/log/log_format.h"

#include <stdexcept>

using namespace velmora::battle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        BattleLogReader::read(text);
        BattleLogReader::decodeToString(text);
    } catch (const std::runtime_error&) {
        // A truncated or corrupt log is refused, saying how.
    }
    return 0;
}
