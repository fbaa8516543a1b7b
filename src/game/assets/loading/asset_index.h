#pragma once

#include "base/object.h"

#include <set>
#include <string>
#include <unordered_map>

namespace velmora {

class AssetFile;

/// The files of the content server, one for each bare file name.
class AssetIndex : public Object {
public:
    /// Null, with an error in the log, for an unknown name.
    Ref<AssetFile> getAssetFile(const std::string& fileName) const;
    /// The same without the log line, for a file that may well be absent.
    Ref<AssetFile> findAssetFile(const std::string& fileName) const;
    /// The languages that have a translation file.
    const std::set<std::string>& languages() const { return _languages; }

    /// Replaces any file of the same name.
    void registerFile(Ref<AssetFile> file);
    void addLanguage(std::string id) { _languages.insert(std::move(id)); }

private:
    std::unordered_map<std::string, Ref<AssetFile>> _files;
    std::set<std::string> _languages;
};

} // namespace velmora
