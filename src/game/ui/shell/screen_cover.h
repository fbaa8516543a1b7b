#pragma once

// Display objects that keep their place when the window is resized.

#include "display/image.h"
#include "display/sprite.h"

namespace velmora {

/// Covers the whole app area with one picture, cropped rather than stretched, or with one colour.
class ScreenCover : public Sprite {
public:
    explicit ScreenCover(Ref<Texture> picture);
    ScreenCover(Color color, double alpha);

protected:
    void construct() override;

private:
    void layOut();

    Ref<DisplayObject> _fill;
};

/// A container whose origin is the middle of the UI area.
class ScreenCenter : public Sprite {
protected:
    void construct() override;

private:
    void layOut();
};

} // namespace velmora
