#include "clip/gui/gui_elements.h"

#include "base/strings.h"
#include "clip/display/animation.h"
#include "clip/gui/gui_clip_utils.h"
#include "clip/model/clip_textures.h"
#include "display/stage.h"

#include <cmath>
#include <utility>

namespace velmora {

namespace {

void reportNo(const char* what, const Node& node) {
    GuiClipUtils::reportMismatch(
        concat("child \"", node.instanceName(), "\" (clip \"", node.clip->className, "\") is no ", what));
}

/// The names from the topmost named ancestor down, which find the member in its window.
std::string pathOf(const DisplayObject& object) {
    std::string path;
    for (const DisplayObject* part = &object; part; part = part->parent())
        if (!part->name().empty())
            path = path.empty() ? part->name() : concat(part->name(), "/", path);
    return path;
}

/// A sprite draws its clip's children whole, not bound, so a sliced picture that its still drawing places at
/// another size swells its corners. A timeline is left alone: its entries may scale a picture on purpose.
void checkNestedSlices(const Clip& drawing, const std::string& path) {
    if (drawing.length() != 1 || !drawing.container())
        return;
    for (const Node* node : drawing.container()->nodes) {
        const std::string here = concat(path, "/", node->instanceName());
        const Point scale = GuiClipUtils::stretchOf(node->state.matrix);
        if (GuiClipUtils::getScale9Grid(*node->clip) && !GuiClipUtils::isSameStretch(scale, {1, 1})) {
            const Rect& bounds = node->clip->bounds;
            GuiClipUtils::reportMismatch(
                concat("sprite drawing \"", here, "\" stretches its sliced picture \"", node->clip->className,
                       "\" (", bounds.width, "x", bounds.height, ") to ", std::round(bounds.width * scale.x),
                       "x", std::round(bounds.height * scale.y),
                       ": bind the drawing as a clip class, whose child slices"));
        }
        checkNestedSlices(*node->clip, here);
    }
}

} // namespace

ClipSprite::ClipSprite() : _animation(make<Animation>()) {}

Sprite* ClipSprite::graphics() {
    return _animation->graphics();
}

void ClipSprite::setNode(const Node& node) {
    _animation->setClip(node.clip, node.state.matrix);
    _animation->state() = node.state;
    _animation->advanceTime(0);
    watchSize(node);
    checkNestedSlices(*node.clip, node.instanceName());
}

// The binder sees the size that the clip gives; a layout or the window's code may set another later, which
// shows only once the sprite is drawn. So a sprite of a sliced picture looks at its size before each frame
// while it is on the stage, until it finds one to report.
void ClipSprite::watchSize(const Node& node) {
    _slicedPicture = GuiClipUtils::getScale9Grid(*node.clip) ? node.clip : nullptr;
    _boundScale = GuiClipUtils::stretchOf(node.state.matrix);
    if (!_slicedPicture || std::exchange(_isWatching, true))
        return;
    graphics()->signal_addedToStage.add(this, &ClipSprite::onStage);
    graphics()->signal_removedFromStage.add(this, &ClipSprite::offStage);
    if (graphics()->stage())
        onStage();
}

void ClipSprite::onStage() {
    _stage = graphics()->stage();
    _stage->signal_beforeRender.add(this, &ClipSprite::checkDrawnSize);
}

void ClipSprite::offStage() {
    if (Stage* stage = _stage.get())
        stage->signal_beforeRender.remove(this, &ClipSprite::checkDrawnSize);
    _stage = nullptr;
}

void ClipSprite::checkDrawnSize() {
    if (!_slicedPicture || !graphics()->visible())
        return;
    const Point scale = GuiClipUtils::stretchOf(graphics()->transformationMatrix());
    // The binder has reported the size that the clip gives already.
    if (GuiClipUtils::isSameStretch(scale, {1, 1}) || GuiClipUtils::isSameStretch(scale, _boundScale))
        return;
    const Rect& bounds = _slicedPicture->bounds;
    GuiClipUtils::reportMismatch(
        concat("sprite \"", pathOf(*graphics()), "\" stretches its sliced picture \"",
               _slicedPicture->className, "\" (", bounds.width, "x", bounds.height, ") to ",
               std::round(bounds.width * scale.x), "x", std::round(bounds.height * scale.y),
               " after it was bound, a plain sprite: make it a nine- or "
               "three-slice picture"));
    graphics()->signal_addedToStage.remove(this, &ClipSprite::onStage);
    graphics()->signal_removedFromStage.remove(this, &ClipSprite::offStage);
    offStage();
}

void ClipSprite::setFrame(int frame) {
    _animation->setFrame(frame);
}

Point GuiClipImageBase::pictureOrigin(const Clip& clip) {
    // A trimmed texture draws its pixels inside its margin, which the bounds leave out.
    Point origin = clip.bounds.topLeft();
    if (const Frame* frame = clip.frame(); frame && frame->frame)
        origin = origin + frame->frame->topLeft() * (1 / clip.resource->textureScale());
    return origin;
}

void GuiClipImage::setNode(const Node& node) {
    _image = createImage(node);
    _image->setPosition(_image->position() + node.state.matrix.transformVector(pictureOrigin(*node.clip)));
}

Ref<Image> GuiClipImage::createImage(const Node& node) {
    Texture* texture = createTexture(*node.clip);
    Ref<Image> image = make<Image>(texture ? texture : GuiClipUtils::placeholder());
    ClipDisplayNode::applyState(*image, node.state);
    if (!texture) {
        reportNo("picture", node);
        const Rect& bounds = node.clip->bounds;
        image->setSize(bounds.width * node.state.matrix.a, bounds.height * node.state.matrix.d);
    }
    return image;
}

Texture* GuiClipImage::createTexture(const Clip& clip) {
    return ClipImageCache::getClipTexture(&clip);
}

void GuiClipScale3ImageBase::setNode(const Node& node) {
    const std::optional<Scale3Textures> textures = createTextures(*node.clip);
    if (!textures)
        reportNo("three-slice picture", node);
    _image = make<Scale3Image>(textures ? *textures : GuiClipUtils::placeholderScale3());
    GuiClipImageBase::setNode(node);
}

std::optional<Scale3Textures> GuiClipScale3ImageBase::createTextures(const Clip& clip) {
    return ClipImageTextureFactory::getScale3Texture(&clip, 1, 2);
}

std::optional<Scale3Textures> GuiClipScale3Image::createTextures(const Clip& clip) {
    if (std::isnan(_firstRegionSize)) {
        const std::optional<Rect> grid = GuiClipUtils::getScale9Grid(clip);
        if (!grid)
            return std::nullopt;
        const bool horizontal = grid->x != 0 && grid->width != 0;
        _direction = horizontal ? Direction::Horizontal : Direction::Vertical;
        _firstRegionSize = horizontal ? grid->x : grid->y;
        _secondRegionSize = horizontal ? grid->width : grid->height;
    }
    return ClipImageTextureFactory::getScale3Texture(&clip, _firstRegionSize, _secondRegionSize, _direction);
}

void GuiClipScale9Image::setNode(const Node& node) {
    // A grid given beforehand serves every clip; otherwise each clip that it is bound to brings its own.
    std::optional<Rect> grid = _grid;
    if (!_grid) {
        grid = GuiClipUtils::getScale9Grid(*node.clip);
        _minWidth = grid ? 2 * grid->x + grid->width : NaN;
        _minHeight = grid ? 2 * grid->y + grid->height : NaN;
    }
    const std::optional<Scale9Textures> textures = grid ? createTextures(*node.clip, *grid) : std::nullopt;
    if (!textures)
        reportNo("nine-slice picture", node);
    _image = make<Scale9Image>(textures ? *textures : GuiClipUtils::placeholderScale9());
    GuiClipImageBase::setNode(node);
}

void GuiClipScale9Image::showClip(const Clip& clip) {
    const std::optional<Rect> grid = GuiClipUtils::getScale9Grid(clip);
    if (const std::optional<Scale9Textures> textures = grid ? createTextures(clip, *grid) : std::nullopt)
        _image->setTextures(*textures);
}

std::optional<Scale9Textures> GuiClipScale9Image::createTextures(const Clip& clip, const Rect& grid) {
    const double unit = clip.invertedResolution;
    return ClipImageTextureFactory::getScale9Texture(
        &clip, {grid.x * unit, grid.y * unit, grid.width * unit, grid.height * unit});
}

void GuiMarker::setNode(const Node& node) {
    _container = make<Sprite>();
    _node = node;
    GuiClipContainer::setNode(node);
}

} // namespace velmora
