/*
 * Turns one asset's element tree into the bytes of a packed clip file, and draws single pictures
 * and fonts through the same cache. AssetSource::indexClips must run first, since clips are found
 * through the index it fills. buildAsset makes a ClipFinder, which measures clips here and in the
 * common asset, and on a cache miss hands it to an AssetBuilder. The builder adds sounds and font
 * pages, then the clips, collecting pictures whose frames have no place yet. Packing comes last:
 * it lays the pictures on atlas pages and writes image numbers and positions back into the frames.
 */
#include "packer/asset_builder.h"

#include "base/codecs.h"
#include "base/collections.h"
#include "base/strings.h"
#include "packer/expression.h"
#include "packer/parallel.h"
#include "packer/pixels.h"
#include "packer/sound.h"

#include <cmath>
#include <numeric>
#include <set>

namespace velmora::packer {
namespace {

constexpr int PAGE_SIDE = 2048;
constexpr double FRAMES_PER_SECOND = 60;

FontSheet cachedFont(const Element& font, const Cache& cache) {
    Bytes both = cache.get(font.toXml(), [&] {
        FontSheet sheet = drawFont(font);
        return sheet.description + '\0' + sheet.png;
    });
    // One cache entry holds both results of a drawing. The first NUL divides them: the XML before
    // it has none, while the PNG after it may hold many.
    size_t end = both.find('\0');
    return {both.substr(end + 1), both.substr(0, end)};
}

// Only what decides the pixels, so that equal pictures under different names are drawn and stored once.
std::string drawingOf(const Element& picture) {
    // Name, origin and grid are left out on purpose: they belong to the clip that shows the
    // picture, so clips that differ in them can share one drawing.
    std::string drawing = concat(picture.number("width"), 'x', picture.number("height"));
    for (const Element& child : picture.children)
        drawing += child.toXml();
    return drawing;
}

// "0; 10; 0" spreads its values evenly over the animation; "0:0; .2:10; 1:0" says when each is reached.
double keyframeValue(const Element& element, const std::string& keys, double time) {
    // For "0; 10; 0" the keys fall at 0, 0.5 and 1. At time 0.125 the share of the first stretch
    // is 0.25, which easing turns into 0.15625, so the value is 1.5625; with linear ease it would
    // be 2.5.
    std::vector<std::string> pieces = split(keys, ";");
    double previousTime = 0, previous = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::vector<std::string> key = split(pieces[i], ":");
        double keyTime = key.size() > 1 ? parseNumber(key[0]) : static_cast<double>(i) / (pieces.size() - 1);
        double value = parseNumber(key.back());
        if (std::isnan(keyTime) || std::isnan(value))
            element.fail(concat("has bad keyframes \"", keys, "\""));
        if (time < keyTime) {
            // The divisor is above zero, because an earlier key that did not return leaves
            // previousTime <= time < keyTime.
            double share = (time - previousTime) / (keyTime - previousTime);
            if (element.get("ease") != "linear")
                share = share * share * (3 - 2 * share);
            // Before the first key its value holds, as after the last key the last value does.
            return i == 0 ? value : std::lerp(previous, value, share);
        }
        previousTime = keyTime;
        previous = value;
    }
    return previous;
}

/// An animation's elements, whose changing attributes can be set to any moment.
class Pose {
public:
    // Takes its own copy of the animation, since at() overwrites attributes in place. Posing it at
    // 0 at once means that no raw expression or key list is left in a tracked attribute.
    explicit Pose(Element animation) : _root(std::move(animation)) {
        collect(_root);
        at(0);
    }
    // The tracks point into this object's own tree, so a copy would write to the tree of the
    // object it was copied from.
    Pose(const Pose&) = delete;

    // Moves the whole tree to a time from 0 to 1, which expressions see as t. The returned
    // reference is to the one shared tree, so the next call changes what it shows.
    const Element& at(double time) {
        Scope scope{Json::object({{"t", time}})};
        for (const auto& [element, value, source] : _tracks) {
            try {
                *value = source.starts_with('=') ? evaluate(source.substr(1), scope).asString()
                                                 : numberText(keyframeValue(*element, source, time));
            } catch (const ExpressionError& error) {
                element->fail(error.what());
            }
        }
        return _root;
    }

private:
    struct Track {
        const Element* element;
        std::string* value;
        // The attribute as it was written, kept because the first pose replaces the text that
        // value points to.
        std::string source;
    };

