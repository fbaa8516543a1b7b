#pragma once

#include "base/expectant.h"
#include "base/object.h"
#include "base/signal.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

class AssetProvider;
class IDroppableAsset;

/// Something that a loader can obtain: a file, or an asset built from other assets.
class RequestableAsset : public Object {
public:
    /// Asks the provider for every part that this asset needs.
    virtual void prepare(AssetProvider& provider) = 0;
    virtual bool completed() const = 0;
    /// Called by the provider once every part is complete; builds the asset's data.
    virtual void complete() = 0;
    /// Itself, for a kind of asset that groups and storages may drop when it is unused.
    virtual IDroppableAsset* droppable() { return nullptr; }
};

/// Null entries are skipped.
using AssetList = std::vector<Ref<RequestableAsset>>;

/// Obtains assets and their parts.
class AssetProvider {
public:
    virtual void requestAsset(RequestableAsset& asset) = 0;
    /// The requestor's `complete` follows once all parts are complete.
    virtual void request(RequestableAsset& requestor, const AssetList& assetsToObtain) = 0;

protected:
    ~AssetProvider() = default;
};

/// Completes assets whose parts are loaded already, and leaves the others alone.
class MandatoryAssetInitializer final : public AssetProvider {
public:
    void requestAsset(RequestableAsset& asset) override;
    void request(RequestableAsset& requestor, const AssetList& filesToObtain) override;
};

/// Whoever uses an asset; only the address matters.
using AssetOwner = const void*;

/// Keeps its data while it has owners.
class IUsedItem {
public:
    virtual void addUsage(AssetOwner owner) = 0;
    /// An owner that is none is ignored.
    virtual void dropUsage(AssetOwner owner) = 0;

protected:
    ~IUsedItem() = default;
};

class IDroppableAsset : public IUsedItem {
public:
    /// Frees the data, unless somebody uses it.
    virtual void dropData() = 0;

protected:
    ~IDroppableAsset() = default;
};

/// The owners of one asset.
class UsageSet {
public:
    void add(AssetOwner owner);
    /// Whether this was the last owner.
    bool remove(AssetOwner owner);
    void reset() { *this = {}; }

    int count() const { return static_cast<int>(_owners.size()); }
    bool wasUsed() const { return _wasUsed; }
    /// It had owners, and they have all left.
    bool abandoned() const { return _wasUsed && _owners.empty(); }

private:
    std::vector<AssetOwner> _owners;
    bool _wasUsed = false;
};

/// Assets that are loaded, used and dropped together.
class GroupRequestableAsset : public RequestableAsset, public IDroppableAsset {
public:
    void addAsset(Ref<RequestableAsset> asset);
    const AssetList& getAssets() const { return _assets; }

    void prepare(AssetProvider& provider) override;
    bool completed() const override;
    void complete() override {}
    IDroppableAsset* droppable() override { return this; }

    void addUsage(AssetOwner owner) override;
    void dropUsage(AssetOwner owner) override;
    void dropData() override;

private:
    std::vector<IDroppableAsset*> droppableMembers() const;

    AssetList _assets;
    UsageSet _usage;
};

/// The base of assets built from files: it counts its owners, and drops its data when the last one leaves.
class FileDependentAsset : public RequestableAsset, public IDroppableAsset {
public:
    /// Fires at the first completion, and at each one after a drop.
    Signal<> onComplete;

    virtual std::string name() const { return {}; }
    /// A drop replaces this latch.
    IExpectant completedExpectant();
    bool wasUsed() const { return _usage.wasUsed(); }
    int used() const { return _usage.count(); }

    void complete() final;
    void dropData() final;
    void addUsage(AssetOwner owner) override;
    void dropUsage(AssetOwner owner) override;

protected:
    virtual void doComplete() = 0;
    virtual void doDropData() = 0;
    /// The last owner has left.
    virtual void onUsageClean() {}

private:
    std::optional<Expectant> _ready;
    UsageSet _usage;
    bool _dropped = true;
};

} // namespace velmora
