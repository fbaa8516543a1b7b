/*
 * Binds the children of a clip to the members of an element, and finds pictures by name for code
 * that needs textures. Binding is recursive: each child node gets the member declared under its
 * instance name or an automatically made element, whose own children are bound before it receives
 * the node and joins the container. Layouts run once all siblings are in place, and a required
 * member without a child makes the binding throw. Settings, the mismatch signal and the
 * placeholder texture sit in one global state, so a change affects every later binding.
 */
#include "clip/gui/gui_clip_utils.h"

#include "base/global.h"
#include "base/logger.h"
#include "clip/gui/gui_animation.h"
#include "clip/gui/gui_elements.h"
#include "clip/model/clip_textures.h"

#include <cmath>

namespace velmora {

namespace {

constexpr Logger logger("clip::GuiClipUtils");

/// Keeps a stray number in a child's name from asking for a vast vector.
constexpr int MAX_VECTOR_SIZE = 4096;

struct BinderState {
    GuiClipUtils::LabelFactory labelFactory = nullptr;
    bool createUnimplementedChildren = true;
    bool verbose = false;
    Ref<Texture> placeholder;
    ClipRef missingTextureClip;
    Signal<const std::string&> signal_contentMismatch;
};

BinderState& state() {
    return global<BinderState>();
}

Object& objectOf(IGuiClip& element) {
    // A cast to a reference throws std::bad_cast when it fails, so an element that is not an
    // Object cannot be bound.
    return dynamic_cast<Object&>(element);
}

void trace(const std::string& line) {
    if (state().verbose)
        logger.debug(line);
}

/// Lets whoever shows the display object forget the element, which would otherwise stop working.
void tieToGraphics(IGuiClip& element) {
    DisplayObject* view = element.graphics();
    // An element that is its own display object has nothing to be tied to.
    if (view && view != &objectOf(element))
        view->setCompanion(&objectOf(element));
}

const Container& childrenOf(IGuiClip& object, const Clip& clip) {
    const auto refuse = [&](const std::string& reason) {
        const std::string type = objectOf(object).typeName();
        logger.debug("extractClipContentByProperties:", type,
                     " implements INeedNestedParsing, but " + reason);
    };
    if (!clip.container()) {
        refuse(concat("clip ", clip.className, " is not a container that can be parsed"));
        ensure(false, concat("clip \"", clip.className, "\" has no children to bind to ",
                             objectOf(object).typeName()));
    }
    // Only a timeline can follow the later entries of an animated clip. Another class would stay
    // on one entry, so it is refused here instead of being shown wrongly.
    if (clip.length() > 1 && !dynamic_cast<ITimelineAnimation*>(&object)) {
        refuse(concat("it is not an IGuiAnimatedContainer, but clip ", clip.className, " is an animation"));
        ensure(false, concat("clip \"", clip.className, "\" is animated, but ", objectOf(object).typeName(),
                             " is not"));
    }
    return *clip.container();
}

Ref<IGuiClip> makeSlices(const Rect& grid) {
    // A zero side means that the picture is cut in one direction only. A grid with x 10, width 20
    // and height 0 gives a horizontal three-slice whose middle starts at 10 and is 20 wide. If
    // both sides are zero, the horizontal form is chosen.
    if (grid.height == 0)
        return make<GuiClipScale3Image>(grid.x, grid.width, Direction::Horizontal);
    if (grid.width == 0)
        return make<GuiClipScale3Image>(grid.y, grid.height, Direction::Vertical);
    return make<GuiClipScale9Image>(grid);
}

/// The element for a child that has no member; null when such children are not shown.
Ref<IGuiClip> makeElement(const Node& node) {
    const Clip& clip = *node.clip;
    if (!state().createUnimplementedChildren) {
        trace(concat(": No member for clip ", node.instanceName()));
        return nullptr;
    }
    const auto traced = [&](const char* what, Ref<IGuiClip> element) {
        // Tested here as well as in trace, so that the line is not put together for every child
        // while tracing is off.
        if (state().verbose)
            trace(concat(": Automatically ", what, node.instanceName(), " of ", clip.className));
        return element;
    };
    // The most specific kind comes first. A grid is only found on a clip of one entry, so it never
    // hides an animation. A text field becomes a label only if a factory is set, and otherwise
    // falls through to the plain sprite.
    if (const std::optional<Rect> grid = GuiClipUtils::getScale9Grid(clip))
        return traced("created scale9 ", makeSlices(*grid));
    if (clip.length() > 1)
        return traced("created animation ", make<GuiAnimation>());
    if (clip.textField() && state().labelFactory)
        return traced("created label ", state().labelFactory());
    return traced("created sprite ", make<ClipSprite>());
}

/// A plain sprite scales a sliced picture whole, so that its corners swell with it; only at the picture's own
/// size does it draw the same as its slices would.
void checkSlicesKeepTheirCorners(IGuiClip& object, const Clip& clip, const IGuiClip& member,
                                 const Node& node) {
    if (!dynamic_cast<const ClipSprite*>(&member) || !GuiClipUtils::getScale9Grid(*node.clip))
        return;
    // Lengths are compared instead of a and d, so a picture that is merely rotated or mirrored is
    // not reported. One 100 wide with a stretch of 1.5 is reported as stretched to 150.
    const Point scale = GuiClipUtils::stretchOf(node.state.matrix);
    if (GuiClipUtils::isSameStretch(scale, {1, 1}))
        return;
    const Rect& bounds = node.clip->bounds;
    GuiClipUtils::reportMismatch(
        concat("clip \"", clip.className, "\" stretches its sliced picture \"", node.clip->className, "\" (",
               bounds.width, "x", bounds.height, ") to ", std::round(bounds.width * scale.x), "x",
               std::round(bounds.height * scale.y), " as ", objectOf(object).typeName(),
               "::", node.instanceName(), ", a plain sprite: bind it as a nine- or three-slice picture"));
}

const Clip* findPicture(std::string_view name, const ClipAsset& asset) {
    const Clip* clip = asset.getClipByName(name);
    // A clip that exists but has no frame is reported and still returned; null means only that the
    // name was not found.
    if (!clip || !clip->frame())
        GuiClipUtils::reportMismatch(concat(asset.name(), " has no picture \"", name, "\""));
    return clip;
}

} // namespace

void GuiClipUtils::create(IGuiClip* object, const Clip* clip) {
    ensure(object && clip, "there is no clip to bind");
    // The children come first, as in bindChild, because setNode may look for them in the
    // container. The root gets a node with nothing but its clip, and neither a name nor a parent:
    // adding its display object to the stage is left to the caller.
    bindChildren(*object, *clip);
    object->setNode({.clip = clip});
    tieToGraphics(*object);
}

void GuiClipUtils::initGuiClip(IGuiClip* object, std::string_view clipName, const ClipAsset& asset) {
    const Clip* clip = asset.getClipByName(clipName);
    if (!clip)
        ensure(false, concat(asset.name(), " has no clip \"", clipName, "\""));
    create(object, clip);
}

void GuiClipUtils::bindChildren(IGuiClip& object, const Clip& clip) {
    // A link is reported, but the binding goes on with whatever the clip itself holds.
    if (!clip.linkSymbol.empty())
        reportMismatch(
            concat(clip.resource->name(), " links to \"", clip.linkSymbol, "\", which is not there"));
    auto* nested = dynamic_cast<INeedNestedParsing*>(&object);
    // An element without declared members ends the recursion here; its setNode deals with the clip
    // alone.
    if (!nested)
        return;
    const Container& children = childrenOf(object, clip);
    const std::vector<ClipMember>& members = nested->members();
    // Runs parallel to `members`: memberFor sets the flag at the member's own index, so the list
    // must not change during the binding.
    std::vector<bool> bound(members.size());

    std::vector<IClipLayout*> layouts;
    for (const Node* node : children.nodes) {
        bool isClaimed = false;
        if (IGuiClip* member = memberFor(*nested, bound, *node, isClaimed)) {
            checkSlicesKeepTheirCorners(object, clip, *member, *node);
            bindChild(*nested->container(), *member, *node);
            // Only noted for now, since a layout arranges siblings and later ones are not bound
            // yet.
            if (auto* layout = dynamic_cast<IClipLayout*>(member))
                layouts.push_back(layout);
        } else if (const Ref<IGuiClip> element = isClaimed ? nullptr : makeElement(*node)) {
            bindChild(*nested->container(), *element, *node);
        }
    }
    std::string lacking;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].required && !bound[i]) {
            // Each lacking member is reported by itself, and the exception after the loop names
            // them all, as in "tf_name, tf_price".
            reportMismatch(concat("clip \"", clip.className, "\" has no child for ",
                                  objectOf(object).typeName(), "::", members[i].name));
            lacking += concat(lacking.empty() ? "" : ", ", members[i].name);
        }
    // The code relies on a required member, so content older or newer than the code refuses the element, as
    // it does a clip that the asset lacks, rather than leave a null for the code to meet.
    if (!lacking.empty())
        ensure(false, concat("clip \"", clip.className, "\" has no child for ", objectOf(object).typeName(),
                             "::", lacking));
    // Reached only when no required member is lacking, so a layout can count on the required
    // siblings.
    for (IClipLayout* layout : layouts)
        layout->layoutChildren();
}

