/*
 * Fills the asset storages from an "asset" section and finds asset files by name. The path runs
 * from setIndex through initData, which makes the entries and lists the mandatory files, to
 * complete, which builds the mandatory assets once those files are in. The index has to be set
 * before initData: without it no file is found, so the mandatory list stays empty. The storages
 * are globals shared by the whole client, while the index and the list belong to the registry
 * object.
 */
#include "game/assets/asset_storage.h"

#include "base/global.h"
#include "base/logger.h"
#include "game/assets/atlas_storages.h"
#include "game/assets/font_storage.h"
#include "game/assets/game_sounds.h"
#include "game/assets/hero_assets.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_index.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"

#include <utility>

namespace velmora {

namespace {

constexpr Logger logger("game.assets::AssetStorage");

} // namespace

AssetStorage& AssetStorage::instance() {
    return global<AssetStorage>();
}

FontAssetStorage& AssetStorage::font() {
    return global<FontAssetStorage>();
}

GUIAssetStorage& AssetStorage::gui() {
    return global<GUIAssetStorage>();
}

HeroAssetStorage& AssetStorage::hero() {
    return global<HeroAssetStorage>();
}

InventoryAssetStorage& AssetStorage::inventory() {
    return global<InventoryAssetStorage>();
}

RSXAssetStorage& AssetStorage::rsx() {
    return global<RSXAssetStorage>();
}

BattlegroundAssetStorage& AssetStorage::battleground() {
    return global<BattlegroundAssetStorage>();
}

GameSoundAsset& AssetStorage::sound() {
    return global<GameSoundAsset>();
}

AssetStorage::AssetStorage() : globalLoader(make<AssetLoader>()) {}

void AssetStorage::setIndex(Ref<AssetIndex> index) {
    _index = std::move(index);
}

void AssetStorage::initData(const Json& section) {
    gui().init(section["gui"]);
    font().init(section["font"]);
    hero().init(section["hero"]);
    rsx().init(section["rsx"]);
    // After the clip assets, to which the grounds link.
    battleground().init(section["battleground"]);

    // Goes through each part of the section, even one that no storage above takes. Unlike the
    // storages, which keep their first section, this adds to the list on every call.
    for (const Json& part : section.items())
        for (const Json& entry : part.items())
            if (entry["mandatory"])
                collectMandatoryFiles(entry);
}

void AssetStorage::collectMandatoryFiles(const Json& entry) {
    for (const std::string_view field : {"texture", "atlas", "skeleton", "xml", "asset"}) {
        const std::string fileName = entry[field].asString();
        if (fileName.empty())
            continue;
        // The quiet lookup is used because the branches below log a missing file themselves, with
        // the entry's ident and field.
        if (AssetFile* file = findAssetFile(fileName)) {
            file->mandatory = true;
            // A file shared by two entries keeps the later priority: after 1 and then 5 it is 5.
            file->mobile_priority = entry["mobile_priority"].asInt();
            _mandatory.emplace_back(file);
        } else if (field == "texture" && entry["guiAssetAtlas"]) {
            // A font's page may be a clip of that atlas, which is no fault.
            logger.debug(entry["ident"], "missing", field, "url", fileName);
        } else {
            logger.error(entry["ident"], "missing", field, "url", fileName);
        }
    }
}

// The order matters: a font's page may be a clip of a gui atlas, clip assets may use the fonts,
// and the sounds are taken from an rsx asset.
void AssetStorage::complete() {
    gui().complete();
    font().complete();
    rsx().complete();
    sound().init(rsx().game_sound());
}

// Follows one step only: with a to b and b to c, asking for a gives b. The result may refer to the
// argument itself, so it must not outlive it.
const std::string& AssetStorage::remapped(const std::string& fileName) const {
    const auto found = devAssetRemaping.find(fileName);
    return found == devAssetRemaping.end() ? fileName : found->second;
}

AssetFile* AssetStorage::getAssetFile(const std::string& fileName) const {
    if (_index)
        return _index->getAssetFile(remapped(fileName));
    logger.error(fileName, "was asked for before the asset index");
    return nullptr;
}

AssetFile* AssetStorage::findAssetFile(const std::string& fileName) const {
    return _index ? _index->findAssetFile(remapped(fileName)).get() : nullptr;
}

void AssetStorage::dropUnusedAssets(const AssetList& assets) {
    for (const Ref<RequestableAsset>& asset : assets)
        if (IDroppableAsset* droppable = asset ? asset->droppable() : nullptr)
            droppable->dropData();
}

// A section without a value leaves the storage open, so a later call can still fill it.
void AssetTypeStorage::init(const Json& section) {
    if (_initialized.isReady() || !section.hasValue())
        return;
    for (const auto& [key, raw] : section.members()) {
        const Ref<RequestableAsset> asset = createEntry(key, raw);
        _dict[key] = asset;
        if (raw["mandatory"])
            _mandatory.push_back(asset);
    }
    // Set last, so that whoever waits for it finds the entries in place.
    _initialized.setReady();
}

void AssetTypeStorage::complete() {
    MandatoryAssetInitializer initializer;
    // The list is emptied before the first request, so a repeated call finds nothing to do.
    for (const Ref<RequestableAsset>& asset : std::exchange(_mandatory, {}))
        initializer.requestAsset(*asset);
}

RequestableAsset* AssetTypeStorage::find(std::string_view key) const {
    const auto found = _dict.find(key);
    return found == _dict.end() ? nullptr : found->second.get();
}

} // namespace velmora
