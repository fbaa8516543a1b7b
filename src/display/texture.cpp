/*
 * Builds pictures over a bitmap and maps points on them back to its pixels. A region, even one cut
 * from another region, refers straight to the root and keeps its place there as fractions of the
 * root's size. Pixel lookups go through the root, so disposing of it blanks its regions at once.
 */
#include "display/texture.h"

#include "display/bitmap.h"

#include <cmath>

namespace velmora {

Ref<Texture> Texture::fromBitmap(Ref<Bitmap> bitmap, double scale) {
    return make<Texture>(std::move(bitmap), scale);
}

Ref<Texture> Texture::fromColor(double width, double height, std::uint32_t argb) {
    return fromBitmap(make<Bitmap>(int(std::ceil(width)), int(std::ceil(height)), argb));
}

Texture::Texture(Ref<Bitmap> bitmap, double scale) : _bitmap(std::move(bitmap)), _scale(scale) {
    // Written as a negation so that NaN is refused as well.
    if (!_bitmap || !(scale > 0))
        throw GraphicsError("A texture needs a bitmap and a positive scale");
    _width = _bitmap->width() / scale;
    _height = _bitmap->height() / scale;
}

Texture::Texture(Texture& parent, const Rect& region, const std::optional<Rect>& frame)
    : _root(&parent.root()),
      _frame(frame),
      _width(region.width),
      _height(region.height),
      _scale(parent._scale) {
    // Region and root are both measured in display units, so x 50 in a root 200 wide adds 0.25 to
    // the parent's own offset. An empty root gives 0 instead of a division by zero.
    const double perUnitX = _root->_width > 0 ? 1 / _root->_width : 0;
    const double perUnitY = _root->_height > 0 ? 1 / _root->_height : 0;
    _uv = {parent._uv.x + region.x * perUnitX, parent._uv.y + region.y * perUnitY, region.width * perUnitX,
           region.height * perUnitY};
}

Ref<Texture> Texture::subTexture(const Rect& region, const std::optional<Rect>& frame) {
    return make<Texture>(*this, region, frame);
}

std::optional<std::pair<int, int>> Texture::bitmapPixel(Point point) const {
    const Bitmap* pixels = bitmap();
    const Rect content = contentRect();
    if (!pixels || !content.contains(point))
        return std::nullopt;
    // On a page 400 pixels wide, with uv x 0.25, scale 2 and a left margin of 5, point x 15 gives
    // 100 + 20 = 120.
    return std::pair{int(std::round(_uv.x * pixels->width()) + (point.x - content.x) * _scale),
                     int(std::round(_uv.y * pixels->height()) + (point.y - content.y) * _scale)};
}

std::uint32_t Texture::pixelAt(Point point) const {
    const auto at = bitmapPixel(point);
    return at ? bitmap()->pixel(at->first, at->second) : 0;
}

std::uint8_t Texture::alphaAt(Point point) const {
    const auto at = bitmapPixel(point);
    return at ? bitmap()->alpha(at->first, at->second) : 0;
}

void Texture::dispose() {
    _bitmap = nullptr;
}

} // namespace velmora