IGuiClip* GuiClipUtils::memberFor(const INeedNestedParsing& object, std::vector<bool>& bound,
                                  const Node& node, bool& isClaimed) {
    // The name is split at the first dollar sign: "star$2" asks for the vector "star" and index 2,
    // while "tf_name" asks for the single member of that name with index 0.
    const std::string_view name = node.state.name;
    const std::size_t dollar = name.find('$');
    const bool isVector = dollar != std::string_view::npos;
    const int index = isVector ? toInt32(parseNumber(name.substr(dollar + 1))) : 0;
    const ClipMember* member = object.findMember(name.substr(0, dollar), isVector);
    // A numbered child is never shown without its vector.
    isClaimed = member || isVector;
    // A numbered child outside the range stays claimed, so the caller leaves it out instead of
    // making an automatic element for it.
    if (!member || index < 0 || index >= MAX_VECTOR_SIZE)
        return nullptr;

    // A numbered member gets a new element on each call, a single one keeps the element it has.
    // Null comes from a single member that is empty and whose type has no default constructor; it
    // stays unbound, so if it is required the binding fails.
    IGuiClip* element = member->element(member->field, index);
    if (element)
        bound[member - object.members().data()] = true;
    else
        trace(concat(": Wrong member type, expected IGuiClip, got ", name));
    return element;
}

