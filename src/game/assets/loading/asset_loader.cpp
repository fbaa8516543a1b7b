/*
 * Tracks assets from request to completion and lets a composite asset wait for its parts. `obtain`
 * hands a file to the download queue or tells another asset to `prepare`, which can come back
 * through `request` with parts of its own, and records in `_requests` what is still outstanding. A
 * finished file enters at `completeAsset`, which runs the callbacks and counts down the requests
 * waiting on it, so completion climbs from files to the assets built on them. Nothing is
 * outstanding when the counts of requested and completed assets are equal.
 */
#include "game/assets/loading/asset_loader.h"

#include "base/collections.h"
#include "base/logger.h"
#include "base/scheduler.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/loader_items.h"
#include "game/assets/loading/loader_threads.h"
#include "game/core/critical_error.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int PARALLEL_FILES = 5;

} // namespace

AssetProgressProvider::AssetProgressProvider(std::vector<Ref<Thread>> threads)
    : _threads(std::move(threads)) {}

// The total is fixed here and not updated later. With no threads both figures are 0, so
// `completed` holds from the start and no progress event follows.
void AssetProgressProvider::construct() {
    for (const Ref<Thread>& thread : _threads) {
        _total += thread->progressTotal();
        thread->eventProgress.add(this, &AssetProgressProvider::onProgress);
    }
}

void AssetProgressProvider::onProgress() {
    // Each thread reports its own running count, so the sum starts afresh; adding to the old one
    // would count bytes twice.
    _current = 0;
    for (const Ref<Thread>& thread : _threads)
        _current += thread->progressCurrent();
    signal_onProgress.dispatch(*this);
    if (completed())
        dispose();
}

void AssetProgressProvider::dispose() {
    // The list is emptied before the loop, so a second call finds nothing to detach.
    for (const Ref<Thread>& thread : std::exchange(_threads, {}))
        thread->eventProgress.removeAll(this);
    signal_onProgress.clear();
}

void AssetLoader::construct() {
    _filesLoader = make<AssetLoaderThreadQueue>(PARALLEL_FILES);
    _filesLoader->onFileLoaded.add(this, &AssetLoader::completeAsset);
    _filesLoader->onFileFailed.add(this, &AssetLoader::onFileFailed);
    _filesLoader->run();
}

AssetLoader::Outstanding* AssetLoader::obtain(RequestableAsset& asset) {
    if (asset.completed())
        return nullptr;
    if (const auto found = _requests.find(&asset); found != _requests.end())
        return &found->second;

    if (auto* file = as<AssetFile>(&asset)) {
        _filesLoader->loadAsset(*file);
    } else {
        // An asset that has had its completion step must not be waited for, even if that left it without
        // data.
        _lastCompleted = nullptr;
        // `prepare` can finish the asset within this call, for instance when `request` finds all
        // its parts complete. `completeAsset` then finds no record and notes the asset in
        // `_lastCompleted`, which the check below relies on.
        asset.prepare(*this);
        if (asset.completed() || _lastCompleted == &asset)
            return nullptr;
    }
    // Elements of an `unordered_map` keep their address when it grows, so the returned pointer
    // stays good until `completeAsset` takes the record out.
    const auto [entry, isNew] = _requests.emplace(&asset, Outstanding{&asset});
    ensure(isNew, "an asset was recorded twice");
    // Assets that finished above enter neither count, so the two counts can meet again.
    ++_assetsRequested;
    return &entry->second;
}

void AssetLoader::requestAsset(RequestableAsset& asset) {
    obtain(asset);
}

void AssetLoader::request(RequestableAsset& requestor, const AssetList& assetsToObtain) {
    ensure(!assetsToObtain.empty(), "an asset asked for no parts");
    // One record is shared by all outstanding parts. With three parts, one of them complete, the
    // count is 2, and the last to finish brings it to 0. A part listed twice is both counted and
    // entered twice, so the countdown still ends at 0. A null part is skipped.
    const auto record = std::make_shared<AssetRequest>(AssetRequest{&requestor});
    for (const Ref<RequestableAsset>& part : assetsToObtain) {
        if (Outstanding* outstanding = part ? obtain(*part) : nullptr) {
            ++record->assetsToBeLoaded;
            outstanding->waiting.push_back(record);
        }
    }
    if (record->assetsToBeLoaded == 0)
        completeAsset(requestor);
}

