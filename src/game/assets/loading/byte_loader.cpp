#include "game/assets/loading/byte_loader.h"

#include "base/codecs.h"
#include "base/global.h"
#include "base/logger.h"
#include "game/assets/loading/asset_file.h"
#include "game/config/game_context.h"
#include "game/core/error_reports.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/platform.h"

#include <deque>
#include <set>
#include <unordered_map>

namespace velmora {

namespace {

constexpr Logger logger("engine.core.assets.loading::ByteArrayAssetLoader");

/// The failed attempt at which a report is sent and an optional file is given up.
constexpr int REPORTED_ATTEMPT = 3;
constexpr std::int64_t MIN_RETRY_DELAY_MS = 100;
constexpr int CACHE_HIT_DELAY_MS = 20;

// The names cross over: the first map is for the cache, the second for the application's own folder.
constexpr const char* APP_FILE_HASH = "appFileHash";
constexpr const char* STORAGE_FILE_HASH = "storageFileHash";

std::optional<StampedFile> tryRead(const std::string& path) {
    try {
        return readStampedFile(path);
    } catch (const StorageError& error) {
        logger.warn(error.what());
        return std::nullopt;
    }
}

/// The digests of the copies in one directory, as last computed.
class DigestMap {
public:
    explicit DigestMap(const char* key) : _key(key), _digests(GameContext::instance().so().get(key)) {
        if (!_digests.isObject())
            _digests = Json::object();
    }

    std::string get(const std::string& path) const { return _digests[path].asString(); }

    /// An empty digest removes the entry.
    void set(const std::string& path, const std::string& digest) {
        if (get(path) == digest)
            return;
        _digests.set(path, digest.empty() ? Json() : Json(digest));
        KeyValueStore& store = GameContext::instance().so();
        store.set(_key, _digests);
        store.flush();
    }

private:
    const char* _key;
    Json _digests;
};

/// The copies of the content server's files that are on the device.
class FileCache {
public:
    /// The bytes of a copy that matches the index; the file is local from then on.
    std::optional<std::string> find(AssetFile& file) {
        // A file at an address of its own has no digest to vouch for a copy.
        if (file.remoteHash().empty() || file.path().url.empty() || !file.localHash().empty())
            return std::nullopt;
        const Directories& places = Platform::instance().directories;
        if (auto bytes = findIn(places.cache, _cached, file))
            return bytes;
        return findIn(places.application, _packaged, file);
    }

    /// Whether a copy that the file reads holds the index's bytes. A version of it that this run has hashed
    /// already is not hashed again; a clip file's own checksum still finds damage that its stamp hides.
    bool vouchesFor(const AssetFile& file, const StampedFile& copy) {
        const auto checked = _checked.find(file.relativeURL());
        if (copy.stamp && checked != _checked.end() && checked->second == *copy.stamp)
            return true;
        if (md5Hex(copy.bytes) != file.remoteHash())
            return false;
        remember(file.relativeURL(), copy);
        return true;
    }

    void store(AssetFile& file, const std::string& bytes) {
        if (file.localPath().empty())
            return;
        try {
            const Directory& cache = Platform::instance().directories.cache;
            cache.write(file.localPath(), bytes, Directory::Durability::survivesKill);
            file.changePath(cache.resolve(file.localPath()));
        } catch (const StorageError& error) {
            reportError(concat("onURLLoaderComplete ", error.what()), "file: " + file.localPath());
        }
    }

private:
    std::optional<std::string> findIn(const Directory& place, DigestMap& digests, AssetFile& file) {
        const std::string& path = file.localPath();
        std::optional<StampedFile> copy;
        if (place.exists(path)) {
            // A stored digest spares reading a stale copy. It cannot vouch for one, which may be damaged.
            std::string digest = digests.get(path);
            if (digest.empty() || digest == file.remoteHash()) {
                copy = tryRead(place.resolve(path));
                // Hashed in place: with a text for the absent copy, the conditional would copy the whole
                // file.
                digest = md5Hex(copy ? ByteView(copy->bytes) : ByteView());
            }
            file.setLocalHash(digest);
            if (digest != file.remoteHash())
                copy.reset();
        }
        digests.set(path, copy ? file.remoteHash() : "");
        if (!copy)
            return std::nullopt;
        file.changePath(place.resolve(path));
        remember(file.relativeURL(), *copy);
        return std::move(copy->bytes);
    }

    void remember(const std::string& path, const StampedFile& copy) {
        if (copy.stamp)
            _checked[path] = *copy.stamp;
        else
            _checked.erase(path);
    }

    DigestMap _cached{APP_FILE_HASH};
    DigestMap _packaged{STORAGE_FILE_HASH};
    /// The version of each copy, by its path, that this run has found to hold the index's bytes.
    std::unordered_map<std::string, FileStamp> _checked;
};

} // namespace

/// The download slots. It owns the loaders that hold or await one, so a slot is always given back.
struct ByteArrayAssetLoader::Downloads {
    std::vector<Ref<ByteArrayAssetLoader>> inProgress;
    std::deque<Ref<ByteArrayAssetLoader>> waiting;
    std::set<const ByteArrayAssetLoader*> failing;
    BooleanProperty trouble;

