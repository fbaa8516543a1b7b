/*
 * Flattens a tree of display objects into one list of vertices and draw calls in frame pixels. The
 * paint methods empty the list, set up the state and start the walk; objects and filters then call
 * back into the drawing methods, which read the shared _state. Quads go through addQuad, which
 * appends four vertices or refuses, and after a success batchLastQuad must follow before another
 * quad is added. Quads for layers go into the same list as those for the frame, told apart by the
 * target layer in their draw state.
 */
#include "display/render/painter.h"

#include "display/filters.h"
#include "display/stage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

constexpr int NONE = DrawState::NONE;
// Without width or height, all four corners get -1, -1, a position outside the 0 to 1 of a
// texture, so plain quads stay distinguishable inside a call that has a texture.
constexpr Rect NO_TEXTURE_UV{-1, -1, 0, 0};
/// Layer textures come in steps of this many pixels, so that an object that moves keeps reusing one.
constexpr double LAYER_SIZE_STEP = 64;

std::array<std::uint8_t, 4> toRgba(Color color, double alpha) {
    return {std::uint8_t(color >> 16), std::uint8_t(color >> 8), std::uint8_t(color),
            std::uint8_t(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5)};
}

// Factors must lie between 0 and 1: a channel above 255 would spill into its neighbour's bits.
// Adding 0.5 rounds, so 255 at half becomes 128.
Color multiplied(Color color, double red, double green, double blue) {
    return Color(redOf(color) * red + 0.5) << 16 | Color(greenOf(color) * green + 0.5) << 8 |
           Color(blueOf(color) * blue + 0.5);
}

Color tinted(Color color, Color tint) {
    return tint == COLOR_WHITE
               ? color
               : multiplied(color, redOf(tint) / 255.0, greenOf(tint) / 255.0, blueOf(tint) / 255.0);
}

/// Whether the matrix does nothing but dim the channels.
bool isTint(const ColorMatrix& matrix) {
    // Steps of 6 pick the diagonal: values 0, 6, 12 and 18. A red factor of 1.5 is clamped to 1,
    // so the rebuilt matrix differs and a brightening matrix is no tint. This keeps the factors
    // given to multiplied() in range.
    auto share = [&](int channel) { return std::clamp(matrix.values[channel * 6], 0.0, 1.0); };
    return matrix == ColorMatrix::multiplier(share(0), share(1), share(2), share(3));
}

Rect roundedOutwards(const Rect& rect) {
    return Rect::fromEdges(std::floor(rect.x), std::floor(rect.y), std::ceil(rect.right()),
                           std::ceil(rect.bottom()));
}

/// Where `part` ends up when `from` is stretched over `to`.
Rect mapRect(const Rect& part, const Rect& from, const Rect& to) {
    // `from` must have a width and height, as both are divisors. With `from` 40 wide at 0 and `to`
    // 80 wide at 100, a part at 10 lands at 100 + 10 * 2 = 120.
    const double scaleX = to.width / from.width;
    const double scaleY = to.height / from.height;
    return {to.x + (part.x - from.x) * scaleX, to.y + (part.y - from.y) * scaleY, part.width * scaleX,
            part.height * scaleY};
}

template <class T>
int append(std::vector<T>& table, const T& entry) {
    table.push_back(entry);
    return static_cast<int>(table.size()) - 1;
}

} // namespace

const DrawList& Painter::paint(Stage& stage) {
    return paint(stage, stage.viewportWidth(), stage.viewportHeight(), stage.viewportMatrix());
}

// The result is the painter's own list, which the next paint overwrites. Starting at drawContent
// rather than drawObject leaves out the object's own matrix, alpha, visibility and blend mode.
const DrawList& Painter::paint(DisplayObject& object, int width, int height, const Matrix& toPixels) {
    _list.width = width;
    _list.height = height;
    _list.vertices.clear();
    _list.calls.clear();
    _list.colorMatrices.clear();
    _list.effects.clear();
    _list.layers.clear();

    _state = {};
    _state.matrix = toPixels;
    _state.draw.clip = {0, 0, double(width), double(height)};
    // Needs the matrix just set, and is taken before the walk so that it stays the scale of the
    // outermost level.
    _pixelsPerStageUnit = pixelsPerUnit();
    drawContent(object);
    return _list;
}

