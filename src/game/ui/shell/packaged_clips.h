#pragma once

#include "base/expectant.h"
#include "game/assets/rsx_game_asset.h"

namespace velmora {

class AssetLoader;

/// A clip file that ships with the client, for what must be shown without the content server.
class PackagedClips : public Object {
public:
    explicit PackagedClips(std::string path) : _path(std::move(path)) {}

    /// Ready once the file, the fonts and the packaged texts are in. Asking starts the loading.
    IExpectant load();
    /// From `load` on.
    RsxGameAsset& asset() const { return *_asset; }

private:
    void onFileLoaded();

    std::string _path;
    Ref<RsxGameAsset> _asset;
    Ref<AssetLoader> _loader;
    Expectant _ready;
};

} // namespace velmora