    // Tracks attributes that start with '=' or contain ';'. The animation's own attributes are not
    // tracked, and neither is what lies inside a picture, though the picture element's own
    // attributes are. The tree must not gain or lose elements afterwards, or the stored pointers
    // would dangle.
    void collect(Element& parent) {
        for (Element& child : parent.children) {
            for (auto& [name, value] : child.attributes)
                if (value.starts_with('=') || value.find(';') != value.npos)
                    _tracks.push_back({&child, &value, value});
            if (child.tag != "picture")
                collect(child);
        }
    }

    Element _root;
    std::vector<Track> _tracks;
};

/// Finds the clips that an asset's elements name, in the asset itself or else in the common one.
class ClipFinder {
public:
    // The layout calls back into boundsOf to measure the clips it meets, and the callback holds
    // this, so a finder must stay where it was built. The nested finder gets no common asset of
    // its own, which limits the search to one step; the common asset itself gets no nested finder.
    ClipFinder(const AssetSource& source, const AssetSource* common)
        : layout([this](const Element& use) { return boundsOf(use); }), _source(source) {
        if (common && common != &source)
            _common = std::make_unique<ClipFinder>(*common, nullptr);
    }

    const Element* ownDefinition(const std::string& name) const {
        const Element* const* definition = findValue(_source.clips, toLower(name));
        return definition ? *definition : nullptr;
    }

    // Measures the clip that a use or alias names, and remembers the result under the name as
    // spelled. A name missing here is passed on with the same element to the common finder, which
    // reads the name from it again.
    Rect boundsOf(const Element& use) {
        std::string name = use.required(use.tag == "alias" ? "of" : "clip");
        if (const Rect* known = findValue(_bounds, name))
            return *known;
        const Element* definition = ownDefinition(name);
        if (!definition && !_common)
            use.fail(concat("names the clip '", name, "', which does not exist"));
        // Names stay in this set after they are measured. That does no harm, because a finished
        // name is answered from _bounds before this line is reached; meeting one here means that
        // its measuring is still under way.
        if (!_measuring.insert(name).second)
            use.fail(concat("makes the clip '", name, "' contain itself"));
        // The right side is evaluated before _bounds[name] creates its entry, so a clip that
        // contains itself meets the check above and not an empty rectangle. An animation is
        // measured in its pose at time 0.
        return _bounds[name] = !definition                      ? _common->boundsOf(use)
                               : definition->tag == "alias"     ? boundsOf(*definition)
                               : definition->tag == "animation" ? layout.boundsOf(Pose(*definition).at(0))
                                                                : layout.boundsOf(*definition);
    }

    /// The bounds of every linked clip: all that this asset's bytes depend on in the common one.
    std::string describeLinks(const Element& element) {
        // A linked clip is stored as a symbol and its bounds, without its content. Redrawing a
        // common clip at the same size therefore leaves this text as it was, while resizing it
        // changes the text and so the asset's cache key.
        std::string text;
        if ((element.tag == "use" || element.tag == "alias") && !element.get("clip").starts_with('=')) {
            Rect bounds = boundsOf(element);
            text = concat(bounds.x, ',', bounds.y, ',', bounds.width, ',', bounds.height, ';');
        }
        for (const Element& child : element.children)
            text += child.tag == "picture" ? "" : describeLinks(child);
        return text;
    }

    const Layout layout;

private:
    const AssetSource& _source;
    std::unique_ptr<ClipFinder> _common;
    std::map<std::string, Rect> _bounds;
    std::set<std::string> _measuring;
};

/// Turns one asset's definitions into a clip document.
class AssetBuilder {
public:
    // Without a scale attribute a unit covers two pixels, and the document's inverted resolution
    // is 0.5.
    AssetBuilder(const AssetSource& source, const BuildContext& context, ClipFinder& finder)
        : _source(source), _context(context), _finder(finder), _scale(source.element.number("scale", 2)) {
        _document.invertedResolution = 1 / _scale;
    }

    // Sounds must be in the document before the clips, because an animation's play elements look
    // them up by name. The document is moved out at the end, so a builder serves for one build.
    ClipDocument build() {
        for (const Element& child : _source.element.children) {
            if (child.tag == "sound") {
                Bytes wav = _context.cache.get(child.toXml(), [&] { return synthesize(child); });
                _document.sounds.push_back({child.required("name"), wav});
            } else if (child.tag == "font") {
                addFontPage(child);
            }
        }
        // A clip that an earlier one used is already built by now, and namedClip then just returns
        // its index.
        for (const auto& [name, definition] : _source.clips)
            namedClip(*definition, definition->get("clip"));
        packPictures();
        return std::move(_document);
    }

private:
    using Clip = ClipDocument::Clip;

