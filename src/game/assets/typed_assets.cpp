/*
 * Puts named accessors over the clips of particular packed files, and makes a battleground load as
 * one group with its fog and animated layers. Ids and flags are turned into clip names, which must
 * match those in the file. `linkedAssets` supplies both the request and the completion check of a
 * battleground, so the two cover the same parts.
 */
#include "game/assets/typed_assets.h"

#include "base/logger.h"
#include "clip/gui/gui_elements.h"
#include "display/bitmap.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/tutorial/message_clip.h"

#include <algorithm>

namespace velmora {

namespace {

// No link in the data gives none, while a link whose file the index lacks gives one with a null
// asset. The name is resolved when the battleground is made, so a later replacement does not
// change it.
std::optional<AssetClipLink> readLink(const Json& link) {
    if (!link)
        return std::nullopt;
    return AssetClipLink{AssetStorage::rsx().getByName(link["asset"].asString()), link["clip"].asString()};
}

/// The pictures count from 1 where the ids count from 0. An id comes from a clan's record, so it may be any
/// number: the count is taken wide, and an id that the asset lacks draws as any missing picture does.
std::string pictureName(std::string_view kind, int id) {
    // Id 0 of "symbol" gives "symbol1", and 2147483647 gives "symbol2147483648" instead of
    // overflowing.
    return concat(kind, int64_t{id} + 1);
}

} // namespace

// Fetched at first use, which throws while the asset is not loaded, and kept from then on.
const Bitmap& RsxClanIconsAsset::palette() {
    if (!_palette)
        _palette = getBitmapData("palette");
    ensure(_palette, "the clan icons have no palette");
    return *_palette;
}

// The palette has a colour for each display unit, however fine its pixels are.
int RsxClanIconsAsset::numColors() {
    // A palette 40 pixels wide at a scale of 2 holds 20 colours.
    return toInt32(palette().width() / loaded().textureScale());
}

Color RsxClanIconsAsset::getColor(int id) {
    const double scale = loaded().textureScale();
    // Reads the middle of the colour's cell: at a scale of 2, id 3 covers pixels 6 and 7, and 3.5
    // * 2 gives 7. The mask keeps the low 24 bits and drops any alpha above them.
    return palette().pixel(toInt32((id + 0.5) * scale), 0) & 0xFFFFFF;
}

Texture* RsxClanIconsAsset::getIconTexture(int id) const {
    return getTexture(pictureName("symbol", id));
}

Texture* RsxClanIconsAsset::getFlagColorPatternTexture(int id) const {
    return getTexture(pictureName("pattern", id));
}

Texture* RsxClanIconsAsset::getIconColorPatternTexture(int id) const {
    return getTexture(pictureName("square_pattern", id));
}

Ref<ClipSprite> RsxClanIconsAsset::createEmptyClip() const {
    return create<ClipSprite>("flag_empty");
}

Ref<TutorialMessageClip> TutorialGuiAsset::create_tutorialMessage(bool onTheRight, bool bigOne) const {
    // Right and big give "tutorial_message_right_big"; left and small give
    // "tutorial_message_left".
    return create<TutorialMessageClip>(
        concat("tutorial_message_", onTheRight ? "right" : "left", bigOne ? "_big" : ""));
}

Ref<ClipSprite> TutorialGuiAsset::getIcon(std::string_view iconKey) const {
    Ref<ClipSprite> icon = make<ClipSprite>();
    // `getClip` also gives null while the asset is not loaded, so this returns an empty sprite
    // then instead of throwing.
    if (const Clip* clip = getClip(concat("icon_", iconKey)))
        GuiClipUtils::create(icon, clip);
    return icon;
}

Ref<ClipSprite> WorldMapGUIAsset::create_mission_marker_sprite(std::string_view name) const {
    return create<ClipSprite>(name);
}

Ref<ClipSprite> WorldMapGUIAsset::create_map_background() const {
    return create<ClipSprite>("MapTotalBG");
}

BattlegroundAsset::BattlegroundAsset(const Json& raw)
    : RsxGameAsset(raw),
      mapGuiMarker(raw["mapGuiMarker"].asString()),
      mainClip(raw["mainClip"].asString()),
      noScrolling(raw["noScrolling"].asBool()),
      fogOfDepth(readLink(raw["data"]["fogOfDepth"])),
      animatedLayers(readLink(raw["data"]["animatedLayers"])),
      sideOffset(raw["data"]["sideOffset"].asInt()) {}

std::string BattlegroundAsset::internalName() const {
    constexpr std::string_view EXTENSION = ".rsx";
    std::string name = _file ? _file->fileName() : std::string();
    if (const std::size_t at = name.find(EXTENSION); at != std::string::npos)
        name.erase(at, EXTENSION.size());
    return name;
}

AssetList BattlegroundAsset::linkedAssets() const {
    AssetList assets;
    // A link without an asset is left out, so it cannot keep the battleground from completing.
    for (const auto* link : {&fogOfDepth, &animatedLayers})
        if (*link && (*link)->asset)
            assets.emplace_back((*link)->asset);
    return assets;
}

void BattlegroundAsset::prepare(AssetProvider& provider) {
    AssetList parts = linkedAssets();
    // The base `prepare` is not called, so the ground's own file has to join the list here.
    parts.emplace(parts.begin(), _file);
    provider.request(*this, parts);
}

// Worked out at each call, so it turns false again if a linked asset loses its data.
bool BattlegroundAsset::completed() const {
    const AssetList linked = linkedAssets();
    return RsxGameAsset::completed() &&
           std::all_of(linked.begin(), linked.end(), [](const auto& asset) { return asset->completed(); });
}

// All entries share one class, so the key plays no part.
Ref<RequestableAsset> BattlegroundAssetStorage::createEntry(const std::string&, const Json& raw) {
    return make<BattlegroundAsset>(raw);
}

} // namespace velmora
