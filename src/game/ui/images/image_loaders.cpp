/*
 * Turns an ImageData into a loader that holds its picture and reports when it is ready. Textures
 * at hand get a loader that is ready at once, while packed assets and single files are requested
 * from the global loader and counted as used until the loader is disposed. GameImageCacheLocker
 * adds usages of its own on behalf of started owners, so their assets stay held after the loaders
 * have gone.
 */
#include "game/ui/images/image_loaders.h"

#include "base/collections.h"
#include "base/global.h"
#include "base/logger.h"
#include "game/assets/asset_storage.h"
#include "game/assets/atlas_storages.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/error_reports.h"

namespace velmora {

namespace {

constexpr Logger logger("game.ui::GameImageLoader");

/// For a picture that needs no loading.
Ref<GameImageLoader> readyLoader(Texture* texture) {
    const auto loader = make<GameImageLoader>();
    loader->setTexture(texture);
    return loader;
}

// The null texture still makes the loader ready, and texture() then answers with the missing
// texture, so callers need no separate failure path.
Ref<GameImageLoader> notFound(const std::string& fileName) {
    reportError("icon not found", {}, fileName);
    return readyLoader(nullptr);
}

/// Takes a picture out of a packed clip asset.
class RsxImageLoader final : public GameImageLoader {
public:
    RsxImageLoader(RsxGameAsset* asset, std::string ident) : _asset(asset), _ident(std::move(ident)) {}
    ~RsxImageLoader() override { dispose(); }

    RequestableAsset* asset() const override { return _asset; }

    void dispose() override {
        // Emptying the field first lets dispose run twice, by hand and again from the destructor,
        // while the usage is dropped once. The null also makes a late onLoaded do nothing.
        if (const Ref<RsxGameAsset> asset = std::exchange(_asset, nullptr))
            asset->dropUsage(this);
    }

private:
    void construct() override {
        // The usage is taken before the request, so the asset is already held while it loads.
        _asset->addUsage(this);
        AssetStorage::instance().globalLoader->requestAssetWithCallback(*_asset,
                                                                        {this, &RsxImageLoader::onLoaded});
    }

    void onLoaded() {
        if (_asset)
            setTexture(_asset->getTexture(_ident));
    }

    Ref<RsxGameAsset> _asset;
    std::string _ident;
};

/// Loads a picture that is a file of its own.
class FileImageLoader final : public GameImageLoader {
public:
    explicit FileImageLoader(ImageFile* file) : _file(file) {}
    ~FileImageLoader() override { dispose(); }

    RequestableAsset* asset() const override { return _file; }

    void dispose() override {
        if (const Ref<ImageFile> file = std::exchange(_file, nullptr)) {
            // A file carries two usages, one for its texture and one for itself. Both are dropped
            // even if the loader goes before onLoaded has asked for the texture.
            file->dropTextureUsage(this);
            file->dropUsage(this);
        }
    }

private:
    void construct() override {
        _file->addUsage(this);
        AssetStorage::instance().globalLoader->requestAssetWithCallback(*_file,
                                                                        {this, &FileImageLoader::onLoaded});
    }

    void onLoaded() {
        if (_file)
            setTexture(_file->getTexture(this));
    }

    Ref<ImageFile> _file;
};

} // namespace

Ref<GameImageLoader> GameImageLoader::load(const ImageData& data) {
    switch (data.mode) {
    case ImageData::Mode::empty: return readyLoader(AssetStorage::gui().EMPTY);
    case ImageData::Mode::texture: return readyLoader(data.texture);
    case ImageData::Mode::atlas:
        return readyLoader(AssetStorage::inventory().getTexture(data.atlasId, data.ident));
    case ImageData::Mode::rsx:
        if (RsxGameAsset* asset = AssetStorage::rsx().getByName(data.fileName))
            return make<RsxImageLoader>(asset, data.ident);
        // An unknown asset name leaves the switch and ends in notFound, as it does for files.
        break;
    case ImageData::Mode::file:
        if (ImageFile* file = as<ImageFile>(AssetStorage::instance().findAssetFile(data.fileName)))
            return make<FileImageLoader>(file);
        logger.debug("FileImageLoader::doLoad image not loaded data.storage=" + data.fileName);
        break;
    }
    return notFound(data.fileName);
}

Texture* GameImageLoader::texture() const {
    return _texture ? _texture.get() : GuiClipUtils::missingTexture();
}

void GameImageLoader::setTexture(Ref<Texture> texture) {
    _texture = std::move(texture);
    // Readiness comes after the texture is stored, because those waiting read texture() as soon as
    // they are told.
    _ready.setReady();
}

GameImageCacheLocker& GameImageCacheLocker::instance() {
    return global<GameImageCacheLocker>();
}

void GameImageCacheLocker::pause(const Object* owner) {
    // Pausing stops new assets from being added but keeps those already held; start lifts it
    // again.
    if (const auto found = _owners.find(owner); found != _owners.end())
        found->second.paused = true;
}

void GameImageCacheLocker::complete(const Object* owner) {
    const auto found = _owners.find(owner);
    if (found == _owners.end())
        return;
    // The holding's address is the key of each usage, so the usages must be dropped before the
    // entry is erased. std::map keeps that address unchanged while other owners come and go.
    for (const Ref<RequestableAsset>& asset : found->second.assets)
        as<IUsedItem>(asset)->dropUsage(&found->second);
    _owners.erase(found);
}

void GameImageCacheLocker::onLoad(const GameImageLoader& loader) {
    RequestableAsset* asset = loader.asset();
    if (!asset)
        return;
    for (auto& [owner, holding] : _owners) {
        // Each owner holds an asset once: three pictures from one file, loaded with two unpaused
        // owners, add two usages and not six.
        if (holding.paused || contains(holding.assets, asset))
            continue;
        holding.assets.emplace_back(asset);
        as<IUsedItem>(asset)->addUsage(&holding);
    }
}

} // namespace velmora
