#pragma once

#include "base/object.h"
#include "game/data/image_data.h"

namespace velmora {

class GameImageLoader;
class GuiClipImage;
class Image;
class SpinnerSprite;

/// Puts a picture on an image, with a spinner while it loads:
/// `GameImage::from(clip->icon).setImage(item.icon)`. It lives as long as the image does.
class GameImage : public Object {
public:
    static GameImage& from(Image* target);
    static GameImage& from(GuiClipImage* target);

    explicit GameImage(Image& target);

    /// Without it, the image just stays hidden until its picture is in.
    GameImage& setUsePreloader(bool usePreloader);
    /// Makes the image visible once the picture is in. Null shows the missing texture.
    GameImage& setImage(ImageDataRef image);
    const ImageDataRef& image() const { return _image; }

    void dispose() override;

private:
    void startLoading();
    void showTexture(Texture* texture);
    void placeSpinner();

    WeakRef<Image> _target;
    ImageDataRef _image;
    Ref<GameImageLoader> _loader;
    Ref<SpinnerSprite> _spinner;
    bool _usePreloader = true;
    bool _hasImage = false;
};

} // namespace velmora
