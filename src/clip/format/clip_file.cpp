/*
 * Reads a packed clip file into a ClipFile and refuses one whose records do not fit together; it
 * also appends the checksum to a new file. parseClipFile tests the magic, format and checksum
 * first, then the Parser reads the records in file order. References between records are checked
 * only afterwards, when all lists are complete. A DataError from reading past the end is turned
 * into a ClipFormatError, like the other faults found here.
 */
#include "clip/format/clip_file.h"

#include "base/bytes.h"
#include "base/codecs.h"
#include "base/strings.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace velmora {

namespace {

using EntryKind = ClipFile::EntryKind;

// The size of the CRC-32 that `checksum` writes as one 32-bit integer.
constexpr std::size_t CHECKSUM_SIZE = 4;

void require(bool condition, const char* fault) {
    if (!condition)
        throw ClipFormatError(fault);
}

/// Reads the records of a clip file. Lists grow as their records arrive, never by the count they claim.
class Parser {
public:
    explicit Parser(std::string_view body) : _in(body) {}

    ClipFile parse() {
        _file.date = _in.readDouble();
        _file.version = _in.readDouble();
        _file.invertedResolution = _in.readDouble();
        // The order is that of writeClipFile. Indices are taken as they come; `check` compares
        // them with the lists later.
        list(_file.images, &Parser::image);
        list(_file.frames, &Parser::frame);
        list(_file.nodes, &Parser::node);
        list(_file.clips, &Parser::clip);
        for (std::uint32_t left = number(); left > 0; --left)
            chunk();
        require(_in.atEnd(), "stray bytes follow the last chunk");
        // Moves the member out, so a Parser serves for one call.
        return std::move(_file);
    }

private:
    template <class Record>
    void list(std::vector<Record>& records, Record (Parser::*read)()) {
        // Each record takes at least one byte, so an inflated count ends when the input runs out.
        for (std::uint32_t left = number(); left > 0; --left)
            records.push_back((this->*read)());
    }

    std::uint32_t number() {
        std::uint32_t value = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint32_t byte = _in.readUnsignedByte();
            // The fifth byte, at shift 28, has room for only 4 of the 32 bits. Demanding a value
            // below 0x10 also rules out its continuation bit, so the loop ends there at the
            // latest.
            require(shift < 28 || byte < 0x10, "a number is too large");
            value |= (byte & 0x7F) << shift;
            if (byte < 0x80)
                return value;
        }
    }

    std::int32_t signedNumber() {
        const std::uint32_t value = number();
        // Undoes the writer's folding: an odd value flips all bits, so 3 becomes 1 ^ 0xFFFFFFFF =
        // -2.
        return static_cast<std::int32_t>((value >> 1) ^ (0u - (value & 1)));
    }

    double real() {
        const double value = _in.readFloat();
        // With NaN and infinity refused here, the later range checks on boxes can use plain
        // comparisons.
        require(std::isfinite(value), "a figure is not finite");
        return value;
    }

    std::string text() { return std::string(_in.readBytes(number())); }
    // Braces fix the order of the reads from left to right. The other records built from several
    // reads rely on this too.
    Rect box() { return {real(), real(), real(), real()}; }

    ClipFile::Image image() { return {text(), text()}; }

    ClipDocument::Frame frame() {
        ClipDocument::Frame frame{.image = number(), .area = box()};
        if (_in.readUnsignedByte())
            frame.trim = box();
        frame.doubleOffsetX = signedNumber();
        frame.doubleOffsetY = signedNumber();
        return frame;
    }

    ClipDocument::Placement node() {
        // The layer is always set here, which lets ClipChecker dereference it without a test.
        ClipDocument::Placement node{.clip = number(), .layer = number()};
        const std::uint8_t flags = _in.readUnsignedByte();
        node.matrix.tx = real();
        node.matrix.ty = real();
        // The file has tx and ty ahead of the optional a, b, c, d, so they are carried over into
        // the new matrix.
        if (flags & ClipFile::TRANSFORMED)
            node.matrix = {real(), real(), real(), real(), node.matrix.tx, node.matrix.ty};
        if (flags & ClipFile::NAMED)
            node.name = text();
        if (flags & ClipFile::BLENDED)
            node.blendMode = text();
        node.colorMode = static_cast<ColorMode>(flags & ClipFile::COLOR_MODE_MASK);
        switch (node.colorMode) {
        case ColorMode::DEFAULT: break;
        case ColorMode::ALPHA: node.colorAlpha = real(); break;
        case ColorMode::MULTIPLY: node.colorMultiplier = _in.readUnsignedInt(); break;
        case ColorMode::MATRIX:
            for (double& value : node.colorMatrix)
                value = real();
            break;
        }
        return node;
    }

    ClipFile::Clip clip() {
        ClipFile::Clip clip{text(), text(), _in.readBoolean(), box(), real(), {}};
        list(clip.timeline, &Parser::entry);
        return clip;
    }

