#pragma once

#include "clip/format/records.h"
#include "display/geometry.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

/// Everything that goes into one packed clip file (`*.rsx`), as plain data for `writeClipFile`.
///
/// A file is a library of clips. A clip is a timeline, played at 60 entries a second, and each entry shows
/// either one image frame or a list of placed child clips. Records refer to each other by their index in
/// the document's lists. Lengths are display units unless they say pixels. The usual kinds of clip:
///
/// - **Picture.** One entry that is a frame. `bounds` is where the picture lies, and the frame's origin
///   must agree with it: `addImageClip` sees to both. Only such a clip has a texture (`getTexture`).
/// - **Window, button, group.** One entry of placements. A placement's `name` is the member that it binds
///   to; "icon$2" is element 2 of the vector `icon`. Members are looked for among direct children only.
///   Unnamed children are simply shown.
/// - **Nine-slice.** A picture at origin (0, 0) with a `grid`. To show it w by h, place it with
///   a = w / bounds.width and d = h / bounds.height; the corners keep their size. A grid of height 0 makes
///   a horizontal three-slice (x, width; x must not be 0), one of width 0 a vertical one (y, height).
///   Slices keep their corners only as direct children of a bound clip: inside an unbound group or an
///   animation they are scaled as plain pictures.
/// - **Text field.** A clip with `textField` and one empty entry, placed unscaled. The label is inset by 2,
///   so a text box of w by h at the placement's position has `bounds` (-2, -2, w + 4, h + 4) when centred
///   and (-2, -2, w + 2, h + 2) otherwise. Like a slice, it must be a direct child of a bound clip. It holds
///   no text: code sets that.
/// - **Layout box.** A clip with `bounds` (0, 0, w, h) and one empty entry, placed unscaled; the layout or
///   list bound to it takes that size. An empty clip takes no touches, so a button's "hit" child is a group
///   that holds a transparent picture.
/// - **Link.** A clip with `linkSymbol` "dialog_basic@green_button" and no timeline. On loading it becomes
///   the common asset's clip named after the "@", with that clip's bounds, grid and text field. Links lead
///   only to the common asset (the popup theme), which itself has none. A link that has a `className` can
///   be found by name in this file too.
/// - **Marker.** A clip with `marker` set, a `className` of "marker_" + its name and, as a rule, one empty
///   entry. Code finds its placement by that name, and a skin shows other content in its place.
/// - **Animation.** Several entries; there is no tweening, so each entry lists all its placements. A child
///   keeps its `layer` from entry to entry. Its own timeline starts when it comes onto the layer and runs
///   for as long as the same clip stays there. `soundEvents` play when their entry is reached.
/// - **Font page.** An ordinary picture ("roboto_26_0"); the glyph table is a BMFont XML file of its own,
///   whose figures are display units. So pack fonts into a file of one pixel a unit.
///
/// Equal placements are stored once, and so are entries that repeat the one before.
struct ClipDocument {
    /// One atlas page.
    struct Image {
        std::string name;
        std::string png; ///< A whole PNG file, at most 8192 pixels a side.
    };

    /// A picture on an atlas page. All its figures are pixels.
    struct Frame {
        std::uint32_t image = 0;
        Rect area;
        /// The untrimmed box relative to the stored pixels (x and y are 0 or less), for a texture that must
        /// keep its transparent margin. Other pictures are better cropped and given an origin.
        std::optional<Rect> trim;
        /// -2 * left - area.width, where `left` is the stored pixels' left edge in the clip. Likewise y.
        std::int32_t doubleOffsetX = 0;
        std::int32_t doubleOffsetY = 0;
    };

    /// A child clip in one timeline entry.
    struct Placement {
        std::uint32_t clip = 0;
        /// The child's identity across entries: below 4096 and unique in its entry. It does not decide the
        /// drawing order. Left out, it is the placement's index in the entry.
        std::optional<std::uint32_t> layer;
        std::string name;
        /// Stored with 32-bit precision, as boxes are.
        Matrix matrix;
        std::string blendMode = "normal"; ///< Or "add", or another mode that the renderer knows.
        ColorMode colorMode = ColorMode::DEFAULT;
        double colorAlpha = 1;                      ///< For ColorMode::ALPHA.
        std::uint32_t colorMultiplier = 0xFFFFFFFF; ///< For ColorMode::MULTIPLY: 0xAARRGGBB.
        ClipColorMatrix colorMatrix{};              ///< For ColorMode::MATRIX.
    };

    /// One step of a timeline: a frame, or else placements, drawn first to last.
    struct Entry {
        std::optional<std::uint32_t> frame;
        std::vector<Placement> placements;
    };

    struct SoundEvent {
        std::uint32_t entry = 0; ///< Index in the clip's timeline.
        std::uint32_t sound = 0; ///< Index in `sounds`.
    };

    struct Clip {
        std::string className; ///< Found without regard to case. May be empty for a clip nobody looks up.
        Rect bounds;
        std::vector<Entry> timeline;
        bool marker = false;
        std::string linkSymbol;
        /// The clip's own pixel size, for a file that has none as a whole. It also scales a nine-slice's
        /// grid, so leave it at 1 in a file that has one.
        double invertedResolution = 1;
        std::optional<ClipGrid> grid;
        std::optional<ClipTextField> textField; ///< The writer fills in `clipId`.
        std::vector<SoundEvent> soundEvents;
    };

    struct Sound {
        std::string name;
        std::string data; ///< A whole WAV file.
    };

    static constexpr double ABSENT = std::numeric_limits<double>::quiet_NaN();

    double date = ABSENT; ///< Kept for the reader, never interpreted; so is `version`.
    double version = ABSENT;
    /// Display units per pixel: 0.5 for art drawn at twice the design size.
    double invertedResolution = ABSENT;

    std::vector<Image> images;
    std::vector<Frame> frames;
    std::vector<Clip> clips; ///< At most 65,535, in any order. No clip may contain itself.
    std::vector<Sound> sounds;

    /// Appends a clip and gives its index.
    std::uint32_t addClip(Clip clip);

    /// Appends a frame for the pixels `area` of page `image`, and a picture clip whose top left corner is at
    /// (left, top), rounded to half a pixel. Gives the clip's index. Set `invertedResolution` first.
    std::uint32_t addImageClip(std::string className, std::uint32_t image, Rect area, double left = 0,
                               double top = 0);
};

/// A document that cannot be written, or bytes that are no sound clip file.
class ClipFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The bytes of a packed clip file; the same document always gives the same bytes.
/// Throws ClipFormatError, naming the clip at fault, for a document that the reader would refuse.
std::string writeClipFile(const ClipDocument& document);

} // namespace velmora