    void enqueue(ByteArrayAssetLoader& loader) {
        waiting.emplace_back(&loader);
        fillSlots();
    }

    void release(ByteArrayAssetLoader& loader) {
        removeFirst(inProgress, &loader);
        fillSlots();
    }

    void fillSlots() {
        while (inProgress.size() < COUNTER_LIMIT && !waiting.empty()) {
            inProgress.push_back(waiting.front());
            waiting.pop_front();
            inProgress.back()->startLoading();
        }
    }

    void setFailing(const ByteArrayAssetLoader& loader, bool isFailing) {
        if (isFailing)
            failing.insert(&loader);
        else
            failing.erase(&loader);
        trouble.setValue(!failing.empty());
    }
};

const BooleanProperty& ByteArrayAssetLoader::networkTrouble() {
    return global<Downloads>().trouble;
}

void ByteArrayAssetLoader::load() {
    if (file().isLocal())
        _timer.start(0, {this, &ByteArrayAssetLoader::readLocal});
    else
        global<Downloads>().enqueue(*this);
}

double ByteArrayAssetLoader::getProgress() const {
    if (!_download)
        return _bytes.empty() ? 0 : 1;
    const auto total = static_cast<double>(_download->bytesTotal());
    return total > 0 ? static_cast<double>(_download->bytesLoaded()) / total : 0;
}

void ByteArrayAssetLoader::readLocal() {
    std::optional<StampedFile> copy = tryRead(file().relativeURL());
    // A file that the index gives no digest for is taken as it is, without the cache and its stored digests.
    if (copy && (file().remoteHash().empty() || global<FileCache>().vouchesFor(file(), *copy))) {
        _bytes = std::move(copy->bytes);
        finish(true);
    } else if (file().forgetCopy()) {
        load();
    } else {
        logger.error("cannot read", file().relativeURL());
        finish(false);
    }
}

void ByteArrayAssetLoader::startLoading() {
    ++_attempt;
    _attemptStart = Scheduler::instance().now();
    // Another loader may have fetched the same file while this one waited.
    if (file().isLocal() && file().forgetCopy())
        file().setLocalHash({});

    if (auto copy = global<FileCache>().find(file())) {
        _bytes = std::move(*copy);
        _timer.start(CACHE_HIT_DELAY_MS, {this, [this] { finish(true); }});
        return;
    }
    _download = Platform::instance().http->send({.url = file().url()});
    _download->signal_progress.add(this, &ByteArrayAssetLoader::onProgress);
    _download->signal_complete.add(this, &ByteArrayAssetLoader::onResponse);
    _bytesHeard = 0;
    listenForSilence();
}

void ByteArrayAssetLoader::listenForSilence() {
    if (file().required())
        _silence.start(SILENCE_MS, {this, [this] { global<Downloads>().setFailing(*this, true); }});
}

void ByteArrayAssetLoader::onProgress() {
    // A connection that is still being made, or that the server never answers, reports progress too: only a
    // byte that comes says that the network is back.
    if (_download->bytesLoaded() > _bytesHeard) {
        _bytesHeard = _download->bytesLoaded();
        global<Downloads>().setFailing(*this, false);
        listenForSilence();
    }
    progressEvent.dispatch(*this);
}

void ByteArrayAssetLoader::onResponse(const HttpResponse& response) {
    _silence.stop();
    if (!response.ok())
        logger.warn("cannot download", _download->request().url, response.status, response.error);
    if (!response.ok() || !matchesIndex(response.body))
        return onFailure();
    _bytes = response.body;
    global<FileCache>().store(file(), _bytes);
    finish(true);
}

bool ByteArrayAssetLoader::matchesIndex(const std::string& download) const {
    if (file().remoteHash().empty())
        return true;
    const std::string digest = md5Hex(download);
    if (digest != file().remoteHash())
        reportError("invalid file loaded", _download->request().url,
                    concat("hashBytes=", digest, " remoteHash=", file().remoteHash()));
    return digest == file().remoteHash();
}

void ByteArrayAssetLoader::onFailure() {
    const Ref<HttpCall> failed = std::exchange(_download, nullptr);
    if (file().required())
        global<Downloads>().setFailing(*this, true);
    if (_attempt == REPORTED_ATTEMPT) {
        reportError("Asset loading fail", failed->request().url);
        if (!file().required())
            return finish(false);
    }
    const std::int64_t wait = RELOAD_DELAY - (Scheduler::instance().now() - _attemptStart);
    _timer.start(std::max(wait, MIN_RETRY_DELAY_MS), {this, &ByteArrayAssetLoader::startLoading});
}

void ByteArrayAssetLoader::finish(bool success) {
    _attempt = 0;
    _download.reset();
    // The slot goes back first, since a subscriber may throw; it may also have been this loader's last owner.
    const Ref<ByteArrayAssetLoader> self = this;
    global<Downloads>().setFailing(*this, false);
    global<Downloads>().release(*this);
    complete(success);
}

} // namespace velmora
