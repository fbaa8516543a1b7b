// Feeds the locale with a language's texts, as the content server sends them: each text is translated as
// the windows ask for it, with arguments and without, so that its placeholders, embedded keys, aliases and
// trigger marks are filled, in English and in Russian, whose numbers have three forms.

#include "base/json.h"
#include "game/config/locale.h"
#include "platform/platform.h"
#include "support/base/temp_dir.h"

using namespace velmora;

namespace {

struct Device {
    test::TempDir folder;
    Platform platform{Directories::under(folder.path(), folder.path())};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Json texts;
    try {
        texts = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    static Device device;
    device.platform.language = size % 2 ? "ru" : "en";
    const auto locale = make<Locale>();
    locale->setData(texts);
    for (const std::string& key : texts.keys()) {
        locale->translate(key);
        locale->translate(key, {"21", "f", key});
        locale->translateOrValue(key, {"2.5"});
    }
    Object::freeUnreferenced();
    return 0;
}