    struct Picture {
        std::string key;
        AtlasLayout::Size size;
        // Called during packing, and then just for a page that the cache lacks.
        std::function<Bytes()> png;
        // Indices into the document's frames, one for each clip that shows this drawing; packing
        // gives them the same place.
        std::vector<uint32_t> frames;
        /// The group whose pages it lies on; empty for the common pages.
        std::string page;
    };

    // Returns the clip index stored for a key, or builds the clip and stores it. While add runs,
    // the key is in _underway but not yet in _clipIndices, so reaching it again means that the
    // clip contains itself.
    uint32_t once(const std::string& key, const std::function<uint32_t()>& add) {
        if (const uint32_t* known = findValue(_clipIndices, key))
            return *known;
        if (!_underway.insert(key).second)
            _source.element.fail(concat("has a clip that contains itself: ", key));
        uint32_t index = add();
        return _clipIndices[key] = index;
    }

    uint32_t namedClip(const Element& user, const std::string& name) {
        return once(toLower(name), [&] {
            const Element* definition = _finder.ownDefinition(name);
            // A clip missing here becomes a link to the common asset. The bounds are worked out
            // before the link symbol, and boundsOf fails when no common asset has the clip, so
            // _context.common is not followed when it is null.
            if (!definition)
                return _document.addClip(
                    {.className = name,
                     .bounds = _finder.boundsOf(user),
                     .linkSymbol = concat(_context.common->element.get("file"), '@', name)});
            return addDefinition(*definition, definition->get("clip"));
        });
    }

    // The pictures drawn within a definition lie on the pages it names; a clip it uses names its own.
    uint32_t addDefinition(const Element& definition, const std::string& name) {
        // Building recurses through used clips, so the outer page is saved and put back. If a clip
        // on page "shop" uses one without a page, the inner pictures are built under the empty
        // page and the rest of the outer clip under "shop" again.
        const std::string outer = std::exchange(_page, definition.get("page"));
        uint32_t index = buildDefinition(definition, name);
        _page = outer;
        return index;
    }

    uint32_t buildDefinition(const Element& definition, const std::string& name) {
        if (definition.tag == "picture")
            return addPicture(definition, name);
        if (definition.tag == "animation")
            return addAnimation(definition, name);
        if (definition.tag != "alias")
            return addContainer(definition, _finder.layout.boundsOf(definition), name);
        // An alias is a full copy under another name, and its frame indices are those of its
        // target, so packing places both. It is copied by value because addClip may move the clips
        // in memory.
        Clip copy = _document.clips[namedClip(definition, definition.required("of"))];
        copy.className = name;
        return _document.addClip(std::move(copy));
    }

    uint32_t addPicture(const Element& picture, const std::string& name) {
        Rect bounds = _finder.layout.boundsOf(picture);
        // Rounds up to whole pixels so that the edge is not cut: 33.2 by 20.5 units at scale 2
        // become 67 by 41 pixels.
        AtlasLayout::Size size{toInt32(std::ceil(bounds.width * _scale)),
                               toInt32(std::ceil(bounds.height * _scale))};
        if (std::max(size.width, size.height) > 2 * PAGE_SIDE - 8)
            picture.fail("is too large; give its asset a smaller scale");
        // The drawing function keeps its own copy of the picture. The element may belong to an
        // animation's Pose, which is gone by the time the pages are packed.
        uint32_t index = addImage(name, bounds, {drawingOf(picture), size, [this, picture] {
                                                     return buildPicture(picture, _scale, _context);
                                                 }});
        if (picture.has("grid"))
            _document.clips[index].grid = gridOf(picture, bounds);
        return index;
    }

