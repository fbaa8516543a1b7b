#pragma once

#include "clip/model/clip_asset.h"

#include <variant>

namespace velmora {

class ClipAssetDataProvider;
class ColorMatrixFilter;
class DisplayObject;
class Filter;
class Image;
class Sprite;
struct ClipFrame;

/// Gives display objects the colour filter of a state's colour mode. The filters that states no longer
/// need wait in a small pool, so that a child whose colour keeps changing does not make a filter each time.
class StateFilterCache {
public:
    static constexpr size_t MAX_POOL_SIZE = 10;

    /// Multiplies or transforms the object's colour as the state asks, or takes its filter away.
    void setupColor(DisplayObject& view, const State& state);
    /// Takes back a filter that a state no longer needs.
    void disposeFilter(Ref<Filter> filter);
    void clear() { _pool.clear(); }

    size_t poolSize() const { return _pool.size(); }

private:
    Ref<ColorMatrixFilter> spareFilter(const ColorMatrix& matrix);

    std::vector<Ref<ColorMatrixFilter>> _pool;
};

/// Dresses an animation: shows other clips or display objects in its markers, and finds their sprites.
/// Markers go by their clip's whole class name here, such as "marker_weapon".
class ClipSkin : public Object {
public:
    using Part = std::variant<ClipRef, Ref<DisplayObject>>;

    /// With a provider, the frames of its asset are drawn from its textures.
    explicit ClipSkin(Ref<ClipAssetDataProvider> provider = nullptr);

    /// A null part gives the marker its own content back.
    void applySkinPart(const std::string& markerName, const Clip* part);
    void applySkinPart(const std::string& markerName, DisplayObject* part);
    const Part* getSkinPart(const Clip& marker) const;
    const ClipFrame* getFrameTexture(const Frame& frame) const;

    void setMarkerDisplayObject(const std::string& className, Sprite* sprite);
    /// The sprite that last showed the marker, or null.
    Sprite* getMarkerDisplayObject(const std::string& className) const;

    /// Changes with every part, so that content that stands still is drawn again.
    int revision() const { return _revision; }

private:
    void setPart(const std::string& markerName, Part part, bool present);

    Ref<ClipAssetDataProvider> _provider;
    std::unordered_map<std::string, Part> _parts;
    std::unordered_map<std::string, Ref<Sprite>> _markers;
    int _revision = 0;
};

/// Shows one frame of a clip as a tree of sprites, and updates that tree in place from frame to frame.
/// A node that is merely destroyed leaves its picture standing.
class ClipDisplayNode {
public:
    /// Over the given sprite, or a new one.
    explicit ClipDisplayNode(Ref<Sprite> view = nullptr);
    ~ClipDisplayNode();

    /// Places a display object by a state: matrix, colour filter and alpha.
    static void applyState(DisplayObject& view, const State& state);
    /// The colour filters that all nodes share.
    static StateFilterCache& filterCache();
    static void clearFilterCache() { filterCache().clear(); }
    /// Any frame number as an index into a timeline of that length; -1 is the last entry.
    static int timelineIndex(int frame, int length);

    Sprite* graphics() const { return _view.get(); }
    /// The timeline index last shown; -1 without a clip.
    int frameIndex() const { return _clip ? _frameIndex : -1; }

    /// The state's matrix is put on the sprite only when it changes, so code may move the sprite itself.
    void setup(const Clip& clip, const State& state, int currentFrame,
               BlendMode parentBlendMode = BlendMode::AUTO, ClipSkin* skin = nullptr);
    /// Puts the matrix on the sprite now.
    void setTransformationMatrix(const Matrix& matrix);

    /// Empties the sprite; the next setup builds the content anew.
    void restart();
    /// The same, and the next setup also places the sprite anew.
    void clear();
    /// Empties the sprite, takes it off its parent and disposes it.
    void dispose();

private:
    void place(const Clip& clip, const State& state);
    void refresh(int frame);
    void setupChildren(const Container& container, int frame);
    void dropStaleChildren();
    void showFrame(const Frame* frame);
    void showPart(DisplayObject* part);

    Ref<Sprite> _view;
    Ref<Image> _image;
    Ref<DisplayObject> _part;
    ClipRef _clip;
    Ref<ClipSkin> _skin;
    ClipContent _content;
    /// By layer, with empty slots.
    std::vector<std::unique_ptr<ClipDisplayNode>> _children;
    std::optional<Matrix> _lastMatrix = Matrix{};
    std::optional<ColorMode> _lastColorMode;
    BlendMode _blendMode;
    int _skinRevision = 0;
    int _frameIndex = 0;
    /// Counts refreshes; a child whose stamp lags behind has left the timeline.
    unsigned _generation = 0;
    unsigned _stamp = 0;
    /// The next setup must refresh the content. It stays set while anything below is animated.
    bool _dirtyAnimation = true;
};

} // namespace velmora
