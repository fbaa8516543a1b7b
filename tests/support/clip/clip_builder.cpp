/*
 * Assembles small clip documents in memory, with generated pictures and sounds, and turns them
 * into assets. The methods that add a clip put it in one shared document and return its index,
 * which later calls use to place that clip or attach a sound to it. `load` writes the document to
 * the file format and parses the result, so a test gets what the reader makes of a real file.
 */
#include "support/clip/clip_builder.h"

#include "base/bytes.h"
#include "base/codecs.h"
#include "clip/model/resource_reader.h"

namespace velmora::test {

namespace {

// The length counts the body alone, but the checksum covers the type too, so the two are joined
// first.
void writePngChunk(ByteWriter& out, std::string_view type, std::string_view body) {
    const std::string content = std::string(type).append(body);
    out.writeInt32(std::ssize(body));
    out.writeBytes(content);
    out.writeInt32(crc32Of(content));
}

// Low byte first, as RIFF wants it: 8000, or 0x1F40, becomes 40 1F 00 00.
std::string littleEndian(std::uint32_t value) {
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

} // namespace

std::string solidPng(int width, int height, std::uint32_t argb) {
    using namespace std::literals;
    ByteWriter header;
    header.writeInt32(width);
    header.writeInt32(height);
    // Eight bits a channel and colour type 6, which is RGBA. The `sv` suffix keeps the trailing
    // zeros, at which a plain C string would end.
    header.writeBytes("\x08\x06\0\0\0"sv);
    ByteWriter rows;
    for (int y = 0; y < height; ++y) {
        // PNG puts a filter byte before each row; 0 means unfiltered.
        rows.writeInt8(0);
        // Moves alpha from the top byte to the bottom: 0x80FF0000 is written as 0xFF000080.
        for (int x = 0; x < width; ++x)
            rows.writeInt32(argb << 8 | argb >> 24);
    }
    ByteWriter png;
    png.writeBytes("\x89PNG\r\n\x1A\n");
    writePngChunk(png, "IHDR", header.bytes());
    writePngChunk(png, "IDAT", zlibCompress(rows.bytes()));
    writePngChunk(png, "IEND", {});
    return png.bytes();
}

std::string silentWave(int milliseconds) {
    using namespace std::literals;
    // 8000 one-byte samples a second, so 100 ms takes 800 bytes.
    const std::uint32_t samples = milliseconds * 8;
    // 36 is the header's length after the size field. Eight-bit samples are unsigned, so silence
    // is 0x80, not 0.
    return "RIFF" + littleEndian(36 + samples) +
           "WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1F\0\0\x40\x1F\0\0\x01\0\x08\0data"s + littleEndian(samples) +
           std::string(samples, '\x80');
}

std::uint32_t ClipBuilder::picture(std::string name, const Rect& box, std::uint32_t argb) {
    // Turns display units into pixels: at 0.5, a box 10 wide gets an image 20 wide. Set the
    // document's resolution before adding pictures; zero or less counts as 1.
    const double unit = document.invertedResolution > 0 ? document.invertedResolution : 1;
    const Rect area{0, 0, box.width / unit, box.height / unit};
    document.images.push_back({name, solidPng(int(area.width), int(area.height), argb)});
    return document.addImageClip(name, document.images.size() - 1, area, box.x, box.y);
}

std::uint32_t ClipBuilder::slices(std::string name, const Rect& box, ClipGrid grid) {
    const std::uint32_t clip = picture(std::move(name), box);
    document.clips[clip].grid = grid;
    return clip;
}

std::uint32_t ClipBuilder::group(std::string name, Children children) {
    return timeline(std::move(name), {std::move(children)});
}

std::uint32_t ClipBuilder::timeline(std::string name, std::vector<Children> entries) {
    ClipDocument::Clip clip{.className = std::move(name), .bounds = {0, 0, 100, 40}};
    for (Children& children : entries)
        clip.timeline.push_back({.placements = std::move(children)});
    return document.addClip(std::move(clip));
}

std::uint32_t ClipBuilder::counter(std::string name, int length) {
    // The picture becomes a clip of its own before the timeline, and only the timeline's index is
    // returned.
    const std::uint32_t dot = picture({});
    std::vector<Children> entries;
    for (int index = 0; index < length; ++index)
        entries.push_back({placed(dot, "dot", index)});
    return timeline(std::move(name), std::move(entries));
}

std::uint32_t ClipBuilder::textField(std::string name) {
    const std::uint32_t clip = group(std::move(name));
    document.clips[clip].textField = {.fontClass = "Roboto", .fontHeight = 20, .textColor = 0xFFFFFF};
    return clip;
}

std::uint32_t ClipBuilder::marker(std::string className) {
    const std::uint32_t clip = group(std::move(className));
    document.clips[clip].marker = true;
    return clip;
}

std::uint32_t ClipBuilder::link(std::string linkSymbol) {
    return document.addClip({.linkSymbol = std::move(linkSymbol)});
}

void ClipBuilder::soundAt(std::uint32_t clip, std::uint32_t entry, std::string name, int milliseconds) {
    // The event goes in before the sound, while the list's size is still the index that the sound
    // will get.
    document.clips[clip].soundEvents.push_back({entry, static_cast<std::uint32_t>(document.sounds.size())});
    document.sounds.push_back({std::move(name), silentWave(milliseconds)});
}

Ref<ClipAsset> ClipBuilder::load(std::string name) const {
    return readClipAsset(std::move(name), writeClipFile(document));
}

} // namespace velmora::test
