#pragma once

#include "base/property.h"
#include "base/signal.h"

#include <string_view>
#include <utility>

namespace velmora {

class AssetFile;
class Bitmap;
class ByteArrayAssetLoader;
class ClipAsset;

/// A one-shot job that produces one file's data. Its end is announced only while the application is active.
class AssetLoaderItem : public Object {
public:
    using Listener = Delegate<AssetLoaderItem&>;

    /// Fires when the progress changes, and once at the end.
    Signal<AssetLoaderItem&> progressEvent;

    AssetFile& file() const { return *_file; }
    bool isCompleted() const { return _state == State::completed; }
    bool isSuccess() const { return isCompleted() && _success; }
    /// From 0 to 1.
    double progress() const;

    /// The first call starts the work.
    void process();
    /// Starts the work, and calls the listener once it has ended, well or badly.
    void subscribe(const Listener& listener);
    void unsubscribe(const Listener& listener) { _subscribers.remove(listener); }
    /// Frees the result, after which the item can run again. Throws while it is running.
    void dispose() final;

protected:
    explicit AssetLoaderItem(AssetFile& file);

    virtual void load() = 0;
    virtual void unload() = 0;
    virtual double getProgress() const = 0;
    /// The first outcome stands.
    void complete(bool success);

private:
    enum class State { idle, processing, awaitingDelivery, completed };

    void deliver();
    void notifySubscribers();

    Ref<AssetFile> _file;
    State _state = State::idle;
    bool _success = false;
    Signal<AssetLoaderItem&> _subscribers;
};

/// Loads a file's bytes and turns them into something usable.
class DecodingAssetLoader : public AssetLoaderItem {
public:
    explicit DecodingAssetLoader(AssetFile& file);

protected:
    /// Throws when the bytes are not what the file's name promises.
    virtual void decode(std::string_view bytes) = 0;
    double getProgress() const override;

private:
    void load() final;
    void onBytes();

    Ref<ByteArrayAssetLoader> _bytes;
};

/// Decodes a picture.
class BitmapDataAssetLoader final : public DecodingAssetLoader {
public:
    using DecodingAssetLoader::DecodingAssetLoader;

    /// Handed over: a second call gives null.
    Ref<Bitmap> bitmapData() { return std::exchange(_bitmap, nullptr); }

private:
    void decode(std::string_view bytes) override;
    void unload() override { _bitmap.reset(); }

    Ref<Bitmap> _bitmap;
};

/// Reads a file of packed clips, and fills its linked clips from the common asset as soon as there is one.
class RsxAssetLoader final : public DecodingAssetLoader {
public:
    using DecodingAssetLoader::DecodingAssetLoader;

    /// The popup theme sets this to its clips when it completes.
    static Property<Ref<ClipAsset>>& commonAsset();

    /// Handed over, so that a finished job that is kept for its progress holds no clips: a second call gives
    /// null.
    Ref<ClipAsset> takeAsset() { return std::exchange(_asset, nullptr); }

private:
    void decode(std::string_view bytes) override;
    void unload() override { _asset.reset(); }
    double getProgress() const override;

    Ref<ClipAsset> _asset;
};

} // namespace velmora
