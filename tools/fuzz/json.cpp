// Feeds the JSON reader, which every answer, push, index and stored file goes through. Whatever it accepts
// must survive writing and reading again unchanged.

#include "base/json.h"

#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const std::exception&) {
        return 0;
    }
    const std::string written = parsed.dump();
    if (Json::parse(written).dump() != written)
        std::abort();
    return 0;
}