void Painter::drawObject(DisplayObject& child) {
    if (!child.visible() || child.alpha() == 0)
        return;
    const Scope scope(*this);
    // The child's matrix comes first and the parent's after it. Alpha multiplies down the tree,
    // while a blend mode replaces the parent's unless it is AUTO, which inherits. The scope undoes
    // all of it for the next sibling.
    _state.matrix = child.transformationMatrix().then(_state.matrix);
    _state.alpha *= child.alpha();
    if (child.blendMode() != BlendMode::AUTO)
        _state.draw.blendMode = child.blendMode();
    drawContent(child);
}

// A filter takes over the drawing. The methods that draw an object's content for it call
// object.render directly, since coming back through here would start the same filter again.
void Painter::drawContent(DisplayObject& object) {
    if (Filter* filter = object.filter())
        filter->render(*this, object);
    else
        object.render(*this);
}

void Painter::drawTexture(const Texture& texture, const Rect& target, Color tint, Smoothing smoothing) {
    // A texture with a frame stores only part of it. If the frame is 100 wide and the content 50
    // wide at 10, a target 200 wide at 0 gets a quad 100 wide at 20.
    const Rect rect = texture.frame() ? mapRect(texture.contentRect(),
                                                {0, 0, texture.frameWidth(), texture.frameHeight()}, target)
                                      : target;
    addTexturedQuad(texture, _state.matrix, rect, texture.uv(), tint, _state.alpha, smoothing);
}

void Painter::drawRegion(const Texture& texture, const Rect& source, const Rect& target, Color tint,
                         Smoothing smoothing) {
    // The source is in frame units, and only its overlap with the stored content has pixels. For a
    // source from 0 to 40 and content from 10 to 70, 10 to 40 is drawn: on a target 80 wide that
    // is 20 to 80, with the first half of the uv. An overlap that is not empty also keeps both
    // divisions in mapRect away from zero.
    const Rect stored = source.intersection(texture.contentRect());
    if (!stored.isEmpty() && !target.isEmpty())
        addTexturedQuad(texture, _state.matrix, mapRect(stored, source, target),
                        mapRect(stored, texture.contentRect(), texture.uv()), tint, _state.alpha, smoothing);
}

void Painter::drawPlaced(const Texture& texture, const Matrix& placement, Color tint, double alpha,
                         Smoothing smoothing) {
    addTexturedQuad(texture, placement.then(_state.matrix), texture.contentRect(), texture.uv(), tint,
                    alpha * _state.alpha, smoothing);
}

void Painter::fillRect(const Rect& rect, const std::array<Color, 4>& colors,
                       const std::array<double, 4>& alphas) {
    Vertex* corners = addQuad(_state.matrix, rect, NO_TEXTURE_UV, COLOR_WHITE, 1);
    if (!corners)
        return;
    // White at full alpha was a placeholder; each corner now gets its own colour, with the tint
    // and alpha applied here. The pointer is good only until more vertices are added.
    for (std::size_t i = 0; i < 4; ++i)
        corners[i].rgba = toRgba(tinted(colors[i], _state.tint), alphas[i] * _state.alpha);
    batchLastQuad(nullptr, NONE, Smoothing::Bilinear);
}

// The alpha passed in must already include the state's, while the tint of the state is added in
// addQuad. Batching by root lets textures that share one share a call.
void Painter::addTexturedQuad(const Texture& texture, const Matrix& matrix, const Rect& rect, const Rect& uv,
                              Color tint, double alpha, Smoothing smoothing) {
    if (!texture.isDisposed() && addQuad(matrix, rect, uv, tint, alpha))
        batchLastQuad(&texture.root(), NONE, smoothing);
}

