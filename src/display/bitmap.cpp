#include "display/bitmap.h"

#include "base/logger.h"
#include "base/strings.h"
#include "display/sdl_surface.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

namespace velmora {
namespace {

constexpr int MAX_SIDE = 16384;
constexpr std::size_t BYTES_PER_PIXEL = 4;
/// The side of the tiles of a packed bitmap's alpha, and the marks of those that keep no bytes.
constexpr int ALPHA_TILE = 16;
constexpr std::uint32_t CLEAR_TILE = 0xFFFFFFFF;
constexpr std::uint32_t OPAQUE_TILE = 0xFFFFFFFE;
/// A tile whose bytes have yet to find their place.
constexpr std::uint32_t MIXED_TILE = 0xFFFFFFFD;

int tilesAcross(int pixels) {
    return (pixels + ALPHA_TILE - 1) / ALPHA_TILE;
}

/// How one tile of a picture's alpha looks, clear, opaque or mixed; its alpha goes into `to` as well, unless
/// that is null. Through raw pointers, since a touch may wait on this for a whole atlas in an unoptimised
/// build.
std::uint32_t readAlphaTile(const std::uint8_t* pixels, int pictureWidth, int pictureHeight, int column,
                            int row, std::uint8_t* to) {
    const int left = column * ALPHA_TILE, top = row * ALPHA_TILE;
    const int width = std::min(ALPHA_TILE, pictureWidth - left),
              height = std::min(ALPHA_TILE, pictureHeight - top);
    int clear = 0, opaque = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from =
            pixels + BYTES_PER_PIXEL * (std::size_t(top + y) * pictureWidth + left) + 3;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t alpha = from[BYTES_PER_PIXEL * x];
            clear += alpha == 0;
            opaque += alpha == 0xFF;
            if (to)
                to[y * ALPHA_TILE + x] = alpha;
        }
    }
    return clear == width * height ? CLEAR_TILE : opaque == width * height ? OPAQUE_TILE : MIXED_TILE;
}

struct PixelRange {
    int left, top, right, bottom;
};

PixelRange pixelsIn(const Rect& area, int width, int height) {
    const Rect inside = area.intersection({0, 0, double(width), double(height)});
    return {int(std::lround(inside.x)), int(std::lround(inside.y)), int(std::lround(inside.right())),
            int(std::lround(inside.bottom()))};
}

void checkSize(int width, int height) {
    if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE)
        throw GraphicsError(concat("A bitmap cannot be ", width, " by ", height, " pixels"));
}

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

/// What the chunks of a PNG, each its length, type, data and checksum, come to as far as they lie inside the
/// file: whether they reach its end chunk, and the bytes of compressed pixels among them.
struct PngChunks {
    bool ended = false;
    std::uint64_t pixelData = 0;
};

PngChunks chunksOf(std::span<const std::uint8_t> file) {
    constexpr std::size_t SIGNATURE = 8, FRAME = 12, TYPE_AT = 4;
    PngChunks chunks;
    for (std::size_t at = SIGNATURE; at + FRAME <= file.size();) {
        const std::size_t length = bigEndian(file, at, 4);
        if (length > file.size() - at - FRAME)
            break;
        if (std::memcmp(&file[at + TYPE_AT], "IEND", 4) == 0) {
            chunks.ended = true;
            break;
        }
        if (std::memcmp(&file[at + TYPE_AT], "IDAT", 4) == 0)
            chunks.pixelData += length;
        at += FRAME + length;
    }
    return chunks;
}

/// Whether the chunks reach the end chunk inside the file. The decoder takes reading past the end for reading
/// the same bytes, so it would read a chunk that claims more bytes than the file holds for ever.
bool endsItsChunks(std::span<const std::uint8_t> file) {
    return chunksOf(file).ended;
}

