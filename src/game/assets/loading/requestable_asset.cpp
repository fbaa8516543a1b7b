/*
 * Tracks when assets built from other assets are complete and who uses them, so that unused data
 * can be freed. A group passes its usage on to its droppable members as a single owner, however
 * many owners it has itself. A file-dependent asset drops its data when its last owner leaves, or
 * at completion if they had all left before.
 */
#include "game/assets/loading/requestable_asset.h"

#include <algorithm>

namespace velmora {

namespace {

bool allCompleted(const AssetList& assets) {
    return std::all_of(assets.begin(), assets.end(),
                       [](const auto& asset) { return !asset || asset->completed(); });
}

} // namespace

void MandatoryAssetInitializer::requestAsset(RequestableAsset& asset) {
    if (!asset.completed())
        asset.prepare(*this);
}

void MandatoryAssetInitializer::request(RequestableAsset& requestor, const AssetList& filesToObtain) {
    // The parts are not requested here: one that is incomplete leaves the requestor as it was.
    if (allCompleted(filesToObtain))
        requestor.complete();
}

void UsageSet::add(AssetOwner owner) {
    // Stays set when the owners leave, which is how abandoned tells such an asset from one that
    // nobody has used.
    _wasUsed = true;
    if (std::find(_owners.begin(), _owners.end(), owner) == _owners.end())
        _owners.push_back(owner);
}

bool UsageSet::remove(AssetOwner owner) {
    // False for an owner that wasn't in the set, so a stray drop frees nothing.
    return std::erase(_owners, owner) > 0 && _owners.empty();
}

void GroupRequestableAsset::addAsset(Ref<RequestableAsset> asset) {
    if (!asset || std::find(_assets.begin(), _assets.end(), asset) != _assets.end())
        return;
    // addUsage reaches the members only with the group's first owner, so one that joins a group
    // already in use is marked here.
    if (IDroppableAsset* member = asset->droppable(); member && _usage.count() > 0)
        member->addUsage(this);
    _assets.push_back(std::move(asset));
}

void GroupRequestableAsset::prepare(AssetProvider& provider) {
    provider.request(*this, _assets);
}

bool GroupRequestableAsset::completed() const {
    return allCompleted(_assets);
}

std::vector<IDroppableAsset*> GroupRequestableAsset::droppableMembers() const {
    std::vector<IDroppableAsset*> members;
    for (const auto& asset : _assets)
        if (IDroppableAsset* member = asset->droppable())
            members.push_back(member);
    return members;
}

void GroupRequestableAsset::addUsage(AssetOwner owner) {
    if (_usage.count() == 0)
        for (IDroppableAsset* member : droppableMembers())
            member->addUsage(this);
    _usage.add(owner);
}

void GroupRequestableAsset::dropUsage(AssetOwner owner) {
    if (_usage.remove(owner))
        for (IDroppableAsset* member : droppableMembers())
            member->dropUsage(this);
}

void GroupRequestableAsset::dropData() {
    for (IDroppableAsset* member : droppableMembers())
        member->dropData();
}

IExpectant FileDependentAsset::completedExpectant() {
    if (!_ready) {
        _ready.emplace();
        if (completed())
            _ready->setReady();
    }
    return *_ready;
}

void FileDependentAsset::complete() {
    doComplete();
    if (!completed())
        return;
    // Cleared first: a listener may drop the data again.
    const bool wasDropped = std::exchange(_dropped, false);
    if (_ready)
        _ready->setReady();
    if (wasDropped)
        onComplete.dispatch();
    // If an owner is added and leaves while the files load, _usage is abandoned here and the data
    // goes at once. An asset that never had an owner keeps its data.
    if (_usage.abandoned())
        dropData();
}

void FileDependentAsset::dropData() {
    if (used() > 0)
        return;
    if (_ready)
        _ready->destroy();
    _ready.reset();
    // Forgets past owners, so that a reload without owners isn't taken for an abandoned one.
    _usage.reset();
    _dropped = true;
    doDropData();
}

void FileDependentAsset::addUsage(AssetOwner owner) {
    _usage.add(owner);
}

void FileDependentAsset::dropUsage(AssetOwner owner) {
    if (!_usage.remove(owner))
        return;
    onUsageClean();
    if (completed())
        dropData();
}

} // namespace velmora
