#pragma once

#include "base/object.h"
#include "clip/format/chunks.h"
#include "display/blend_mode.h"
#include "display/color.h"
#include "display/geometry.h"

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {

class Bitmap;
class ClipAsset;
class ClipSound;
class ClipTextures;
struct Clip;
struct ClipFile;
struct Frame;

/// One atlas page.
struct ClipImage {
    std::uint32_t id = 0;
    std::string name;
    /// A PNG file, decoded when the page is first drawn. Used only when there is no bitmap.
    /// Shared with the page's bitmap, which unpacks it.
    std::shared_ptr<const std::string> compressedData;
    Ref<Bitmap> bitmapData;
    const ClipAsset* resource = nullptr;
    std::vector<const Frame*> frames;
};

/// A picture on an atlas page. All its figures are pixels.
struct Frame {
    std::uint32_t id = 0;
    const ClipImage* image = nullptr;
    Rect area;
    /// Of a trimmed frame: the untrimmed box, relative to the stored pixels.
    std::optional<Rect> frame;
    int doubleOffsetX = 0;
    int doubleOffsetY = 0;
};

/// The placement of a child in its parent. Assets keep one for each child of every clip, tens of thousands,
/// so the small fields come last, where they share one word.
struct State {
    /// The instance name, by which the child is bound; may be empty.
    std::string name;
    Matrix matrix;
    std::shared_ptr<const ColorMatrix> colorMatrix;
    double colorAlpha = 0;
    std::uint32_t colorMultiplier = 0;
    /// A file's "normal" is AUTO: the child takes its parent's mode.
    BlendMode blendMode = BlendMode::AUTO;
    ColorMode colorMode = ColorMode::DEFAULT;

    /// Whether two states look alike: generated names and the colours of unused modes do not count.
    static bool isEqual(const State& a, const State& b);
};

/// One child of a clip.
struct Node {
    std::uint32_t layer = 0;
    const Clip* clip = nullptr;
    State state;

    double x() const { return state.matrix.tx; }
    double y() const { return state.matrix.ty; }
    /// The state's name, or "instance" and the layer for a child that has none.
    std::string instanceName() const;
};

/// The children of one timeline entry, in drawing order.
struct Container {
    std::vector<const Node*> nodes;
    /// For each node, the timeline index at which its clip came onto its layer.
    std::vector<int> firstFrameByNode;
};

/// One timeline entry: a frame or a container.
struct ClipContent {
    const Frame* frame = nullptr;
    const Container* container = nullptr;

    bool operator==(const ClipContent&) const = default;
};

/// A symbol of an asset's library. It lives as long as its asset; keep one with a `ClipRef`.
struct Clip {
    std::uint32_t id = 0;
    std::string className;
    /// The asset that has the clip's content and data: for a resolved link, the common asset.
    const ClipAsset* resource = nullptr;
    /// The asset in whose list this record lies.
    const ClipAsset* holder = nullptr;
    Rect bounds;
    bool marker = false;
    /// Not empty while the clip only stands for one of the common asset.
    std::string linkSymbol;
    double invertedResolution = 1;
    std::span<const ClipContent> timeLine;

    int length() const { return static_cast<int>(timeLine.size()); }
    /// The first entry, if it is of that kind.
    const Frame* frame() const { return timeLine.empty() ? nullptr : timeLine.front().frame; }
    const Container* container() const { return timeLine.empty() ? nullptr : timeLine.front().container; }
    /// Null unless the clip is a text field.
    const ClipTextField* textField() const;
};

/// One packed clip file in memory. Whatever shows one of its clips shares in owning it, so that disposing
/// it frees the pixels and sounds at once, and the records only when nothing points into them.
class ClipAsset : public Object {
public:
    /// An asset that holds nothing.
    explicit ClipAsset(std::string name);
    ClipAsset(std::string name, ClipFile file);
    ~ClipAsset() override;

    /// An asset of one clip that shows the bitmap, less a margin of one pixel.
    static Ref<ClipAsset> fromBitmap(Ref<Bitmap> bitmap);

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    /// These three are NaN where the file has none.
    double date() const { return _date; }
    double version() const { return _version; }
    double invertedResolution() const { return _invertedResolution; }
    /// Pixels per display unit.
    double textureScale() const { return _invertedResolution > 0 ? 1 / _invertedResolution : 1; }

    const std::vector<ClipImage>& images() const { return _images; }
    const std::vector<Frame>& frames() const { return _frames; }
    const std::vector<Clip>& clips() const { return _clips; }

    /// Without regard to case; null when there is none.
    const Clip* getClipByName(std::string_view className) const;
    /// Null when there is none.
    ClipSound* getSoundByName(std::string_view name) const;

    const TextFieldDataExtension& textFields() const { return _textFields; }
    const Scale9DataExtension& grids() const { return _grids; }
    const std::vector<Ref<ClipSound>>& sounds() const { return _sounds; }
    const std::vector<SoundDataExtension::Cue>& soundCues() const { return _soundCues; }
    /// The textures that every window shares.
    ClipTextures& textures() const { return *_textures; }

    /// Whether any clip still waits for the common asset.
    bool hasLinks() const;
    /// Turns each link into the common asset's clip of its name; a name that it lacks stays a link.
    void resolveLinks(const ClipAsset& common);

    /// From now on no clip is found by name, and what is still shown draws nothing.
    void dispose() override;

private:
    void buildPictures(ClipFile& file);
    void buildNodes(ClipFile& file);
    void buildClips(ClipFile& file);
    /// The timeline of the file's clip of that id.
    void buildTimeline(const ClipFile& file, std::uint32_t id);

    std::string _name;
    double _date = std::numeric_limits<double>::quiet_NaN();
    double _version = _date;
    double _invertedResolution = _date;
    // The records point at each other, so these lists never grow once built.
    std::vector<ClipImage> _images;
    std::vector<Frame> _frames;
    std::vector<Node> _nodes;
    std::vector<Container> _containers;
    std::vector<std::vector<ClipContent>> _timelines;
    std::vector<Clip> _clips;
    std::unordered_map<std::string, const Clip*> _clipsByName;
    TextFieldDataExtension _textFields;
    Scale9DataExtension _grids;
    std::vector<Ref<ClipSound>> _sounds;
    std::vector<SoundDataExtension::Cue> _soundCues;
    std::unique_ptr<ClipTextures> _textures;
    Ref<Object> _common;
};

/// A clip that stays valid for as long as this is kept. It converts to and from `const Clip*`.
class ClipRef {
public:
    ClipRef(const Clip* clip = nullptr);

    const Clip* get() const { return _clip; }
    operator const Clip*() const { return _clip; }
    const Clip* operator->() const { return _clip; }

private:
    const Clip* _clip;
    Ref<Object> _holder;
};

/// A copy of a node that keeps its clip valid: what an element stores of the node that it was bound to.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const Node& node) : _node(node), _clip(node.clip) {}

    explicit operator bool() const { return _node.clip != nullptr; }
    const Node& operator*() const { return _node; }
    const Node* operator->() const { return &_node; }

private:
    Node _node;
    ClipRef _clip;
};

} // namespace velmora