/// The width and height in a PNG's header, or in the frame header that comes before a JPEG's pixels, which
/// the decoders would make room for before they read a pixel.
std::optional<std::pair<int, int>> claimedSize(std::span<const std::uint8_t> file, bool isPng) {
    constexpr std::size_t PNG_WIDTH_AT = 16;
    if (isPng) {
        if (file.size() < PNG_WIDTH_AT + 8)
            return std::nullopt;
        return std::pair(int(bigEndian(file, PNG_WIDTH_AT, 4)), int(bigEndian(file, PNG_WIDTH_AT + 4, 4)));
    }
    // After the start of image, segments of a marker and a length, the length counting itself; the decoder
    // skips any other bytes between them.
    constexpr std::uint8_t START_OF_SCAN = 0xDA;
    for (std::size_t at = 2; at + 9 <= file.size();) {
        const std::uint8_t marker = file[at + 1];
        if (file[at] != 0xFF || marker == 0xFF) {
            ++at;
            continue;
        }
        // Every start of frame, but not the tables and the reserved marker that share its range.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return std::pair(int(bigEndian(file, at + 7, 2)), int(bigEndian(file, at + 5, 2)));
        if (marker == START_OF_SCAN)
            break;
        at += 2 + bigEndian(file, at + 2, 2);
    }
    return std::nullopt;
}

/// Whether the compressed pixels could unpack to as many pixels as the header claims. Deflate packs at most
/// 1032 bytes into one, so a file with fewer is damaged whatever it holds; refused, its rows are never made,
/// which for a forged header of a few bytes would be hundreds of megabytes.
bool holdsItsPixels(std::span<const std::uint8_t> file) {
    constexpr std::size_t DEPTH_AT = 24, COLOUR_AT = 25;
    constexpr std::uint64_t MOST_PACKED = 1032;
    if (file.size() <= COLOUR_AT)
        return true;
    // Channels by colour type: grey, -, colour, palette, grey and alpha, -, colour and alpha; one for the
    // others, which the decoder refuses.
    constexpr std::uint8_t CHANNELS[] = {1, 1, 3, 1, 2, 1, 4};
    const std::uint8_t colour = file[COLOUR_AT];
    const std::uint64_t bits = file[DEPTH_AT] * (colour < std::size(CHANNELS) ? CHANNELS[colour] : 1);
    const auto [width, height] = *claimedSize(file, true);
    const std::uint64_t pixelBytes = std::uint64_t(std::uint32_t(width)) * std::uint32_t(height) * bits / 8;
    return chunksOf(file).pixelData * MOST_PACKED >= pixelBytes;
}

void checkPixelData(std::span<const std::uint8_t> file) {
    if (!holdsItsPixels(file))
        throw GraphicsError("Cannot decode the image: it holds too few pixels for its size");
}

using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

Stream streamOver(std::span<const std::uint8_t> file) {
    Stream stream(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), SDL_RWclose);
    if (!stream)
        throw GraphicsError("Cannot decode the image: the file is empty");
    return stream;
}

/// Whether the file is a PNG rather than a JPEG, once it is plain that the decoders can read it safely.
/// Downloaded files reach only these two decoders, not every format that SDL knows.
bool checkedIsPng(std::span<const std::uint8_t> file) {
    const Stream stream = streamOver(file);
    const bool isPng = IMG_isPNG(stream.get());
    if (!isPng && !IMG_isJPG(stream.get()))
        throw GraphicsError("Cannot decode the image: it is neither PNG nor JPEG");
    if (isPng && !endsItsChunks(file))
        throw GraphicsError("Cannot decode the image: it is cut short, or a chunk runs past its end");
    if (const auto size = claimedSize(file, isPng))
        checkSize(size->first, size->second);
    if (isPng)
        checkPixelData(file);
    return isPng;
}

SurfacePtr loadSurface(std::span<const std::uint8_t> file, bool isPng) {
    const Stream stream = streamOver(file);
    SurfacePtr surface(isPng ? IMG_LoadPNG_RW(stream.get()) : IMG_LoadJPG_RW(stream.get()));
    if (!surface)
        throw GraphicsError(concat("Cannot decode the image: ", IMG_GetError()));
    return surface;
}

/// A PNG being read from memory, and the first error that its reader met.
struct PngReading {
    std::span<const std::uint8_t> file;
    std::size_t at = 0;
    std::string error;
};

void readPngBytes(png_structp png, png_bytep to, png_size_t count) {
    auto& reading = *static_cast<PngReading*>(png_get_io_ptr(png));
    if (count > reading.file.size() - reading.at)
        png_error(png, "the file is cut short");
    std::memcpy(to, reading.file.data() + reading.at, count);
    reading.at += count;
}

