#pragma once

#include "display/texture.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_asset.h"

namespace velmora {

class InventoryItemDescription;

/// A picture cut into named textures by an XML file of `SubTexture` elements (name, x, y, width, height and,
/// for a trimmed one, frameX, frameY, frameWidth, frameHeight). One that cannot be built stays incomplete.
class TextureAtlasAsset : public GameAsset {
public:
    /// From an entry with "atlas" and "texture".
    explicit TextureAtlasAsset(const Json& raw);
    TextureAtlasAsset(Ref<RawDataFile> xml, Ref<ImageFile> image);

    using Textures = std::map<std::string, Ref<Texture>, std::less<>>;
    /// The regions of the page that an atlas description names. Throws GraphicsError when it is not XML.
    static Textures readTextures(Texture& page, std::string_view xml, std::string_view ident);

    /// Null when it is not loaded or lacks the name.
    Texture* getTexture(std::string_view name) const;

    void prepare(AssetProvider& provider) override;
    bool completed() const override { return _completed; }

protected:
    void doComplete() override;
    void doDropData() override;

private:
    Ref<RawDataFile> _xml;
    Ref<ImageFile> _image;
    Textures _textures;
    bool _completed = false;
};

/// An atlas of the "gui" section. One that lacks its description or its picture stays incomplete.
class GUIGameAsset : public TextureAtlasAsset {
public:
    using TextureAtlasAsset::TextureAtlasAsset;
};

/// An atlas of item icons.
class IconAtlasAsset : public TextureAtlasAsset {
public:
    using TextureAtlasAsset::TextureAtlasAsset;
};

/// The atlas of the heroes' icons.
class HeroIconAssetStorage : public IconAtlasAsset {
public:
    using IconAtlasAsset::IconAtlasAsset;
};

/// The atlases of the "gui" section. What cannot be found gives the conspicuous `missing`, never null.
class GUIAssetStorage : public AssetTypeStorage {
public:
    /// Fully transparent, for blanks.
    const Ref<Texture> EMPTY;

    GUIAssetStorage();

    GUIGameAsset* getAsset(std::string_view ident) const { return entry<GUIGameAsset>(ident); }
    Texture* getTexture(std::string_view ident, std::string_view atlas) const;
    static Texture* getTextureFromAsset(std::string_view ident, const TextureAtlasAsset* asset);
    static Texture* missing();
    static Scale3Textures missingScale3() { return {missing(), 0, 1}; }
    static Scale9Textures missingScale9() { return {missing(), {2, 2, 2, 2}}; }

protected:
    Ref<RequestableAsset> createEntry(const std::string& key, const Json& raw) override;
};

/// The icons of items. What cannot be found gives the theme's missing texture, never null.
class InventoryAssetStorage : public AssetTypeStorage {
public:
    static constexpr int KEY_HERO_ICONS = 2;

    Texture* getTexture(int assetAtlas, std::string_view assetTexture) const;
    static Texture* getItemGUIIconTexture(const InventoryItemDescription& item);
    /// Null when there is no atlas of that id.
    IconAtlasAsset* getAsset(int assetAtlas) const {
        return entry<IconAtlasAsset>(std::to_string(assetAtlas));
    }

protected:
    Ref<RequestableAsset> createEntry(const std::string& key, const Json& raw) override;
};

} // namespace velmora
