/*
 * Gives an asset its identifier from its JSON entry, and finds the files it is built from by name
 * and kind.
 */
#include "game/assets/game_asset.h"

#include "base/json.h"
#include "base/logger.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_file.h"

namespace velmora {

namespace {

template <class File>
File* findFile(const std::string& fileName) {
    // An empty name, as of an entry without that field, never reaches the index. The cast turns a
    // file of another kind into null.
    return fileName.empty() ? nullptr : as<File>(AssetStorage::instance().getAssetFile(fileName));
}

} // namespace

// A plain string is the identifier itself; in an object "id" wins over "ident".
GameAsset::GameAsset(const Json& raw)
    : _ident((raw.isString() ? raw
              : raw["id"]    ? raw["id"]
                             : raw["ident"])
                 .asString()) {
    if (_ident.empty())
        ensure(false, "an asset entry has neither \"id\" nor \"ident\": " + raw.dump());
}

ImageFile* GameAsset::getImageFile(const std::string& fileName) {
    return findFile<ImageFile>(fileName);
}

SwfFile* GameAsset::getSwfFile(const std::string& fileName) {
    return findFile<SwfFile>(fileName);
}

RsxFile* GameAsset::getRsxFile(const std::string& fileName) {
    return findFile<RsxFile>(fileName);
}

RawDataFile* GameAsset::getDataFile(const std::string& fileName) {
    return findFile<RawDataFile>(fileName);
}

} // namespace velmora
