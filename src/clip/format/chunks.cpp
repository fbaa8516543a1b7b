/*
 * Encodes and decodes the bodies of the text field, nine-slice and sound chunks, and looks entries
 * up by clip id. Each table begins with a 16-bit count, and a reader takes the fields in exactly
 * the order in which the writer put them, so the two halves must change together. Writing throws
 * ClipFormatError when a count, clip id or sound index does not fit 16 bits.
 */
#include "clip/format/chunks.h"

#include "base/bytes.h"
#include "base/numbers.h"
#include "clip/format/clip_document.h"

#include <algorithm>

namespace velmora {

namespace {

// A name's position is the align code stored in files, so "center" is 2. Reordering the list would
// change what existing files mean.
constexpr std::array<std::string_view, 6> ALIGN_NAMES = {"left",    "right", "center",
                                                         "justify", "start", "end"};

template <class Entry>
const Entry* findLast(const std::vector<Entry>& entries, std::uint32_t clipId) {
    // Searching from the back makes the later of two entries win. The result points into the
    // vector and holds only until that changes.
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [&](const Entry& entry) { return entry.clipId == clipId; });
    return found == entries.rend() ? nullptr : &*found;
}

void writeChecked16(ByteWriter& out, std::size_t value) {
    // The reader takes these back as unsigned shorts: 65535 passes, 65536 throws.
    if (value > 0xFFFF)
        throw ClipFormatError("a data chunk holds at most 65535 entries");
    out.writeInt16(static_cast<std::int64_t>(value));
}

} // namespace

std::string_view toString(ColorMode mode) {
    switch (mode) {
    case ColorMode::DEFAULT: return "default";
    case ColorMode::ALPHA: return "alpha";
    case ColorMode::MULTIPLY: return "multiply";
    case ColorMode::MATRIX: return "matrix";
    }
    return "unknown";
}

std::string_view tfAlignCodeToAlign(int code) {
    // A code outside the table, such as -1 or 6, counts as "left".
    return code >= 0 && code < std::ssize(ALIGN_NAMES) ? ALIGN_NAMES[code] : ALIGN_NAMES.front();
}

int tfAlignToAlignCode(std::string_view name) {
    const auto found = std::find(ALIGN_NAMES.begin(), ALIGN_NAMES.end(), name);
    // An unknown name falls back to left; the match is exact, case included.
    return found == ALIGN_NAMES.end() ? ClipTextField::ALIGN_LEFT
                                      : static_cast<int>(found - ALIGN_NAMES.begin());
}

const ClipTextField* TextFieldDataExtension::getClipTextField(std::uint32_t clipId) const {
    return findLast(textFields, clipId);
}

void TextFieldDataExtension::write(ByteWriter& out) const {
    writeChecked16(out, textFields.size());
    for (const ClipTextField& field : textFields) {
        writeChecked16(out, field.clipId);
        out.writeUtf(field.name);
        out.writeUtf(field.fontClass);
        // Heights travel in hundredths: 12.5 is stored as 1250, and readChunk divides it back.
        out.writeInt16(toInt32(field.fontHeight * 100));
        out.writeInt32(field.textColor);
        out.writeInt8(field.align);
        out.writeBool(field.multiline);
    }
}

void TextFieldDataExtension::readChunk(ByteReader& in) {
    textFields.clear();
    for (int left = in.readUnsignedShort(); left > 0; --left) {
        ClipTextField& field = textFields.emplace_back();
        field.clipId = in.readUnsignedShort();
        field.name = in.readUTF();
        field.fontClass = in.readUTF();
        field.fontHeight = in.readUnsignedShort() / 100.0;
        field.textColor = in.readUnsignedInt();
        field.align = in.readByte();
        field.multiline = in.readBoolean();
    }
}

const ClipGrid* Scale9DataExtension::getGridByClip(std::uint32_t clipId) const {
    const ClipScale9* entry = findLast(scale9s, clipId);
    // Null means that the clip has no grid. Otherwise the pointer leads into the entry itself.
    return entry ? &entry->grid : nullptr;
}

void Scale9DataExtension::write(ByteWriter& out) const {
    writeChecked16(out, scale9s.size());
    for (const auto& [clipId, grid] : scale9s) {
        writeChecked16(out, clipId);
        for (const std::uint16_t value : {grid.x, grid.y, grid.width, grid.height})
            out.writeInt16(value);
    }
}

void Scale9DataExtension::readChunk(ByteReader& in) {
    scale9s.clear();
    // Braced initializers run left to right, so the reads follow the file order: clipId, x, y,
    // width, height. Function arguments in parentheses would not promise that.
    for (int left = in.readUnsignedShort(); left > 0; --left)
        scale9s.push_back({in.readUnsignedShort(),
                           {in.readUnsignedShort(), in.readUnsignedShort(), in.readUnsignedShort(),
                            in.readUnsignedShort()}});
}

void SoundDataExtension::write(ByteWriter& out) const {
    writeChecked16(out, sounds.size());
    for (const Record& sound : sounds) {
        out.writeUtf(sound.name);
        // The length takes 32 bits because sound data may well exceed 65535 bytes.
        out.writeInt32(static_cast<std::uint32_t>(sound.encoded.size()));
        out.writeBytes(sound.encoded);
    }
    writeChecked16(out, cues.size());
    for (const Cue& cue : cues) {
        writeChecked16(out, cue.clipId);
        out.writeInt32(cue.frame);
        writeChecked16(out, cue.sound);
    }
}

void SoundDataExtension::readChunk(ByteReader& in) {
    sounds.clear();
    cues.clear();
    for (int left = in.readUnsignedShort(); left > 0; --left) {
        Record& sound = sounds.emplace_back();
        sound.name = in.readUTF();
        sound.encoded = in.readBytes(in.readUnsignedInt());
    }
    for (int left = in.readUnsignedShort(); left > 0; --left)
        cues.push_back({in.readUnsignedShort(), in.readUnsignedInt(), in.readUnsignedShort()});
}

} // namespace velmora
