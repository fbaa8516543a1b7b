#include "display/bitmap.h"

#include "base/codecs.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

namespace velmora::test {
namespace {

/// A kind of PNG file, as its header names it.
struct PngKind {
    const char* name;
    int colorType;
    int bitDepth;
    int interlace = PNG_INTERLACE_NONE;
    /// A transparent colour, or the alpha of the first palette entries.
    bool transparent = false;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto& file = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    file.insert(file.end(), data, data + length);
}

/// A picture of the kind whose bytes run through every value below a black first row, with a palette of
/// sixteen colours.
std::vector<std::uint8_t> pngOfKind(const PngKind& kind, int width, int height) {
    std::vector<std::uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), kind.bitDepth, kind.colorType,
                 kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({png_byte(i * 16), png_byte(255 - i * 9), png_byte(i * 5)});
    const std::vector<png_byte> paletteAlpha = {0, 40, 128, 255, 7};
    // The colour of the first row, which is black.
    png_color_16 key{};
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (kind.transparent)
        png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), &key);
    png_write_info(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows{std::size_t(height), std::vector<png_byte>(rowBytes)};
    for (std::size_t y = 1; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rowBytes; ++x)
            rows[y][x] = png_byte(x * 37 + y * 11);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

/// The pixels as the SDL reader makes them, converted as its surfaces are.
std::vector<std::uint8_t> sdlPixels(const std::vector<std::uint8_t>& file) {
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), int(file.size()));
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> read(IMG_LoadPNG_RW(stream),
                                                                        SDL_FreeSurface);
    SDL_RWclose(stream);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        pixels.insert(pixels.end(), row, row + 4 * rgba->w);
    }
    return pixels;
}

TEST(Bitmap, EveryKindOfPngReadsAsTheSdlReaderMakesIt) {
    const PngKind kinds[] = {
        {"grey of 1 bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey of 16 bits", PNG_COLOR_TYPE_GRAY, 16},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"colour", PNG_COLOR_TYPE_RGB, 8},
        {"colour with a transparent colour", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, true},
        {"colour of 16 bits with a transparent colour", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, true},
        {"colour and alpha", PNG_COLOR_TYPE_RGBA, 8},
        {"colour and alpha of 16 bits", PNG_COLOR_TYPE_RGBA, 16},
        {"interlaced", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7},
        {"palette of 4 bits", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette with alpha", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, true},
    };
    for (const PngKind& kind : kinds) {
        // Rows that end in the middle of a byte, too.
        const std::vector<std::uint8_t> file = pngOfKind(kind, 13, 7);
        const Ref<Bitmap> bitmap = Bitmap::decode(file);
        EXPECT_EQ(bitmap->width(), 13) << kind.name;
        EXPECT_EQ(bitmap->height(), 7) << kind.name;
        const std::span<const std::uint8_t> bytes = std::as_const(*bitmap).bytes();
        EXPECT_EQ(std::vector(bytes.begin(), bytes.end()), sdlPixels(file)) << kind.name;
    }

    // Where the SDL reader gave colours of its own to the other shades.
    const Ref<Bitmap> grey = Bitmap::decode(pngOfKind(
        {"grey with a transparent shade", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, true}, 13, 7));
    EXPECT_EQ(grey->pixel(0, 0), 0u);
    EXPECT_EQ(grey->pixel(0, 1), 0xFF0B0B0B);
    EXPECT_EQ(grey->pixel(1, 1), 0xFF303030);
}

TEST(Bitmap, APngWhoseDataIsDamagedIsAnError) {
    std::vector<std::uint8_t> file = pngOfKind({"colour and alpha", PNG_COLOR_TYPE_RGBA, 8}, 13, 7);
    // A byte of the compressed pixels, so that the chunk's checksum no longer holds.
    file[file.size() - 20] ^= 0xFF;
    EXPECT_THROW(Bitmap::decode(file), GraphicsError);
    // Nor does a packed picture stop the game: it is transparent.
    const Ref<Bitmap> packed = Bitmap::decodeLater(file);
    EXPECT_EQ(packed->pixel(3, 3), 0u);
}

/// A clear picture packed as tightly as the writer can, which is as few bytes a pixel as any real one takes.
std::vector<std::uint8_t> clearPng(int width, int height) {
    std::vector<std::uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, appendBytes, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::vector<png_byte> row(png_get_rowbytes(png, info));
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

TEST(Bitmap, APngTooShortForThePixelsItClaimsIsRefusedBeforeTheyAreMade) {
    std::vector<std::uint8_t> file = clearPng(1024, 1024);
    EXPECT_EQ(Bitmap::decode(file)->height(), 1024);
    EXPECT_EQ(Bitmap::decodeLater(file)->pixel(1023, 1023), 0u);
    // The same data under a header that claims sixteen times the rows, its checksum put right.
    constexpr std::size_t HEIGHT_AT = 20, HEADER_AT = 12, HEADER = 17;
    file[HEIGHT_AT + 2] = 0x40;
    const std::uint32_t checksum = crc32Of(ByteView(reinterpret_cast<const char*>(&file[HEADER_AT]), HEADER));
    for (std::size_t i = 0; i < 4; ++i)
        file[HEADER_AT + HEADER + i] = std::uint8_t(checksum >> 8 * (3 - i));
    EXPECT_THROW(Bitmap::decode(file), GraphicsError);
    EXPECT_THROW(Bitmap::decodeLater(file), GraphicsError);
    // A forged header of a few bytes, with no pixels at all.
    const std::vector<std::uint8_t> forged(file.begin(), file.begin() + HEADER_AT + HEADER + 4);
    EXPECT_THROW(Bitmap::decodeLater(forged), GraphicsError);
}

TEST(Bitmap, PixelsTakenSideBySideAreThoseTakenOneByOne) {
    // Each of its own width, so that no two have the same pixels.
    const auto file = [](int width, int interlace = PNG_INTERLACE_NONE) {
        return pngOfKind({"colour and alpha", PNG_COLOR_TYPE_RGBA, 8, interlace}, width, 7);
    };
    std::vector<std::uint8_t> damaged = file(15);
    damaged[damaged.size() - 20] ^= 0xFF;
    // The first packed file is read on this thread and the others on threads of their own; the interlaced one
    // is read again by the SDL reader, the damaged one is left clear, and one is unpacked already.
    const std::vector<Ref<Bitmap>> bitmaps = {
        Bitmap::decodeLater(file(13)), Bitmap::decodeLater(file(14, PNG_INTERLACE_ADAM7)),
        Bitmap::decodeLater(damaged), Bitmap::decode(file(16)), Bitmap::decodeLater(file(17))};
    std::vector<const Bitmap*> list;
    for (const Ref<Bitmap>& bitmap : bitmaps)
        list.push_back(bitmap.get());

    std::vector<int> prepared(list.size());
    const auto taken = Bitmap::takePixels(list, [&](std::size_t at, std::vector<std::uint8_t>& pixels) {
        ++prepared[at];
        pixels.push_back(std::uint8_t(at));
    });

    ASSERT_EQ(taken.size(), list.size());
    for (std::size_t at = 0; at < list.size(); ++at) {
        std::vector<std::uint8_t> alone = list[at]->takePixels();
        alone.push_back(std::uint8_t(at));
        EXPECT_EQ(taken[at], alone) << at;
        EXPECT_EQ(prepared[at], 1) << at;
    }
}

} // namespace
} // namespace velmora::test