Vertex* Painter::addQuad(const Matrix& matrix, const Rect& rect, const Rect& uv, Color color, double alpha) {
    const Point a = matrix.transform({rect.x, rect.y});
    const Point b = matrix.transform({rect.right(), rect.y});
    const Point c = matrix.transform({rect.x, rect.bottom()});
    const Point d = matrix.transform({rect.right(), rect.bottom()});
    // The test uses the bounding box, so a rotated quad may pass although only its box touches the
    // clip. Quads that pass are not cut here; the clip travels in the draw state.
    const auto [left, right] = std::minmax({a.x, b.x, c.x, d.x});
    const auto [top, bottom] = std::minmax({a.y, b.y, c.y, d.y});
    const Rect& clip = _state.draw.clip;
    // Written so that a quad with a NaN in it is dropped too.
    const bool seen = left < right && top < bottom && right > clip.x && left < clip.right() &&
                      bottom > clip.y && top < clip.bottom();
    if (!seen)
        return nullptr;

    const auto rgba = toRgba(tinted(color, _state.tint), alpha);
    auto& vertices = _list.vertices;
    vertices.push_back({float(a.x), float(a.y), float(uv.x), float(uv.y), rgba});
    vertices.push_back({float(b.x), float(b.y), float(uv.right()), float(uv.y), rgba});
    vertices.push_back({float(c.x), float(c.y), float(uv.x), float(uv.bottom()), rgba});
    vertices.push_back({float(d.x), float(d.y), float(uv.right()), float(uv.bottom()), rgba});
    return &vertices[vertices.size() - 4];
}

// Only the last call is considered, which preserves drawing order and keeps each call's quads
// contiguous. Plain, texture A, plain, texture B makes two calls: the first three quads, then B.
void Painter::batchLastQuad(const Texture* texture, int sourceLayer, Smoothing smoothing) {
    if (!_list.calls.empty()) {
        DrawCall& call = _list.calls.back();
        // Plain quads go with any texture.
        const bool sameTexture =
            !texture || !call.texture || (call.texture == texture && call.smoothing == smoothing);
        if (sameTexture && call.sourceLayer == sourceLayer && call.state == _state.draw) {
            // A call begun by plain quads adopts the first texture that joins it.
            if (texture) {
                call.texture = texture;
                call.smoothing = smoothing;
            }
            ++call.quadCount;
            return;
        }
    }
    // The quad's vertices are already in the list, hence the minus one: with 12 vertices it is
    // quad 2.
    _list.calls.push_back({_state.draw, texture, sourceLayer, smoothing, _list.vertices.size() / 4 - 1, 1});
}

void Painter::drawRegrouped(DisplayObject& object) {
    const std::size_t firstCall = _list.calls.size();
    object.render(*this);
    _list.regroup(firstCall);
}

// A rotated rectangle clips to its bounding box. Edges round to the nearest pixel, so neighbours
// that share an edge at 10.4 both get 10 and leave no gap.
bool Painter::clipTo(const Rect& rect) {
    const Rect box = _state.matrix.transformBounds(rect);
    const Rect pixels = Rect::fromEdges(std::round(box.x), std::round(box.y), std::round(box.right()),
                                        std::round(box.bottom()));
    _state.draw.clip = _state.draw.clip.intersection(pixels);
    return !_state.draw.clip.isEmpty();
}

void Painter::snapToPixels() {
    // Halves always go up, on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2.
    _state.matrix.tx = std::floor(_state.matrix.tx + 0.5);
    _state.matrix.ty = std::floor(_state.matrix.ty + 0.5);
}

void Painter::applyColorMatrix(const ColorMatrix& matrix) {
    if (!isTint(matrix))
        return pushColorMatrix(matrix);
    _state.tint = multiplied(_state.tint, matrix.values[0], matrix.values[6], matrix.values[12]);
    _state.alpha *= matrix.values[18];
}

