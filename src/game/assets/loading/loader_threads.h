#pragma once

#include "base/json.h"
#include "base/thread.h"

#include <map>
#include <string>

namespace velmora {

class AssetFile;
class AssetLoaderItem;

/// The task that loads one file, with its progress in bytes. A failure fires `eventError` and completes.
class AssetLoaderThread : public Thread {
public:
    explicit AssetLoaderThread(Ref<AssetFile> file = nullptr) : _file(std::move(file)) {}

    const Ref<AssetFile>& file() const { return _file; }
    /// Null before `run`.
    const Ref<AssetLoaderItem>& asset() const { return _item; }

    void run() override;
    uint32_t progressCurrent() const override;
    uint32_t progressTotal() const override;

protected:
    /// For a task that learns its file late.
    void setFile(Ref<AssetFile> file) { _file = std::move(file); }
    /// After a success, before `eventComplete`.
    virtual void onAssetLoaded() {}

private:
    void onItemComplete();

    Ref<AssetFile> _file;
    Ref<AssetLoaderItem> _item;
};

/// Loads files, a set number at once.
class AssetLoaderThreadQueue : public ThreadQueue {
public:
    Signal<AssetFile&> onFileLoaded;
    Signal<AssetFile&> onFileFailed;

    using ThreadQueue::ThreadQueue;

    /// While other files are loading, this one waits until one of them has finished.
    void loadAsset(AssetFile& file);
    void loadFiles(const std::vector<Ref<AssetFile>>& files);
    /// Null once the file's task has finished.
    AssetLoaderThread* getAssetThread(const AssetFile& file) const;
    /// The jobs that have ended, well or badly, by file name.
    const std::map<std::string, Ref<AssetLoaderItem>>& loadedAssets() const { return _loadedAssets; }

    void run() override;

protected:
    void threadComplete(Thread* thread) override;

private:
    bool _running = false;
    std::map<std::string, Ref<AssetLoaderItem>> _loadedAssets;
};

/// Loads a JSON file that may be gzip-compressed.
class GZIPLoaderThread : public AssetLoaderThread {
public:
    using AssetLoaderThread::AssetLoaderThread;

    const Json& data() const { return _data; }
    IExpectant ready() const { return _ready; }

    /// A file's bytes as JSON: gunzipped when compressed, and past a byte-order mark. Throws `DataError` or
    /// `JsonError`.
    static Json decode(std::string_view bytes);

protected:
    void onAssetLoaded() override;
    /// The loaded file's bytes, decoded; throws as `decode` does.
    Json decodeFile() const;
    void setData(Json data);

private:
    Json _data;
    Expectant _ready;
};

} // namespace velmora
