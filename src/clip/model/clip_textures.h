#pragma once

#include "clip/model/clip_asset.h"
#include "display/texture.h"

namespace velmora {

/// A frame's texture, with its doubled placement offsets in display units.
struct ClipFrame {
    Ref<Texture> texture;
    double x = 0;
    double y = 0;
};

/// The textures of one asset: one for each atlas page, made on first use, and a region of it for each frame.
class ClipTextures {
public:
    explicit ClipTextures(const ClipAsset& asset) : _asset(asset) {}

    /// Null for an id that the asset lacks, and for a page without pixels.
    const ClipFrame* getClipFrame(std::uint32_t frameId);
    void loadAll();
    /// What was handed out draws nothing from now on; later lookups make new textures.
    void drop();

private:
    void load(const ClipImage& image);

    const ClipAsset& _asset;
    /// By image id: absent until tried, null when the page has no pixels.
    std::vector<std::optional<Ref<Texture>>> _pages;
    std::vector<ClipFrame> _frames;
};

/// The textures that all windows share. A clip may be null; a clip whose first entry is no frame has none.
class ClipImageCache {
public:
    /// A new texture of the whole page; null when it has no pixels.
    static Ref<Texture> getTexture(const ClipImage& image, double scale);
    static const ClipFrame* getClipFrame(const Frame& frame);
    static Texture* getFrameTexture(const Frame& frame);
    static Texture* getClipTexture(const Clip* clip);
    /// A copy of the pixels of the clip's first frame.
    static Ref<Bitmap> getClipBitmapData(const Clip* clip);
    static void dropUnusedTexture(const ClipAsset& asset);
};

/// Cuts a clip's first frame into slices. Sets are small values over the cached texture, so none is kept.
class ClipImageTextureFactory {
public:
    static std::optional<Scale3Textures> getScale3Texture(const Clip* clip, double firstRegionSize,
                                                          double secondRegionSize,
                                                          Direction direction = Direction::Horizontal);
    static std::optional<Scale9Textures> getScale9Texture(const Clip* clip, const Rect& grid);
};

/// A private set of an asset's textures, made all at once so that a battle never waits for one.
class ClipAssetDataProvider : public Object {
public:
    explicit ClipAssetDataProvider(Ref<ClipAsset> asset);

    ClipAsset* data() const { return _asset.get(); }
    const std::string& name() const { return _asset->name(); }
    const Clip* getClipByName(std::string_view className) const { return _asset->getClipByName(className); }
    /// Null once disposed.
    const ClipFrame* getClipFrame(std::uint32_t frameId);
    void dispose() override;

private:
    Ref<ClipAsset> _asset;
    ClipTextures _textures;
    bool _disposed = false;
};

} // namespace velmora