// Colours pass through the new matrix, then the pending tint, then the matrix already set, from
// the inner object outwards. The tint moves into the matrix because on the vertices it would come
// first; resetting it to white keeps it from counting twice. Alpha stays in the state.
void Painter::pushColorMatrix(const ColorMatrix& matrix) {
    const Color tint = std::exchange(_state.tint, COLOR_WHITE);
    const ColorMatrix own = matrix.then(
        ColorMatrix::multiplier(redOf(tint) / 255.0, greenOf(tint) / 255.0, blueOf(tint) / 255.0));
    auto& table = _list.colorMatrices;
    int& current = _state.draw.colorMatrix;
    const ColorMatrix combined = current == NONE ? own : own.then(table[current]);
    // Neighbours with the same colours, such as a row of greyed icons, stay in one draw call.
    if (!table.empty() && table.back() == combined)
        current = static_cast<int>(table.size()) - 1;
    else
        current = append(table, combined);
}

void Painter::setEffect(Effect effect) {
    // The tint must come after the effect.
    if (_state.tint != COLOR_WHITE)
        pushColorMatrix({});
    // Uses the matrix of this moment, so the transform must be in place before the call. Each call
    // adds an entry, so quads under separately set effects do not share a draw call.
    effect.toLocal = _state.matrix.inverted();
    _state.draw.effect = append(_list.effects, effect);
}

bool Painter::keepsOpacity() const {
    const DrawState& draw = _state.draw;
    // The tint is left out, as it changes colours but not alpha.
    return _state.alpha == 1 && draw.blendMode == BlendMode::NORMAL && draw.colorMatrix == NONE &&
           draw.effect == NONE;
}

double Painter::pixelsPerUnit() const {
    // The geometric mean of the two scales: 2 by 8 has determinant 16 and gives 4. Rotation and
    // mirroring do not change it.
    return std::sqrt(std::abs(_state.matrix.determinant()));
}

std::optional<Painter::LayerId> Painter::renderToLayer(DisplayObject& object, double padding,
                                                       double resolution, HeldQuads* held) {
    padding = std::ceil(padding);
    // The entry is reserved before the content is drawn, since filters inside it may append layers
    // of their own.
    const LayerId id = append(_list.layers, {});
    const std::size_t firstCall = _list.calls.size();
    // Content just outside the clip is drawn too, as far as the padding, because a filter may
    // carry it into view.
    const Rect reach = _state.draw.clip.inflated(padding, padding);
    {
        const Scope scope(*this);
        // Alpha, tint, blend mode, matrix and effect start afresh, so that they are applied once,
        // when the layer itself is drawn.
        _state.alpha = 1;
        _state.tint = COLOR_WHITE;
        _state.draw = {.targetLayer = id, .clip = reach};
        object.render(*this);
    }
    // Must come before the bounds are measured, because it may move vertices.
    if (held)
        holdQuads(id, firstCall, *held);

    // Sized by what was really drawn: an object's bounds may be far larger, or smaller, than that.
    const Rect drawn = drawnBounds(id, firstCall);
    if (drawn.isEmpty())
        return std::nullopt;
    // Taken only now, as layers added during the rendering could have moved the table.
    Layer& layer = _list.layers[id];
    layer.content = roundedOutwards(drawn.inflated(padding, padding).intersection(reach));
    // Content of 100 by 30 gets an area of 128 by 64, with the spare room at the right and bottom;
    // at resolution 0.5 the texture is 64 by 32.
    const double width = std::ceil(layer.content.width / LAYER_SIZE_STEP) * LAYER_SIZE_STEP;
    const double height = std::ceil(layer.content.height / LAYER_SIZE_STEP) * LAYER_SIZE_STEP;
    layer.area = {layer.content.x, layer.content.y, width, height};
    layer.textureWidth = int(std::ceil(width * resolution));
    layer.textureHeight = int(std::ceil(height * resolution));
    return id;
}

