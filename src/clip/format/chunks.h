#pragma once

#include "clip/format/records.h"

#include <string>
#include <string_view>
#include <vector>

// The data chunks of a clip file: tables keyed by clip id that give some clips more meaning.
// `write` appends a chunk's body; `readChunk` replaces all entries. Of two entries for a clip the later wins.

namespace velmora {

class ByteReader;
class ByteWriter;

/// Which clips are text fields.
struct TextFieldDataExtension {
    static constexpr std::string_view TYPE = "textfield";

    std::vector<ClipTextField> textFields;

    bool isEmpty() const { return textFields.empty(); }
    const ClipTextField* getClipTextField(std::uint32_t clipId) const;
    void write(ByteWriter& out) const;
    void readChunk(ByteReader& in);
};

struct ClipScale9 {
    std::uint32_t clipId = 0;
    ClipGrid grid;
};

/// Which pictures stretch as three or nine slices.
struct Scale9DataExtension {
    static constexpr std::string_view TYPE = "scale9";

    std::vector<ClipScale9> scale9s;

    bool isEmpty() const { return scale9s.empty(); }
    const ClipGrid* getGridByClip(std::uint32_t clipId) const;
    void write(ByteWriter& out) const;
    void readChunk(ByteReader& in);
};

/// The file's named sounds, and the timeline entries at which they play.
struct SoundDataExtension {
    static constexpr std::string_view TYPE = "sound";

    struct Record {
        std::string name;
        std::string encoded;
    };
    struct Cue {
        std::uint32_t clipId = 0;
        std::uint32_t frame = 0;
        std::uint32_t sound = 0;
    };

    std::vector<Record> sounds;
    std::vector<Cue> cues;

    bool isEmpty() const { return sounds.empty() && cues.empty(); }
    void write(ByteWriter& out) const;
    void readChunk(ByteReader& in);
};

} // namespace velmora