void failPng(png_structp png, png_const_charp message) {
    auto& reading = *static_cast<PngReading*>(png_get_error_ptr(png));
    if (reading.error.empty())
        reading.error = message;
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

/// Rows of red, green, blue and alpha in bytes, whatever the file holds, as the SDL reader and its conversion
/// make them: no gamma, 16 bits cut to 8, the transparent colour of a file without alpha made clear.
void expandToRgba(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
}

/// Reads the rows straight into the pixels: the SDL reader clears a surface of its own first, which then has
/// to be copied, and an atlas page is megabytes. Nothing here may need a destructor, since an error of the
/// reader jumps back to `setjmp`. False for an interlaced file, which is left to the SDL reader.
bool readPngRows(png_structp png, png_infop info, std::vector<std::uint8_t>& pixels, int& width,
                 int& height) {
    if (setjmp(png_jmpbuf(png)))
        return true;
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    expandToRgba(png, info);
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    const std::size_t rowBytes = BYTES_PER_PIXEL * std::size_t(width);
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "its pixels cannot be read as red, green, blue and alpha");
    pixels.reserve(rowBytes * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        pixels.resize(pixels.size() + rowBytes);
        png_read_row(png, pixels.data() + pixels.size() - rowBytes, nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

/// Whether zlib sums the pixels that it unpacks to check them against the file's own sum. The chunks'
/// checksums are read either way; they cover the compressed bytes, which are far fewer.
enum class PixelSum { Checked, Skipped };

/// Reads the pixels of a PNG whose chunks and size have been checked; false if it is interlaced.
bool decodePng(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& pixels, int& width, int& height,
               PixelSum sum = PixelSum::Checked) {
    PngReading reading{file};
    struct Reader {
        png_structp png;
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
    } reader{png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, failPng, ignorePngWarning)};
    if (!reader.info)
        throw GraphicsError("Cannot decode the image: out of memory");
    png_set_read_fn(reader.png, &reading, readPngBytes);
    if (sum == PixelSum::Skipped)
        png_set_option(reader.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    const bool read = readPngRows(reader.png, reader.info, pixels, width, height);
    if (!reading.error.empty())
        throw GraphicsError(concat("Cannot decode the image: ", reading.error));
    return read;
}

std::span<const std::uint8_t> bytesOf(const std::string& file) {
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

/// Reads the file of a packed bitmap, touching nothing that another thread may use; false if it is
/// interlaced. Its bytes have been checked as a whole, as a clip file's checksum checks its pages, so zlib
/// does not sum a page's megabytes of pixels again: that was a sixth of the time of unpacking it.
bool unpackChecked(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& pixels) {
    int width = 0;
    int height = 0;
    return checkedIsPng(file) && decodePng(file, pixels, width, height, PixelSum::Skipped);
}

} // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

Bitmap::Bitmap(int width, int height, std::uint32_t fillArgb) : _width(width), _height(height) {
    checkSize(width, height);
    _bytes.resize(BYTES_PER_PIXEL * width * height);
    if (fillArgb != 0)
        fillRect({0, 0, double(width), double(height)}, fillArgb);
}

Ref<Bitmap> Bitmap::decode(std::span<const std::uint8_t> file) {
    const bool isPng = checkedIsPng(file);
    auto bitmap = make<Bitmap>(0, 0);
    if (isPng && decodePng(file, bitmap->_bytes, bitmap->_width, bitmap->_height))
        return bitmap;
    SurfacePtr surface = loadSurface(file, isPng);
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32)
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface)
        throw GraphicsError(concat("Cannot convert the image: ", SDL_GetError()));

    checkSize(surface->w, surface->h);
    bitmap->_width = surface->w;
    bitmap->_height = surface->h;
    // Row by row into a buffer that is never cleared first: an atlas page is megabytes.
    const std::size_t rowBytes = BYTES_PER_PIXEL * surface->w;
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    bitmap->_bytes.reserve(rowBytes * surface->h);
    for (std::size_t y = 0; y < std::size_t(surface->h); ++y) {
        const std::uint8_t* row = pixels + y * surface->pitch;
        bitmap->_bytes.insert(bitmap->_bytes.end(), row, row + rowBytes);
    }
    return bitmap;
}

Ref<Bitmap> Bitmap::decodeLater(std::span<const std::uint8_t> file) {
    return decodeLater(std::make_shared<const std::string>(file.begin(), file.end()));
}

Ref<Bitmap> Bitmap::decodeLater(std::shared_ptr<const std::string> file) {
    // Every PNG starts this way, and goes on with its width and height.
    constexpr std::uint8_t START[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    const std::span<const std::uint8_t> bytes = bytesOf(*file);
    if (bytes.size() < sizeof START + 8 || std::memcmp(bytes.data(), START, sizeof START) != 0)
        return decode(bytes);
    auto bitmap = make<Bitmap>(0, 0);
    std::tie(bitmap->_width, bitmap->_height) = *claimedSize(bytes, true);
    checkSize(bitmap->_width, bitmap->_height);
    checkPixelData(bytes);
    bitmap->_packed = std::move(file);
    return bitmap;
}

void Bitmap::unpack() const {
    try {
        if (!unpackChecked(bytesOf(*_packed), _bytes))
            _bytes = std::move(decode(bytesOf(*_packed))->_bytes);
    } catch (const GraphicsError& error) {
        Logger("display::Bitmap").error(error.what());
        // The rows read before the damage are not shown either.
        _bytes.clear();
    }
    _bytes.resize(BYTES_PER_PIXEL * _width * _height);
}

void Bitmap::repack() const {
    if (_packed)
        _bytes = std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> Bitmap::takePixels() const {
    if (!_packed)
        return _bytes;
    unpacked();
    return std::exchange(_bytes, {});
}

std::vector<std::vector<std::uint8_t>> Bitmap::takePixels(std::span<const Bitmap* const> bitmaps,
                                                          const Prepare& prepare) {
    std::vector<std::vector<std::uint8_t>> pixels(bitmaps.size());
    std::vector<std::size_t> packed;
    for (std::size_t at = 0; at < bitmaps.size(); ++at) {
        const Bitmap& bitmap = *bitmaps[at];
        if (!bitmap.isPacked())
            continue;
        // Taken here, so that a thread that lives for one call leaves no heap of its own holding pixels.
        pixels[at].reserve(BYTES_PER_PIXEL * bitmap._width * bitmap._height);
        packed.push_back(at);
    }
    // A file that another thread could not read is read again on this one, as `takePixels` reads it: that
    // logs a damaged file and leaves its pixels clear, and the SDL reader reads an interlaced one.
    std::vector<char> ready(bitmaps.size(), false);
    const auto unpack = [&](std::size_t at) {
        try {
            const Bitmap& bitmap = *bitmaps[at];
            if (!unpackChecked(bytesOf(*bitmap._packed), pixels[at]))
                return;
            pixels[at].resize(BYTES_PER_PIXEL * bitmap._width * bitmap._height);
            prepare(at, pixels[at]);
            ready[at] = true;
        } catch (...) {
            pixels[at].clear();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(packed.size());
        for (std::size_t next = 1; next < packed.size(); ++next) {
            try {
                threads.emplace_back(unpack, packed[next]);
            } catch (const std::system_error&) {
                unpack(packed[next]);
            }
        }
        if (!packed.empty())
            unpack(packed.front());
    }
    for (std::size_t at = 0; at < bitmaps.size(); ++at) {
        if (ready[at])
            continue;
        pixels[at] = bitmaps[at]->takePixels();
        prepare(at, pixels[at]);
    }
    return pixels;
}

std::vector<std::uint8_t>& Bitmap::writable() {
    unpacked();
    _packed.reset();
    _alphaTiles = {};
    _alpha = {};
    return _bytes;
}

static SurfacePtr surfaceOver(const Bitmap& bitmap) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(bitmap.bytes().data()), bitmap.width(), bitmap.height(), 32,
        bitmap.width() * int(BYTES_PER_PIXEL), SDL_PIXELFORMAT_RGBA32));
}

void Bitmap::savePng(const std::string& path) const {
    // For speed rather than size, as the tests write a picture of every window: the same pixels in 20 ms for
    // a screen, where the default compression took 85 ms, in a file up to twice as large.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(_width);
    image.height = png_uint_32(_height);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes().data(), 0, nullptr))
        throw GraphicsError(concat("Cannot write ", path, ": ", image.message));
}

