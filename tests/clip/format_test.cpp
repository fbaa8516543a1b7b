#include "base/bytes.h"
#include "base/codecs.h"
#include "clip/format/clip_file.h"
#include "clip/model/clip_textures.h"
#include "clip/model/clip_utils.h"
#include "clip/model/resource_reader.h"
#include "display/bitmap.h"
#include "display/sprite.h"
#include "support/clip/clip_builder.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

/// A little of everything that a file can hold.
ClipBuilder sample() {
    ClipBuilder clips;
    const auto dot = clips.slices("Dot", {0, 0, 8, 8}, {2, 2, 4, 4});
    auto tinted = placed(dot, "tinted", 1.5, -2);
    tinted.layer = 7;
    tinted.matrix.b = 0.25;
    tinted.blendMode = "add";
    tinted.colorMode = ColorMode::MATRIX;
    tinted.colorMatrix[19] = 128;
    const ClipBuilder::Children first{placed(clips.textField("tf"), "tf"), tinted,
                                      placed(clips.link("theme@frame"))};
    clips.soundAt(clips.timeline("window", {first, first, {tinted}}), 2, "ding", 1);
    return clips;
}

TEST(ClipFile, ChunksHaveTheirExactBytes) {
    const TextFieldDataExtension fields{{{0x102, "a", "Fö", 18.9, 0x80FFEEDD, 7, true}}};
    ByteWriter out;
    fields.write(out);
    EXPECT_EQ(hexEncode(out.bytes()), "0001"
                                      "0102"
                                      "000161"
                                      "000346c3b6"
                                      "0761"
                                      "80ffeedd"
                                      "07"
                                      "01");

    TextFieldDataExtension read{{{.clipId = 9}}};
    ByteReader in(out.bytes());
    read.readChunk(in);
    ASSERT_EQ(read.textFields.size(), 1u);
    EXPECT_EQ(read.textFields[0].fontHeight, 18.89);
    EXPECT_EQ(read.textFields[0].textColor, 0x80FFEEDD);
    EXPECT_EQ(tfAlignCodeToAlign(read.textFields[0].align), "left");
    EXPECT_EQ(tfAlignCodeToAlign(tfAlignToAlignCode("justify")), "justify");

    const Scale9DataExtension grids{{{3, {1, 2, 3, 4}}, {3, {12, 0, 300, 0}}}};
    out.clear();
    grids.write(out);
    EXPECT_EQ(hexEncode(out.bytes()), "0002"
                                      "00030001000200030004"
                                      "0003000c0000012c0000");
    EXPECT_EQ(grids.getGridByClip(3)->width, 300) << "the later entry wins";
}

TEST(ClipFile, WhatIsWrittenIsReadBack) {
    const ClipBuilder clips = sample();
    const std::string bytes = writeClipFile(clips.document);
    EXPECT_EQ(parseClipFile(bytes).nodes.size(), 3u) << "equal placements are stored once";

    const Ref<ClipAsset> asset = readClipAsset("a.rsx", bytes);
    EXPECT_TRUE(std::isnan(asset->invertedResolution()));
    const Clip& window = *asset->getClipByName("WinDow");
    ASSERT_EQ(window.length(), 3);
    EXPECT_EQ(window.timeLine[0], window.timeLine[1]);
    EXPECT_EQ(window.container()->nodes[0]->clip->textField()->fontHeight, 20);

    const Node& tinted = *window.timeLine[2].container->nodes[0];
    EXPECT_EQ(tinted.clip, asset->getClipByName("dot"));
    EXPECT_EQ(tinted.layer, 7u);
    EXPECT_EQ(tinted.state.matrix, (Matrix{1, 0.25, 0, 1, 1.5, -2}));
    EXPECT_EQ(tinted.state.blendMode, BlendMode::ADD);
    EXPECT_EQ(tinted.state.colorMatrix->values[19], 128);
    EXPECT_NE(asset->getSoundByName("ding"), nullptr);
}

