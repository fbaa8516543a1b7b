/*
 * Binds an Image to the picture it should show. setImage starts a GameImageLoader, hides the
 * target and puts up a spinner if the texture is not there at once, and showTexture ends both when
 * it arrives. The binding is attached to its image and follows that image's disposal.
 */
#include "game/ui/images/game_image.h"

#include "clip/gui/gui_clip_utils.h"
#include "game/assets/asset_storage.h"
#include "game/assets/atlas_storages.h"
#include "game/ui/images/image_loaders.h"
#include "game/ui/images/spinner.h"

namespace velmora {

GameImage& GameImage::from(Image* target) {
    // One binding per image: a second call finds the first, so its loader and spinner are replaced
    // rather than doubled.
    if (GameImage* binding = target->attached<GameImage>())
        return *binding;
    const auto binding = make<GameImage>(*target);
    target->attach(binding);
    return *binding;
}

GameImage& GameImage::from(GuiClipImage* target) {
    return from(target->image());
}

GameImage::GameImage(Image& target) : _target(&target) {
    target.signal_disposed.add(this, &GameImage::dispose);
    target.signal_addedToStage.add(this, &GameImage::placeSpinner);
}

GameImage& GameImage::setUsePreloader(bool usePreloader) {
    _usePreloader = usePreloader;
    return *this;
}

GameImage& GameImage::setImage(ImageDataRef image) {
    // _hasImage tells "not set yet" from "set to null". Without it, a first setImage(nullptr)
    // would equal the empty _image and the missing texture would not appear.
    if (!_target || (_hasImage && image == _image))
        return *this;
    _hasImage = true;
    _image = std::move(image);
    // The old loader goes last, so that a file that both pictures come from is not loaded again.
    const Ref<GameImageLoader> previous = std::exchange(_loader, nullptr);
    if (_image)
        startLoading();
    else
        showTexture(GuiClipUtils::missingTexture());
    if (previous)
        previous->dispose();
    return *this;
}

void GameImage::dispose() {
    if (!_target)
        return;
    showTexture(AssetStorage::gui().EMPTY);
    if (_loader)
        std::exchange(_loader, nullptr)->dispose();
    // The target is cleared before detaching, so a repeated dispose stops at the check above.
    std::exchange(_target, nullptr)->detach(this);
}

void GameImage::startLoading() {
    _loader = GameImageLoader::load(*_image);
    GameImageCacheLocker::instance().onLoad(*_loader);
    if (_loader->ready().isReady(this, [this] { showTexture(_loader->texture()); }))
        return;
    _target->setTexture(AssetStorage::gui().EMPTY);
    _target->setVisible(false);
    if (_usePreloader && !_spinner) {
        _spinner = SpinnerSprite::create();
        _spinner->play();
        placeSpinner();
    }
}

void GameImage::showTexture(Texture* texture) {
    if (const Ref<SpinnerSprite> spinner = std::exchange(_spinner, nullptr)) {
        spinner->graphics()->removeFromParent();
        spinner->dispose();
    }
    if (_target) {
        _target->setVisible(true);
        _target->setTexture(texture);
    }
}

void GameImage::placeSpinner() {
    // A target without a parent gets its spinner later, through signal_addedToStage. The spinner
    // joins the parent because the target itself is invisible while loading.
    if (!_spinner || !_target->parent())
        return;
    _target->parent()->addChild(_spinner->graphics());
    _spinner->graphics()->setPosition(_target->bounds().center());
}

} // namespace velmora
