/*
 * Turns a ClipDocument into the bytes of a packed clip file, and offers helpers that append clips
 * to one. The header, images, frames, placements, clips and data chunks go out in the order in
 * which the parser expects them. Placements stand before the clips in the file but are known only
 * once the timelines have been walked, so ClipListWriter buffers both. The sealed bytes are parsed
 * once before they are returned, so a document that the reader refuses throws instead of yielding
 * a file.
 */
#include "clip/format/clip_document.h"

#include "base/bytes.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "clip/format/clip_file.h"

#include <cmath>
#include <unordered_map>

namespace velmora {

namespace {

using EntryKind = ClipFile::EntryKind;

/// A byte writer that also knows the clip file's own primitives.
class RecordWriter : public ByteWriter {
public:
    // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
    // Values below 128 take one byte.
    void number(std::size_t value) {
        for (; value >= 0x80; value >>= 7)
            writeInt8(static_cast<std::uint8_t>(value | 0x80));
        writeInt8(static_cast<std::uint8_t>(value));
    }

    // Folds the sign into the lowest bit, so that small negative values stay short too: 0, -1, 1,
    // -2 become 0, 1, 2, 3.
    void signedNumber(std::int32_t value) {
        number((static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31));
    }

    void reals(std::initializer_list<double> values) {
        for (const double value : values) {
            // The test is negated so that NaN, which fails every comparison, is refused as well. A
            // double too large for a float is caught here, before the cast.
            if (!(std::abs(value) <= std::numeric_limits<float>::max()))
                throw ClipFormatError("a figure is not finite");
            writeFloat(static_cast<float>(value));
        }
    }

    void box(const Rect& box) { reals({box.x, box.y, box.width, box.height}); }

    void text(std::string_view bytes) {
        number(bytes.size());
        writeBytes(bytes);
    }
};

void writeFrame(RecordWriter& out, const ClipDocument::Frame& frame) {
    out.number(frame.image);
    out.box(frame.area);
    // The flag tells the reader whether four more figures follow.
    out.writeBool(frame.trim.has_value());
    if (frame.trim)
        out.box(*frame.trim);
    out.signedNumber(frame.doubleOffsetX);
    out.signedNumber(frame.doubleOffsetY);
}

// The result is also the key by which equal placements are merged, so whatever tells two of them
// apart must be in these bytes. Two placements without a layer differ at positions 0 and 1 even if
// the rest is the same.
std::string encodeNode(const ClipDocument::Placement& node, std::size_t position) {
    const Matrix& m = node.matrix;
    const bool transformed = m.a != 1 || m.b != 0 || m.c != 0 || m.d != 1;
    const bool named = !node.name.empty();
    const bool blended = node.blendMode != "normal";

    RecordWriter out;
    out.number(node.clip);
    out.number(node.layer ? *node.layer : position);
    // The colour mode shares one byte with flags for the optional parts, which are left out at
    // their defaults: a child that is only moved stores no a, b, c, d. The parts must follow in
    // the order in which Parser::node reads them.
    out.writeInt8(static_cast<std::uint8_t>(node.colorMode) | (transformed ? ClipFile::TRANSFORMED : 0) |
                  (named ? ClipFile::NAMED : 0) | (blended ? ClipFile::BLENDED : 0));
    out.reals({m.tx, m.ty});
    if (transformed)
        out.reals({m.a, m.b, m.c, m.d});
    if (named)
        out.text(node.name);
    if (blended)
        out.text(node.blendMode);
    switch (node.colorMode) {
    case ColorMode::DEFAULT: break;
    case ColorMode::ALPHA: out.reals({node.colorAlpha}); break;
    case ColorMode::MULTIPLY: out.writeInt32(node.colorMultiplier); break;
    case ColorMode::MATRIX:
        for (const double value : node.colorMatrix)
            out.reals({value});
        break;
    }
    return out.bytes();
}

/// Writes the clips, and gathers the distinct placements that their timelines refer to.
class ClipListWriter {
public:
    explicit ClipListWriter(const std::vector<ClipDocument::Clip>& clips) {
        _clips.number(clips.size());
        for (const ClipDocument::Clip& clip : clips) {
            try {
                writeClip(clip);
            } catch (const ClipFormatError& error) {
                throw ClipFormatError(concat("clip \"", clip.className, "\": ", error.what()));
            }
        }
    }

    void writeTo(RecordWriter& out) {
        out.number(_nodeIndices.size());
        out.writeBytes(_nodes);
        out.writeBytes(_clips.bytes());
    }

private:
    void writeClip(const ClipDocument::Clip& clip) {
        _clips.text(clip.className);
        _clips.text(clip.linkSymbol);
        _clips.writeBool(clip.marker);
        _clips.box(clip.bounds);
        _clips.reals({clip.invertedResolution});
        _clips.number(clip.timeline.size());
        // No encoded entry is empty, as each has a kind byte, so the first one never matches and
        // never becomes a repeat, which the reader would refuse.
        std::string previous;
        for (const ClipDocument::Entry& entry : clip.timeline) {
            std::string encoded = encodeEntry(entry);
            if (encoded == previous)
                _clips.writeInt8(static_cast<std::uint8_t>(EntryKind::Repeat));
            else
                _clips.writeBytes(encoded);
            // Keeps the full encoding even after a repeat was written, so three equal entries
            // become one entry and two repeats.
            previous = std::move(encoded);
        }
    }

