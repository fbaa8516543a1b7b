/*
 * Turns atlas pages into textures and cuts a region from them for each frame. A lookup by frame id
 * loads the frame's whole page first, so all frames of that page become ready together. The static
 * lookups go from a frame through its image to the owning asset's shared set, while the data
 * provider fills a set of its own, so dropping one set leaves the other's pages alone.
 */
#include "clip/model/clip_textures.h"

#include "base/logger.h"
#include "base/numbers.h"
#include "display/bitmap.h"

namespace velmora {

namespace {

Rect dividedBy(const Rect& rect, double scale) {
    return {rect.x / scale, rect.y / scale, rect.width / scale, rect.height / scale};
}

ClipFrame cutFrame(Texture& page, const Frame& frame) {
    const double scale = page.scale();
    std::optional<Rect> trim;
    if (frame.frame)
        trim = dividedBy(*frame.frame, scale);
    Ref<Texture> texture = page.subTexture(dividedBy(frame.area, scale), trim);
    texture->setName(page.name());
    // The offsets are doubled, so the trim's origin is taken off twice: at scale 2, an offset of
    // 10 and a trim x of -6 pixels give 10 / 2 - 2 * -3 = 11.
    return {texture, frame.doubleOffsetX / scale - 2 * (trim ? trim->x : 0),
            frame.doubleOffsetY / scale - 2 * (trim ? trim->y : 0)};
}

Ref<Bitmap> pixelsOf(const ClipImage& image) {
    if (image.bitmapData || !image.compressedData || image.compressedData->empty())
        return image.bitmapData;
    try {
        return Bitmap::decodeLater(image.compressedData);
    } catch (const GraphicsError& error) {
        Logger("AssetLoadError").error(image.resource->name(), ":", image.name, error.what());
        return nullptr;
    }
}

} // namespace

const ClipFrame* ClipTextures::getClipFrame(std::uint32_t frameId) {
    if (frameId >= _asset.frames().size())
        return nullptr;
    // Must come before the list is indexed, since the list is empty until the first load and again
    // after a drop.
    load(*_asset.frames()[frameId].image);
    return _frames[frameId].texture ? &_frames[frameId] : nullptr;
}

void ClipTextures::loadAll() {
    for (const ClipImage& image : _asset.images())
        load(image);
}

void ClipTextures::load(const ClipImage& image) {
    // Both lists get their full size at once, so pointers to entries stay valid until drop()
    // clears them.
    if (_pages.empty()) {
        _pages.resize(_asset.images().size());
        _frames.resize(_asset.frames().size());
    }
    if (_pages[image.id].has_value())
        return;
    const Ref<Texture> page = ClipImageCache::getTexture(image, _asset.textureScale());
    // A null page is stored too, which keeps a page without pixels from being tried again on every
    // lookup.
    _pages[image.id].emplace(page);
    if (page)
        for (const Frame* frame : image.frames)
            _frames[frame->id] = cutFrame(*page, *frame);
}

void ClipTextures::drop() {
    // Clearing alone would only release this set's references; disposing the pages also reaches
    // whoever still holds a texture.
    for (const std::optional<Ref<Texture>>& page : _pages)
        if (page && *page)
            (*page)->dispose();
    _pages.clear();
    _frames.clear();
}

Ref<Texture> ClipImageCache::getTexture(const ClipImage& image, double scale) {
    const Ref<Bitmap> pixels = pixelsOf(image);
    if (!pixels)
        return nullptr;
    Ref<Texture> texture = Texture::fromBitmap(pixels, scale);
    texture->setName(image.name);
    return texture;
}

const ClipFrame* ClipImageCache::getClipFrame(const Frame& frame) {
    return frame.image->resource->textures().getClipFrame(frame.id);
}

Texture* ClipImageCache::getFrameTexture(const Frame& frame) {
    const ClipFrame* entry = getClipFrame(frame);
    return entry ? entry->texture.get() : nullptr;
}

Texture* ClipImageCache::getClipTexture(const Clip* clip) {
    return clip && clip->frame() ? getFrameTexture(*clip->frame()) : nullptr;
}

Ref<Bitmap> ClipImageCache::getClipBitmapData(const Clip* clip) {
    const Texture* texture = getClipTexture(clip);
    if (!texture || texture->isDisposed())
        return nullptr;
    const Rect& area = clip->frame()->area;
    Ref<Bitmap> copy = make<Bitmap>(toInt32(area.width), toInt32(area.height), 0xFFAA5500);
    copy->copyPixels(*texture->bitmap(), area);
    return copy;
}

void ClipImageCache::dropUnusedTexture(const ClipAsset& asset) {
    asset.textures().drop();
}

std::optional<Scale3Textures> ClipImageTextureFactory::getScale3Texture(const Clip* clip,
                                                                        double firstRegionSize,
                                                                        double secondRegionSize,
                                                                        Direction direction) {
    if (Texture* texture = ClipImageCache::getClipTexture(clip))
        return Scale3Textures{texture, firstRegionSize, secondRegionSize, direction};
    return std::nullopt;
}

std::optional<Scale9Textures> ClipImageTextureFactory::getScale9Texture(const Clip* clip, const Rect& grid) {
    if (Texture* texture = ClipImageCache::getClipTexture(clip))
        return Scale9Textures{texture, grid};
    return std::nullopt;
}

// The asset is declared before the textures, so it is already set when they bind their reference
// to it.
ClipAssetDataProvider::ClipAssetDataProvider(Ref<ClipAsset> asset)
    : _asset(std::move(asset)), _textures(*_asset) {
    _textures.loadAll();
}

const ClipFrame* ClipAssetDataProvider::getClipFrame(std::uint32_t frameId) {
    return _disposed ? nullptr : _textures.getClipFrame(frameId);
}

void ClipAssetDataProvider::dispose() {
    // Without the flag a later lookup would load the pages again, because a dropped set can be
    // refilled.
    _disposed = true;
    _textures.drop();
}

} // namespace velmora
