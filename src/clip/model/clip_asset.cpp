/*
 * Turns a parsed ClipFile into a graph of images, frames, nodes, containers and clips that point
 * at each other, and looks clips and sounds up by name. The links are raw pointers into the
 * asset's own storage, so that storage must have its full capacity before an address in it is
 * taken. Building consumes the file: strings are moved out of it step by step. Later, resolveLinks
 * overwrites linking clips in place with clips of a common asset, and dispose drops pictures,
 * sounds and names while the graph itself stays.
 */
#include "clip/model/clip_asset.h"

#include "base/logger.h"
#include "base/strings.h"
#include "clip/format/clip_file.h"
#include "clip/model/clip_sound.h"
#include "clip/model/clip_textures.h"
#include "clip/model/clip_utils.h"
#include "clip/model/resource_reader.h"
#include "display/bitmap.h"

#include <algorithm>
#include <optional>

namespace velmora {

namespace {

constexpr std::string_view GENERATED_NAME = "instance";

// "normal" becomes AUTO without a lookup. An unknown name throws, which aborts the construction of
// the whole asset.
BlendMode toBlendMode(const std::string& name) {
    if (name == "normal")
        return BlendMode::AUTO;
    if (const std::optional<BlendMode> mode = BlendMode::find(name))
        return *mode;
    throw ClipFormatError(concat("unknown blend mode \"", name, "\""));
}

/// Takes the placement's name, which the file read for this asset has no further use for.
State toState(ClipDocument::Placement& placement) {
    State state{.name = std::move(placement.name),
                .matrix = placement.matrix,
                .colorAlpha = placement.colorAlpha,
                .colorMultiplier = placement.colorMultiplier,
                .blendMode = toBlendMode(placement.blendMode),
                .colorMode = placement.colorMode};
    // Other colour modes leave the pointer null, so only nodes that use a matrix pay for one.
    if (state.colorMode == ColorMode::MATRIX)
        state.colorMatrix = std::make_shared<ColorMatrix>(ColorMatrix{placement.colorMatrix});
    return state;
}

/// A child's run goes on while the same clip stays on the same layer from one entry to the next. Children
/// mostly keep their order between entries, and a layer is unique in its entry (the reader checks it), so
/// each is looked for first where it stood before; only a reordered entry has the previous one's layers
/// indexed.
void findRuns(Container& container, const Container* previous, int index) {
    // Filled at the first mismatch and then reused. With layers 3, 5, 7 before and 5, 3, 7 now,
    // position 0 builds the index and finds layer 5 at 1, position 1 finds layer 3 at 0, and
    // position 2 matches directly.
    std::unordered_map<std::uint32_t, std::size_t> previousByLayer;
    const auto positionBefore = [&](std::size_t position, std::uint32_t layer) -> std::optional<std::size_t> {
        if (!previous)
            return std::nullopt;
        if (position < previous->nodes.size() && previous->nodes[position]->layer == layer)
            return position;
        if (previousByLayer.empty())
            for (std::size_t i = 0; i < previous->nodes.size(); ++i)
                previousByLayer[previous->nodes[i]->layer] = i;
        const auto found = previousByLayer.find(layer);
        return found == previousByLayer.end() ? std::nullopt : std::optional(found->second);
    };
    for (std::size_t position = 0; position < container.nodes.size(); ++position) {
        const Node* node = container.nodes[position];
        const std::optional<std::size_t> before = positionBefore(position, node->layer);
        // The layer alone is not enough: another clip on the same layer starts a new run at this
        // index. A position is found only if there is a previous container, so the test of before
        // must come first.
        const bool stays = before && previous->nodes[*before]->clip == node->clip;
        container.firstFrameByNode.push_back(stays ? previous->firstFrameByNode[*before] : index);
    }
}

std::size_t countContainers(const ClipFile& file) {
    std::size_t count = 0;
    for (const ClipFile::Clip& clip : file.clips)
        for (const ClipFile::Entry& entry : clip.timeline)
            count += entry.kind == ClipFile::EntryKind::Container;
    return count;
}

/// Sharing in an asset's life changes nothing in it.
Ref<Object> share(const ClipAsset* asset) {
    return Ref<Object>(const_cast<ClipAsset*>(asset));
}

} // namespace

bool State::isEqual(const State& a, const State& b) {
    // Generated names carry a layer number that means nothing to the look, so "instance3" equals
    // "instance8". An empty name is not generated in this sense and equals only another empty one.
    const bool bothGenerated = a.name.starts_with(GENERATED_NAME) && b.name.starts_with(GENERATED_NAME);
    if ((a.name != b.name && !bothGenerated) || a.blendMode != b.blendMode || a.colorMode != b.colorMode ||
        !ResourceUtils::isMatrixEqual(a.matrix, b.matrix))
        return false;
    // Only the value that the mode uses is compared; differences in the others are ignored.
    switch (a.colorMode) {
    case ColorMode::ALPHA: return a.colorAlpha == b.colorAlpha;
    case ColorMode::MULTIPLY: return a.colorMultiplier == b.colorMultiplier;
    case ColorMode::MATRIX:
        // Matrices are compared by content, since each state allocates its own. If either is
        // missing, the states are equal only when both are.
        return a.colorMatrix && b.colorMatrix ? *a.colorMatrix == *b.colorMatrix
                                              : a.colorMatrix == b.colorMatrix;
    default: return true;
    }
}

std::string Node::instanceName() const {
    // An unnamed node on layer 4 is called "instance4".
    return state.name.empty() ? concat(GENERATED_NAME, layer) : state.name;
}

// Goes through resource, not holder: a resolved link keeps the id of its target, which only the
// target's asset can look up.
const ClipTextField* Clip::textField() const {
    return resource->textFields().getClipTextField(id);
}

ClipAsset::ClipAsset(std::string name)
    : _name(std::move(name)), _textures(std::make_unique<ClipTextures>(*this)) {}

ClipAsset::ClipAsset(std::string name, ClipFile file) : ClipAsset(std::move(name)) {
    _date = file.date;
    _version = file.version;
    _invertedResolution = file.invertedResolution;
    // Sized before buildNodes, which takes the addresses of clips that buildClips fills in
    // afterwards. Nodes in turn come before clips, because findRuns reads their layers and clips.
    _clips.resize(file.clips.size());
    buildPictures(file);
    buildNodes(file);
    buildClips(file);
    _textFields = std::move(file.textFields);
    _grids = std::move(file.grids);
    _soundCues = std::move(file.sounds.cues);
    for (SoundDataExtension::Record& sound : file.sounds.sounds)
        _sounds.push_back(make<ClipSound>(std::move(sound.name), std::move(sound.encoded)));
}

// Defined where clip_textures.h is included, since deleting the owned ClipTextures needs its
// complete type.
ClipAsset::~ClipAsset() = default;

Ref<ClipAsset> ClipAsset::fromBitmap(Ref<Bitmap> bitmap) {
    // Leaves out a border of one pixel on each side: a bitmap 66 wide gives an area from 1 with
    // width 64. A width of 2 or less gives 0.
    const double width = std::max(0, bitmap->width() - 2);
    const double height = std::max(0, bitmap->height() - 2);
    ClipFile file;
    file.images.emplace_back();
    file.frames.push_back({.area = {1, 1, width, height}, .trim = Rect{0, 0, width, height}});
    file.clips.push_back({.timeline = {{.kind = ClipFile::EntryKind::Frame}}});
    Ref<ClipAsset> asset = make<ClipAsset>("generated", std::move(file));
    // The image was built without encoded data, so the bitmap is put in directly.
    asset->_images.front().bitmapData = std::move(bitmap);
    return asset;
}

void ClipAsset::buildPictures(ClipFile& file) {
    for (ClipFile::Image& image : file.images)
        _images.push_back({.id = static_cast<std::uint32_t>(_images.size()),
                           .name = std::move(image.name),
                           .compressedData = std::make_shared<const std::string>(std::move(image.png)),
                           .resource = this});
    // Images point at their frames, so the frames must not move while they are added.
    _frames.reserve(file.frames.size());
    for (const ClipDocument::Frame& frame : file.frames) {
        _frames.push_back({.id = static_cast<std::uint32_t>(_frames.size()),
                           .image = &_images[frame.image],
                           .area = frame.area,
                           .frame = frame.trim,
                           .doubleOffsetX = frame.doubleOffsetX,
                           .doubleOffsetY = frame.doubleOffsetY});
        _images[frame.image].frames.push_back(&_frames.back());
    }
}

void ClipAsset::buildNodes(ClipFile& file) {
    _nodes.reserve(file.nodes.size());
    for (ClipDocument::Placement& placement : file.nodes)
        _nodes.push_back({*placement.layer, &_clips[placement.clip], toState(placement)});
}

void ClipAsset::buildClips(ClipFile& file) {
    // Timelines keep pointers to containers, and findRuns reads an earlier one while a new one is
    // filled; without the exact reserve, growth could leave both dangling.
    _containers.reserve(countContainers(file));
    _timelines.resize(file.clips.size());
    for (std::uint32_t id = 0; id < file.clips.size(); ++id) {
        ClipFile::Clip& source = file.clips[id];
        buildTimeline(file, id);
        // Assigned into the existing slot, whose address the nodes already hold.
        _clips[id] = {.id = id,
                      .className = std::move(source.className),
                      .resource = this,
                      .holder = this,
                      .bounds = source.bounds,
                      .marker = source.marker,
                      .linkSymbol = std::move(source.linkSymbol),
                      .invertedResolution = source.invertedResolution,
                      .timeLine = _timelines[id]};
        // Of two names equal but for case, the earlier clip in the asset's list is the one found.
        if (!_clips[id].className.empty())
            _clipsByName.try_emplace(toLower(_clips[id].className), &_clips[id]);
    }
}

/// A repeated entry shows what the one before it showed.
void ClipAsset::buildTimeline(const ClipFile& file, std::uint32_t id) {
    const ClipFile::Clip& source = file.clips[id];
    std::vector<ClipContent>& timeline = _timelines[id];
    // Sized up front: a large asset builds thousands of these at each load, and keeps them.
    timeline.reserve(source.timeline.size());
    for (const ClipFile::Entry& entry : source.timeline) {
        ClipContent content = timeline.empty() ? ClipContent{} : timeline.back();
        if (entry.kind == ClipFile::EntryKind::Frame) {
            // Replaces the whole content, so the container pointer becomes null and a container
            // entry after a picture starts new runs.
            content = {.frame = &_frames[entry.frame]};
        } else if (entry.kind == ClipFile::EntryKind::Container) {
            Container& container = _containers.emplace_back();
            container.nodes.reserve(entry.nodes.size());
            container.firstFrameByNode.reserve(entry.nodes.size());
            for (const std::uint32_t node : entry.nodes)
                container.nodes.push_back(&_nodes[node]);
            // A run also spans repeats: a child placed at entry 0, repeated at 1 and placed again
            // at 2 on the same layer keeps first frame 0.
            findRuns(container, content.container, static_cast<int>(timeline.size()));
            content = {.container = &container};
        }
        timeline.push_back(content);
    }
}

const Clip* ClipAsset::getClipByName(std::string_view className) const {
    const auto found = _clipsByName.find(toLower(className));
    return found == _clipsByName.end() ? nullptr : found->second;
}

// Unlike clip names, sound names must match in case. The first of several equal names wins.
ClipSound* ClipAsset::getSoundByName(std::string_view name) const {
    for (const Ref<ClipSound>& sound : _sounds)
        if (sound->name() == name)
            return sound.get();
    return nullptr;
}

bool ClipAsset::hasLinks() const {
    return std::any_of(_clips.begin(), _clips.end(),
                       [](const Clip& clip) { return !clip.linkSymbol.empty(); });
}

void ClipAsset::resolveLinks(const ClipAsset& common) {
    // A link within the common asset could close a loop that the reader had no way to see.
    if (&common == this || _common)
        return;
    // Set even if no link finds its target, so a second call does nothing. It also keeps alive the
    // asset that the copied clips name as their resource.
    _common = share(&common);
    for (Clip& clip : _clips) {
        if (clip.linkSymbol.empty())
            continue;
        const std::size_t at = clip.linkSymbol.find('@');
        // "a@b" looks for "b"; without an "@" the whole symbol is the name.
        const std::string name = at == std::string::npos ? clip.linkSymbol : clip.linkSymbol.substr(at + 1);
        if (const Clip* target = common.getClipByName(name)) {
            // The slot stays where it is, so nodes and the old name now lead to the target's
            // content. A link without a target keeps its own.
            clip = *target;
            // The copy lies in this asset's storage, so a ClipRef to it must keep this asset
            // alive, not the common one.
            clip.holder = this;
        }
    }
}

// Clips, nodes and timelines remain, so pointers to them hold, but getClipByName and
// getSoundByName return null from here on.
void ClipAsset::dispose() {
    Logger("clip::ClipAsset").debug("dispose", _name);
    _textures->drop();
    for (ClipImage& image : _images) {
        image.compressedData = nullptr;
        image.bitmapData = nullptr;
    }
    _clipsByName.clear();
    _sounds.clear();
    _soundCues.clear();
}

// A null clip gives a null holder.
ClipRef::ClipRef(const Clip* clip) : _clip(clip), _holder(share(clip ? clip->holder : nullptr)) {}

Ref<ClipAsset> readClipAsset(std::string name, std::string_view bytes) {
    return make<ClipAsset>(std::move(name), parseClipFile(bytes));
}

} // namespace velmora
