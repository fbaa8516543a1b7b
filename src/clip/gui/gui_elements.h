#pragma once

#include "base/numbers.h"
#include "clip/gui/gui_clip.h"
#include "display/image.h"

// The leaves of a bound clip. The image elements have no display object until they are bound.

namespace velmora {

class Animation;
class Stage;

/// A still picture of a whole clip; its children are drawn, not bound.
class ClipSprite : public Object, public IGuiClip {
public:
    ClipSprite();

    Sprite* graphics() override;
    Sprite* container() { return graphics(); }
    void setNode(const Node& node) override;
    void setFrame(int frame);

protected:
    const Ref<Animation> _animation;

private:
    // A sliced picture drawn whole swells its corners at any other size than the one it was bound at.
    void watchSize(const Node& node);
    void onStage();
    void offStage();
    void checkDrawnSize();

    ClipRef _slicedPicture;
    Point _boundScale;
    WeakRef<Stage> _stage;
    bool _isWatching = false;
};

/// A still picture that touches go through.
class ClipSpriteUntouchable : public ClipSprite {
public:
    ClipSpriteUntouchable() { graphics()->setTouchable(false); }
};

/// Any element that is a single image. A member of this type must be made beforehand.
class GuiClipImageBase : public GuiClipObject {
public:
    ImageBase* graphics() override = 0;

protected:
    /// Where the top left corner of the clip's texture lies.
    static Point pictureOrigin(const Clip& clip);
};

/// One image of a picture clip, whose texture code may change.
class GuiClipImage : public GuiClipImageBase {
public:
    Image* graphics() override { return _image; }
    Image* image() const { return _image; }
    void setNode(const Node& node) override;

protected:
    /// Makes the image and places it by the node's state.
    virtual Ref<Image> createImage(const Node& node);
    virtual Texture* createTexture(const Clip& clip);

    Ref<Image> _image;
};

/// A picture that stretches along one axis.
class GuiClipScale3ImageBase : public GuiClipImageBase {
public:
    Scale3Image* graphics() override { return _image; }
    Scale3Image* image() const { return _image; }
    void setNode(const Node& node) override;

protected:
    virtual std::optional<Scale3Textures> createTextures(const Clip& clip);

    Ref<Scale3Image> _image;
};

/// A three-slice picture cut at the given sizes, or else along its clip's grid.
class GuiClipScale3Image : public GuiClipScale3ImageBase {
public:
    explicit GuiClipScale3Image(double firstRegionSize = NaN, double secondRegionSize = NaN,
                                Direction direction = Direction::Horizontal)
        : _firstRegionSize(firstRegionSize), _secondRegionSize(secondRegionSize), _direction(direction) {}

protected:
    std::optional<Scale3Textures> createTextures(const Clip& clip) override;

private:
    double _firstRegionSize;
    double _secondRegionSize;
    Direction _direction;
};

/// A nine-slice picture cut along the given grid, or else along its clip's.
class GuiClipScale9Image : public GuiClipImageBase {
public:
    explicit GuiClipScale9Image(const std::optional<Rect>& grid = {}) : _grid(grid) {}

    Scale9Image* graphics() override { return _image; }
    Scale9Image* scale9Image() const { return _image; }
    /// The size at which nothing is squeezed; NaN unless the grid is the clip's.
    double minWidth() const { return _minWidth; }
    double minHeight() const { return _minHeight; }
    void setNode(const Node& node) override;
    /// Draws another nine-slice clip in the same place and size.
    void showClip(const Clip& clip);

protected:
    virtual std::optional<Scale9Textures> createTextures(const Clip& clip, const Rect& grid);

private:
    Ref<Scale9Image> _image;
    /// The grid given to the constructor, if any.
    std::optional<Rect> _grid;
    double _minWidth = NaN;
    double _minHeight = NaN;
};

/// An empty anchor, into which code puts content.
class GuiMarker : public GuiClipContainer {
public:
    void setNode(const Node& node) override;

    /// These four need the marker bound. The name is its clip's, not the instance's.
    const std::string& name() const { return clip()->className; }
    const Rect& bounds() const { return clip()->bounds; }
    const Clip* clip() const { return _node->clip; }
    const State& state() const { return _node->state; }

private:
    NodeRef _node;
};

} // namespace velmora
