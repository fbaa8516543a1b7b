// Feeds the merge of "splitGetAll", whose partial static data objects, in lists of any depth, lay themselves
// over one another, lists position by position. Whatever it accepts must merge into one object.

#include "base/json.h"
#include "game/config/lib.h"

#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json list;
    try {
        list = Json::parse(text);
    } catch (const std::exception&) {
        return 0;
    }
    if (!Lib::mergedSplits(list).isObject())
        std::abort();
    return 0;
}
