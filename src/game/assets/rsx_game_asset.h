#pragma once

#include "clip/gui/gui_clip_utils.h"
#include "game/assets/game_asset.h"

namespace velmora {

class ClipAssetDataProvider;

/// One packed clip file, from which windows build their clips and take textures and sounds.
/// Clip names match without regard to case.
class RsxGameAsset : public GameAsset {
public:
    /// From an entry of the "asset" section.
    explicit RsxGameAsset(const Json& raw);
    /// From a file alone, whose name becomes the identifier.
    explicit RsxGameAsset(Ref<RsxFile> file);

    /// Null until the file has loaded, and again after a drop.
    ClipAsset* data() const;
    RsxFile* file() const { return _file; }
    /// A permanent asset never frees its data.
    bool permanent() const { return _permanent; }
    bool mandatory() const { return _mandatory; }
    virtual bool mirrored() const { return false; }
    std::string debugInfo() const;

    void prepare(AssetProvider& provider) override;
    bool completed() const override { return data() != nullptr; }
    IDroppableAsset* droppable() override { return this; }

    /// Null when there is no such clip, or no data.
    const Clip* getClip(std::string_view clipName) const;
    ClipSound* getSound(std::string_view name) const;
    /// Never null: what cannot be found gives the missing texture.
    Texture* getTexture(std::string_view name) const;

    // The rest throw while the asset is not loaded.

    /// A new `T` bound to the clip. Throws when there is no such clip.
    template <class T, class... Args>
    Ref<T> create(std::string_view clipName, Args&&... args) const {
        return GuiClipUtils::createByClass<T>(clipName, loaded(), std::forward<Args>(args)...);
    }
    void initGuiClip(IGuiClip* target, std::string_view clipName) const;
    /// Throws when there is no such picture.
    Ref<Image> getImage(std::string_view clipName) const;
    // A picture that is missing, or cannot be cut that way, gives slices of the placeholder.
    Scale3Textures getScale3Textures(std::string_view name) const;
    /// None when there is no such picture, for a look that has a fallback.
    std::optional<Scale3Textures> findScale3Textures(std::string_view name) const;
    Scale3Textures getScale3TexturesVertical(std::string_view name, int firstRegion, int secondRegion) const;
    Scale9Textures getScale9Textures(std::string_view name, const Rect& grid) const;
    /// Null when there is no such picture.
    Ref<Bitmap> getBitmapData(std::string_view name) const;

    ClipAssetDataProvider* getDefaultClipProvider();
    void clearClipProvider();

protected:
    void doComplete() override {}
    void doDropData() override;
    void onUsageClean() override;
    const ClipAsset& loaded() const;

    Ref<RsxFile> _file;
    bool _permanent = false;

private:
    bool _mandatory = false;
    Ref<ClipAssetDataProvider> _clipProvider;
};

/// One clip of a packed clip asset, as static data names icons, backdrops and effects.
struct AssetClipLink {
    /// Null when the index lacks the file.
    Ref<RsxGameAsset> asset;
    std::string clipName;

    bool completed() const { return asset && asset->completed(); }
    const Clip* clip() const { return asset ? asset->getClip(clipName) : nullptr; }
    /// Null without an asset.
    template <class T>
    Ref<T> createGuiClip() const {
        return asset ? asset->create<T>(clipName) : nullptr;
    }
    void initGuiClip(IGuiClip* target) const { GuiClipUtils::create(target, clip()); }
};

} // namespace velmora
