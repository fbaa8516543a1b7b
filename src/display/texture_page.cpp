/*
 * Packs the distinct, usable pictures it is given onto one new bitmap. They are gathered into
 * places in the caller's order, shelves assign the positions, the pixels are copied, and each
 * placed picture becomes a region of a new root texture. A picture's index in the list of places
 * ties these steps together and finally leads each copy back to the caller's slots.
 */
#include "display/texture_page.h"

#include "display/bitmap.h"
#include "display/texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

namespace velmora {
namespace {

/// Transparent pixels around each copy, so that smoothing samples what it did on the picture's own page.
constexpr int GAP = 2;

struct Place {
    const Texture* picture;
    /// The stored pixels on the picture's own page.
    Rect source;
    std::optional<Point> at;
};

// A texture keeps its size divided by the scale, so 7 pixels at scale 3 are stored as about 2.333;
// multiplying back and rounding restores the whole 7.
Rect pixelsOf(const Texture& picture) {
    const Bitmap& page = *picture.bitmap();
    return {std::round(picture.uv().x * page.width()), std::round(picture.uv().y * page.height()),
            std::round(picture.width() * picture.scale()), std::round(picture.height() * picture.scale())};
}

/// Shelves from the top, the tallest pictures first; gives the page's size.
std::pair<int, int> arrange(std::vector<Place>& places, int side) {
    struct Shelf {
        int y, height, used;
    };
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    // Only the indices are sorted, since the caller finds places by their position in the list.
    std::ranges::stable_sort(order, std::greater(), [&](std::size_t i) { return places[i].source.height; });

    std::vector<Shelf> shelves;
    int width = 0, height = 0;
    for (const std::size_t i : order) {
        const int needX = int(places[i].source.width) + 2 * GAP,
                  needY = int(places[i].source.height) + 2 * GAP;
        // For a side of 100, pictures of 40x30 and 50x20 need 44x34 and 54x24 with their gaps.
        // Both fit on the first shelf, since 44 + 54 = 98, and the page becomes 98x34.
        auto shelf = std::ranges::find_if(
            shelves, [&](const Shelf& s) { return s.used + needX <= side && needY <= s.height; });
        if (shelf == shelves.end()) {
            if (needX > side || height + needY > side)
                continue;
            shelf = shelves.insert(shelves.end(), {height, needY, 0});
            height += needY;
        }
        places[i].at = Point{double(shelf->used + GAP), double(shelf->y + GAP)};
        shelf->used += needX;
        width = std::max(width, shelf->used);
    }
    return {width, height};
}

/// The copy of a placed picture on the new page: its frame, given in the picture's own units, in the page's.
Ref<Texture> copyOf(Texture& root, const Place& place, double scale) {
    // A frame 50 wide at scale 2 covers 100 pixels, so on a page of scale 1 it becomes 100 wide.
    const double units = place.picture->scale() / scale;
    std::optional<Rect> frame = place.picture->frame();
    if (frame)
        frame = Rect{frame->x * units, frame->y * units, frame->width * units, frame->height * units};
    return root.subTexture(
        {place.at->x / scale, place.at->y / scale, place.source.width / scale, place.source.height / scale},
        frame);
}

} // namespace

std::vector<Ref<Texture>> copyOntoOnePage(std::span<const Texture* const> pictures, int side) {
    std::vector<Place> places;
    std::map<const Texture*, std::size_t> placeOf;
    // The null and disposed checks come first because try_emplace records the picture; its
    // `second` is true only for one not seen before.
    for (const Texture* picture : pictures)
        if (picture && !picture->isDisposed() && placeOf.try_emplace(picture, places.size()).second)
            places.push_back({picture, pixelsOf(*picture), std::nullopt});

    std::vector<Ref<Texture>> copies(pictures.size());
    const auto [width, height] = arrange(places, side);
    // A placed picture takes up at least its gaps, so a width of 0 means that none was placed.
    // Returning here also keeps front() below from reading an empty list.
    if (width == 0)
        return copies;

    const auto page = make<Bitmap>(width, height);
    for (const Place& place : places) {
        if (place.at)
            page->copyPixels(*place.picture->bitmap(), place.source, *place.at);
    }
    // The pages read from need not stay unpacked for this.
    for (const Place& place : places)
        place.picture->bitmap()->repack();

    const double scale = places.front().picture->scale();
    const Ref<Texture> root = Texture::fromBitmap(page, scale);
    std::vector<Ref<Texture>> made(places.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].at)
            made[i] = copyOf(*root, places[i], scale);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (const auto found = placeOf.find(pictures[i]); found != placeOf.end())
            copies[i] = made[found->second];
    return copies;
}

} // namespace velmora