    static ClipGrid gridOf(const Element& picture, const Rect& bounds) {
        // With 10 fixed units at the left and right of a picture 40 wide, the grid starts at 10
        // and its centre is 20 wide.
        Insets edge = Insets::of(picture, "grid");
        double width = bounds.width - edge.left - edge.right, height = bounds.height - edge.top - edge.bottom;
        if (width <= 0 || height <= 0 || picture.has("origin"))
            picture.fail("needs a grid that leaves a centre, and no origin");
        auto units = [](double value) { return static_cast<uint16_t>(toUint32(value)); };
        // An axis with no fixed edges is not sliced.
        return {units(edge.left), units(edge.top), units(edge.left + edge.right > 0 ? width : 0),
                units(edge.top + edge.bottom > 0 ? height : 0)};
    }

    // The page's size is read from the PNG itself. The font's XML serves as the drawing key; it
    // starts with '<', so it cannot equal a picture's key, which starts with its width.
    void addFontPage(const Element& font) {
        Bytes png = cachedFont(font, _context.cache).png;
        Pixels page = Pixels::fromPng(png);
        addImage(font.get("name") + "_0", {},
                 {font.toXml(), {page.width, page.height}, [png] { return png; }});
    }

    // The frame learns its place when the atlas is packed.
    uint32_t addImage(const std::string& name, const Rect& bounds, Picture picture) {
        // The area's width and height are final here. Its position and its image number 0 stand in
        // until packGroup overwrites them.
        Rect area{0, 0, static_cast<double>(picture.size.width), static_cast<double>(picture.size.height)};
        uint32_t index = _document.addImageClip(name, 0, area, bounds.x, bounds.y);
        // A known drawing gains one more frame and the new Picture is dropped. The new index is
        // the size before the push, so it matches the slot that push_back fills.
        auto [known, isNew] = _pictureIndices.emplace(pictureKey(picture.key), _pictures.size());
        if (isNew)
            _pictures.push_back(std::move(picture));
        _pictures[known->second].frames.push_back(*_document.clips[index].timeline[0].frame);
        _pictureOfClip[index] = known->second;
        claim(index);
        return index;
    }

    // A drawing that another group has already claimed gets a copy on this group's pages, so that each
    // group's screens upload its pages alone.
    std::string pictureKey(const std::string& drawing) const {
        // If "shop" has claimed a drawing and "map" then needs it, the key gets "map" appended and
        // a second picture is made; later requests from "map" find that same copy. A request from
        // the common pages shares whichever picture has the plain key.
        const size_t* known = findValue(_pictureIndices, drawing);
        if (!known || _page.empty() || _pictures[*known].page.empty() || _pictures[*known].page == _page)
            return drawing;
        return concat(drawing, '\n', _page);
    }

    // A drawing that the common pages share with a group moves to the group's pages, whichever came first.
    void claim(uint32_t pictureClip) {
        std::string& page = _pictures[_pictureOfClip.at(pictureClip)].page;
        if (page.empty())
            page = _page;
    }

    // The contents are added to the document while the argument is built, so a container's clip
    // comes after the clips it places.
    uint32_t addContainer(const Element& container, const Rect& bounds, const std::string& name) {
        return _document.addClip(
            {.className = name, .bounds = bounds, .timeline = {entryOf(container, bounds, false)}});
    }

    uint32_t addAnimation(const Element& animation, const std::string& name) {
        Pose pose(animation);
        Clip clip{.className = name, .bounds = _finder.layout.boundsOf(pose.at(0))};
        // One second gives 60 frames at times 0/59 to 59/59, so the last frame shows exactly time
        // 1. At least two frames are needed, since the time is divided by frames - 1.
        int frames = std::max(2, toInt32(roundHalfUp(animation.number("seconds", 1) * FRAMES_PER_SECOND)));
        // The clip is kept local until its frames are done, because entryOf adds other clips to
        // the document meanwhile. Frames are arranged within the bounds of the pose at 0, whatever
        // they hold.
        for (int frame = 0; frame < frames; ++frame)
            clip.timeline.push_back(entryOf(pose.at(frame / (frames - 1.0)), clip.bounds, true));
        for (const Element& child : animation.children)
            if (child.tag == "play")
                clip.soundEvents.push_back(
                    {toUint32(std::clamp(child.number("at"), 0.0, 1.0) * (frames - 1)), soundIndex(child)});
        return _document.addClip(std::move(clip));
    }

    uint32_t soundIndex(const Element& play) const {
        auto sound = std::ranges::find(_document.sounds, play.required("sound"), &ClipDocument::Sound::name);
        if (sound == _document.sounds.end())
            play.fail("names a sound that this asset lacks");
        return static_cast<uint32_t>(sound - _document.sounds.begin());
    }

