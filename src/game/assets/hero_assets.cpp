/*
 * Finds the packed clips of a hero by key, unit, skin or file name, and gives views a provider for
 * one look of them. `HeroRsxAsset` caches a provider for each scale, prefix and defender flag, and
 * the provider passes usage claims back to the asset.
 */
#include "game/assets/hero_assets.h"

#include "base/strings.h"
#include "clip/display/clip_display_node.h"
#include "clip/model/clip_textures.h"
#include "features/heroes/model/hero_description.h"
#include "features/skins/model/skin_description.h"
#include "game/data/data_storage.h"

namespace velmora {

HeroClipAssetDataProvider::HeroClipAssetDataProvider(RsxGameAsset& asset, double scale, std::string prefix,
                                                     bool tryAlterDefenderLook)
    : prefix(std::move(prefix)),
      defaultScale(scale),
      mirrored(asset.mirrored()),
      tryAlterDefenderLook(tryAlterDefenderLook),
      _asset(&asset),
      _clips(asset.getDefaultClipProvider()) {}

const std::string& HeroClipAssetDataProvider::name() const {
    return _clips->name();
}

ClipAsset* HeroClipAssetDataProvider::soundAsset() const {
    return _clips->data();
}

const Clip* HeroClipAssetDataProvider::getClipByName(std::string_view name) const {
    // With the prefix "dark_" and the name "idle", "dark_idle" is tried first and plain "idle"
    // after it, so a look needs clips only for what differs.
    const Clip* prefixed = prefix.empty() ? nullptr : _clips->getClipByName(concat(prefix, name));
    return prefixed ? prefixed : _clips->getClipByName(name);
}

Ref<EffectGraphicsProvider> HeroClipAssetDataProvider::getEffectProvider(std::string name) {
    return make<EffectGraphicsProvider>(*this, std::move(name));
}

Ref<ClipSkin> HeroClipAssetDataProvider::createSkin() const {
    Ref<ClipSkin> skin = make<ClipSkin>(_clips);
    if (tryAlterDefenderLook)
        skin->applySkinPart("marker_skin_defender", getClipByName("skin_defender"));
    return skin;
}

void HeroClipAssetDataProvider::addUsage(AssetOwner owner) {
    // The reference is weak because the asset holds its providers, and a strong one would keep
    // both alive for good. A view may therefore outlive the asset.
    if (_asset)
        _asset->addUsage(owner);
}

void HeroClipAssetDataProvider::dropUsage(AssetOwner owner) {
    if (_asset)
        _asset->dropUsage(owner);
}

HeroRsxAsset::HeroRsxAsset(const Json& raw) : RsxGameAsset(raw), _mirrored(raw["mirrored"].asBool()) {}

// Has a meaning only when the identifier is a number.
int HeroRsxAsset::heroId() const {
    return toInt32(parseNumber(ident()));
}

HeroClipAssetDataProvider* HeroRsxAsset::getHeroData(double scale, const std::string& prefix,
                                                     bool tryAlterDefenderLook) {
    Ref<HeroClipAssetDataProvider>& provider = _providers[{scale, prefix, tryAlterDefenderLook}];
    // A new key starts with an empty slot. A provider keeps the clips it was made with, so one
    // whose clips are no longer the asset's current ones is replaced.
    if (!provider || provider->frameProvider() != getDefaultClipProvider())
        provider = make<HeroClipAssetDataProvider>(*this, scale, prefix, tryAlterDefenderLook);
    return provider;
}

void HeroRsxAsset::doDropData() {
    RsxGameAsset::doDropData();
    // Cached providers hold the old clips, so they must go along with the data.
    _providers.clear();
}

HeroRsxAsset* HeroAssetStorage::getByString(std::string_view fileName) const {
    const auto found = _heroesByString.find(fileName);
    return found == _heroesByString.end() ? nullptr : found->second.get();
}

HeroRsxAsset* HeroAssetStorage::getById(int unitId) const {
    const UnitDescription* unit = DataStorage::hero().getUnitById(unitId);
    return unit ? getByEntry(*unit) : nullptr;
}

HeroRsxAsset* HeroAssetStorage::getByEntry(const UnitDescription& unit) const {
    return getByKey(unit.asset);
}

HeroRsxAsset* HeroAssetStorage::getByHeroAndSkin(int heroId, int skinId) const {
    // Skin 0, an unknown skin and one that is not premium lead to the hero's own asset. A premium
    // skin whose file is not listed gives null, with no fallback.
    const SkinDescription* skin = skinId != 0 ? DataStorage::skin().getById(skinId) : nullptr;
    return skin && skin->isPremium() ? getByString(skin->asset) : getById(heroId);
}

void HeroAssetStorage::clear() {
    // The entries stay listed, so lookups go on finding the assets.
    for (const auto& [key, asset] : _dict)
        asset->dispose();
}

Ref<RequestableAsset> HeroAssetStorage::createEntry(const std::string&, const Json& raw) {
    // One object is filed under its file name here and returned as the section's entry, so both
    // lookups share it. A later entry with the same "asset" takes over the name.
    return _heroesByString[raw["asset"].asString()] = make<HeroRsxAsset>(raw);
}

} // namespace velmora
