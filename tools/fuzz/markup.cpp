// Feeds the markup of labels, which carries player names and server texts as well as our own.

#include "game/ui/text/markup.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SpecialCharData parsed = SpecialCharData::parse(text);
    SpecialCharData::parse(parsed.plainText);
    return 0;
}
