#pragma once

#include "base/thread.h"
#include "game/assets/loading/requestable_asset.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace velmora {

class AssetFile;
class AssetLoaderThreadQueue;

/// The progress, in bytes, of the files behind one asset.
class AssetProgressProvider : public Object {
public:
    Signal<AssetProgressProvider&> signal_onProgress;

    explicit AssetProgressProvider(std::vector<Ref<Thread>> threads = {});

    double progressCurrent() const { return _current; }
    double progressTotal() const { return _total; }
    bool completed() const { return _current == _total; }
    void dispose() override;

protected:
    void construct() override;

private:
    void onProgress();

    std::vector<Ref<Thread>> _threads;
    double _current = 0;
    double _total = 0;
};

/// Obtains assets on request, and completes each as soon as its last part is in.
class AssetLoader : public Thread, public AssetProvider, public IProgressData {
public:
    using Callback = Delegate<RequestableAsset&>;

    /// A file cannot be had. It stays outstanding, and so does whatever waits for it.
    Signal<AssetFile&> signal_fileFailed;

    void requestAsset(RequestableAsset& asset) override;
    void request(RequestableAsset& requestor, const AssetList& assetsToObtain) override;
    /// Calls back at once when the asset is complete. An asset's callbacks run newest first.
    void requestAssetWithCallback(RequestableAsset& asset, Callback callback);
    /// Withdraws the callback from all assets.
    void cancelCallback(const Callback& callback);
    Ref<AssetProgressProvider> getAssetProgress(RequestableAsset& asset) const;

    /// Whether nothing is outstanding. `onComplete` is called now if so, and otherwise when that happens.
    bool tryComplete(Delegate<Thread*> onComplete = {});
    void run() override;

    /// By bytes, over every file that this loader was ever given.
    double progress() const override;
    // By assets.
    std::uint32_t progressCurrent() const override { return _assetsCompleted; }
    std::uint32_t progressTotal() const override { return _assetsRequested; }

protected:
    void construct() override;

private:
    /// A requestor and the number of its parts that are still outstanding.
    struct AssetRequest {
        Ref<RequestableAsset> requestor;
        int assetsToBeLoaded = 0;
    };

    struct Outstanding {
        Ref<RequestableAsset> asset;
        std::vector<std::shared_ptr<AssetRequest>> waiting = {};
        std::vector<Callback> callbacks = {};
    };

    /// Starts on the asset unless that has been done; null when it is complete.
    Outstanding* obtain(RequestableAsset& asset);
    void completeAsset(RequestableAsset& asset);
    void onFileFailed(AssetFile& file);
    void collectThreads(RequestableAsset& asset, std::vector<Ref<Thread>>& threads) const;

    Ref<AssetLoaderThreadQueue> _filesLoader;
    std::unordered_map<const RequestableAsset*, Outstanding> _requests;
    /// The callbacks of the completions under way, innermost last.
    std::vector<std::vector<Callback>*> _running;
    const RequestableAsset* _lastCompleted = nullptr;
    std::uint32_t _assetsRequested = 0;
    std::uint32_t _assetsCompleted = 0;
};

} // namespace velmora
