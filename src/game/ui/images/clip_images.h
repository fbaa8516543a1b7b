#pragma once

#include "clip/gui/gui_elements.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

class GameImageLoader;

/// A picture in a frame that stretches.
class FramedImageClip : public GuiClipNestedContainer {
public:
    FramedImageClip();

    Child<GuiClipImage> image{this, "image"};
    Child<GuiClipScale9Image> frame{this, "frame"};
};

/// A framed picture that comes from a file, and is hidden until it has.
class FramedImageClipLoader : public FramedImageClip {
public:
    Signal<> loadComplete;

    /// A name that the index lacks leaves the clip hidden.
    void load(const std::string& imgName);
    void dispose() override;

private:
    void onLoaded();

    Ref<GameImageLoader> _loader;
};

/// A picture that repeats over whatever size it is given.
class ClipTiledImage : public GuiClipImageBase {
public:
    TiledImage* graphics() override { return _image; }
    TiledImage* image() const { return _image; }
    void setNode(const Node& node) override;

protected:
    virtual Ref<TiledImage> createImage(const Node& node);
    virtual Texture* createTexture(const Clip& clip);

private:
    Ref<TiledImage> _image;
};

/// The base bar already slices its parts along their own grids.
using ClipProgressBarPreloader = ClipProgressBar;

} // namespace velmora