    ClipFile::Entry entry() {
        // The cast accepts any byte; the last branch below refuses unknown kinds. A repeat has no
        // further data.
        ClipFile::Entry entry{.kind = static_cast<EntryKind>(_in.readUnsignedByte())};
        if (entry.kind == EntryKind::Frame)
            entry.frame = number();
        else if (entry.kind == EntryKind::Container)
            list(entry.nodes, &Parser::number);
        else
            require(entry.kind == EntryKind::Repeat, "a timeline entry is of no known kind");
        return entry;
    }

    void chunk() {
        const std::string type = text();
        // The chunk gets a reader of its own, limited to the stated length. A chunk of unknown
        // type is thus skipped whole, and the outer reader stands at the next one.
        ByteReader body(_in.readBytes(number()));
        if (type == TextFieldDataExtension::TYPE)
            _file.textFields.readChunk(body);
        else if (type == Scale9DataExtension::TYPE)
            _file.grids.readChunk(body);
        else if (type == SoundDataExtension::TYPE)
            _file.sounds.readChunk(body);
    }

    ByteReader _in;
    ClipFile _file;
};

bool isUsableResolution(double invertedResolution) {
    // NaN fails both comparisons and so is not usable.
    return invertedResolution >= 1.0 / 64 && invertedResolution <= 64;
}

/// Pages are decoded only when first drawn, so their size is read from the PNG header.
Rect pageBox(const ClipFile::Image& image) {
    // The explicit length is needed because the literal contains zero bytes, where a plain C
    // string would end. The 16 bytes are the 8-byte signature, the length of the first chunk and
    // its type.
    constexpr std::string_view HEADER("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    // The 8 further bytes are the width and height, 4 each.
    if (!image.png.starts_with(HEADER) || image.png.size() < HEADER.size() + 8)
        throw ClipFormatError(concat("image \"", image.name, "\" is not a PNG file"));
    ByteReader size(std::string_view(image.png).substr(HEADER.size()));
    const Rect page{0, 0, static_cast<double>(size.readUnsignedInt()),
                    static_cast<double>(size.readUnsignedInt())};
    if (std::min(page.width, page.height) < 1 || std::max(page.width, page.height) > ClipFile::MAX_IMAGE_SIDE)
        throw ClipFormatError(concat("image \"", image.name, "\" is empty or too large"));
    return page;
}

void checkFrames(const ClipFile& file) {
    // Runs parallel to file.images, so a frame's image index serves for both.
    std::vector<Rect> pages;
    for (const ClipFile::Image& image : file.images)
        pages.push_back(pageBox(image));
    for (const ClipDocument::Frame& frame : file.frames) {
        require(frame.image < pages.size(), "a frame names an image that the file lacks");
        const Rect& area = frame.area;
        // An area may touch the page's edge: x 100 and width 28 fit a page 128 wide.
        require(std::min({area.x, area.y, area.width, area.height}) >= 0 &&
                    area.x + area.width <= pages[frame.image].width &&
                    area.y + area.height <= pages[frame.image].height,
                "a frame lies outside its image");
    }
}

/// Checks every clip's timeline, and that the tree below it is finite and of a size that can be drawn.
class ClipChecker {
public:
    explicit ClipChecker(const ClipFile& file) : _file(file), _trees(file.clips.size()) {}

    void checkAll() {
        // Starts from each clip in turn, so clips that nothing places are checked as well.
        for (std::size_t index = 0; index < _file.clips.size(); ++index)
            measure(index, 0);
    }

private:
    // What is known of one clip. Entered with size 0 means that its measuring is still under way.
    struct Tree {
        bool entered = false;
        std::size_t size = 0; ///< 0 until measured.
        std::size_t depth = 0;
    };

    void check(std::size_t index, bool condition, const char* fault) const {
        if (!condition)
            throw ClipFormatError(concat("clip ", index, " \"", _file.clips[index].className, "\" ", fault));
    }

    // Walks the tree depth first and measures each clip once; later visits take the stored result.
    // The references stay valid because _trees gets its full size in the constructor and never
    // grows.
    const Tree& measure(std::size_t index, std::size_t level) {
        Tree& tree = _trees[index];
        if (tree.size > 0)
            return tree;
        // If A places B and B places A, the walk comes back to A while its size is still 0.
        check(index, !tree.entered, "contains itself");
        // Limits the recursion itself, before going further down.
        check(index, level < ClipFile::MAX_DEPTH, "is nested too deeply");
        tree.entered = true;

        const ClipFile::Clip& clip = _file.clips[index];
        check(index, isUsableResolution(clip.invertedResolution), "has an impossible resolution");
        check(index, clip.linkSymbol.empty() || clip.timeline.empty(), "is a link but has a timeline");
        check(index, clip.timeline.empty() || clip.timeline.front().kind != EntryKind::Repeat,
              "begins with a repeat");
        // Only one entry shows at a time, so the largest counts and not the sum: entries of 3 and
        // 5 clips give a size of 6 with the clip itself.
        std::size_t largest = 0;
        for (const ClipFile::Entry& entry : clip.timeline) {
            check(index, entry.kind != EntryKind::Frame || entry.frame < _file.frames.size(),
                  "shows a frame that the file lacks");
            if (!entry.nodes.empty())
                largest = std::max(largest, measureChildren(index, entry, level));
        }
        // The level alone would miss long chains whose lower clips were measured earlier: with
        // children listed before parents, each walk stops one level down. The stored depth still
        // adds up.
        check(index, tree.depth < ClipFile::MAX_DEPTH, "is nested too deeply");
        check(index, largest < ClipFile::MAX_TREE_SIZE, "holds too many children");
        // At least 1, so 0 can stand for "not measured". A clip without children gets exactly 1.
        tree.size = largest + 1;
        return tree;
    }

    std::size_t measureChildren(std::size_t index, const ClipFile::Entry& entry, std::size_t level) {
        std::bitset<ClipFile::MAX_LAYERS> taken;
        std::size_t size = 0;
        for (const std::uint32_t nodeIndex : entry.nodes) {
            check(index, nodeIndex < _file.nodes.size(), "has a placement that the file lacks");
            const ClipDocument::Placement& node = _file.nodes[nodeIndex];
            check(index, node.clip < _file.clips.size(), "places a clip that the file lacks");
            // Must precede the lookups below, as the bitset's operator[] does not check its range.
            check(index, *node.layer < taken.size(), "uses too high a layer");
            check(index, !taken[*node.layer], "has two children on one layer");
            taken.set(*node.layer);
            const Tree& child = measure(node.clip, level + 1);
            // A clip placed twice counts twice: a child of size 4 adds 8, though it is measured
            // once.
            size += child.size;
            _trees[index].depth = std::max(_trees[index].depth, child.depth + 1);
        }
        return size;
    }

    const ClipFile& _file;
    std::vector<Tree> _trees;
};

void check(const ClipFile& file) {
    const double resolution = file.invertedResolution;
    // NaN and 0 are both accepted as a file without a resolution of its own.
    require(std::isnan(resolution) || resolution == 0 || isUsableResolution(resolution),
            "the file has an impossible resolution");
    require(file.clips.size() <= ClipFile::MAX_CLIPS, "the file has too many clips");
    checkFrames(file);
    ClipChecker(file).checkAll();
    // ClipChecker sees only placements that a timeline uses; this covers the rest.
    for (const ClipDocument::Placement& node : file.nodes)
        require(node.clip < file.clips.size(), "a placement names a clip that the file lacks");
    for (const SoundDataExtension::Cue& cue : file.sounds.cues) {
        require(cue.sound < file.sounds.sounds.size(), "a sound event names a sound that the file lacks");
        // The clip id is tested first, because the second half indexes with it. Repeats count as
        // timeline entries.
        require(cue.clipId < file.clips.size() && cue.frame < file.clips[cue.clipId].timeline.size(),
                "a sound event lies outside its clip's timeline");
    }
}

std::string checksum(std::string_view body) {
    ByteWriter out;
    out.writeInt32(crc32Of(body));
    return out.bytes();
}

} // namespace

