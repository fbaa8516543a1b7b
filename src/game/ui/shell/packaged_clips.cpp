/*
 * Loads a packaged clip file once, however often it is asked for, and reports ready when the file,
 * the fonts and the static configuration are all in.
 */
#include "game/ui/shell/packaged_clips.h"

#include "base/logger.h"
#include "game/assets/asset_storage.h"
#include "game/assets/font_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_loader.h"
#include "game/config/config_manager.h"
#include "game/core/game_core.h"

namespace velmora {

IExpectant PackagedClips::load() {
    if (!_loader) {
        const Ref<RsxFile> file = as<RsxFile>(AssetFile::fromFile(_path));
        // Fails here for a missing file as well as for one of another kind, before an asset is
        // built on it.
        ensure(file, "the installation lacks " + _path);
        _asset = make<RsxGameAsset>(file);
        _loader = make<AssetLoader>();
        _loader->requestAssetWithCallback(*_asset, {this, &PackagedClips::onFileLoaded});
    }
    return _ready;
}

void PackagedClips::onFileLoaded() {
    GroupExpectant()
        .add(AssetStorage::font().preInit())
        .add(core().config->staticReady())
        .build()
        .isReady(this, [this] { _ready.setReady(); });
}

} // namespace velmora