std::string Bitmap::toJpeg(int quality) const {
    constexpr std::size_t ROOM_FOR_HEADERS = 2048;
    std::string file(bytes().size() + ROOM_FOR_HEADERS, '\0');
    const SurfacePtr surface = surfaceOver(*this);
    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> stream(
        SDL_RWFromMem(file.data(), int(file.size())), SDL_RWclose);
    if (!surface || !stream || IMG_SaveJPG_RW(surface.get(), stream.get(), 0, quality) != 0)
        throw GraphicsError(concat("Cannot make a JPEG: ", SDL_GetError()));
    file.resize(SDL_RWtell(stream.get()));
    return file;
}

std::uint32_t Bitmap::pixel(int x, int y) const {
    if (!contains(x, y))
        return 0;
    const std::uint8_t* p = &unpacked()[BYTES_PER_PIXEL * (std::size_t(y) * _width + x)];
    return std::uint32_t(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
}

std::uint8_t Bitmap::alpha(int x, int y) const {
    if (!contains(x, y))
        return 0;
    if (!_packed)
        return _bytes[BYTES_PER_PIXEL * (std::size_t(y) * _width + x) + 3];
    if (_alphaTiles.empty())
        keepAlpha();
    const std::uint32_t tile =
        _alphaTiles[std::size_t(y / ALPHA_TILE) * tilesAcross(_width) + x / ALPHA_TILE];
    if (tile == CLEAR_TILE || tile == OPAQUE_TILE)
        return tile == OPAQUE_TILE ? 0xFF : 0;
    return _alpha[tile + std::size_t(y % ALPHA_TILE) * ALPHA_TILE + x % ALPHA_TILE];
}

void Bitmap::keepAlpha() const {
    const bool wasPacked = _bytes.empty();
    const std::uint8_t* pixels = unpacked().data();
    const int across = tilesAcross(_width), down = tilesAcross(_height);
    const auto readTile = [&](int column, int row, std::uint8_t* to) {
        return readAlphaTile(pixels, _width, _height, column, row, to);
    };

    // The tiles are sorted first, so that the bytes are allocated once.
    _alphaTiles.resize(std::size_t(across) * down);
    std::size_t mixed = 0;
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column)
            mixed += (_alphaTiles[std::size_t(row) * across + column] = readTile(column, row, nullptr)) ==
                     MIXED_TILE;
    _alpha.assign(mixed * ALPHA_TILE * ALPHA_TILE, 0);
    std::uint32_t next = 0;
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            std::uint32_t& tile = _alphaTiles[std::size_t(row) * across + column];
            if (tile != MIXED_TILE)
                continue;
            tile = next;
            readTile(column, row, &_alpha[next]);
            next += ALPHA_TILE * ALPHA_TILE;
        }
    }
    if (wasPacked)
        repack();
}

