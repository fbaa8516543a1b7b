#pragma once

#include "game/assets/loading/loader_threads.h"

#include <string>

namespace velmora {

/// Loads a JSON object that the client cannot start without, and hands it over to the receiver; any failure
/// is a critical error.
class ConfigFileLoader : public GZIPLoaderThread {
public:
    using Receiver = Delegate<const Json&>;

    /// Gives the running task, which its caller must keep.
    static Ref<Thread> start(Ref<AssetFile> file, std::string errorName, Receiver receiver);
    /// Runs a loader made already; a missing file is a critical error as well.
    static Ref<Thread> start(Ref<ConfigFileLoader> loader);

    ConfigFileLoader(Ref<AssetFile> file, std::string errorName, Receiver receiver);

protected:
    /// Hands the object over; by default to the receiver.
    virtual void receive(const Json& data) { _receiver(data); }

private:
    void onAssetLoaded() override;

    std::string _errorName;
    Receiver _receiver;
};

} // namespace velmora
