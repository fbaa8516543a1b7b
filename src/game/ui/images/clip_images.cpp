/*
 * Implements the clip elements for a framed picture loaded by file name and for a tiled picture
 * taken from the clip itself. The loader hides its graphics, waits for a GameImageLoader, then
 * shows the texture and dispatches loadComplete.
 */
#include "game/ui/images/clip_images.h"

#include "clip/display/clip_display_node.h"
#include "clip/gui/gui_clip_utils.h"
#include "clip/model/clip_textures.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/ui/images/image_loaders.h"

namespace velmora {

void FramedImageClipLoader::load(const std::string& imgName) {
    graphics()->setVisible(false);
    // Leaving here makes no loader, so loadComplete is not dispatched for such a name.
    if (!as<ImageFile>(AssetStorage::instance().findAssetFile(imgName)))
        return;
    _loader = GameImageLoader::load(*ImageData::simpleFile(imgName));
    _loader->ready().isReady(this, &FramedImageClipLoader::onLoaded);
}

void FramedImageClipLoader::dispose() {
    image->image()->dispose();
    if (_loader)
        std::exchange(_loader, nullptr)->dispose();
    loadComplete.clear();
}

void FramedImageClipLoader::onLoaded() {
    graphics()->setVisible(true);
    image->image()->setTexture(_loader->texture());
    loadComplete.dispatch();
}

void ClipTiledImage::setNode(const Node& node) {
    _image = createImage(node);
    // The origin goes through the node's matrix because the picture is scaled with it: at double
    // scale, an origin of (5, 3) shifts the image by (10, 6).
    _image->setPosition(_image->position() + node.state.matrix.transformVector(pictureOrigin(*node.clip)));
}

Ref<TiledImage> ClipTiledImage::createImage(const Node& node) {
    Texture* texture = createTexture(*node.clip);
    const auto image = make<TiledImage>(texture ? texture : GuiClipUtils::placeholder());
    ClipDisplayNode::applyState(*image, node.state);
    // The placeholder's own size says nothing about this clip, so the clip's bounds supply it.
    if (!texture)
        image->setSize(node.clip->bounds.width, node.clip->bounds.height);
    return image;
}

Texture* ClipTiledImage::createTexture(const Clip& clip) {
    return ClipImageCache::getClipTexture(&clip);
}

FramedImageClip::FramedImageClip() = default;

} // namespace velmora
