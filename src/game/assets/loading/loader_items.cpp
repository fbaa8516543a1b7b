/*
 * Runs loading jobs through four states: idle, processing, awaitingDelivery and completed. A job
 * works until complete records the outcome; once the activity is available, deliver hands a
 * success to the file and notifies the listeners. A decoding job runs a byte job for the same file
 * inside it and turns those bytes into a picture or clips. Clips with links also go to one shared
 * linker, which waits for the common asset.
 */
#include "game/assets/loading/loader_items.h"

#include "base/global.h"
#include "base/logger.h"
#include "clip/model/resource_reader.h"
#include "display/bitmap.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/byte_loader.h"
#include "game/core/app_activity.h"
#include "game/core/game_core.h"

namespace velmora {

namespace {

constexpr Logger logger("AssetLoadError");

/// The share of a clip file's progress that is its download; reading it is the rest.
constexpr double CLIP_DOWNLOAD_SHARE = 0.8;

/// Fills linked clips from the common asset, in place, whichever of the two arrives first.
class ClipLinker : public Object {
public:
    Property<Ref<ClipAsset>> common;

    void link(const Ref<ClipAsset>& asset) {
        _unlinked.emplace_back(asset);
        linkAll();
    }

private:
    void construct() override { common.signal_update.add(this, &ClipLinker::linkAll); }

    void linkAll() {
        if (!common.value())
            return;
        // The list is emptied before the loop, so a link call made meanwhile goes to a fresh list
        // and no asset stays queued once resolved. Assets freed while they waited are skipped.
        for (const WeakRef<ClipAsset>& asset : std::exchange(_unlinked, {}))
            if (asset)
                asset->resolveLinks(*common.value());
    }

    std::vector<WeakRef<ClipAsset>> _unlinked;
};

} // namespace

AssetLoaderItem::AssetLoaderItem(AssetFile& file) : _file(&file) {}

double AssetLoaderItem::progress() const {
    if (_state == State::idle)
        return 0;
    return isCompleted() ? 1 : std::clamp(getProgress(), 0.0, 1.0);
}

void AssetLoaderItem::process() {
    if (_state != State::idle)
        return;
    _state = State::processing;
    load();
}

void AssetLoaderItem::subscribe(const Listener& listener) {
    _subscribers.addOnce(listener);
    // A listener that comes after the end isn't called on the spot but waits for the activity too.
    // One that comes during awaitingDelivery reaches process, which does nothing then, and is
    // served by deliver.
    if (isCompleted())
        core().activity->available().isReady(this, &AssetLoaderItem::notifySubscribers);
    else
        process();
}

void AssetLoaderItem::complete(bool success) {
    if (_state != State::processing)
        return;
    _state = State::awaitingDelivery;
    _success = success;
    core().activity->available().isReady(this, &AssetLoaderItem::deliver);
}

void AssetLoaderItem::deliver() {
    // The file gets the job while isCompleted is still false, before any listener hears of the
    // end.
    if (_success)
        _file->completeAsync(*this);
    _state = State::completed;
    progressEvent.dispatch(*this);
    notifySubscribers();
}

void AssetLoaderItem::notifySubscribers() {
    // The item may have been disposed of between subscribe and this call.
    if (isCompleted())
        _subscribers.dispatch(*this);
}

void AssetLoaderItem::dispose() {
    if (_state == State::idle)
        return;
    // This covers awaitingDelivery too: deliver is still due and would otherwise complete an idle
    // item.
    if (!isCompleted())
        throw std::logic_error("Can't dispose asset while processing");
    _state = State::idle;
    _subscribers.clear();
    unload();
}

DecodingAssetLoader::DecodingAssetLoader(AssetFile& file) : AssetLoaderItem(file) {}

void DecodingAssetLoader::load() {
    _bytes = make<ByteArrayAssetLoader>(file());
    _bytes->progressEvent.add(this, [this] { progressEvent.dispatch(*this); });
    _bytes->subscribe({this, &DecodingAssetLoader::onBytes});
}

double DecodingAssetLoader::getProgress() const {
    return _bytes ? _bytes->progress() : 1;
}

void DecodingAssetLoader::onBytes() {
    // Held by a local, the byte job lasts through decode, and this job's hold on the bytes ends
    // with the call.
    const Ref<ByteArrayAssetLoader> source = std::exchange(_bytes, nullptr);
    bool decoded = source->isSuccess();
    try {
        if (decoded)
            decode(source->bytes());
    } catch (const std::runtime_error& error) {
        logger.error(concat(file().fileName(), " : ", error.what()));
        decoded = false;
    }
    complete(decoded);
}

void BitmapDataAssetLoader::decode(std::string_view bytes) {
    _bitmap = Bitmap::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

Property<Ref<ClipAsset>>& RsxAssetLoader::commonAsset() {
    return global<ClipLinker>().common;
}

void RsxAssetLoader::decode(std::string_view bytes) {
    _asset = readClipAsset(file().fileName(), bytes);
    if (_asset->hasLinks())
        global<ClipLinker>().link(_asset);
}

double RsxAssetLoader::getProgress() const {
    // Half a download gives 0.8 * 0.5 = 0.4 and a whole one 0.8, where it stays until completion
    // makes it 1.
    return CLIP_DOWNLOAD_SHARE * DecodingAssetLoader::getProgress();
}

} // namespace velmora
