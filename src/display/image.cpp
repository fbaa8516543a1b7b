/*
 * Turns sized display objects into painter calls: filled rectangles, textures drawn whole, masked
 * to an ellipse, sliced or tiled, and batches of placed pictures. The image classes and the
 * rectangle keep an unscaled width and height, which serve both as local bounds and as the target
 * of drawing, so a width or height setter divides the scale out first. Sliced images cut their two
 * axes into bands separately, and drawBands crosses the bands into regions. Painter effects and
 * pixel snapping are set inside a Painter::Scope, before the drawing they apply to.
 */
#include "display/image.h"

#include "display/render/painter.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// params[0].xy is half the box, so reach is 0 at the centre and 1 on the ellipse. Dividing by
// fwidth fades the edge over about one pixel, and the 1e-5 floor prevents a division by zero where
// reach does not change.
constexpr const char* ELLIPSE_SHADER = R"(
vec4 shade(vec2 uv, vec2 position) {
    float reach = length(position / params[0].xy - 1.0);
    return texture(source, uv) * clamp((1.0 - reach) / max(fwidth(reach), 1e-5), 0.0, 1.0);
})";

/// The unscaled length that shows as `length` at that scale.
double unscaled(double length, double scale) {
    return scale == 0 ? length : length / std::abs(scale);
}

/// One stretch of a sliced axis: where it lies in the texture and where it is drawn.
struct Band {
    double source, sourceLength, target, targetLength;
};
using Bands = std::array<Band, 3>;

Bands wholeAxis(double textureLength, double length) {
    // The other two bands are zero-filled, so drawBands still visits them with empty rectangles.
    return {{{0, textureLength, 0, length}}};
}

// Cuts an axis into head, stretched middle and tail. A texture of 30 cut 10/10/10 and drawn 100
// long at endScale 1 gives 10, 80 and 10; drawn 10 long, endScale falls to 0.5 and gives 5, 0 and
// 5.
Bands slicedAxis(double textureLength, double first, double middle, double length, double endScale,
                 double texel) {
    // Clamping in this order keeps last from going negative when the regions add up to more than
    // the texture.
    first = std::clamp(first, 0.0, textureLength);
    middle = std::clamp(middle, 0.0, textureLength - first);
    const double last = textureLength - first - middle;
    if (first + last > 0)
        endScale = std::min(endScale, length / (first + last));
    const double head = first * endScale;
    const double tail = last * endScale;
    // Sampling between texel centres keeps the ends' colours from smearing along a thin, stretched middle.
    const double inset = std::min(texel, middle) * 0.499;
    return {{{0, first, 0, head},
             {first + inset, middle - 2 * inset, head, length - head - tail},
             {first + middle, last, length - tail, tail}}};
}

void drawBands(Painter& painter, const ImageBase& image, const Bands& columns, const Bands& rows) {
    for (const Band& row : rows)
        for (const Band& column : columns)
            painter.drawRegion(*image.texture(),
                               {column.source, row.source, column.sourceLength, row.sourceLength},
                               {column.target, row.target, column.targetLength, row.targetLength},
                               image.color(), image.smoothing());
}

} // namespace

Quad::Quad(double width, double height, Color color) : _width(width), _height(height) {
    setColor(color);
}

void Quad::setWidth(double width) {
    _width = unscaled(width, scaleX());
}

void Quad::setHeight(double height) {
    _height = unscaled(height, scaleY());
}

void Quad::render(Painter& painter) {
    painter.fillRect(localBounds(), _colors, _alphas);
}

ImageBase::ImageBase(Ref<Texture> texture) : _texture(std::move(texture)) {
    readjustSize();
}

void ImageBase::readjustSize() {
    _width = _texture ? _texture->frameWidth() : 0;
    _height = _texture ? _texture->frameHeight() : 0;
}

void Image::setTexture(Ref<Texture> texture) {
    _texture = std::move(texture);
    // Both sides must be zero: an image with just one empty side counts as sized and keeps its
    // size.
    if (_width == 0 && _height == 0)
        readjustSize();
}

void Image::render(Painter& painter) {
    if (_texture)
        painter.drawTexture(*_texture, localBounds(), _color, _smoothing);
}

DisplayObject* Image::hitTestContent(Point point) {
    if (!localBounds().contains(point))
        return nullptr;
    // This comes before the texture check, so with the default threshold a sized image without a
    // texture can still be hit.
    if (_hitAlphaThreshold <= 0)
        return this;
    if (!_texture)
        return nullptr;
    // Scales from the box to the texture's frame: x 50 in a box 200 wide over a frame of 100 reads
    // at 25.
    const Point inFrame{point.x / _width * _texture->frameWidth(),
                        point.y / _height * _texture->frameHeight()};
    return _texture->alphaAt(inFrame) >= _hitAlphaThreshold ? this : nullptr;
}

void RoundImage::render(Painter& painter) {
    const Painter::Scope scope(painter);
    // Half the size is both the ellipse's radii and its centre, as the box starts at 0, 0.
    painter.setEffect({ELLIPSE_SHADER, {{{_width / 2, _height / 2}}}});
    Image::render(painter);
}

