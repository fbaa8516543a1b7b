// Feeds the reader of an atlas description, which comes from the content server with its picture and names
// the regions that the windows show. Whatever the reader accepts must draw, each region alone and scaled as
// the windows scale them; a description that is not XML is refused with `GraphicsError`.

#include "display/bitmap.h"
#include "display/image.h"
#include "display/render/painter.h"
#include "display/sprite.h"
#include "game/assets/atlas_storages.h"

using namespace velmora;

namespace {

const Ref<Texture>& page() {
    static const Ref<Texture> picture = Texture::fromBitmap(make<Bitmap>(64, 64), 2);
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextureAtlasAsset::Textures textures;
    try {
        textures =
            TextureAtlasAsset::readTextures(*page(), {reinterpret_cast<const char*>(data), size}, "fuzz");
    } catch (const GraphicsError&) {
        return 0;
    }
    const auto sprite = make<Sprite>();
    for (const auto& [name, texture] : textures) {
        sprite->addChild(make<Image>(texture));
        const auto scaled = make<Image>(texture);
        scaled->setScale(0.5);
        sprite->addChild(scaled);
    }
    sprite->getBounds(nullptr);
    Painter().paint(*sprite, 64, 64, Matrix());
    sprite->dispose();
    Object::freeUnreferenced();
    return 0;
}
