#pragma once

#include "base/object.h"
#include "display/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace velmora {

class Bitmap;

enum class Smoothing : std::uint8_t { None, Bilinear };

/// A picture that can be drawn: a whole bitmap, or a region of another texture. Sizes are display units,
/// which are pixels divided by the scale. It needs no OpenGL: the renderer uploads it when first drawn.
class Texture : public Object {
public:
    /// The bitmap must not change afterwards.
    static Ref<Texture> fromBitmap(Ref<Bitmap> bitmap, double scale = 1);
    static Ref<Texture> fromColor(double width, double height, std::uint32_t argb);

    Texture(Ref<Bitmap> bitmap, double scale);
    Texture(Texture& parent, const Rect& region, const std::optional<Rect>& frame);

    /// A region of this texture. `frame` restores trimmed margins: its size is the untrimmed size and its
    /// x and y (zero or negative) are where the untrimmed picture starts, seen from the region.
    Ref<Texture> subTexture(const Rect& region, const std::optional<Rect>& frame = {});

    /// The size of the stored pixels, without the frame.
    double width() const { return _width; }
    double height() const { return _height; }
    const std::optional<Rect>& frame() const { return _frame; }
    double frameWidth() const { return _frame ? _frame->width : _width; }
    double frameHeight() const { return _frame ? _frame->height : _height; }
    /// Where the stored pixels lie inside the frame.
    Rect contentRect() const { return {_frame ? -_frame->x : 0, _frame ? -_frame->y : 0, _width, _height}; }
    double scale() const { return _scale; }

    /// The texture that owns the pixels (the atlas page), possibly this one.
    Texture& root() { return _root ? *_root : *this; }
    const Texture& root() const { return _root ? *_root : *this; }
    /// The root's pixels; null once it is disposed.
    const Bitmap* bitmap() const { return root()._bitmap.get(); }
    /// The region within the root, from 0 to 1.
    const Rect& uv() const { return _uv; }
    /// 0xAARRGGBB at a point of the frame; 0 in the trimmed margins.
    std::uint32_t pixelAt(Point point) const;
    /// The alpha of `pixelAt`, without bringing a packed page's pixels back into memory.
    std::uint8_t alphaAt(Point point) const;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    /// On a root, gives up the pixels: it and its regions draw nothing from then on. On a region, nothing.
    void dispose() override;
    bool isDisposed() const { return bitmap() == nullptr; }

private:
    /// Where a point of the frame lies in the root's bitmap; nothing in the trimmed margins.
    std::optional<std::pair<int, int>> bitmapPixel(Point point) const;

    Ref<Texture> _root;
    Ref<Bitmap> _bitmap;
    Rect _uv{0, 0, 1, 1};
    std::optional<Rect> _frame;
    double _width = 0;
    double _height = 0;
    double _scale = 1;
    std::string _name;
};

/// A texture whose middle band stretches along one axis. Across it, the ends keep their proportions.
struct Scale3Textures {
    Ref<Texture> texture;
    double firstRegionSize = 0;
    /// The band that stretches.
    double secondRegionSize = 0;
    Direction direction = Direction::Horizontal;
};

/// A texture whose corners keep their size while the cell `grid` stretches.
struct Scale9Textures {
    Ref<Texture> texture;
    Rect grid;
};

} // namespace velmora
