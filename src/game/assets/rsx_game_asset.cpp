/*
 * Gives access to the content of one packed clip file, which may come and go while the asset
 * lives. The data belongs to the file object, so it is fetched anew through `data()` at each use,
 * and several assets can share one file. Lookups of clips, sounds and textures tolerate absent
 * data, while those that pass through `loaded()` throw. Dropping disposes the file's data and the
 * clip provider built over it, unless the asset is permanent.
 */
#include "game/assets/rsx_game_asset.h"

#include "base/json.h"
#include "base/logger.h"
#include "clip/model/clip_textures.h"
#include "display/image.h"
#include "game/assets/loading/asset_file.h"
#include "game/ui/theme/theme.h"

namespace velmora {

namespace {

constexpr Logger logger("game.assets::RsxGameAsset");

// The placeholder comes as a function, so it is built only after a failed cut has been reported.
template <class Slices>
Slices orPlaceholder(const std::optional<Slices>& slices, Slices (*placeholder)(), std::string_view name) {
    if (slices)
        return *slices;
    GuiClipUtils::reportMismatch(concat("\"", name, "\" cannot be cut into slices"));
    return placeholder();
}

} // namespace

RsxGameAsset::RsxGameAsset(const Json& raw)
    : GameAsset(raw),
      _file(getRsxFile(raw["asset"].asString())),
      _permanent(raw["permanent"].asBool()),
      _mandatory(raw["mandatory"].asBool()) {
    VelmoraThemeBase::install();
}

// The file must not be null, since its name is read at once. The asset is neither permanent nor
// mandatory, so its data can be dropped.
RsxGameAsset::RsxGameAsset(Ref<RsxFile> file) : GameAsset(file->fileName()), _file(file) {
    VelmoraThemeBase::install();
}

ClipAsset* RsxGameAsset::data() const {
    return _file ? _file->data().get() : nullptr;
}

// The reference does not keep the data alive, so fetch it again rather than hold it across a drop.
const ClipAsset& RsxGameAsset::loaded() const {
    if (!data())
        ensure(false, concat("asset \"", ident(), "\" is not loaded"));
    return *data();
}

std::string RsxGameAsset::debugInfo() const {
    if (!_file)
        return {};
    return concat("url = ", _file->url(), "; localHash = ", _file->localHash(),
                  "; remoteHash = ", _file->remoteHash());
}

void RsxGameAsset::prepare(AssetProvider& provider) {
    if (!_file)
        logger.error(ident(), "has no file in the asset index");
    provider.request(*this, {_file});
}

const Clip* RsxGameAsset::getClip(std::string_view clipName) const {
    return data() ? data()->getClipByName(clipName) : nullptr;
}

ClipSound* RsxGameAsset::getSound(std::string_view name) const {
    return data() ? data()->getSoundByName(name) : nullptr;
}

Texture* RsxGameAsset::getTexture(std::string_view name) const {
    if (!data())
        GuiClipUtils::reportMismatch(
            concat("\"", name, "\" was asked of ", ident(), ", which is not loaded"));
    Texture* texture = data() ? GuiClipUtils::getTexture(name, *data()) : nullptr;
    return texture ? texture : GuiClipUtils::missingTexture();
}

void RsxGameAsset::initGuiClip(IGuiClip* target, std::string_view clipName) const {
    GuiClipUtils::initGuiClip(target, clipName, loaded());
}

Ref<Image> RsxGameAsset::getImage(std::string_view clipName) const {
    return GuiClipUtils::getImage(clipName, loaded());
}

Scale3Textures RsxGameAsset::getScale3Textures(std::string_view name) const {
    return orPlaceholder(GuiClipUtils::getScale3Textures(name, loaded()), GuiClipUtils::placeholderScale3,
                         name);
}

// Passes an empty result on without the report that `getScale3Textures` makes.
std::optional<Scale3Textures> RsxGameAsset::findScale3Textures(std::string_view name) const {
    return GuiClipUtils::getScale3Textures(name, loaded());
}

Scale3Textures RsxGameAsset::getScale3TexturesVertical(std::string_view name, int firstRegion,
                                                       int secondRegion) const {
    return orPlaceholder(GuiClipUtils::getScale3TexturesVertical(name, firstRegion, secondRegion, loaded()),
                         GuiClipUtils::placeholderScale3, name);
}

Scale9Textures RsxGameAsset::getScale9Textures(std::string_view name, const Rect& grid) const {
    return orPlaceholder(GuiClipUtils::getScale9Textures(name, grid, loaded()),
                         GuiClipUtils::placeholderScale9, name);
}

Ref<Bitmap> RsxGameAsset::getBitmapData(std::string_view name) const {
    return GuiClipUtils::getBitmapData(name, loaded());
}

// Hands out the same provider for as long as the data is the same object. Ask for it at each use:
// a drop disposes it, and new data brings a new one.
ClipAssetDataProvider* RsxGameAsset::getDefaultClipProvider() {
    const ClipAsset& clips = loaded();
    // Another asset over the same file may have dropped and reloaded it meanwhile.
    if (!_clipProvider || _clipProvider->data() != &clips) {
        clearClipProvider();
        _clipProvider = make<ClipAssetDataProvider>(data());
    }
    return _clipProvider;
}

void RsxGameAsset::clearClipProvider() {
    // Disposed explicitly, because another holder of the reference could keep the object alive
    // after the reset.
    if (_clipProvider)
        _clipProvider->dispose();
    _clipProvider.reset();
}

// Lets go of cached images only; the file is not disposed here.
void RsxGameAsset::onUsageClean() {
    if (data() && !_permanent)
        ClipImageCache::dropUnusedTexture(*data());
}

void RsxGameAsset::doDropData() {
    if (_permanent)
        return;
    // This takes the data from every asset that shares the file.
    if (data())
        _file->dispose();
    // Done even when the data is already gone, since another asset may have dropped the file while
    // this one still held its provider.
    clearClipProvider();
}

} // namespace velmora
