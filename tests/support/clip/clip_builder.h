#pragma once

#include "clip/format/clip_document.h"
#include "clip/model/clip_asset.h"

namespace velmora::test {

/// A PNG file of one colour.
std::string solidPng(int width, int height, std::uint32_t argb);
/// A WAV file of silence.
std::string silentWave(int milliseconds);

/// Puts small clip files together. Each method that adds a clip gives its index.
struct ClipBuilder {
    using Placement = ClipDocument::Placement;
    using Children = std::vector<Placement>;

    ClipDocument document;

    /// A rectangle of one colour, on a page of its own. The box is in display units.
    std::uint32_t picture(std::string name, const Rect& box = {0, 0, 10, 10},
                          std::uint32_t argb = 0xFFFFFFFF);
    std::uint32_t slices(std::string name, const Rect& box, ClipGrid grid);
    std::uint32_t group(std::string name, Children children = {});
    std::uint32_t timeline(std::string name, std::vector<Children> entries);
    /// That many entries of one picture, whose x is the entry's index.
    std::uint32_t counter(std::string name, int length);
    std::uint32_t textField(std::string name);
    std::uint32_t marker(std::string className);
    std::uint32_t link(std::string linkSymbol);
    void soundAt(std::uint32_t clip, std::uint32_t entry, std::string name, int milliseconds = 100);

    /// Writes the file and reads it back.
    Ref<ClipAsset> load(std::string name = "test.rsx") const;
};

inline ClipBuilder::Placement placed(std::uint32_t clip, std::string name = {}, double x = 0, double y = 0) {
    return {.clip = clip, .name = std::move(name), .matrix = {.tx = x, .ty = y}};
}

} // namespace velmora::test