void Bitmap::setPixel(int x, int y, std::uint32_t argb) {
    if (!contains(x, y))
        return;
    std::uint8_t* p = &writable()[BYTES_PER_PIXEL * (std::size_t(y) * _width + x)];
    p[0] = std::uint8_t(argb >> 16);
    p[1] = std::uint8_t(argb >> 8);
    p[2] = std::uint8_t(argb);
    p[3] = std::uint8_t(argb >> 24);
}

void Bitmap::fillRect(const Rect& area, std::uint32_t argb) {
    const PixelRange range = pixelsIn(area, _width, _height);
    for (int y = range.top; y < range.bottom; ++y)
        for (int x = range.left; x < range.right; ++x)
            setPixel(x, y, argb);
}

void Bitmap::copyPixels(const Bitmap& source, const Rect& area, Point destination) {
    const PixelRange range = pixelsIn(area, source._width, source._height);
    const int dx = int(std::lround(destination.x - area.x));
    const int dy = int(std::lround(destination.y - area.y));
    // Rows at a time, within both bitmaps.
    const int left = std::max(range.left, -dx), right = std::min(range.right, _width - dx);
    const int top = std::max(range.top, -dy), bottom = std::min(range.bottom, _height - dy);
    if (left >= right || top >= bottom)
        return;
    // Within one bitmap, from the pixels as they were.
    const std::vector<std::uint8_t> own = &source == this ? unpacked() : std::vector<std::uint8_t>();
    const std::uint8_t* from = (&source == this ? own : source.unpacked()).data();
    std::uint8_t* to = writable().data();
    for (int y = top; y < bottom; ++y)
        std::memcpy(to + BYTES_PER_PIXEL * (std::size_t(y + dy) * _width + left + dx),
                    from + BYTES_PER_PIXEL * (std::size_t(y) * source._width + left),
                    BYTES_PER_PIXEL * std::size_t(right - left));
}

} // namespace velmora
