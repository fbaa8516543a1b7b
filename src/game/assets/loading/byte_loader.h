#pragma once

#include "base/scheduler.h"
#include "game/assets/loading/loader_items.h"

#include <string>

namespace velmora {

class HttpCall;
struct HttpResponse;

/// Obtains a file's bytes from the device, the cache or the content server, and checks them against the
/// index.
class ByteArrayAssetLoader final : public AssetLoaderItem {
public:
    /// Downloads at a time, in the whole client.
    static constexpr size_t COUNTER_LIMIT = 3;
    /// The shortest time from the start of one attempt to the start of the next, in milliseconds.
    static constexpr int RELOAD_DELAY = 2000;
    /// How long a required file's download may go without a byte before the file counts as failing. A server
    /// that has stopped answering keeps the connection open until it stalls, long after the player should
    /// know.
    static constexpr int SILENCE_MS = 500;

    explicit ByteArrayAssetLoader(AssetFile& file) : AssetLoaderItem(file) {}

    /// True while a required file keeps failing, or its download hears nothing.
    static const BooleanProperty& networkTrouble();

    const std::string& bytes() const { return _bytes; }
    std::string takeBytes() { return std::exchange(_bytes, {}); }

private:
    struct Downloads;

    void load() override;
    void unload() override { takeBytes(); }
    double getProgress() const override;

    void readLocal();
    void startLoading();
    void listenForSilence();
    void onProgress();
    void onResponse(const HttpResponse& response);
    bool matchesIndex(const std::string& download) const;
    void onFailure();
    void finish(bool success);

    Ref<HttpCall> _download;
    std::string _bytes;
    int _attempt = 0;
    std::int64_t _attemptStart = 0;
    std::int64_t _bytesHeard = 0;
    Timer _timer;
    Timer _silence;
};

} // namespace velmora
