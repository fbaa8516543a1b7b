/*
 * Turns nested rows, columns, stacks and groups into a flat list of placed elements with finished
 * matrices. arrange() enters arrangeInto(), which finds a span on each axis for each child to be
 * drawn, from distribute() along a flow and from alignWithin() otherwise, and hands both to
 * place(). place() either adds the child to the list or, for an unnamed container, goes back into
 * arrangeInto() with the child as the new parent. The spans rest on contentSize(), outerSize() and
 * naturalSize(), which measure nested containers by calling one another. A span includes the
 * child's "scale" but not its margins.
 */
#include "packer/layout.h"

#include "base/collections.h"
#include "base/strings.h"

#include <cmath>
#include <numbers>
#include <set>

namespace velmora::packer {
namespace {

// These tables are indexed by Axis, so X must stay 0 and Y must stay 1.
constexpr const char* SIZE[] = {"width", "height"};
constexpr const char* OFFSET[] = {"x", "y"};
constexpr const char* NEAR_SIDE[] = {"left", "top"};
constexpr const char* FAR_SIDE[] = {"right", "bottom"};
constexpr const char* FLOW[] = {"row", "column"};

// An attribute whose words each come from a short list: anything else would quietly centre the part.
void checkWords(const Element& element, std::string_view attribute, std::vector<std::string_view> known) {
    for (const std::string& word : split(element.get(attribute), " "))
        if (!word.empty() && std::ranges::find(known, word) == known.end())
            element.fail(concat(attribute, "=\"", element.get(attribute), "\" does not know '", word,
                                "'; it takes ", join(known, ", ")));
}

void checkSpelling(const Element& element) {
    static const std::set<std::string_view> tags = {"use",   "text", "box",    "space", "marker", "picture",
                                                    "stack", "row",  "column", "group", "play"};
    static const std::set<std::string_view> attributes = {
        "name",    "clip",    "x",      "y",     "width",   "height",  "at",     "grow",
        "float",   "margin",  "gap",    "items", "justify", "padding", "origin", "grid",
        "size",    "color",   "align",  "lines", "alpha",   "tint",    "blend",  "scale",
        "scale-x", "scale-y", "rotate", "flip",  "sound",   "ease",    "page"};
    // One attribute list serves all tags, so this finds misspellings but not an attribute that its
    // tag has no use for.
    if (!tags.contains(element.tag))
        element.fail("is neither a layout element nor a template");
    for (const auto& [name, value] : element.attributes)
        if (!attributes.contains(name))
            element.fail(concat("does not know ", name, "=\"", value, "\""));
    if (element.tag != "play")
        checkWords(element, "at", {"top", "bottom", "left", "right", "center"});
}

// "fill" is a word and must not be read as a number, so it counts as not fixed.
bool hasFixedSize(const Element& element, int axis) {
    return element.has(SIZE[axis]) && element.get(SIZE[axis]) != "fill";
}

// A child that does not flow takes no room in its container and does not move its siblings.
bool flows(const Element& child) {
    return !child.flag("float") && child.tag != "play";
}

bool isFlow(const Element& container) {
    return container.tag == "row" || container.tag == "column";
}

// How far along the axis "at" or "items" asks for: 0, a half or 1.
double shareOf(const std::string& words, int axis) {
    // "top right" gives 1 on x and 0 on y. "right" alone gives a half on y, as it names no side of
    // that axis.
    return words.find(NEAR_SIDE[axis]) != words.npos ? 0 : words.find(FAR_SIDE[axis]) != words.npos ? 1 : 0.5;
}

std::pair<double, double> sidesOf(const Element& element, std::string_view attribute, int axis) {
    Insets insets = Insets::of(element, attribute);
    return axis == 0 ? std::pair(insets.left, insets.right) : std::pair(insets.top, insets.bottom);
}

// The product applies q first and then p.
Matrix operator*(const Matrix& p, const Matrix& q) {
    return {p.a * q.a + p.c * q.b, p.b * q.a + p.d * q.b,          p.a * q.c + p.c * q.d,
            p.b * q.c + p.d * q.d, p.a * q.tx + p.c * q.ty + p.tx, p.b * q.tx + p.d * q.ty + p.ty};
}

Matrix turnOf(const Element& element) {
    double scale = element.number("scale", 1), angle = element.number("rotate") * std::numbers::pi / 180;
    double sx = scale * element.number("scale-x", 1), sy = scale * element.number("scale-y", 1);
    // Scales first, then turns. With scale 2 and rotate 90, the point (1, 0) lands on (0, 2),
    // which is further down, as y grows from top to bottom.
    return {sx * std::cos(angle), sx * std::sin(angle), -sy * std::sin(angle), sy * std::cos(angle)};
}

} // namespace

bool Layout::isContainer(const Element& element) {
    return isFlow(element) || element.tag == "stack" || element.tag == "group";
}

Rect Layout::boundsOf(const Element& definition) const {
    auto sizeOn = [&](Axis axis) {
        return hasFixedSize(definition, axis) ? definition.number(SIZE[axis]) : contentSize(definition, axis);
    };
    if (definition.tag == "picture" && !(definition.number("width") > 0 && definition.number("height") > 0))
        definition.fail("needs a width and a height");
    double width = sizeOn(X), height = sizeOn(Y);
    if (definition.get("origin") == "center")
        return {-width / 2, -height / 2, width, height};
    std::vector<double> origin =
        definition.has("origin") ? definition.numbers("origin") : std::vector{0.0, 0.0};
    if (origin.size() != 2)
        definition.fail("takes origin=\"center\" or origin=\"x y\"");
    // origin="10 20" in a clip of 100 by 50 gives bounds from (-10, -20) to (90, 30).
    return {0 - origin[0], 0 - origin[1], width, height};
}

Rect Layout::ownBounds(const Element& element) const {
    return element.tag == "use" ? _boundsOfUse(element) : boundsOf(element);
}

double Layout::naturalSize(const Element& element, Axis axis) const {
    if (hasFixedSize(element, axis))
        return element.number(SIZE[axis]);
    // A text asks for no width and takes what it is given. One line of the default size 18 is 19.8
    // high, rounded up to 20, plus 2 makes 22.
    if (element.tag == "text")
        return axis == X ? 0 : std::ceil(element.number("size", 18) * 1.1 * element.number("lines", 1)) + 2;
    if (element.tag == "use") {
        Rect bounds = _boundsOfUse(element);
        // A size that is still set here can only be "fill", which asks for no room of its own.
        return element.has(SIZE[axis]) ? 0 : axis == X ? bounds.width : bounds.height;
    }
    return isContainer(element) && element.tag != "group" ? contentSize(element, axis) : 0;
}

double Layout::outerSize(const Element& element, Axis axis) const {
    auto [before, after] = sidesOf(element, "margin", axis);
    // Margins are not scaled. "scale-x", "scale-y" and "rotate" act only in turnOf(), so they
    // change how a child looks but not the room it takes.
    return before + naturalSize(element, axis) * element.number("scale", 1) + after;
}

double Layout::contentSize(const Element& container, Axis axis) const {
    double size = 0, gap = 0;
    for (const Element& child : container.children) {
        // Checked before measuring, so a misspelt tag or attribute fails here rather than
        // distorting the size.
        checkSpelling(child);
        if (!flows(child))
            continue;
        // Along the flow, sizes add up, and exchange() gives no gap before the first flowing
        // child: three children of 10 with a gap of 8 take 46. Otherwise the largest child
        // decides, and in a stack its x or y counts as part of its extent.
        if (container.tag == FLOW[axis])
            size += std::exchange(gap, container.number("gap", 8)) + outerSize(child, axis);
        else
            size =
                std::max(size, outerSize(child, axis) +
                                   (isFlow(container) || child.has("at") ? 0 : child.number(OFFSET[axis])));
    }
    auto [before, after] = sidesOf(container, "padding", axis);
    return before + size + after;
}

// Across a row or column, or, with no flow, on either axis of a stack.
Layout::Span Layout::alignWithin(const Element& child, Axis axis, Span room, const Element* flow) const {
    auto [before, after] = sidesOf(child, "margin", axis);
    room = {room.start + before, room.length - before - after};
    bool isElastic = child.tag == "box" || child.tag == "space" || (child.tag == "text" && axis == X);
    // A container fills its room only while nothing ties it down: a name does so in a row or
    // column, an x or y elsewhere, and "at" in both.
    bool isLoose = !child.has("at") && (flow ? !child.has("name") : !child.has("x") && !child.has("y"));
    bool stretches = isElastic || (isContainer(child) && child.tag != "group" && isLoose);
    // place() adds x and y later, so a stretched child is shortened by them to end at the edge of
    // its room: with a room of 100 and x of 10, it is 90 long.
    if (child.get(SIZE[axis]) == "fill" || (stretches && !child.has(SIZE[axis])))
        return {room.start, room.length - (flow || child.has("at") ? 0 : child.number(OFFSET[axis]))};

    double length = naturalSize(child, axis) * child.number("scale", 1);
    if (flow || child.has("at")) {
        // The child's own "at" goes before the "items" of the flow, and with neither it is
        // centred. A child of 40 in a room of 100 starts at 60 for "right".
        double share = shareOf(child.get("at", flow ? flow->get("items") : ""), axis);
        return {room.start + (room.length - length) * share, length};
    }
    // With nothing to align it to, x and y say where the child's own origin goes.
    if (child.tag != "use" && child.tag != "picture")
        return {room.start, length};
    Rect bounds = ownBounds(child);
    // Undoes the shift by the bounds that place() makes. With bounds from -20 to 20 and scale 2,
    // the length is 80 and the span starts 40 early; place() adds these 40 again. Empty bounds
    // make the quotient infinite or NaN, which counts as no shift.
    double origin = axis == X ? bounds.x / bounds.width : bounds.y / bounds.height;
    return {room.start + (std::isfinite(origin) ? origin * length : 0), length};
}

// Along a row or column: one span for each child.
std::vector<Layout::Span> Layout::distribute(const Element& flow, Axis axis, Span room) const {
    // "items" aligns across the flow, so a row takes the vertical words and a column the
    // horizontal ones.
    checkWords(flow, "items",
               axis == X ? std::vector<std::string_view>{"top", "bottom", "center"}
                         : std::vector<std::string_view>{"left", "right", "center"});
    checkWords(flow, "justify", {"start", "center", "end", "between"});
    auto growthOf = [&](const Element& child) {
        bool isUnsized = child.tag == "box" || child.tag == "space" || (child.tag == "text" && axis == X);
        bool grows = child.get(SIZE[axis]) == "fill" || (isUnsized && !child.has(SIZE[axis]));
        // An explicit "grow" goes before the default, which is 1 for what fills or has no size of
        // its own.
        return flows(child) ? child.number("grow", grows ? 1 : 0) : 0;
    };
    auto [paddingBefore, paddingAfter] = sidesOf(flow, "padding", axis);
    // contentSize() includes the padding but the room does not, so it is added back before
    // subtracting.
    double spare = room.length + paddingBefore + paddingAfter - contentSize(flow, axis), growth = 0;
    for (const Element& child : flow.children)
        growth += growthOf(child);
    // What does not fit would spill over its neighbours or the frame; a pixel is rounding.
    if (spare < -1)
        flow.fail(concat("holds children ", std::lround(-spare), " pixels ", axis == X ? "wider" : "taller",
                         " than itself"));

    std::string justify = flow.get("justify", axis == X ? "center" : "start");
    double gap = flow.number("gap", 8), position = room.start;
    // "justify" matters only if no child grows, since growing children use up the spare room. The
    // divisor is at least 1, so a single child with "between" stays at the start.
    if (growth == 0 && justify == "between")
        gap += spare / std::max<ptrdiff_t>(1, std::ranges::count_if(flow.children, flows) - 1);
    else if (growth == 0)
        position += justify == "center" ? spare / 2 : justify == "end" ? spare : 0;

    // Children that do not flow get a span too, so that the indexes match those of the children,
    // but they do not advance the position.
    std::vector<Span> spans;
    for (const Element& child : flow.children) {
        auto [before, after] = sidesOf(child, "margin", axis);
        // Spare room is shared by weight: 90 pixels between grow 1 and grow 2 become 30 and 60.
        double length = outerSize(child, axis) + (growth > 0 ? spare * growthOf(child) / growth : 0);
        spans.push_back({position + before, length - before - after});
        position += flows(child) ? length + gap : 0;
    }
    return spans;
}

std::vector<Placed> Layout::arrange(const Element& container, const Rect& box) const {
    std::vector<Placed> placed;
    // The results point to the children of this container, which must outlive them unmoved.
    arrangeInto(container, box, {.alpha = 1, .tint = 0xffffff, .blend = "normal"}, placed);
    return placed;
}

void Layout::arrangeInto(const Element& container, const Rect& box, const Placed& parent,
                         std::vector<Placed>& out) const {
    Insets padding = Insets::of(container, "padding");
    Span whole[] = {{box.x, box.width}, {box.y, box.height}};
    Span inner[] = {{box.x + padding.left, box.width - padding.left - padding.right},
                    {box.y + padding.top, box.height - padding.top - padding.bottom}};
    Axis along = container.tag == "row" ? X : Y;
    std::vector<Span> spans =
        isFlow(container) ? distribute(container, along, inner[along]) : std::vector<Span>();

    for (size_t i = 0; i < container.children.size(); ++i) {
        const Element& child = container.children[i];
        checkSpelling(child);
        auto spanOn = [&](Axis axis) {
            // A floating child is aligned in the whole box, so the padding does not hold it in.
            if (!flows(child))
                return alignWithin(child, axis, whole[axis], nullptr);
            if (isFlow(container))
                return axis == along ? spans[i] : alignWithin(child, axis, inner[axis], &container);
            // In a clip whose origin is not its corner, x and y count from the origin.
            bool fromOrigin = container.has("origin") && !child.has("at") && child.get(SIZE[axis]) != "fill";
            return alignWithin(child, axis, {fromOrigin ? 0 : inner[axis].start, inner[axis].length},
                               nullptr);
        };
        // A space has done its work by taking up room in the spans; neither it nor a play is
        // placed.
        if (child.tag != "space" && child.tag != "play")
            place(child, spanOn(X), spanOn(Y), parent, out);
    }
}

void Layout::place(const Element& child, Span x, Span y, const Placed& parent,
                   std::vector<Placed>& out) const {
    // The matrix applies the scale again, so it is divided out of the size here. A scale of 0
    // gives size 0 instead of a division by zero.
    double scale = child.number("scale", 1);
    Placed placed{&child,
                  scale == 0 ? 0 : x.length / scale,
                  scale == 0 ? 0 : y.length / scale,
                  {},
                  parent.alpha * child.number("alpha", 1),
                  child.color("tint", parent.tint),
                  child.get("blend", parent.blend)};

    // A clip is stretched into its spans and turns around its origin; anything else is made in that size.
    Matrix fit;
    // In a row or column, x and y shift the child after the layout, so its neighbours stay where
    // they are.
    double originX = x.start + child.number("x"), originY = y.start + child.number("y");
    if (child.tag == "use" || child.tag == "picture") {
        Rect bounds = ownBounds(child);
        fit.a = bounds.width > 0 ? placed.width / bounds.width : 1;
        fit.d = bounds.height > 0 ? placed.height / bounds.height : 1;
        // Moves the origin so that the near edge of the bounds, not the origin itself, meets the
        // start of the span.
        originX -= bounds.x * fit.a * scale;
        originY -= bounds.y * fit.d * scale;
        // Mirrors around the middle of the bounds, so the clip keeps its place: with bounds from 0
        // to 40 and no stretching, x becomes 40 - x.
        if (child.get("flip") == "y")
            fit = Matrix{1, 0, 0, -1, 0, (2 * bounds.y + bounds.height) * fit.d} * fit;
        else if (child.flag("flip"))
            fit = Matrix{-1, 0, 0, 1, (2 * bounds.x + bounds.width) * fit.a, 0} * fit;
    }
    // Read from right to left: stretch, scale and turn around the origin, move into place, then
    // apply the parent.
    placed.matrix = parent.matrix * Matrix{.tx = originX, .ty = originY} * turnOf(child) * fit;

    // The matrix already holds the position, so the inner box starts at 0, 0. Alpha, tint and
    // blend pass down through the parent argument. A named container is added whole, and its
    // children are not arranged here.
    if (isContainer(child) && !child.has("name"))
        arrangeInto(child, {0, 0, placed.width, placed.height}, placed, out);
    else
        out.push_back(placed);
}

} // namespace velmora::packer
