/*
 * Cuts atlas pictures into named textures and looks them up for the interface and for item icons.
 * An atlas requests its XML and its picture in prepare, builds its name map in doComplete and
 * gives it up again in doDropData. The storages make the atlases from their section and turn a
 * failed lookup into a reported placeholder, so their callers need no null check.
 */
#include "game/assets/atlas_storages.h"

#include "base/logger.h"
#include "clip/gui/gui_clip_utils.h"
#include "display/bitmap.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/texture_memory.h"

#include <pugixml.hpp>

namespace velmora {

namespace {

constexpr Logger logger("game.assets::TextureAtlasAsset");

// An absent attribute reads as 0.
Rect readRect(const pugi::xml_node& node, const char* x, const char* y, const char* width,
              const char* height) {
    return {node.attribute(x).as_double(), node.attribute(y).as_double(), node.attribute(width).as_double(),
            node.attribute(height).as_double()};
}

} // namespace

TextureAtlasAsset::TextureAtlasAsset(const Json& raw)
    : GameAsset(raw),
      _xml(getDataFile(raw["atlas"].asString())),
      _image(getImageFile(raw["texture"].asString())) {}

// The xml must not be null, since its file name is read at once for the base class.
TextureAtlasAsset::TextureAtlasAsset(Ref<RawDataFile> xml, Ref<ImageFile> image)
    : GameAsset(xml->fileName()), _xml(xml), _image(std::move(image)) {}

Texture* TextureAtlasAsset::getTexture(std::string_view name) const {
    const auto found = _textures.find(name);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureAtlasAsset::prepare(AssetProvider& provider) {
    provider.request(*this, {_xml, _image});
}

void TextureAtlasAsset::doComplete() {
    if (_completed || !_xml || !_image)
        return;
    try {
        // The atlas passes itself as the picture's user; doDropData takes that usage back with the
        // same pointer. A description that fails to parse throws before the assignment, so the map
        // keeps its former content.
        _textures = readTextures(*_image->getTexture(this), _xml->bytes(), ident());
    } catch (const GraphicsError& error) {
        logger.error(_xml->fileName(), ":", error.what());
        return;
    }
    _completed = true;
}

TextureAtlasAsset::Textures TextureAtlasAsset::readTextures(Texture& page, std::string_view xml,
                                                            std::string_view ident) {
    pugi::xml_document document;
    if (const auto parsed = document.load_buffer(xml.data(), xml.size()); !parsed)
        throw GraphicsError(parsed.description());
    Textures textures;
    for (const pugi::xml_node& node : document.document_element().children("SubTexture")) {
        const Rect frame = readRect(node, "frameX", "frameY", "frameWidth", "frameHeight");
        const std::string name = node.attribute("name").as_string();
        // An untrimmed region has no frame attributes, so its frame reads as 0, 0, 0, 0, counts as
        // empty and is passed as nullopt. A trimmed one passes its frame on.
        const Ref<Texture> texture = page.subTexture(readRect(node, "x", "y", "width", "height"),
                                                     frame.isEmpty() ? std::nullopt : std::optional(frame));
        texture->setName(concat(name, " ", ident));
        // The key is the bare name, without the ident that the texture's own name carries. Of two
        // regions with the same name, the later one stays.
        textures[name] = texture;
    }
    return textures;
}

// Clearing the flag lets doComplete build the map anew. Pointers from getTexture do not keep their
// textures alive, so they should not be held across a drop.
void TextureAtlasAsset::doDropData() {
    _textures.clear();
    _completed = false;
    if (_image)
        _image->dropTextureUsage(this);
}

GUIAssetStorage::GUIAssetStorage() : EMPTY(Texture::fromColor(64, 64, 0)) {
    EMPTY->setName("EMPTY");
    TextureMemoryManager::add(*EMPTY, "EMPTY");
    TextureMemoryManager::add(*missing(), "missing");
}

Texture* GUIAssetStorage::getTexture(std::string_view ident, std::string_view atlas) const {
    return getTextureFromAsset(ident, getAsset(atlas));
}

// A null asset, one that is not loaded and one without the name all end the same way, in a report
// and the placeholder.
Texture* GUIAssetStorage::getTextureFromAsset(std::string_view ident, const TextureAtlasAsset* asset) {
    if (Texture* texture = asset ? asset->getTexture(ident) : nullptr)
        return texture;
    GuiClipUtils::reportMismatch(concat("no loaded atlas has \"", ident, "\""));
    return missing();
}

Texture* GUIAssetStorage::missing() {
    return GuiClipUtils::placeholder();
}

Ref<RequestableAsset> GUIAssetStorage::createEntry(const std::string&, const Json& raw) {
    // getAsset casts to this class, so an entry of another class would not be found.
    return make<GUIGameAsset>(raw);
}

Texture* InventoryAssetStorage::getTexture(int assetAtlas, std::string_view assetTexture) const {
    const IconAtlasAsset* atlas = getAsset(assetAtlas);
    if (Texture* texture = atlas ? atlas->getTexture(assetTexture) : nullptr)
        return texture;
    GuiClipUtils::reportMismatch(concat("icon atlas ", assetAtlas, " has no \"", assetTexture, "\""));
    return GuiClipUtils::missingTexture();
}

Ref<RequestableAsset> InventoryAssetStorage::createEntry(const std::string& key, const Json& raw) {
    // Keys are ids in decimal text: "2" makes the hero atlas, "7" a plain one. getAsset finds
    // both, as the hero class derives from IconAtlasAsset.
    if (key == std::to_string(KEY_HERO_ICONS))
        return make<HeroIconAssetStorage>(raw);
    return make<IconAtlasAsset>(raw);
}

} // namespace velmora
