#pragma once

#include "packer/element.h"

#include <cstdint>
#include <vector>

namespace velmora::packer {

/// A picture in memory: premultiplied 0xAARRGGBB, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> data;

    Pixels(int width, int height) : width(width), height(height), data(size_t(width) * height) {}

    /// Copies a picture in and repeats its edge once around it, so that filtering finds no foreign pixel.
    void paste(const Pixels& picture, int x, int y);

    Bytes toPng() const;
    static Pixels fromPng(ByteView png);
};

/// Places rectangles on pages, in shelves.
struct AtlasLayout {
    struct Size {
        int width, height;
    };
    struct Place {
        int page, x, y;
    };

    std::vector<Size> pages;
    /// In the order of the sizes given.
    std::vector<Place> places;

    AtlasLayout(const std::vector<Size>& sizes, int pageWidth, int mostPageHeight);
};

/// Draws the SVG elements and pictograms of a `<picture>`, with the shared `<defs>`, at some pixels a unit.
Pixels drawPicture(const Element& picture, const std::string& sharedDefs, double scale);

/// A bitmap font made from an installed one, as a `<font>` element asks.
struct FontSheet {
    Bytes png;
    /// BMFont XML.
    std::string description;
};
FontSheet drawFont(const Element& font);

} // namespace velmora::packer
