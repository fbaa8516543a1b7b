#pragma once

#include "base/object.h"
#include "display/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

/// A picture or a font could not be read or written.
class GraphicsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Pixels in main memory: rows from the top, bytes red, green, blue, alpha, not premultiplied.
class Bitmap : public Object {
public:
    /// Throws GraphicsError for a negative or absurd size.
    Bitmap(int width, int height, std::uint32_t fillArgb = 0);

    /// Reads PNG or JPEG. Throws GraphicsError.
    static Ref<Bitmap> decode(std::span<const std::uint8_t> file);
    /// The same, but a PNG's pixels are unpacked only when they are first needed. If that fails, it is logged
    /// and they are transparent. For a file whose bytes have been checked, as a clip file's pages have:
    /// zlib's sum of the unpacked pixels is not read.
    static Ref<Bitmap> decodeLater(std::span<const std::uint8_t> file);
    /// The same, sharing the file with whoever else keeps it rather than copying it.
    static Ref<Bitmap> decodeLater(std::shared_ptr<const std::string> file);
    /// Throws GraphicsError.
    void savePng(const std::string& path) const;
    /// The bytes of a JPEG file, which has no alpha. Throws GraphicsError.
    std::string toJpeg(int quality) const;

    int width() const { return _width; }
    int height() const { return _height; }
    std::span<std::uint8_t> bytes() { return writable(); }
    std::span<const std::uint8_t> bytes() const { return unpacked(); }

    /// Whether the pixels are held only in the file of `decodeLater`, to be unpacked when they are needed.
    bool isPacked() const { return _packed && _bytes.empty(); }
    /// Frees the pixels of a `decodeLater` bitmap that was never changed, until they are needed again.
    void repack() const;
    /// The pixels, for the caller to keep. A `decodeLater` bitmap that was never changed hands over its own
    /// rather than a copy, and is left packed.
    std::vector<std::uint8_t> takePixels() const;
    /// What `prepare` does to each bitmap's pixels, given the bitmap's place in the list.
    using Prepare = std::function<void(std::size_t, std::vector<std::uint8_t>&)>;
    /// As `takePixels` for each, but the packed files are unpacked side by side, on a thread for each but the
    /// first. `prepare` runs on the thread that unpacked the pixels, so it may touch only them and what is
    /// its own for that place. Nothing else may use the bitmaps meanwhile.
    static std::vector<std::vector<std::uint8_t>> takePixels(std::span<const Bitmap* const> bitmaps,
                                                             const Prepare& prepare);

    /// 0xAARRGGBB; 0 outside the bitmap.
    std::uint32_t pixel(int x, int y) const;
    /// The alpha of a pixel; 0 outside the bitmap. A `decodeLater` bitmap keeps only its alpha channel for
    /// this, and of that only the tiles that are neither clear nor opaque, so that hit tests do not hold a
    /// whole page in memory.
    std::uint8_t alpha(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);
    void fillRect(const Rect& area, std::uint32_t argb);
    /// Replaces pixels, alpha included; what lies outside either bitmap is skipped.
    void copyPixels(const Bitmap& source, const Rect& area, Point destination = {});

private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    std::vector<std::uint8_t>& unpacked() const {
        if (_bytes.empty() && _packed)
            unpack();
        return _bytes;
    }
    void unpack() const;
    std::vector<std::uint8_t>& writable();

    int _width;
    int _height;
    mutable std::vector<std::uint8_t> _bytes;
    /// Builds `_alphaTiles` from the pixels, which it leaves packed.
    void keepAlpha() const;

    /// The file of `decodeLater`, while the pixels are the same as its.
    std::shared_ptr<const std::string> _packed;
    /// The alpha channel of a packed bitmap, once `alpha` has been asked, in square tiles: each is clear,
    /// opaque or the place of its bytes in `_alpha`. An atlas page is mostly empty space and solid pictures.
    mutable std::vector<std::uint32_t> _alphaTiles;
    mutable std::vector<std::uint8_t> _alpha;
};

} // namespace velmora
