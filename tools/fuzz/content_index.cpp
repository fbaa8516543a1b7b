// Feeds the reader of the content server's index, whose keys become paths in the cache. Whatever it accepts
// must stay inside the cache.

#include "base/json.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_index.h"
#include "game/assets/loading/asset_index_parser.h"
#include "game/config/client_config.h"
#include "game/config/game_context.h"
#include "game/config/locale.h"
#include "game/core/app_activity.h"
#include "game/core/game_core.h"
#include "platform/platform.h"
#include "support/base/temp_dir.h"

#include <cstdlib>
#include <filesystem>

using namespace velmora;

namespace {

/// The device and settings that the locale and the parser ask for.
struct Device {
    test::TempDir folder;
    Platform platform{Directories::under(folder.path(), folder.path() + "/app")};

    Device() {
        ClientConfig::install({});
        core().activity = make<AppActivity>();
        core().context = make<GameContext>();
        core().context->setStaticUrl("https://content.example/");
    }
};

/// Whether a path under the cache names a file in it: "0../a" does, and "a/../../b" does not.
bool staysInside(const std::string& path) {
    const std::filesystem::path cache = "/cache";
    return path.empty() ||
           (path.front() != '/' && (cache / path).lexically_normal().string().starts_with("/cache/"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Json entries;
    try {
        entries = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    static const Device device;
    const auto index = make<AssetIndex>();
    make<AssetIndexParser>(index, entries, Quality::ME, make<Locale>())->run();
    for (const JsonMember& entry : entries.members()) {
        const FileDataDto key = AssetIndexParser::parseKey(entry.key);
        if (const Ref<AssetFile> file = index->findAssetFile(key.fileName);
            file && !staysInside(file->localPath()))
            std::abort();
    }
    Object::freeUnreferenced();
    return 0;
}