void GuiClipUtils::bindChild(Sprite& container, IGuiClip& child, const Node& node) {
    // Depth first: ClipAnimatedContainer::setNode, for one, finds its children by name and needs
    // them in its container by then.
    bindChildren(child, *node.clip);
    child.setNode(node);
    // Asked for only after setNode, because an element such as GuiAnimation has no display object
    // until then. The name is set before the child is added, so the container never holds it
    // unnamed.
    if (DisplayObject* view = child.graphics()) {
        view->setName(node.instanceName());
        tieToGraphics(child);
        container.addChild(view);
    }
}

std::optional<Rect> GuiClipUtils::getScale9Grid(const Clip& clip) {
    if (clip.length() != 1 || !clip.frame())
        return std::nullopt;
    // Grids are stored per clip id in the resource that owns the picture, so the way to them leads
    // through the frame's image.
    const ClipGrid* grid = clip.frame()->image->resource->grids().getGridByClip(clip.id);
    if (!grid)
        return std::nullopt;
    return Rect{double(grid->x), double(grid->y), double(grid->width), double(grid->height)};
}

Point GuiClipUtils::stretchOf(const Matrix& matrix) {
    // These are the lengths of the transformed unit axes, so rotation drops out and mirroring
    // loses its sign: a quarter turn at double size has a = 0 and b = 2, and still gives 2.
    return {std::hypot(matrix.a, matrix.b), std::hypot(matrix.c, matrix.d)};
}

bool GuiClipUtils::isSameStretch(Point stretch, Point other) {
    // Allows for rounding in stored transforms; on a picture 500 wide it amounts to half a unit.
    constexpr double TOLERANCE = 1e-3;
    return std::abs(stretch.x - other.x) <= TOLERANCE && std::abs(stretch.y - other.y) <= TOLERANCE;
}

Texture* GuiClipUtils::getTexture(std::string_view textureName, const ClipAsset& asset) {
    const Clip* clip = findPicture(textureName, asset);
    // An unknown name still yields a texture to draw, unlike getImage, which throws.
    return clip ? ClipImageCache::getClipTexture(clip) : missingTexture();
}

Ref<Image> GuiClipUtils::getImage(std::string_view clipName, const ClipAsset& asset) {
    Texture* texture = ClipImageCache::getClipTexture(asset.getClipByName(clipName));
    if (!texture)
        throw std::invalid_argument(concat(asset.name(), " has no picture \"", clipName, "\""));
    return make<Image>(texture);
}