ClipFile parseClipFile(std::string_view bytes) {
    constexpr std::size_t HEADER_SIZE = ClipFile::MAGIC.size() + 1;
    require(bytes.starts_with(ClipFile::MAGIC) && bytes.size() >= HEADER_SIZE + CHECKSUM_SIZE,
            "not a packed clip file");
    // A plain char may be signed, so the cast keeps a byte above 127 from turning negative in the
    // message.
    const int format = static_cast<std::uint8_t>(bytes[ClipFile::MAGIC.size()]);
    // Tested before the checksum, so that a file of another format is reported as such and not as
    // damaged.
    if (format != ClipFile::FORMAT)
        throw ClipFormatError(concat("clip file format ", format, " is not supported"));
    // The checksum covers the magic and format byte too, just as sealClipFile computes it.
    const std::string_view body = bytes.substr(0, bytes.size() - CHECKSUM_SIZE);
    require(bytes.ends_with(checksum(body)), "the file is cut short or damaged");

    try {
        ClipFile file = Parser(body.substr(HEADER_SIZE)).parse();
        check(file);
        return file;
    } catch (const DataError&) {
        throw ClipFormatError("a record runs past the end of the file");
    }
}

// Expects the complete body, from the magic on. The checksum must be the last thing added, since
// parseClipFile looks for it in the final four bytes.
std::string sealClipFile(std::string body) {
    body += checksum(body);
    return body;
}

} // namespace velmora
