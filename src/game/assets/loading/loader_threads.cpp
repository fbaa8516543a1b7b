/*
 * Wraps file loading jobs in threads that a queue can run, with progress in bytes, and parses data
 * files as JSON. A thread takes its job from the file, passes on its progress and, after a
 * failure, fires both eventError and eventComplete. The queue records an ended job under its file
 * name before it announces the file as loaded or failed.
 */
#include "game/assets/loading/loader_threads.h"

#include "base/codecs.h"
#include "base/logger.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/loader_items.h"

namespace velmora {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr char GZIP_FIRST_BYTE = 0x1F;

AssetLoaderThread* findThread(const std::vector<Ref<Thread>>& threads, const AssetFile& file) {
    for (const Ref<Thread>& thread : threads)
        if (auto* loader = as<AssetLoaderThread>(thread); loader && loader->file() == &file)
            return loader;
    return nullptr;
}

Json parseText(std::string_view text) {
    return Json::parse(text.starts_with(BYTE_ORDER_MARK) ? text.substr(BYTE_ORDER_MARK.size()) : text);
}

} // namespace

void AssetLoaderThread::run() {
    ensure(_file, "a loader thread needs a file");
    _item = _file->getLoader();
    _item->progressEvent.add(this, [this] { eventProgress.dispatch(this); });
    _item->subscribe({this, &AssetLoaderThread::onItemComplete});
    eventProgress.dispatch(this);
}

void AssetLoaderThread::onItemComplete() {
    if (_item->isSuccess())
        onAssetLoaded();
    else
        eventError.dispatch(this);
    eventComplete.dispatch(this);
}

uint32_t AssetLoaderThread::progressCurrent() const {
    // A quarter of a 2000-byte file gives 500; before run there is no job and so no progress.
    return _item ? toUint32(_item->progress() * progressTotal()) : 0;
}

uint32_t AssetLoaderThread::progressTotal() const {
    return _file ? static_cast<uint32_t>(_file->size()) : 1;
}

void AssetLoaderThreadQueue::loadAsset(AssetFile& file) {
    if (findThread(_queue, file))
        return;
    addThread(make<AssetLoaderThread>(&file));
    if (_running && _activeQueue.empty())
        run();
}

void AssetLoaderThreadQueue::loadFiles(const std::vector<Ref<AssetFile>>& files) {
    for (const Ref<AssetFile>& file : files) {
        ensure(file, "cannot queue a null file");
        addThread(make<AssetLoaderThread>(file));
    }
    if (_running)
        addThreads();
}

AssetLoaderThread* AssetLoaderThreadQueue::getAssetThread(const AssetFile& file) const {
    AssetLoaderThread* waiting = findThread(_queue, file);
    return waiting ? waiting : findThread(_activeQueue, file);
}

void AssetLoaderThreadQueue::run() {
    // Set even when there is nothing to load, so that a file added later starts by itself.
    _running = true;
    if (!_progress.empty())
        ThreadQueue::run();
}

void AssetLoaderThreadQueue::threadComplete(Thread* thread) {
    // The job is taken and stored before the base class handles the thread, which isn't touched
    // after that. The signals come last, so a listener finds the job in loadedAssets. A later job
    // for the same file name replaces the earlier one.
    const Ref<AssetLoaderItem> item = static_cast<AssetLoaderThread*>(thread)->asset();
    _loadedAssets[item->file().fileName()] = item;
    ThreadQueue::threadComplete(thread);
    (item->isSuccess() ? onFileLoaded : onFileFailed).dispatch(item->file());
}

void GZIPLoaderThread::onAssetLoaded() {
    setData(decodeFile());
}

Json GZIPLoaderThread::decodeFile() const {
    const auto* raw = as<RawDataFile>(file());
    if (!raw)
        throw DataError(file()->fileName() + " is not a data file");
    return decode(raw->bytes());
}

Json GZIPLoaderThread::decode(std::string_view bytes) {
    // JSON text can't start with 0x1F, so the first byte settles the choice. A byte-order mark is
    // skipped on both paths, also inside the compressed text.
    return bytes.starts_with(GZIP_FIRST_BYTE) ? parseText(gunzip(bytes)) : parseText(bytes);
}

void GZIPLoaderThread::setData(Json data) {
    _data = std::move(data);
    // Comes last, since whoever waits on ready may read the data at once.
    _ready.setReady();
}

} // namespace velmora
