/*
 * Loads one JSON object through GZIPLoaderThread and turns failures into a CriticalError under the
 * loader's error name. start refuses a missing file and adds the error listener before it runs the
 * task; once the file is in, onAssetLoaded decodes it, checks that it is an object and passes it
 * to receive.
 */
#include "game/config/config_file_loader.h"

#include "game/assets/loading/asset_file.h"
#include "game/core/critical_error.h"

namespace velmora {

Ref<Thread> ConfigFileLoader::start(Ref<AssetFile> file, std::string errorName, Receiver receiver) {
    return start(make<ConfigFileLoader>(std::move(file), std::move(errorName), receiver));
}

Ref<Thread> ConfigFileLoader::start(Ref<ConfigFileLoader> loader) {
    const Ref<AssetFile>& file = loader->file();
    const std::string& errorName = loader->_errorName;
    if (!as<RawDataFile>(file))
        throw CriticalError(errorName, file ? file->fileName() + " is missing" : "the index lacks the file");
    // The lambda captures a copy of the name, not the reference, so it does not depend on the
    // loader's field.
    loader->eventError.add(nullptr, [errorName] { throw CriticalError(errorName); });
    loader->run();
    return loader;
}

ConfigFileLoader::ConfigFileLoader(Ref<AssetFile> file, std::string errorName, Receiver receiver)
    : GZIPLoaderThread(std::move(file)), _errorName(std::move(errorName)), _receiver(receiver) {}

void ConfigFileLoader::onAssetLoaded() {
    Json data;
    try {
        data = decodeFile();
    } catch (const std::runtime_error& error) {
        throw CriticalError(_errorName, file()->fileName() + ": " + error.what());
    }
    if (!data.isObject())
        throw CriticalError(_errorName, file()->fileName() + ": not a JSON object");
    file()->dispose();
    // The receiver keeps what it needs of the object, and the loader, which its caller keeps, none of it.
    setData(Json());
    // The local variable still holds the object after the loader's own data was cleared.
    receive(data);
}

} // namespace velmora
