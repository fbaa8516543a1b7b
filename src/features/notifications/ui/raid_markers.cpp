/*
 * Shows the new icon while the followed raid has an active stage with tries left. It listens along
 * a chain: the raids switch picks the raid, the raid's readiness and stage changes pick the stage,
 * and the stage's tries decide the icon. Each link drops its old listeners before it follows
 * something new.
 */
#include "features/notifications/ui/raid_markers.h"

#include "features/raids/model/raids.h"
#include "features/raids/model/raids_manager.h"

namespace velmora {

RaidsNotifyIconController::RaidsNotifyIconController(const RaidId* raidId) : _raidId(raidId) {
    raids().enableChange.add(this, &RaidsNotifyIconController::onEnableChange);
    onEnableChange();
}

void RaidsNotifyIconController::onEnableChange() {
    stopFollowing();
    if (raids().enable())
        if (RaidModel* raid = raids().model().getById(_raidId)) {
            _raid = raid;
            raid->ready().isReady(this, [this, raid] { onRaidReady(raid); });
        }
    // Clears the icon when nothing is followed; if the raid was ready at once, followStages() has
    // already evaluated and this changes nothing.
    evaluate();
}

/// A readiness that comes after the rule stopped following this raid, because raids were switched off or the
/// rule was disposed, follows nothing.
void RaidsNotifyIconController::onRaidReady(const RaidModel* raid) {
    if (_raid.get() != raid)
        return;
    _raid->stageStateChange.add(this, &RaidsNotifyIconController::followStages);
    followStages();
}

void RaidsNotifyIconController::followStages() {
    // Comes off the old stage first, so that a stage which is still the active one does not get a
    // second listener.
    if (_stage)
        _stage->triesChange.removeAll(this);
    _stage = _raid ? _raid->getActive() : nullptr;
    if (_stage)
        _stage->triesChange.add(this, &RaidsNotifyIconController::evaluate);
    evaluate();
}

void RaidsNotifyIconController::stopFollowing() {
    if (_stage)
        _stage->triesChange.removeAll(this);
    if (_raid)
        _raid->stageStateChange.removeAll(this);
    _stage = nullptr;
    _raid = nullptr;
}

void RaidsNotifyIconController::evaluate() {
    const NotifyIcon wanted = _stage && _stage->tries() > 0 ? NotifyIcon::NEW_ICON : NotifyIcon::EMPTY_ICON;
    if (std::exchange(_icon, wanted) != wanted)
        updateIcon.dispatch();
}

void RaidsNotifyIconController::dispose() {
    raids().enableChange.removeAll(this);
    stopFollowing();
    updateIcon.clear();
    INotifyIconController::dispose();
}

} // namespace velmora
