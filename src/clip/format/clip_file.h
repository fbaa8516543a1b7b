#pragma once

#include "clip/format/chunks.h"
#include "clip/format/clip_document.h"

#include <cstddef>
#include <string_view>

// The layout of a packed clip file. `n` is an unsigned LEB128 number, `z` a zigzag one, `text` an n and
// that many bytes, `list` an n and that many records. Floats are big-endian; a box is four f32.
//
//   file      "VRSX", u8 format, f64 date, f64 version, f64 invertedResolution, list of image,
//             list of frame, list of node, list of clip, list of chunk, u32 CRC-32 of all before it
//   image     text name, text PNG
//   frame     n image, box area, u8 trimmed, [box trim], z doubleOffsetX, z doubleOffsetY
//   node      n clip, n layer, u8 flags, f32 tx, f32 ty, [f32 a b c d], [text name], [text blend mode],
//             then by colour mode: nothing, f32 alpha, u32 multiplier or twenty f32
//   clip      text className, text linkSymbol, u8 marker, box bounds, f32 invertedResolution, list of entry
//   entry     u8 kind; then nothing (as the entry before), n frame, or a list of n node
//   chunk     text type, text body; a reader skips the types that it does not know

namespace velmora {

/// A clip file as it is stored, parsed and checked: every index is in range and every clip can be drawn.
struct ClipFile {
    static constexpr std::string_view MAGIC = "VRSX";
    static constexpr std::uint8_t FORMAT = 1;

    static constexpr std::size_t MAX_CLIPS = 0xFFFF; ///< Chunks name a clip in 16 bits.
    static constexpr std::uint32_t MAX_LAYERS = 4096;
    static constexpr std::uint32_t MAX_IMAGE_SIDE = 8192;
    static constexpr std::size_t MAX_DEPTH = 48;
    /// Clips that share children multiply, so that a small file could ask for a vast display tree.
    static constexpr std::size_t MAX_TREE_SIZE = 50'000;

    enum NodeFlag : std::uint8_t { COLOR_MODE_MASK = 3, TRANSFORMED = 4, NAMED = 8, BLENDED = 16 };
    enum class EntryKind : std::uint8_t { Repeat, Frame, Container };

    struct Image {
        std::string name;
        std::string png;
    };
    struct Entry {
        EntryKind kind = EntryKind::Container;
        std::uint32_t frame = 0;
        std::vector<std::uint32_t> nodes;
    };
    struct Clip {
        std::string className;
        std::string linkSymbol;
        bool marker = false;
        Rect bounds;
        double invertedResolution = 1;
        std::vector<Entry> timeline;
    };

    double date = ClipDocument::ABSENT;
    double version = ClipDocument::ABSENT;
    double invertedResolution = ClipDocument::ABSENT;
    std::vector<Image> images;
    std::vector<ClipDocument::Frame> frames;
    std::vector<ClipDocument::Placement> nodes; ///< Each has its `layer`.
    std::vector<Clip> clips;
    TextFieldDataExtension textFields;
    Scale9DataExtension grids;
    SoundDataExtension sounds;
};

/// Throws ClipFormatError. The memory that it takes is in proportion to the bytes, whatever they claim.
ClipFile parseClipFile(std::string_view bytes);

/// Appends the checksum that ends a clip file.
std::string sealClipFile(std::string body);

} // namespace velmora
