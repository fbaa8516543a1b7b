#pragma once

#include "game/markers/notify_icons.h"

namespace velmora {

class RaidModel;
class RaidStage;
template <class Tag>
class RaidIntId;
using RaidId = RaidIntId<struct RaidIdTag>;

/// The dot of a raid's boss: new while the raid has an active stage with tries left.
class RaidsNotifyIconController : public INotifyIconController {
public:
    explicit RaidsNotifyIconController(const RaidId* raidId);

    NotifyIcon icon() const override { return _icon; }
    void dispose() override;

private:
    void onEnableChange();
    void onRaidReady(const RaidModel* raid);
    void followStages();
    void stopFollowing();
    void evaluate();

    const RaidId* _raidId;
    WeakRef<RaidModel> _raid;
    WeakRef<RaidStage> _stage;
    NotifyIcon _icon = NotifyIcon::EMPTY_ICON;
};

} // namespace velmora