std::optional<Scale3Textures> GuiClipUtils::getScale3Textures(std::string_view textureName,
                                                              const ClipAsset& asset) {
    const Clip* clip = findPicture(textureName, asset);
    std::optional<Rect> grid = clip ? getScale9Grid(*clip) : std::nullopt;
    if (!grid)
        return std::nullopt;

    // A grid that was drawn to the edge is stored a unit short of it.
    const Rect& bounds = clip->bounds;
    // Taken as the mark of a one-way cut, so a zero side is left out of the widening below.
    const bool isBar = grid->height == 0;
    const bool isColumn = grid->width == 0;
    // In a 100x40 picture at the origin, a grid with x 0, y 10, width 99 and height 20 grows to
    // width 100. Its height stays, as neither y 10 nor bottom 30 is on an edge. It now spans the
    // full width, so the last test cuts it vertically at 10 with a middle of 20.
    if (!isColumn && (grid->x == bounds.x || grid->right() == bounds.right()))
        grid->width += 1;
    if (!isBar && (grid->y == bounds.y || grid->bottom() == bounds.bottom()))
        grid->height += 1;
    // The horizontal cut is tried first, so a grid that covers the whole picture is cut that way.
    if (isBar || (grid->y <= bounds.y && grid->bottom() >= bounds.bottom() && !isColumn))
        return ClipImageTextureFactory::getScale3Texture(clip, grid->x, grid->width);
    if (isColumn || (grid->x <= bounds.x && grid->right() >= bounds.right()))
        return ClipImageTextureFactory::getScale3Texture(clip, grid->y, grid->height, Direction::Vertical);
    // A grid that leaves a margin in both directions needs nine slices, which three textures
    // cannot give.
    return std::nullopt;
}

std::optional<Scale3Textures> GuiClipUtils::getScale3TexturesVertical(std::string_view textureName,
                                                                      double firstRegion, double secondRegion,
                                                                      const ClipAsset& asset) {
    // The regions have the meaning of a grid's y and height: where the middle starts and how tall
    // it is. The clip's stored grid is not consulted.
    return ClipImageTextureFactory::getScale3Texture(findPicture(textureName, asset), firstRegion,
                                                     secondRegion, Direction::Vertical);
}

std::optional<Scale9Textures> GuiClipUtils::getScale9Textures(std::string_view textureName, const Rect& grid,
                                                              const ClipAsset& asset) {
    return ClipImageTextureFactory::getScale9Texture(findPicture(textureName, asset), grid);
}

Ref<Bitmap> GuiClipUtils::getBitmapData(std::string_view textureName, const ClipAsset& asset) {
    return ClipImageCache::getClipBitmapData(findPicture(textureName, asset));
}

Texture* GuiClipUtils::placeholder() {
    Ref<Texture>& texture = state().placeholder;
    // Made at the first miss and then kept in the shared state, which owns it; callers get a plain
    // pointer to the same texture each time.
    if (!texture) {
        texture = Texture::fromColor(100, 100, 0xAAFF00BB);
        texture->setName("missing");
    }
    return texture;
}

Texture* GuiClipUtils::missingTexture() {
    // Looked up on each call, so a clip set later takes effect at the next miss.
    Texture* texture = ClipImageCache::getClipTexture(state().missingTextureClip);
    return texture ? texture : placeholder();
}

void GuiClipUtils::setMissingTextureClip(const Clip* clip) {
    state().missingTextureClip = clip;
}

void GuiClipUtils::setLabelFactory(LabelFactory factory) {
    state().labelFactory = factory;
}

void GuiClipUtils::setCreateUnimplementedChildren(bool create) {
    // When off, a child without a member is left out of the container and only traced.
    state().createUnimplementedChildren = create;
}

void GuiClipUtils::setVerbose(bool verbose) {
    state().verbose = verbose;
}

Signal<const std::string&>& GuiClipUtils::signal_contentMismatch() {
    return state().signal_contentMismatch;
}

void GuiClipUtils::reportMismatch(const std::string& message) {
    logger.debug(message);
    // Listeners run in the middle of a binding, before the element is complete. Reporting does not
    // throw by itself; callers that must stop do so on their own.
    signal_contentMismatch().dispatch(message);
}

} // namespace velmora
