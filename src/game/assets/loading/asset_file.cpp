/*
 * Turns file descriptions into objects that load, share and free one kind of data. `create` picks
 * the class, `getLoader` makes the job that fetches the file, and `completeAsync` takes the result
 * from that job and opens the `ready` latch. Owners and plain holders are tracked separately, and
 * either can lead to `dispose`, after which a file can be loaded again. Pictures also track the
 * owners of their texture apart from those of the file.
 */
#include "game/assets/loading/asset_file.h"

#include "base/codecs.h"
#include "base/global.h"
#include "clip/model/resource_reader.h"
#include "display/bitmap.h"
#include "display/texture.h"
#include "game/assets/loading/byte_loader.h"
#include "game/assets/loading/texture_memory.h"
#include "platform/platform.h"

#include <map>

namespace velmora {

namespace {

constexpr int MISSING_IMAGE_SIZE = 100;

// Holds the references that keep one object for each outside address.
struct ExternalFiles {
    std::map<std::string, Ref<AssetFile>> byLocalPath;
};

} // namespace

const AssetPath AssetPath::LOCAL_PATH{.local = true};

Ref<AssetFile> AssetFile::create(FileDataDto data) {
    const std::string extension(getExtension(data.fileName));
    if (extension == "png" || extension == "jpg")
        return make<ImageFile>(std::move(data));
    if (extension == "rsx")
        return make<RsxFile>(std::move(data));
    if (extension == "swf")
        return make<SwfFile>(std::move(data));
    return make<RawDataFile>(std::move(data));
}

Ref<AssetFile> AssetFile::fromFile(const std::string& fileName) {
    const Directories& places = Platform::instance().directories;
    // The application's directory comes first, so a shipped file wins over a cached one of the
    // same name.
    for (const Directory* place : {&places.application, &places.cache})
        if (place->exists(fileName))
            return create({.fileName = fileName,
                           .relativeURL = place->resolve(fileName),
                           .assetPath = AssetPath::LOCAL_PATH,
                           .localPath = fileName,
                           .fileQuality = Quality::ME});
    // The stub is an `ImageFile`, so a caller that casts to another kind gets null.
    return make<MissingImageFile>(fileName);
}

Ref<AssetFile> AssetFile::fromExternalUrl(const std::string& url) {
    const std::string localPath = "external_assets/" + md5Hex(url);
    // A reference to the map's slot, so that filling it below also registers the file.
    Ref<AssetFile>& file = global<ExternalFiles>().byLocalPath[localPath];
    if (!file) {
        file =
            create({.fileName = url, .relativeURL = url, .localPath = localPath, .fileQuality = Quality::ME});
        file->_required = false;
    }
    return file;
}

std::string_view AssetFile::getExtension(std::string_view fileName) {
    // For "icon.png?7" this leaves "png?7", and the cut at "?" then gives "png". Without a dot the
    // name itself is returned.
    if (const size_t dot = fileName.rfind('.'); dot != std::string_view::npos)
        fileName.remove_prefix(dot + 1);
    return fileName.substr(0, fileName.find('?'));
}

bool AssetFile::sortByPriority(const Ref<AssetFile>& a, const Ref<AssetFile>& b) {
    // The operands are compared with "greater", so higher priority comes first: 5 and optional
    // precedes 3 and mandatory. Being mandatory only settles ties.
    return std::pair(a->mobile_priority, a->mandatory) > std::pair(b->mobile_priority, b->mandatory);
}

AssetFile::AssetFile(FileDataDto data) : _data(std::move(data)) {
    std::string& url = _data.relativeURL;
    if (const size_t mark = url.find('?'); mark != std::string::npos && !_data.assetPath.local) {
        // "ui.rsx?12" becomes the URL "ui.rsx" and the breaker "?12"; anything from a second "?"
        // on is dropped. With no second one the length is huge, and `substr` stops at the end.
        // Local paths are left whole.
        _cacheBreaker = url.substr(mark, url.find('?', mark + 1) - mark);
        url.resize(mark);
    }
}

bool AssetFile::forgetCopy() {
    return !std::exchange(_copy, {}).empty();
}

IExpectant AssetFile::ready() {
    if (!_ready) {
        _ready.emplace();
        // The latch is made on first demand, so a file that was loaded earlier must open it at
        // once.
        if (completed())
            _ready->setReady();
    }
    return *_ready;
}

void AssetFile::prepare(AssetProvider& provider) {
    provider.request(*this, {this});
}

void AssetFile::completeAsync(AssetLoaderItem& item) {
    doComplete(item);
    if (!completed() || !_ready)
        return;
    // Opened before the check below, because `dispose` destroys the latch. `dropUsage` frees
    // nothing while a file is loading, so a file given up meanwhile is freed here.
    _ready->setReady();
    if (_usage.abandoned())
        dispose();
}

void AssetFile::dropUsage(AssetOwner owner) {
    if (_usage.remove(owner) && completed())
        dispose();
}

void AssetFile::free() {
    // Must pair with `capture`: a `free` without one takes the count from 0 to -1 and disposes
    // nothing.
    if (--_occurrences == 0)
        dispose();
}

void AssetFile::dispose() {
    if (_ready)
        _ready->destroy();
    // The next `ready` makes a new latch, which waits for the next load.
    _ready.reset();
    _usage.reset();
    doDispose();
}

Ref<AssetLoaderItem> RawDataFile::getLoader() {
    return make<ByteArrayAssetLoader>(*this);
}

void RawDataFile::doComplete(AssetLoaderItem& item) {
    // A job of another class makes the reference cast throw `std::bad_cast`.
    _bytes = dynamic_cast<ByteArrayAssetLoader&>(item).takeBytes();
}

Ref<AssetLoaderItem> ImageFile::getLoader() {
    return make<BitmapDataAssetLoader>(*this);
}

Ref<Texture> ImageFile::getTexture(AssetOwner owner) {
    // The owner is not recorded in this case, so it has to ask again after loading.
    if (!_bitmap)
        return nullptr;
    if (!_texture) {
        _texture = Texture::fromBitmap(_bitmap);
        _texture->setName(fileName());
        TextureMemoryManager::add(*_texture, fileName());
    }
    _textureOwners.add(owner);
    return _texture;
}

void ImageFile::dropTextureUsage(AssetOwner owner) {
    if (_textureOwners.remove(owner))
        dropTexture();
}

void ImageFile::dropTexture() {
    // Callers hold references of their own, so letting go of this one would not be enough to
    // release the texture.
    if (_texture)
        _texture->dispose();
    _texture.reset();
    _textureOwners.reset();
}

void ImageFile::doComplete(AssetLoaderItem& item) {
    // When two loaders fetch the same picture, the second must not take away the texture that is in use; its
    // copy is still taken from it, since the queue keeps the finished job.
    if (auto* loader = as<BitmapDataAssetLoader>(&item))
        if (Ref<Bitmap> bitmap = loader->bitmapData(); !_bitmap)
            _bitmap = std::move(bitmap);
}

void ImageFile::doDispose() {
    dropTexture();
    _bitmap.reset();
}

MissingImageFile::MissingImageFile(std::string fileName)
    : ImageFile({.fileName = std::move(fileName), .assetPath = AssetPath::LOCAL_PATH}) {
    // Set at once, so the stub counts as completed from the start and needs no loading.
    _bitmap = make<Bitmap>(MISSING_IMAGE_SIZE, MISSING_IMAGE_SIZE);
}

Ref<AssetLoaderItem> MissingImageFile::getLoader() {
    throw std::logic_error("One should not try to load manualy created image stub");
}

void MissingImageFile::doDispose() {
    // It could never be loaded again, so only the texture goes.
    dropTexture();
}

Ref<AssetLoaderItem> RsxFile::getLoader() {
    return make<RsxAssetLoader>(*this);
}

void RsxFile::doComplete(AssetLoaderItem& item) {
    // A second loader's copy goes with it, so that windows never hold two copies of one file.
    if (auto* loader = as<RsxAssetLoader>(&item))
        if (Ref<ClipAsset> clips = loader->takeAsset(); !_clips)
            _clips = std::move(clips);
}

void RsxFile::doDispose() {
    if (_clips)
        _clips->dispose();
    _clips.reset();
}

} // namespace velmora