void AssetLoader::requestAssetWithCallback(RequestableAsset& asset, Callback callback) {
    ensure(static_cast<bool>(callback), "a callback is required");
    // `obtain` may itself complete the asset, so the callback can run before this method returns.
    if (Outstanding* outstanding = obtain(asset))
        outstanding->callbacks.push_back(callback);
    else
        callback(asset);
}

void AssetLoader::cancelCallback(const Callback& callback) {
    for (auto& [asset, outstanding] : _requests)
        std::erase(outstanding.callbacks, callback);
    // These lists have left `_requests`, so the loop above cannot reach them. Entries are blanked,
    // not erased, because `completeAsset` is walking the lists by index. It runs a copy of each
    // callback, so one may withdraw itself.
    for (std::vector<Callback>* running : _running)
        std::ranges::replace(*running, callback, Callback());
}

void AssetLoader::completeAsset(RequestableAsset& asset) {
    asset.complete();
    // Taken out first, so that whatever the callbacks request finds a consistent loader.
    const auto entry = _requests.extract(&asset);
    if (!entry) {
        _lastCompleted = &asset;
        return;
    }
    // `entry` owns the record and its reference to the asset until this method returns, which
    // keeps `done` and the pointer in `_running` valid.
    Outstanding& done = entry.mapped();
    // Listed while they run: a window that one of them closes withdraws its own, which must not run then.
    _running.push_back(&done.callbacks);
    // Each as a turn of its own: one window that throws must not leave the others waiting for ever.
    for (size_t index = done.callbacks.size(); index-- > 0;)
        if (const Callback callback = done.callbacks[index])
            Scheduler::instance().runTurn([&] { callback(asset); });
    _running.pop_back();
    // Waiting assets complete inside this loop, so they are counted before this one. If a file is
    // the last part of one asset and nothing else was requested, the asset raises the count to 1
    // and the file to 2, and `eventComplete` fires once.
    for (auto record = done.waiting.rbegin(); record != done.waiting.rend(); ++record)
        if (--(*record)->assetsToBeLoaded == 0)
            Scheduler::instance().runTurn([&] { completeAsset(*(*record)->requestor); });

    eventProgress.dispatch(this);
    progressSignal.dispatch();
    if (++_assetsCompleted == _assetsRequested)
        eventComplete.dispatch(this);
}

void AssetLoader::onFileFailed(AssetFile& file) {
    // Sent before the throw, so listeners hear of a mandatory file too.
    signal_fileFailed.dispatch(file);
    // The start-up would otherwise wait for it without a word.
    if (file.mandatory)
        throw CriticalError("asset loading error", file.fileName());
}

Ref<AssetProgressProvider> AssetLoader::getAssetProgress(RequestableAsset& asset) const {
    std::vector<Ref<Thread>> threads;
    // Otherwise the provider gets no threads and counts as completed at once.
    if (!asset.completed() && _requests.contains(&asset))
        collectThreads(asset, threads);
    return make<AssetProgressProvider>(std::move(threads));
}

void AssetLoader::collectThreads(RequestableAsset& asset, std::vector<Ref<Thread>>& threads) const {
    if (const auto* file = as<AssetFile>(&asset)) {
        // Two parts may share a file, whose bytes must count only once.
        if (Thread* thread = _filesLoader->getAssetThread(*file); thread && indexOf(threads, thread) < 0)
            threads.emplace_back(thread);
        return;
    }
    // Requests are stored with the parts, not with the requestor, so its parts are found by
    // scanning all records. A part that is complete has no record and adds no bytes.
    for (const auto& [part, outstanding] : _requests)
        for (const auto& record : outstanding.waiting)
            if (record->requestor == &asset)
                collectThreads(*outstanding.asset, threads);
}

bool AssetLoader::tryComplete(Delegate<Thread*> onComplete) {
    // A loader that was asked for nothing stands at 0 of 0 and passes as complete.
    if (_assetsCompleted != _assetsRequested) {
        if (onComplete)
            eventComplete.addOnce(onComplete);
        return false;
    }
    eventComplete.dispatch(this);
    onComplete(this);
    return true;
}

void AssetLoader::run() {
    // Loading was already set up in `construct`. This announces completion if nothing is
    // outstanding; otherwise `completeAsset` does so later.
    tryComplete();
}

double AssetLoader::progress() const {
    return _filesLoader->progress();
}

} // namespace velmora