DisplayObject* RoundImage::hitTestContent(Point point) {
    // Maps the box to -1..1 on both axes. In a 200 by 100 box, (150, 50) becomes (0.5, 0) and
    // passes on to the image's own test, while the corner (0, 0) becomes (-1, -1), about 1.41 from
    // the centre, and misses.
    const Point fromCenter{2 * point.x / _width - 1, 2 * point.y / _height - 1};
    return fromCenter.length() <= 1 ? Image::hitTestContent(point) : nullptr;
}

void ResizableImage::setWidth(double width) {
    _width = std::max(0.0, unscaled(width, scaleX()));
}

void ResizableImage::setHeight(double height) {
    _height = std::max(0.0, unscaled(height, scaleY()));
}

void ResizableImage::setTransformationMatrix(const Matrix& matrix) {
    ImageBase::setTransformationMatrix(matrix);
    // The earlier size is discarded. The scale must be multiplied in before it is reduced to its
    // sign: a texture 50 wide under scale -3 ends 150 wide at scale -1.
    readjustSize();
    _width *= std::abs(scaleX());
    _height *= std::abs(scaleY());
    setScaleX(scaleX() < 0 ? -1 : 1);
    setScaleY(scaleY() < 0 ? -1 : 1);
}

Scale3Image::Scale3Image(const Scale3Textures& textures)
    : ResizableImage(textures.texture), _textures(textures) {}

void Scale3Image::setTextures(const Scale3Textures& textures) {
    // The region sizes are read from _textures but the picture from _texture, so the two must
    // change together.
    _textures = textures;
    _texture = textures.texture;
}

void Scale3Image::render(Painter& painter) {
    if (!_texture || _texture->contentRect().isEmpty())
        return;
    const double frameWidth = _texture->frameWidth();
    const double frameHeight = _texture->frameHeight();
    const auto sliced = [&](double textureLength, double length, double crossScale) {
        return slicedAxis(textureLength, _textures.firstRegionSize, _textures.secondRegionSize, length,
                          crossScale, 1 / _texture->scale());
    };
    // The ends scale with the cross axis to keep their proportions: a horizontal bar with a frame
    // 20 high, drawn 40 high, shows an end of 10 as 20 wide, if the length has room.
    if (_textures.direction == Direction::Horizontal)
        drawBands(painter, *this, sliced(frameWidth, _width, _height / frameHeight),
                  wholeAxis(frameHeight, _height));
    else
        drawBands(painter, *this, wholeAxis(frameWidth, _width),
                  sliced(frameHeight, _height, _width / frameWidth));
}

Scale9Image::Scale9Image(const Scale9Textures& textures)
    : ResizableImage(textures.texture), _textures(textures) {}

void Scale9Image::setTextures(const Scale9Textures& textures) {
    _textures = textures;
    _texture = textures.texture;
}

void Scale9Image::render(Painter& painter) {
    if (!_texture)
        return;
    const Rect& grid = _textures.grid;
    const double texel = 1 / _texture->scale();
    // The axes shrink their ends independently, so a panel too narrow but tall enough squeezes its
    // corners in width only.
    drawBands(painter, *this, slicedAxis(_texture->frameWidth(), grid.x, grid.width, _width, 1, texel),
              slicedAxis(_texture->frameHeight(), grid.y, grid.height, _height, 1, texel));
}

void TiledImage::render(Painter& painter) {
    if (!_texture)
        return;
    const double tileWidth = _texture->frameWidth();
    const double tileHeight = _texture->frameHeight();
    // The loops below step by the tile size and would never end on zero; the negated form also
    // rejects NaN.
    if (!(tileWidth > 0 && tileHeight > 0))
        return;
    // Staying half a texel inside keeps the atlas neighbours out of the seams.
    const double inset = _smoothing == Smoothing::None ? 0 : 0.499 / _texture->scale();
    for (double y = 0; y < _height; y += tileHeight) {
        for (double x = 0; x < _width; x += tileWidth) {
            // A width of 250 with tiles of 100 gives columns of 100, 100 and 50. The source takes
            // the same size, so the last tile is cut, not squeezed.
            const Rect tile{x, y, std::min(tileWidth, _width - x), std::min(tileHeight, _height - y)};
            const Rect source{0, 0, tile.width, tile.height};
            painter.drawRegion(*_texture, source.inflated(-inset, -inset), tile, _color, _smoothing);
        }
    }
}

void QuadBatch::add(Texture& texture, double x, double y, double scale, Color color, double alpha) {
    add(texture, {scale, 0, 0, scale, x, y}, color, alpha);
}

void QuadBatch::add(Texture& texture, const Matrix& placement, Color color, double alpha) {
    _quads.push_back({&texture, placement, color, alpha});
}

Rect QuadBatch::localBounds() const {
    // Starting from no box, not an empty one at the origin, keeps 0, 0 out of the bounds when the
    // quads lie elsewhere.
    std::optional<Rect> box;
    for (const Entry& quad : _quads) {
        const Rect placed =
            quad.placement.transformBounds({0, 0, quad.texture->frameWidth(), quad.texture->frameHeight()});
        box = box ? box->united(placed) : placed;
    }
    return box.value_or(Rect{});
}

void QuadBatch::render(Painter& painter) {
    const Painter::Scope scope(painter);
    if (_snapToPixels)
        painter.snapToPixels();
    for (const Entry& quad : _quads)
        painter.drawPlaced(*quad.texture, quad.placement, quad.color, quad.alpha, _smoothing);
}

} // namespace velmora