    ClipDocument::Entry entryOf(const Element& container, const Rect& bounds, bool isAnimated) {
        ClipDocument::Entry entry;
        uint32_t layer = 0;
        for (const Placed& placed : _finder.layout.arrange(container, bounds)) {
            // Skipped elements are counted too, so that an element keeps its layer when others
            // fade out in some frames. Named elements stay placed even when they cannot be seen.
            ++layer;
            if (isAnimated && placed.alpha < 0.004 && !placed.element->has("name"))
                continue;
            ClipDocument::Placement placement{.clip = clipOf(placed),
                                              .layer = layer - 1,
                                              .name = placed.element->get("name"),
                                              .matrix = placed.matrix,
                                              .blendMode = placed.blend};
            double alpha = std::clamp(placed.alpha, 0.0, 1.0);
            // A tint and an alpha share one value, with the alpha in the top byte: alpha 0.5
            // becomes 128, so with tint 0xff0000 the multiplier is 0x80ff0000. White means no tint
            // and leaves the alpha to the simpler mode.
            if (placed.tint != 0xffffff) {
                placement.colorMode = ColorMode::MULTIPLY;
                placement.colorMultiplier = toUint32(roundHalfUp(alpha * 255)) << 24 | placed.tint;
            } else if (alpha < 1) {
                placement.colorMode = ColorMode::ALPHA;
                placement.colorAlpha = alpha;
            }
            entry.placements.push_back(std::move(placement));
        }
        return entry;
    }

    // Finds or builds the clip for one placed element. The keys hold what shapes the clip itself;
    // position, tint and alpha belong to the placement, so moving or fading an element needs no
    // new clip.
    uint32_t clipOf(const Placed& placed) {
        const Element& element = *placed.element;
        Rect bounds{0, 0, placed.width, placed.height};
        std::string size = concat(' ', placed.width, 'x', placed.height);
        if (element.tag == "use")
            return namedClip(element, element.required("clip"));
        if (element.tag == "picture") {
            // Origin and grid are part of this key because each clip stores their effect. Clips
            // that differ in them still share pixels, since addImage looks up the drawing alone.
            uint32_t index =
                once(concat(drawingOf(element), element.get("origin"), '/', element.get("grid"), '@', _page),
                     [&] { return addPicture(element, ""); });
            claim(index);
            return index;
        }
        if (element.tag == "text")
            return _document.addClip(textField(element, bounds));
        if (element.tag == "box")
            return once("box" + size,
                        [&] { return _document.addClip({.bounds = bounds, .timeline = {{}}}); });
        if (element.tag == "marker") {
            std::string name = "marker_" + element.required("name");
            return once(name, [&] {
                return _document.addClip({.className = name, .timeline = {{}}, .marker = true});
            });
        }
        // The children's XML is that of the current pose. A container inside an animation thus
        // reuses one clip through the frames in which its contents stay the same, and gets another
        // when they change.
        std::string content = concat(element.tag, size, element.get("gap"), '/', element.get("padding"), '/',
                                     element.get("items"), '/', element.get("justify"));
        for (const Element& child : element.children)
            content += child.toXml();
        return once(content, [&] { return addContainer(element, bounds, ""); });
    }

    static Clip textField(const Element& text, const Rect& box) {
        ClipTextField field{.name = text.get("name"),
                            .fontClass = "Roboto",
                            .fontHeight = text.number("size", 18),
                            .textColor = text.color("color", 0xffffff),
                            .align = tfAlignToAlignCode(text.get("align", "left")),
                            .multiline = text.number("lines", 1) > 1};
        // A label is inset by two units within its field.
        double extra = field.align == ClipTextField::ALIGN_CENTER ? 4 : 2;
        // A box 100 wide gives a field from -2 to 102 when centred, and from -2 to 100 otherwise.
        return {
            .bounds = {-2, -2, box.width + extra, box.height + extra}, .timeline = {{}}, .textField = field};
    }

    // Each group gets pages of its own, so that a screen which draws one group uploads only its pages.
    void packPictures() {
        // Must run after the last clip is built, since a later claim could still move a picture to
        // another group. The map's order puts the common pages, whose name is empty, first.
        std::map<std::string, std::vector<size_t>> groups;
        for (size_t i = 0; i < _pictures.size(); ++i)
            groups[_pictures[i].page].push_back(i);
        for (const auto& [name, members] : groups)
            packGroup(members);
    }