TEST(ClipFile, RefusesWhatCouldNotBeDrawn) {
    const auto nest = [](ClipBuilder& clips, int depth, int width) {
        for (std::uint32_t inner = 0; depth-- > 0;)
            inner = clips.group("level", ClipBuilder::Children(width, placed(inner)));
    };
    const std::pair<const char*, std::function<void(ClipBuilder&)>> faults[] = {
        {"contains itself", [](auto& c) { c.group("a", {placed(2)}), c.group("b", {placed(1)}); }},
        {"nested too deeply", [&](auto& c) { nest(c, 100, 1); }},
        {"too many children", [&](auto& c) { nest(c, 40, 2); }},
        {"places a clip", [](auto& c) { c.group("a", {placed(9)}); }},
        {"too high a layer", [](auto& c) { c.group("a", {{.clip = 0, .layer = 4'000'000'000}}); }},
        {"two children on one layer", [](auto& c) { c.group("a", {placed(0), {.clip = 0, .layer = 0}}); }},
        {"shows a frame", [](auto& c) { c.document.clips[0].timeline[0].frame = 1; }},
        {"names an image", [](auto& c) { c.document.frames[0].image = 1; }},
        {"outside its image", [](auto& c) { c.document.frames[0].area.x = 1; }},
        {"not a PNG", [](auto& c) { c.document.images[0].png = "GIF89a"; }},
        {"too large", [](auto& c) { c.document.images[0].png[16] = 0x7F; }},
        {"not finite", [](auto& c) { c.group("a", {placed(0, "", 1e300)}); }},
        {"outside its clip's timeline", [](auto& c) { c.soundAt(0, 1, "late"); }},
        {"unknown blend mode", [](auto& c) { c.group("a", {{.clip = 0, .blendMode = "fizz"}}); }},
    };
    for (const auto& [message, spoil] : faults) {
        ClipBuilder clips;
        clips.picture("dot");
        spoil(clips);
        EXPECT_THAT([&] { clips.load(); }, ThrowsMessage<ClipFormatError>(HasSubstr(message)));
    }
}

TEST(ClipFile, DamageGivesAnErrorAndNeverACrash) {
    const std::string bytes = writeClipFile(sample().document);
    const std::string body = bytes.substr(0, bytes.size() - 4);
    for (std::size_t i = 0; i < body.size(); ++i) {
        std::string spoilt = bytes;
        spoilt[i] ^= 0xFF;
        EXPECT_THROW(readClipAsset("", spoilt), ClipFormatError);
        EXPECT_THROW(readClipAsset("", bytes.substr(0, i)), ClipFormatError);
        // A forger can put the checksum right.
        EXPECT_THROW(readClipAsset("", sealClipFile(body.substr(0, i))), ClipFormatError);
        try {
            readClipAsset("", sealClipFile(body.substr(0, i) + "\xFF\xFF\xFF\xFF\x0F" + body.substr(i + 1)));
        } catch (const ClipFormatError&) {
        }
    }
}

TEST(ClipAsset, LinksBecomeTheCommonClipsAndLeaveThemIntact) {
    ClipBuilder theme;
    theme.picture("padding");
    theme.textField("Caption");
    const Ref<ClipAsset> common = theme.load("theme.rsx");

    ClipBuilder clips;
    clips.group("window", {placed(clips.link("any@caption")), placed(clips.link("CAPTION")),
                           placed(clips.link("x@nothing"))});
    const Ref<ClipAsset> asset = clips.load();
    asset->resolveLinks(*common);
    const auto& nodes = asset->getClipByName("window")->container()->nodes;
    for (const Node* node : {nodes[0], nodes[1]}) {
        EXPECT_EQ(node->clip->resource, common.get());
        EXPECT_NE(node->clip->textField(), nullptr);
    }
    EXPECT_EQ(nodes[2]->clip->linkSymbol, "x@nothing");

    asset->dispose();
    EXPECT_EQ(common->getClipByName("caption")->length(), 1);
}

TEST(ClipAsset, FindsTheFirstOfNamesEqualButForCase) {
    ClipBuilder clips;
    clips.picture("Idle");
    clips.picture("idle");
    const Ref<ClipAsset> asset = clips.load();
    const Ref<ClipAssetDataProvider> provider = make<ClipAssetDataProvider>(asset);
    for (const char* name : {"idle", "IDLE", "Idle"}) {
        EXPECT_EQ(asset->getClipByName(name)->className, "Idle") << name;
        EXPECT_EQ(provider->getClipByName(name)->className, "Idle") << name;
    }
    EXPECT_EQ(provider->getClipByName("run"), nullptr);
}

TEST(ClipTextures, FollowTheResolutionAndAreMadeAgainAfterADrop) {
    ClipBuilder clips;
    clips.document.invertedResolution = 0.5;
    clips.picture("bar", {0, 0, 32, 16}, 0xFF102030);
    clips.document.frames[0].doubleOffsetX = 10;
    clips.document.frames[0].trim = {-6, 0, 80, 32};
    const Ref<ClipAsset> asset = clips.load();
    const Clip* bar = asset->getClipByName("bar");

    const Ref<Texture> texture = ClipImageCache::getClipTexture(bar);
    EXPECT_EQ(texture->width(), 32);
    EXPECT_EQ(texture->frameWidth(), 40);
    EXPECT_EQ(ClipImageCache::getClipFrame(*bar->frame())->x, 5 + 6);
    EXPECT_EQ(ClipImageCache::getClipBitmapData(bar)->pixel(63, 31), 0xFF102030);
    EXPECT_EQ(ClipImageTextureFactory::getScale3Texture(bar, 4, 8)->direction, Direction::Horizontal);
    EXPECT_EQ(ClipImageTextureFactory::getScale3Texture(bar, 4, 8, Direction::Vertical)->direction,
              Direction::Vertical);

    const Ref<ClipAssetDataProvider> provider = make<ClipAssetDataProvider>(asset);
    ClipImageCache::dropUnusedTexture(*asset);
    EXPECT_TRUE(texture->isDisposed());
    EXPECT_FALSE(ClipImageCache::getClipTexture(bar)->isDisposed());
    EXPECT_FALSE(provider->getClipFrame(0)->texture->isDisposed());
}

TEST(ClipUtils, FindsMarkersAndAnimations) {
    ClipBuilder clips;
    const auto hand = clips.marker("MARKER_hand");
    auto arm =
        placed(clips.group("arm", {placed(clips.marker("Marker_hand")), placed(hand, "", 5, 1)}), "", 100, 0);
    arm.matrix.a = 2;
    const auto head = placed(clips.marker("marker_head"));
    clips.timeline("figure", {{head, arm}, {head}});
    clips.group("holder", {placed(clips.counter("spin", 2))});
    const Ref<ClipAsset> asset = clips.load();
    const Clip& figure = *asset->getClipByName("figure");

    EXPECT_EQ(ClipUtils::getMarkerTransform(figure, "hand"), (Matrix{2, 0, 0, 1, 110, 1}));
    EXPECT_FALSE(ClipUtils::getMarkerTransform(figure, "Hand"));
    EXPECT_EQ(ClipUtils::getMarkersNodes(figure).size(), 1u);
    EXPECT_EQ(ClipUtils::getMarkersNodesRecursive(figure).size(), 3u);
    EXPECT_EQ(ClipUtils::getMarkersByName(figure, "hand").size(), 0u);

    EXPECT_TRUE(ClipUtils::doesClipHasNestedAnimation(*asset->getClipByName("holder")));
    EXPECT_FALSE(ClipUtils::doesClipHasNestedAnimation(*asset->getClipByName("arm")));
    EXPECT_TRUE(ClipUtils::findSubAnimation(asset->getClipByName("arm")));
    EXPECT_EQ(ClipUtils::firstFrameBlitted(*asset->getClipByName("spin"))->width(), 10);
}

TEST(ClipUtils, ComparesLooselyWhereThatIsEnough) {
    const Ref<Bitmap> first = make<Bitmap>(10, 10), second = make<Bitmap>(10, 10);
    second->setPixel(8, 8, 1);
    const Clip* clip = ClipUtils::clipFromBitmap(first, false);
    EXPECT_EQ(ClipImageCache::getClipTexture(clip)->width(), 8);
    EXPECT_EQ(ClipUtils::clipFromBitmap(second, true), clip);
    second->setPixel(9, 9, 1);
    EXPECT_NE(ClipUtils::clipFromBitmap(second, true), clip);

    const State state{.name = "instance1"};
    EXPECT_TRUE(State::isEqual(state, {.name = "instance2", .matrix = {.tx = 0.005}, .colorAlpha = 1}));
    EXPECT_FALSE(State::isEqual(state, {.name = "instance1", .matrix = {.tx = 0.02}}));
    EXPECT_FALSE(State::isEqual(state, {}));
}

} // namespace
} // namespace velmora::test
