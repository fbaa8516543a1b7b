/*
 * Supplies the fonts that texts are drawn with, in two waves. `preInit` loads the packaged files
 * through an `AssetLoader`, and `onPackagedFonts` makes the first three text fonts from them.
 * Later `complete` takes the fonts of the content's `FontAsset` entries, falling back to the
 * packaged ones, and lets the packaged files go when they are no longer needed. Both waves end in
 * `setTextFonts`, which also derives the multiline variants and opens the `_preInit` latch.
 */
#include "game/assets/font_storage.h"

#include "base/logger.h"
#include "display/text/bitmap_font.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"

namespace velmora {

namespace {

constexpr Logger logger("game.assets::FontAssetStorage");

// Changes a copy because the font passed in also serves other texts, whose line height must stay
// as it is. `font` must not be null.
Ref<BitmapFont> withLineHeight(const Ref<BitmapFont>& font, double lineHeight) {
    Ref<BitmapFont> copy = font->copy();
    copy->setLineHeight(lineHeight);
    return copy;
}

template <class File>
Ref<File> packagedFile(const std::string& path) {
    // `fromFile` answers with a picture stub when the file is absent; the cast to another kind
    // turns the stub into null.
    const Ref<File> file = as<File>(AssetFile::fromFile("assets/me/internal/gui/" + path));
    if (!file)
        logger.error("the application lacks its font file", path);
    return file;
}

} // namespace

FontAsset::FontAsset(const Json& raw)
    : GameAsset(raw), _xml(getDataFile(raw["xml"].asString())), _texture(raw["texture"].asString()) {
    // A name with no dot comes back whole, so a clip called "roboto_26_0" counts as no picture and
    // is sought in the atlas, while "page.png" is a file of its own.
    const std::string_view extension = AssetFile::getExtension(_texture);
    if (extension == "png" || extension == "jpg")
        _image = getImageFile(_texture);
    else
        _atlasName = raw["guiAssetAtlas"].asString();
}

RsxGameAsset* FontAsset::atlas() const {
    return _atlasName.empty() ? nullptr : AssetStorage::rsx().getByName(_atlasName);
}

void FontAsset::prepare(AssetProvider& provider) {
    provider.request(*this, {_xml, _image, atlas()});
}

void FontAsset::doComplete() {
    RsxGameAsset* clips = atlas();
    // The `_font` test makes a second call harmless; without it the description would be captured
    // twice but freed once.
    if (_font || !_xml || !(_image || clips))
        return;
    _font = make<BitmapFont>(_image ? _image->getTexture(this).get() : clips->getTexture(_texture),
                             _xml->bytes());
    _xml->capture();
    // Texts are everywhere, so no window that shares the file may take the glyphs away.
    if (clips)
        clips->addUsage(this);
}

void FontAsset::doDropData() {
    // Undoes `doComplete`, and only if a font was made, so that `free` and the dropped usage match
    // an earlier claim.
    if (!_font)
        return;
    _font.reset();
    _xml->free();
    if (_image)
        _image->dropTextureUsage(this);
    else if (RsxGameAsset* clips = atlas())
        clips->dropUsage(this);
}

/// The three packaged text fonts, with the one file that holds their pages.
class FontAssetStorage::FontInitiator : public RequestableAsset {
public:
    FontInitiator() {
        if (const Ref<RsxFile> file = packagedFile<RsxFile>("font.rsx"))
            _pages = make<RsxGameAsset>(file);
        for (const int size : {26, 32, 52})
            if (const Ref<RawDataFile> file = packagedFile<RawDataFile>(concat("font/roboto_", size, ".fnt")))
                _descriptions[size] = file;
    }

    bool hasAllFiles() const { return _pages && _descriptions.size() == 3; }
    Ref<BitmapFont> font(int size) const {
        // Size 26 joins the page "roboto_26_0" with the bytes of "font/roboto_26.fnt". `at` throws
        // for a size without a description, so `hasAllFiles` must hold first.
        return make<BitmapFont>(_pages->getTexture(concat("roboto_", size, "_0")),
                                _descriptions.at(size)->bytes());
    }