    std::string encodeEntry(const ClipDocument::Entry& entry) {
        if (entry.frame && !entry.placements.empty())
            throw ClipFormatError("an entry has both a frame and placements");
        RecordWriter out;
        out.writeInt8(static_cast<std::uint8_t>(entry.frame ? EntryKind::Frame : EntryKind::Container));
        // The number after the kind is a frame index or a count of placements. An entry with
        // neither is a container of 0.
        out.number(entry.frame ? *entry.frame : entry.placements.size());
        for (std::size_t i = 0; i < entry.placements.size(); ++i) {
            const auto [node, isNew] =
                _nodeIndices.try_emplace(encodeNode(entry.placements[i], i), _nodeIndices.size());
            if (isNew)
                _nodes += node->first;
            out.number(node->second);
        }
        return out.bytes();
    }

    RecordWriter _clips;
    // Holds the placements in index order. The map can't supply them, since its iteration order is
    // unspecified.
    std::string _nodes;
    std::unordered_map<std::string, std::size_t> _nodeIndices;
};

template <class... Chunks>
void writeChunks(RecordWriter& out, const Chunks&... chunks) {
    // Counts by the same isEmpty test that skips chunks below; the two must agree, or the reader
    // would expect a wrong number of chunks.
    out.number((std::size_t{!chunks.isEmpty()} + ...));
    const auto write = [&](const auto& chunk) {
        if (chunk.isEmpty())
            return;
        // The body is built apart because its length goes before it.
        ByteWriter body;
        chunk.write(body);
        out.text(chunk.TYPE);
        out.text(body.bytes());
    };
    (write(chunks), ...);
}

void writeData(RecordWriter& out, const ClipDocument& document) {
    TextFieldDataExtension textFields;
    Scale9DataExtension grids;
    SoundDataExtension sounds;
    for (const ClipDocument::Sound& sound : document.sounds)
        sounds.sounds.push_back({sound.name, sound.data});
    for (std::uint32_t id = 0; id < document.clips.size(); ++id) {
        const ClipDocument::Clip& clip = document.clips[id];
        // The table gets a copy whose clipId is overwritten with the clip's index, whatever the
        // document had there.
        if (clip.textField)
            textFields.textFields.emplace_back(*clip.textField).clipId = id;
        if (clip.grid)
            grids.scale9s.push_back({id, *clip.grid});
        for (const ClipDocument::SoundEvent& event : clip.soundEvents)
            sounds.cues.push_back({id, event.entry, event.sound});
    }
    writeChunks(out, textFields, grids, sounds);
}

} // namespace

std::uint32_t ClipDocument::addClip(Clip clip) {
    clips.push_back(std::move(clip));
    return static_cast<std::uint32_t>(clips.size() - 1);
}

std::uint32_t ClipDocument::addImageClip(std::string className, std::uint32_t image, Rect area, double left,
                                         double top) {
    // NaN (ABSENT), zero and negative values all fail the test and give 1.
    const double unit = invertedResolution > 0 ? invertedResolution : 1;
    // Offsets are doubled so that half pixels stay whole numbers. With left 10, a unit of 0.5 and
    // a width of 30 the offset is -40 - 30 = -70.
    const std::int32_t offsetX = toInt32(std::round(-2 * left / unit - area.width));
    const std::int32_t offsetY = toInt32(std::round(-2 * top / unit - area.height));
    frames.push_back({.image = image, .area = area, .doubleOffsetX = offsetX, .doubleOffsetY = offsetY});
    // Worked out from the rounded offsets and not from left and top, so that the bounds agree with
    // the frame's origin. A left of 0.3 at unit 1 and width 10 gives offset -11, hence x = 0.5.
    const Rect bounds{-(offsetX + area.width) * unit / 2, -(offsetY + area.height) * unit / 2,
                      area.width * unit, area.height * unit};
    const Entry entry{.frame = static_cast<std::uint32_t>(frames.size() - 1)};
    return addClip({.className = std::move(className), .bounds = bounds, .timeline = {entry}});
}

std::string writeClipFile(const ClipDocument& document) {
    RecordWriter out;
    out.writeBytes(ClipFile::MAGIC);
    out.writeInt8(ClipFile::FORMAT);
    // These three bypass `reals`, which would refuse the NaN that marks an absent value.
    out.writeDouble(document.date);
    out.writeDouble(document.version);
    out.writeDouble(document.invertedResolution);
    out.number(document.images.size());
    for (const ClipDocument::Image& image : document.images) {
        out.text(image.name);
        out.text(image.png);
    }
    out.number(document.frames.size());
    for (const ClipDocument::Frame& frame : document.frames)
        writeFrame(out, frame);
    // The constructor encodes all clips, so the placements are complete when writeTo puts them
    // first.
    ClipListWriter(document.clips).writeTo(out);
    writeData(out, document);

    // The reader is the one judge of what is sound.
    std::string bytes = sealClipFile(out.bytes());
    parseClipFile(bytes);
    return bytes;
}

} // namespace velmora
