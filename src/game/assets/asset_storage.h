#pragma once

#include "base/json.h"
#include "game/assets/loading/requestable_asset.h"

#include <map>

namespace velmora {

class AssetFile;
class AssetIndex;
class AssetLoader;
class BattlegroundAssetStorage;
class FontAssetStorage;
class GameSoundAsset;
class GUIAssetStorage;
class HeroAssetStorage;
class InventoryAssetStorage;
class RSXAssetStorage;

/// The one registry through which the client reaches its assets. Each storage is made at its first use.
class AssetStorage {
public:
    static AssetStorage& instance();

    static FontAssetStorage& font();
    static GUIAssetStorage& gui();
    static HeroAssetStorage& hero();
    static InventoryAssetStorage& inventory();
    static RSXAssetStorage& rsx();
    static BattlegroundAssetStorage& battleground();
    static GameSoundAsset& sound();

    /// Through which everything is requested after the start-up.
    const Ref<AssetLoader> globalLoader;
    /// For development: file names to look up in place of others.
    std::map<std::string, std::string> devAssetRemaping;

    AssetStorage();

    void setIndex(Ref<AssetIndex> index);
    /// Fills the storages that are still empty from an "asset" section, and notes its mandatory files.
    void initData(const Json& section);
    /// A file is listed once for each time that it was named.
    std::vector<Ref<AssetFile>>& getMandatoryAssets() { return _mandatory; }
    /// Once the mandatory files are in: builds the mandatory atlases, fonts and clip assets.
    void complete();

    /// Null, with an error in the log, for a name that the index lacks.
    AssetFile* getAssetFile(const std::string& fileName) const;
    /// The same without the log line, for a file that may well be absent, such as a localised variant.
    AssetFile* findAssetFile(const std::string& fileName) const;

    /// Frees the data of those that can be dropped and that nobody uses.
    static void dropUnusedAssets(const AssetList& assets);

private:
    const std::string& remapped(const std::string& fileName) const;
    void collectMandatoryFiles(const Json& entry);

    Ref<AssetIndex> _index;
    std::vector<Ref<AssetFile>> _mandatory;
};

/// The assets of one part of the "asset" section, by key.
class AssetTypeStorage : public Object {
public:
    /// Makes the entries. The first section that it is given is the one that it keeps.
    void init(const Json& section);
    /// Completes the mandatory entries whose files are loaded; does so only once.
    virtual void complete();
    IExpectant initialized() const { return _initialized; }

protected:
    virtual Ref<RequestableAsset> createEntry(const std::string& key, const Json& raw) = 0;
    /// Null when there is no entry of that key and class.
    template <class T>
    T* entry(std::string_view key) const {
        return dynamic_cast<T*>(find(key));
    }

    std::map<std::string, Ref<RequestableAsset>, std::less<>> _dict;

private:
    RequestableAsset* find(std::string_view key) const;

    AssetList _mandatory;
    Expectant _initialized;
};

} // namespace velmora