    void prepare(AssetProvider& provider) override {
        AssetList parts{_pages};
        for (const auto& [size, file] : _descriptions)
            parts.emplace_back(file);
        provider.request(*this, parts);
    }
    bool completed() const override { return _completed; }
    void complete() override { _completed = true; }

private:
    Ref<RsxGameAsset> _pages;
    std::map<int, Ref<RawDataFile>> _descriptions;
    bool _completed = false;
};

IExpectant FontAssetStorage::preInit() {
    if (_initiator || _roboto26)
        return _preInit;
    _initiator = make<FontInitiator>();
    _loader = make<AssetLoader>();
    // When a file is lacking nothing is requested, and the latch stays shut until `setTextFonts`
    // is reached another way, such as through `complete`.
    if (_initiator->hasAllFiles())
        _loader->requestAssetWithCallback(*_initiator, {this, &FontAssetStorage::onPackagedFonts});
    return _preInit;
}

void FontAssetStorage::onPackagedFonts() {
    // The content's fonts may have come first, and the packaged ones must not replace them.
    if (!_roboto26)
        setTextFonts(_initiator->font(26), _initiator->font(32), _initiator->font(52));
}

void FontAssetStorage::setTextFonts(Ref<BitmapFont> small, Ref<BitmapFont> medium, Ref<BitmapFont> large) {
    _roboto26 = small;
    _roboto32 = medium;
    _roboto52 = large;
    _roboto14_multiline = withLineHeight(small, 24);
    _roboto16_multiline = withLineHeight(small, 24);
    _roboto18_multiline = withLineHeight(small, 25);
    _roboto20_multiline = withLineHeight(medium, 32);
    // Comes last, so that whoever waits on the latch finds the whole set in place.
    _preInit.setReady();
}

Ref<BitmapFont> FontAssetStorage::finalFont(std::string_view ident, Ref<BitmapFont> fallback) const {
    const FontAsset* asset = getAsset(ident);
    if (asset && asset->font())
        return asset->font();
    logger.error("font", ident, "is not among the mandatory assets");
    return fallback;
}

void FontAssetStorage::complete() {
    AssetTypeStorage::complete();
    // The members still hold the packaged fonts here, if they were loaded, so a fallback is null
    // only when neither source gave a font.
    const Ref<BitmapFont> small = finalFont("roboto_26", _roboto26);
    const Ref<BitmapFont> medium = finalFont("roboto_32", _roboto32);
    const Ref<BitmapFont> large = finalFont("roboto_52", _roboto52);
    _monospace = finalFont("monospace", small);
    _numbersMedium = finalFont("medium_numbers", medium);
    _numbersLarge = finalFont("large_numbers", large);
    if (small && medium && large)
        setTextFonts(small, medium, large);
    const auto fromContent = [this](std::string_view ident) {
        const FontAsset* asset = getAsset(ident);
        return asset && asset->font();
    };
    // Now the packaged file is a second copy of the same pages. A text that still shows a packaged font
    // keeps its page through the font.
    if (fromContent("roboto_26") && fromContent("roboto_32") && fromContent("roboto_52") &&
        (!_initiator || _initiator->completed())) {
        // Both are kept while one of the text fonts is a fallback or the packaged files are still
        // loading. In the latter case `onPackagedFonts` later finds `_roboto26` set and does
        // nothing.
        _initiator = nullptr;
        _loader = nullptr;
    }
}

BitmapFont* FontAssetStorage::getBitmapFont(int size, bool multiline) const {
    if (size == 14)
        return _roboto14_multiline;
    if (multiline && size == 16)
        return _roboto16_multiline;
    if (multiline && size == 18)
        return _roboto18_multiline;
    if (multiline && size == 20)
        return _roboto20_multiline;
    // Sizes up to 18 use the 26 font, 19 to 26 the 32 font, and larger ones the 52 font. A
    // single-line text of 20 thus gets `_roboto32` itself, a multiline one its copy with line
    // height 32.
    return size <= 18 ? _roboto26 : size <= 26 ? _roboto32 : _roboto52;
}

double FontAssetStorage::templateBaseline() const {
    return _roboto52 ? _roboto52->baseline() : 50;
}

bool FontAssetStorage::lacksSymbols(std::string_view text) const {
    return !_roboto26 || !_roboto26->hasGlyphs(text);
}

Ref<RequestableAsset> FontAssetStorage::createEntry(const std::string&, const Json& raw) {
    return make<FontAsset>(raw);
}

} // namespace velmora