    void packGroup(const std::vector<size_t>& members) {
        auto sizes = mapped(members, [&](size_t i) { return _pictures[i].size; });
        AtlasLayout atlas(sizes, PAGE_SIDE, 2 * PAGE_SIDE);
        // Taken before this group's pages are added, so that page p of the atlas becomes image
        // first + p. The pages must therefore be appended in atlas order.
        auto first = static_cast<uint32_t>(_document.images.size());
        std::vector<int> pages(atlas.pages.size());
        std::iota(pages.begin(), pages.end(), 0);
        for (Bytes& page : eachBuilt(pages, [&](int page) { return pageOf(atlas, page, members); }))
            _document.images.push_back(
                {concat(_source.element.get("file"), '_', _document.images.size()), std::move(page)});
        // The atlas numbers its places by position in members, not by index in _pictures, so both
        // are needed here.
        for (size_t m = 0; m < members.size(); ++m) {
            for (uint32_t index : _pictures[members[m]].frames) {
                _document.frames[index].image = first + atlas.places[m].page;
                _document.frames[index].area.x = atlas.places[m].x;
                _document.frames[index].area.y = atlas.places[m].y;
            }
        }
    }

    Bytes pageOf(const AtlasLayout& atlas, int page, const std::vector<size_t>& members) const {
        std::vector<size_t> onPage;
        // The key names each drawing on the page with its position, so a change to one picture
        // redraws the pages whose contents or positions it alters and leaves the others cached.
        std::string key = concat("page ", _scale, _context.sharedDefs);
        for (size_t m = 0; m < members.size(); ++m) {
            if (atlas.places[m].page == page) {
                onPage.push_back(m);
                key += concat(atlas.places[m].x, ',', atlas.places[m].y, _pictures[members[m]].key);
            }
        }
        return _context.cache.get(key, [&] {
            Pixels pixels(atlas.pages[page].width, atlas.pages[page].height);
            for (size_t m : onPage)
                pixels.paste(Pixels::fromPng(_pictures[members[m]].png()), atlas.places[m].x,
                             atlas.places[m].y);
            return pixels.toPng();
        });
    }

    const AssetSource& _source;
    const BuildContext& _context;
    ClipFinder& _finder;
    double _scale;
    ClipDocument _document;
    std::map<std::string, uint32_t> _clipIndices;
    std::set<std::string> _underway;
    std::vector<Picture> _pictures;
    std::map<std::string, size_t> _pictureIndices;
    std::map<uint32_t, size_t> _pictureOfClip;
    /// The group of the definition being built.
    std::string _page;
};

} // namespace

void AssetSource::indexClips() {
    // Stores pointers into element.children, so this must follow the last change to that list.
    // Names that differ in case alone count as duplicates.
    for (const Element& child : element.children) {
        if (child.tag == "sound" || child.tag == "font")
            continue;
        if (!Layout::isContainer(child) && child.tag != "picture" && child.tag != "animation" &&
            child.tag != "alias")
            child.fail("cannot stand directly in an asset");
        if (auto [first, isNew] = clips.emplace(toLower(child.required("clip")), &child); !isNew)
            reportDuplicate(child.location, child.get("clip"), first->second->location);
    }
}

Bytes buildAsset(const AssetSource& source, const BuildContext& context) {
    ClipFinder finder(source, context.common);
    // Measuring the links comes before the cache lookup, so a linked clip that has vanished from
    // the common asset fails the build even when this asset's own source is unchanged.
    std::string input = source.element.toXml() + context.sharedDefs + finder.describeLinks(source.element);
    return context.cache.get(input, [&] {
        try {
            return writeClipFile(AssetBuilder(source, context, finder).build());
        } catch (const ClipFormatError& error) {
            source.element.fail(error.what());
        }
    });
}

Bytes buildPicture(const Element& picture, double scale, const BuildContext& context) {
    // What drawPicture reads must be covered by this key. An attribute outside drawingOf that
    // changed the pixels would bring back an outdated picture.
    return context.cache.get(concat(scale, context.sharedDefs, drawingOf(picture)),
                             [&] { return drawPicture(picture, context.sharedDefs, scale).toPng(); });
}

std::string buildFontDescription(const Element& font, const BuildContext& context) {
    // Shares its cache entry with addFontPage, so the description and the glyph page come from the
    // same drawing.
    return cachedFont(font, context.cache).description;
}

} // namespace velmora::packer
