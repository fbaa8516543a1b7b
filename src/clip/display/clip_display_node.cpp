/*
 * Draws a clip's frame as a tree of sprites and reuses that tree from one frame to the next.
 * `setup` picks the clip or skin part to show, places the sprite, and refreshes the content only
 * if something changed or is animated. A refresh sets up child nodes by layer, drops those the new
 * content no longer has, and then shows the image. Colour filters come from a cache shared by all
 * nodes. A skin is shared down the tree, and its revision number tells nodes that their content
 * may be out of date.
 */
#include "clip/display/clip_display_node.h"

#include "base/global.h"
#include "clip/model/clip_textures.h"
#include "display/filters.h"
#include "display/image.h"
#include "display/sprite.h"

#include <cmath>
#include <optional>

namespace velmora {

namespace {

/// A filter of the cache's own making, and so free to be reused for another object.
class StateColorFilter : public ColorMatrixFilter {
public:
    using ColorMatrixFilter::ColorMatrixFilter;
};

} // namespace

void StateFilterCache::setupColor(DisplayObject& view, const State& state) {
    std::optional<ColorMatrix> matrix;
    if (state.colorMode == ColorMode::MULTIPLY) {
        const std::uint32_t argb = state.colorMultiplier;
        matrix = ColorMatrix::multiplier(redOf(argb) / 255.0, greenOf(argb) / 255.0, blueOf(argb) / 255.0,
                                         alphaOf(argb) / 255.0);
    } else if (state.colorMode == ColorMode::MATRIX && state.colorMatrix) {
        matrix = *state.colorMatrix;
    }
    // This reference keeps the filter alive after the view lets go of it, so that it can still be
    // pooled.
    Ref<Filter> current(view.filter());
    // A state without a colour matrix takes off whatever filter the object has, including one that
    // other code put there.
    if (!matrix) {
        if (current) {
            view.setFilter(nullptr);
            disposeFilter(std::move(current));
        }
        return;
    }
    // An existing matrix filter is changed in place, so a colour that varies by frame needs no new
    // filter.
    if (auto* filter = dynamic_cast<ColorMatrixFilter*>(current.get()))
        filter->setMatrix(*matrix);
    else
        view.setFilter(spareFilter(*matrix));
}

void StateFilterCache::disposeFilter(Ref<Filter> filter) {
    // Only the cache's own filters are pooled: a filter from elsewhere may still be shown by other objects.
    if (auto* own = dynamic_cast<StateColorFilter*>(filter.get()); own && _pool.size() < MAX_POOL_SIZE)
        _pool.push_back(own);
}

Ref<ColorMatrixFilter> StateFilterCache::spareFilter(const ColorMatrix& matrix) {
    if (_pool.empty())
        return make<StateColorFilter>(matrix);
    // A pooled filter still holds the matrix of its last user, so it must be set before use.
    Ref<ColorMatrixFilter> filter = std::move(_pool.back());
    _pool.pop_back();
    filter->setMatrix(matrix);
    return filter;
}

ClipSkin::ClipSkin(Ref<ClipAssetDataProvider> provider) : _provider(std::move(provider)) {}

void ClipSkin::applySkinPart(const std::string& markerName, const Clip* part) {
    setPart(markerName, ClipRef(part), part != nullptr);
}

void ClipSkin::applySkinPart(const std::string& markerName, DisplayObject* part) {
    setPart(markerName, Ref<DisplayObject>(part), part != nullptr);
}

void ClipSkin::setPart(const std::string& markerName, Part part, bool present) {
    if (present)
        _parts.insert_or_assign(markerName, std::move(part));
    else
        _parts.erase(markerName);
    // Rises on every call, even one that changes nothing, and so makes each node set up with this
    // skin refresh once.
    ++_revision;
}

const ClipSkin::Part* ClipSkin::getSkinPart(const Clip& marker) const {
    const auto found = _parts.find(marker.className);
    return found == _parts.end() ? nullptr : &found->second;
}

const ClipFrame* ClipSkin::getFrameTexture(const Frame& frame) const {
    // Links and parts bring frames of other assets, whose ids mean nothing to the provider.
    if (_provider && _provider->data() == frame.image->resource)
        return _provider->getClipFrame(frame.id);
    return ClipImageCache::getClipFrame(frame);
}

void ClipSkin::setMarkerDisplayObject(const std::string& className, Sprite* sprite) {
    _markers[className] = sprite;
}

Sprite* ClipSkin::getMarkerDisplayObject(const std::string& className) const {
    const auto found = _markers.find(className);
    return found == _markers.end() ? nullptr : found->second.get();
}

ClipDisplayNode::ClipDisplayNode(Ref<Sprite> view) : _view(view ? std::move(view) : make<Sprite>()) {}

ClipDisplayNode::~ClipDisplayNode() = default;

StateFilterCache& ClipDisplayNode::filterCache() {
    return global<StateFilterCache>();
}

// Unlike `place`, this writes the matrix and the alpha every time, so values that other code gave
// the object are lost.
void ClipDisplayNode::applyState(DisplayObject& view, const State& state) {
    view.setTransformationMatrix(state.matrix);
    filterCache().setupColor(view, state);
    view.setAlpha(state.colorMode == ColorMode::ALPHA ? state.colorAlpha : 1);
}

int ClipDisplayNode::timelineIndex(int frame, int length) {
    if (length <= 0)
        return 0;
    // The remainder keeps the sign of `frame`: with length 10, 23 gives 3, while -1 gives -1 and
    // is moved up to 9.
    const int index = frame % length;
    return index < 0 ? index + length : index;
}

void ClipDisplayNode::setup(const Clip& wanted, const State& state, int currentFrame,
                            BlendMode parentBlendMode, ClipSkin* skin) {
    const Clip* clip = &wanted;
    DisplayObject* partView = nullptr;
    // A clip part replaces the marker's clip altogether. A display object part leaves that clip in
    // place and is laid over it by `showPart`.
    if (const ClipSkin::Part* part = wanted.marker && skin ? skin->getSkinPart(wanted) : nullptr) {
        if (const ClipRef* partClip = std::get_if<ClipRef>(part))
            clip = *partClip;
        else
            partView = std::get<Ref<DisplayObject>>(*part).get();
    }

    // A parent's mode other than AUTO overrides the state's own, and the result is passed on to
    // the children.
    const BlendMode blendMode = parentBlendMode == BlendMode::AUTO ? state.blendMode : parentBlendMode;
    _view->setBlendMode(blendMode);
    place(*clip, state);

    const int skinRevision = skin ? skin->revision() : 0;
    // A clip that stands still is not refreshed by itself, so a change of clip, skin, part or
    // blend mode has to be noticed here.
    if (clip != _clip || skin != _skin.get() || skinRevision != _skinRevision || blendMode != _blendMode) {
        _clip = clip;
        _skin = skin;
        _skinRevision = skinRevision;
        _blendMode = blendMode;
        _dirtyAnimation = true;
    }
    if (_dirtyAnimation)
        refresh(currentFrame);
    // Comes after the refresh, which inserts children and may add the image, so that the part ends
    // up on top.
    showPart(partView);
    if (clip->marker && skin)
        skin->setMarkerDisplayObject(clip->className, _view.get());
}

void ClipDisplayNode::setTransformationMatrix(const Matrix& matrix) {
    _lastMatrix = matrix;
    _view->setTransformationMatrix(matrix);
}

void ClipDisplayNode::place(const Clip& clip, const State& state) {
    // `_lastMatrix` starts as the identity, so a sprite handed to the constructor keeps its own
    // placement while the state's matrix is the identity too. A clip with another inverted
    // resolution is placed on every setup.
    if (_lastMatrix != state.matrix || clip.invertedResolution != 1)
        setTransformationMatrix(state.matrix);
    filterCache().setupColor(*_view, state);
    // In the other modes the alpha is left to code, which fades whole animations with it.
    if (state.colorMode == ColorMode::ALPHA)
        _view->setAlpha(state.colorAlpha);
    else if (_lastColorMode != state.colorMode)
        _view->setAlpha(1);
    _lastColorMode = state.colorMode;
}

void ClipDisplayNode::refresh(int frame) {
    const int length = _clip->length();
    _frameIndex = timelineIndex(frame, length);
    // A link gets its content when the common asset arrives.
    _dirtyAnimation = length > 1 || !_clip->linkSymbol.empty();
    // Must come before the children are set up, since they are stamped with the new number and the
    // rest count as stale.
    ++_generation;

    const ClipContent content = length > 0 ? _clip->timeLine[_frameIndex] : ClipContent{};
    // Animations inside a container that stands still run on the caller's clock.
    if (content.container)
        setupChildren(*content.container, length > 1 ? _frameIndex : frame);
    // Unchanged content has just set up the same layers again, so only a change can leave stale
    // children behind.
    if (content != _content) {
        _content = content;
        dropStaleChildren();
        showFrame(content.frame);
    }
}

// A layer keeps its node and sprite between frames, while the position in `nodes` gives the
// drawing order. `frame` is the looped index in a longer timeline, but the caller's raw number in
// a single-frame one: there, frame 25 lets a child of length 10 show its entry 5 instead of
// standing at 0.
void ClipDisplayNode::setupChildren(const Container& container, int frame) {
    for (int i = 0; i < std::ssize(container.nodes); ++i) {
        const Node& node = *container.nodes[i];
        // Layers may have gaps, so the list grows to the layer's index and the slots between stay
        // null.
        if (node.layer >= _children.size())
            _children.resize(node.layer + 1);
        std::unique_ptr<ClipDisplayNode>& child = _children[node.layer];
        if (!child) {
            child = std::make_unique<ClipDisplayNode>();
            _view->addChildAt(child->_view, i);
        } else if (i >= _view->numChildren() || _view->getChildAt(i) != child->_view.get()) {
            _view->setChildIndex(child->_view.get(), i);
        }
        // A child's clock counts from the node's first frame: one that enters at 5 is at its own
        // frame 2 when the parent is at 7.
        child->setup(*node.clip, node.state, frame - container.firstFrameByNode[i], _blendMode, _skin.get());
        child->_stamp = _generation;
        // One animated descendant keeps every container above it refreshing, as it would otherwise
        // never be reached.
        _dirtyAnimation |= child->_dirtyAnimation;
    }
}

void ClipDisplayNode::dropStaleChildren() {
    for (std::unique_ptr<ClipDisplayNode>& child : _children) {
        if (child && child->_stamp != _generation) {
            child->dispose();
            // Only the slot's content goes, because erasing the slot would shift the layers after
            // it.
            child.reset();
        }
    }
}

void ClipDisplayNode::showFrame(const Frame* frame) {
    const ClipFrame* entry = nullptr;
    if (frame)
        entry = _skin ? _skin->getFrameTexture(*frame) : ClipImageCache::getClipFrame(*frame);
    // The image is only taken off the sprite and kept for the next frame that has a texture.
    if (!entry) {
        if (_image)
            _image->removeFromParent();
        return;
    }

    if (!_image)
        _image = make<Image>();
    _image->setTexture(entry->texture);
    _image->readjustSize();
    // The textures of an asset without a resolution are made at scale 1, so the clip's own applies.
    const double scale = std::isnan(_clip->resource->invertedResolution()) ? _clip->invertedResolution : 1;
    _image->setScale(scale);
    // With texture width 100, entry x 20 and scale 1, the image's x is -60; at scale 0.5 it is
    // -30.
    _image->setPosition(-(entry->texture->width() + entry->x) * scale / 2,
                        -(entry->texture->height() + entry->y) * scale / 2);
    // An earlier empty frame or a `restart` may have taken the image off, so it is put back here.
    if (_image->parent() != _view.get())
        _view->addChild(_image);
}

void ClipDisplayNode::showPart(DisplayObject* part) {
    if (part != _part.get()) {
        _view->removeChild(_part.get());
        _part = part;
    }
    // Children or an image added since the last setup may lie above the part, and `restart`
    // removes it, so its place is checked every time.
    if (part && (_view->children().empty() || _view->children().back().get() != part))
        _view->addChild(part);
}

void ClipDisplayNode::restart() {
    // With a new number no child's stamp matches, so the next call drops them all.
    ++_generation;
    dropStaleChildren();
    // Not disposed: a skin's part may be shown again elsewhere.
    _view->removeChildren();
    // Empty content differs from whatever the clip shows next, and the dirty flag makes even a
    // still clip refresh, so both are needed to rebuild.
    _content = {};
    _dirtyAnimation = true;
}

void ClipDisplayNode::clear() {
    restart();
    // An empty value differs from every matrix, so the next `place` writes the state's matrix even
    // if it has not changed.
    _lastMatrix.reset();
}

void ClipDisplayNode::dispose() {
    _view->removeFromParent();
    // The sprite is emptied before it is disposed, so a skin's part is no longer under it by then.
    restart();
    _clip = nullptr;
    _skin = nullptr;
    _part = nullptr;
    _view->dispose();
}

} // namespace velmora
