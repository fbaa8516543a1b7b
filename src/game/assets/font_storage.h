#pragma once

#include "game/assets/asset_storage.h"
#include "game/assets/game_asset.h"

namespace velmora {

class BitmapFont;
class RsxGameAsset;

/// An entry of the "font" section: a BMFont file ("xml") and its glyph page ("texture"), which is a picture
/// file or else a clip of the packed file "guiAssetAtlas".
class FontAsset : public GameAsset {
public:
    explicit FontAsset(const Json& raw);

    /// Null until it completes.
    BitmapFont* font() const { return _font; }

    void prepare(AssetProvider& provider) override;
    bool completed() const override { return _font; }
    void dispose() override { doDropData(); }

protected:
    void doComplete() override;
    void doDropData() override;

private:
    RsxGameAsset* atlas() const;

    Ref<RawDataFile> _xml;
    Ref<ImageFile> _image;
    std::string _texture;
    std::string _atlasName;
    Ref<BitmapFont> _font;
};

/// The fonts that texts are drawn with: first those packaged with the application, which serve the
/// preloader and the error screens, then those of the content server.
class FontAssetStorage : public AssetTypeStorage {
public:
    static constexpr int templateSize = 52;

    /// There are fonts to draw with; until then every font is null. Asking starts loading the packaged ones.
    IExpectant preInit();
    BitmapFont* getBitmapFont(int size, bool multiline = false) const;
    /// These three are null until `complete`.
    BitmapFont* monospace() const { return _monospace; }
    BitmapFont* numbersMedium() const { return _numbersMedium; }
    BitmapFont* numbersLarge() const { return _numbersLarge; }
    FontAsset* getAsset(std::string_view ident) const { return entry<FontAsset>(ident); }

    /// The baseline of a text of `templateSize`.
    double templateBaseline() const;
    /// Whether the text has a character, line breaks apart, that needs the system font.
    bool lacksSymbols(std::string_view text) const;
    /// The restriction that a text input of this font gets: it excludes nothing.
    static std::string getFontSymbols(const BitmapFont*) { return "^"; }

    /// Takes these as the fonts of 26, 32 and 52 pixels.
    void setTextFonts(Ref<BitmapFont> small, Ref<BitmapFont> medium, Ref<BitmapFont> large);
    void complete() override;

protected:
    Ref<RequestableAsset> createEntry(const std::string& key, const Json& raw) override;

private:
    class FontInitiator;

    void onPackagedFonts();
    Ref<BitmapFont> finalFont(std::string_view ident, Ref<BitmapFont> fallback) const;

    Ref<FontInitiator> _initiator;
    Ref<AssetLoader> _loader;
    Expectant _preInit;
    Ref<BitmapFont> _roboto26, _roboto32, _roboto52;
    Ref<BitmapFont> _roboto14_multiline, _roboto16_multiline, _roboto18_multiline, _roboto20_multiline;
    Ref<BitmapFont> _monospace, _numbersMedium, _numbersLarge;
};

} // namespace velmora