Rect Painter::drawnBounds(LayerId layer, std::size_t firstCall) const {
    Rect drawn;
    for (std::size_t i = firstCall; i < _list.calls.size(); ++i) {
        const DrawCall& call = _list.calls[i];
        // Layers nested in this one have their calls in the same range.
        if (call.state.targetLayer != layer)
            continue;
        const Vertex* vertex = &_list.vertices[call.firstQuad * 4];
        // Starts at the first vertex, not at an empty rectangle, so that the origin does not count
        // as drawn.
        Rect box{vertex->x, vertex->y, 0, 0};
        for (const Vertex* end = vertex + call.quadCount * 4; vertex != end; ++vertex)
            box = box.united({vertex->x, vertex->y, 0, 0});
        box = box.intersection(call.state.clip);
        if (!box.isEmpty())
            drawn = drawn.isEmpty() ? box : drawn.united(box);
    }
    return drawn;
}

void Painter::holdQuads(LayerId layer, std::size_t firstCall, HeldQuads& held) {
    // All four corners must match. The negated comparison makes a NaN position count as moved.
    const auto steady = [&](const Vertex* was, const Vertex* is) {
        for (int corner = 0; corner < 4; ++corner, ++was, ++is)
            if (was->u != is->u || was->v != is->v || was->rgba != is->rgba ||
                !(std::abs(was->x - is->x) <= held.within && std::abs(was->y - is->y) <= held.within))
                return false;
        return true;
    };
    // Quads are told again by their place in drawing order.
    std::size_t at = 0;
    for (std::size_t index = firstCall; index < _list.calls.size(); ++index) {
        const DrawCall& call = _list.calls[index];
        if (call.state.targetLayer != layer)
            continue;
        for (std::size_t quad = call.firstQuad; quad < call.firstQuad + call.quadCount; ++quad, ++at) {
            Vertex* corners = &_list.vertices[quad * 4];
            if (at >= held.textures.size()) {
                held.textures.push_back(call.texture);
                held.corners.insert(held.corners.end(), corners, corners + 4);
            } else if (held.textures[at] == call.texture && steady(&held.corners[at * 4], corners)) {
                // The held corners stay as they are, so slow drift adds up against them. With a
                // reach of 0.5, a quad held at 10 is drawn there at 10.3, but at 10.6 it moves and
                // is held anew.
                std::copy_n(&held.corners[at * 4], 4, corners);
            } else {
                held.textures[at] = call.texture;
                std::copy_n(corners, 4, &held.corners[at * 4]);
            }
        }
    }
    // Forgets places beyond this drawing's quads, keeping four corners for each texture.
    held.textures.resize(at);
    held.corners.resize(at * 4);
}

Painter::LayerId Painter::processLayer(LayerId source, const Effect& effect, double resolution) {
    // A copy, because append may move the table. Area and content stay the same; only the
    // texture's resolution changes.
    Layer layer = _list.layers[source];
    layer.textureWidth = int(std::ceil(layer.area.width * resolution));
    layer.textureHeight = int(std::ceil(layer.area.height * resolution));
    const LayerId id = append(_list.layers, layer);

    const Scope scope(*this);
    _state.alpha = 1;
    _state.tint = COLOR_WHITE;
    _state.draw = {.targetLayer = id, .clip = layer.area};
    // The effect's local space comes from the state's matrix, which the scope leaves as it was;
    // drawLayer ignores that matrix for placement.
    setEffect(effect);
    drawLayer(source);
    return id;
}

void Painter::drawLayer(LayerId id, Point offset) {
    const Layer& layer = _list.layers[id];
    const Rect uv = mapRect(layer.content, layer.area, {0, 0, 1, 1});
    // Layers are already in frame pixels, so the state's matrix would transform them twice. Only
    // the content is drawn: 100 of an area 128 wide ends at u = 0.78125.
    if (addQuad(Matrix::translation(offset.x, offset.y), layer.content, uv, COLOR_WHITE, _state.alpha))
        batchLastQuad(nullptr, id, Smoothing::Bilinear);
}

} // namespace velmora
