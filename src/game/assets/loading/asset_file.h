#pragma once

#include "game/assets/loading/quality.h"
#include "game/assets/loading/requestable_asset.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class AssetLoaderItem;
class Bitmap;
class ClipAsset;
class Texture;

/// A base location. With an empty URL and not local, a file's relative URL is a complete one.
struct AssetPath {
    std::string url = {};
    bool local = false;

    static const AssetPath LOCAL_PATH;
};

/// What is known of a file before it is loaded.
struct FileDataDto {
    std::string fileName;
    /// May end in a cache breaker that begins with "?".
    std::string relativeURL = {};
    AssetPath assetPath = {};
    /// In bytes; for progress only.
    int size = 0;
    /// Where its copy lives in the cache; empty for none.
    std::string localPath = {};
    std::optional<Quality> fileQuality = {};
    /// Its MD5 as the content server gives it; empty when it is never checked.
    std::string remoteHash = {};
};

/// One file that the client can load: where it comes from, who uses it, and its data once loaded.
class AssetFile : public RequestableAsset, public IUsedItem {
public:
    /// Belongs to the start-up set, and how urgent it is there.
    bool mandatory = false;
    int mobile_priority = 0;

    /// The class follows the extension of the file name.
    static Ref<AssetFile> create(FileDataDto data);
    /// A file shipped with the application or left in its cache; a `MissingImageFile` when it is neither.
    static Ref<AssetFile> fromFile(const std::string& fileName);
    /// An optional file at an outside address; the same object for the same address.
    static Ref<AssetFile> fromExternalUrl(const std::string& url);
    static std::string_view getExtension(std::string_view fileName);
    /// Whether `a` loads before `b` at start-up.
    static bool sortByPriority(const Ref<AssetFile>& a, const Ref<AssetFile>& b);

    explicit AssetFile(FileDataDto data);

    const std::string& fileName() const { return _data.fileName; }
    std::string url() const { return path().url + relativeURL() + _cacheBreaker; }
    /// Its own address, even once it is read from a copy.
    std::string remoteUrl() const { return _data.assetPath.url + _data.relativeURL + _cacheBreaker; }
    /// For a local file, its absolute path.
    const std::string& relativeURL() const { return _copy.empty() ? _data.relativeURL : _copy; }
    const AssetPath& path() const { return _copy.empty() ? _data.assetPath : AssetPath::LOCAL_PATH; }
    bool isLocal() const { return path().local; }
    int size() const { return _data.size; }
    const std::string& localPath() const { return _data.localPath; }
    std::optional<Quality> quality() const { return _data.fileQuality; }
    const std::string& remoteHash() const { return _data.remoteHash; }
    /// The digest of the copy found on the device; empty until the cache has been asked.
    const std::string& localHash() const { return _localHash; }
    void setLocalHash(std::string hash) { _localHash = std::move(hash); }
    /// A required file is tried without end.
    bool required() const { return _required; }

    /// From now on the file is read from this copy on the device.
    void changePath(std::string copy) { _copy = std::move(copy); }
    /// Returns to the file's own address; false when it was not reading a copy.
    bool forgetCopy();

    /// `dispose` replaces this latch.
    IExpectant ready();
    void prepare(AssetProvider& provider) override;
    void complete() override {}
    /// A new job that loads this file.
    virtual Ref<AssetLoaderItem> getLoader() = 0;
    /// Takes the data from a job that has succeeded.
    void completeAsync(AssetLoaderItem& item);

    void addUsage(AssetOwner owner) override { _usage.add(owner); }
    void dropUsage(AssetOwner owner) override;
    bool wasUsed() const { return _usage.wasUsed(); }
    int used() const { return _usage.count(); }
    /// A plain count of holders, beside the owners; the last `free` disposes.
    void capture() { ++_occurrences; }
    void free();
    /// Frees the data. The file can be loaded again.
    void dispose() final;

protected:
    virtual void doComplete(AssetLoaderItem& item) = 0;
    virtual void doDispose() = 0;

private:
    FileDataDto _data;
    std::string _cacheBreaker;
    std::string _copy;
    std::string _localHash;
    bool _required = true;
    int _occurrences = 0;
    UsageSet _usage;
    std::optional<Expectant> _ready;
};

/// A file whose data is its bytes.
class RawDataFile : public AssetFile {
public:
    using AssetFile::AssetFile;

    /// Empty until loaded.
    std::string_view bytes() const { return _bytes ? std::string_view(*_bytes) : std::string_view(); }
    bool completed() const override { return _bytes.has_value(); }
    Ref<AssetLoaderItem> getLoader() override;

protected:
    void doComplete(AssetLoaderItem& item) override;
    void doDispose() override { _bytes.reset(); }

private:
    std::optional<std::string> _bytes;
};

/// A module of downloaded code. Its bytes are kept, and never run.
class SwfFile : public RawDataFile {
public:
    using RawDataFile::RawDataFile;
};

/// A picture, with one texture that is shared by all who ask for it.
class ImageFile : public AssetFile {
public:
    using AssetFile::AssetFile;

    /// Null until loaded.
    Ref<Texture> getTexture(AssetOwner owner);
    /// The texture goes with its last owner; the bitmap stays.
    void dropTextureUsage(AssetOwner owner);
    const Ref<Bitmap>& bitmap() const { return _bitmap; }
    bool completed() const override { return static_cast<bool>(_bitmap); }
    Ref<AssetLoaderItem> getLoader() override;

protected:
    void doComplete(AssetLoaderItem& item) override;
    void doDispose() override;

    void dropTexture();

    Ref<Bitmap> _bitmap;

private:
    Ref<Texture> _texture;
    UsageSet _textureOwners;
};

/// The transparent picture that stands in for a packaged file that is not there.
class MissingImageFile : public ImageFile {
public:
    explicit MissingImageFile(std::string fileName = {});

    Ref<AssetLoaderItem> getLoader() override;

protected:
    void doDispose() override;
};

/// A file of packed clips.
class RsxFile : public AssetFile {
public:
    using AssetFile::AssetFile;

    /// Null until loaded.
    const Ref<ClipAsset>& data() const { return _clips; }
    bool completed() const override { return static_cast<bool>(_clips); }
    Ref<AssetLoaderItem> getLoader() override;

protected:
    void doComplete(AssetLoaderItem& item) override;
    void doDispose() override;

private:
    Ref<ClipAsset> _clips;
};

} // namespace velmora
