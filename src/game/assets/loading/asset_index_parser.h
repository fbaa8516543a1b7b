#pragma once

#include "base/json.h"
#include "base/scheduler.h"
#include "base/thread.h"
#include "game/assets/loading/asset_file.h"

#include <map>
#include <string>
#include <vector>

namespace velmora {

class AssetIndex;
class Locale;

/// Turns the index file into an `AssetIndex`, in time slices, choosing each file's variant for the device.
class AssetIndexParser : public Thread, public IProgressData {
public:
    AssetIndexParser(Ref<AssetIndex> index, const Json& data, Quality quality, Ref<Locale> locale);

    void run() override;
    double progress() const override;

    /// The file name, local path and quality that an index key stands for.
    static FileDataDto parseKey(const std::string& key);

private:
    void continueExecute();
    void checkEntry(const std::string& key, const Json& entry);
    void registerFile(const std::string& key, FileDataDto file);

    Ref<AssetIndex> _index;
    std::vector<JsonMember> _entries;
    Quality _quality;
    Ref<Locale> _locale;
    size_t _next = 0;
    /// The overrides that no entry has used yet.
    std::map<std::string, std::string> _overrides;
    AssetPath _staticPath;
    Timer _pause;
};

} // namespace velmora
