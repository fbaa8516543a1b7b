#pragma once

#include "game/assets/loading/requestable_asset.h"

namespace velmora {

class ImageFile;
class Json;
class RawDataFile;
class RsxFile;
class SwfFile;

/// An asset that is built from files of the asset index, and named by an identifier.
class GameAsset : public FileDependentAsset {
public:
    /// `raw` is the identifier, or an entry with an "id" or "ident". Throws when it gives none.
    explicit GameAsset(const Json& raw);

    const std::string& ident() const { return _ident; }
    std::string name() const override { return _ident; }

    // Null when the index lacks the file, or has one of another kind.
    static ImageFile* getImageFile(const std::string& fileName);
    static SwfFile* getSwfFile(const std::string& fileName);
    static RsxFile* getRsxFile(const std::string& fileName);
    static RawDataFile* getDataFile(const std::string& fileName);

private:
    std::string _ident;
};

} // namespace velmora
