// Feeds the clip reader with hostile files. Packed clip files from build/*/content make good seeds.

#include "clip/format/clip_file.h"
#include "clip/display/animation.h"
#include "clip/model/clip_utils.h"
#include "clip/model/resource_reader.h"

#include <algorithm>

using namespace velmora;

namespace {

/// Whatever the reader accepts must be safe to search and to play.
void exercise(ClipAsset& asset) {
    // Without its pixels, since the picture decoder is not what is being tested.
    asset.dispose();
    constexpr std::size_t ENOUGH = 16;
    for (const Clip& clip : std::span(asset.clips()).last(std::min(asset.clips().size(), ENOUGH))) {
        ClipUtils::getMarkersNodesRecursive(clip);
        ClipUtils::getMarkerTransform(clip, "hand");
        ClipUtils::doesClipHasNestedAnimation(clip);
        const Ref<Animation> animation = make<Animation>(&clip);
        for (const int frame : {0, 1, 2, -1})
            animation->setFrame(frame);
        animation->dispose();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // With its checksum put right, or no mutation would get past that.
    constexpr std::size_t CHECKSUM_SIZE = 4;
    const std::string body(reinterpret_cast<const char*>(data), size - std::min(size, CHECKSUM_SIZE));
    try {
        exercise(*readClipAsset("fuzz.rsx", sealClipFile(body)));
    } catch (const ClipFormatError&) {
        // A refusal is the right answer.
    }
    Object::freeUnreferenced();
    return 0;
}
