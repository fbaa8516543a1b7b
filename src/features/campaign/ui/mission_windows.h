#pragma once

// The windows of the mission window's own flow, which its mediator opens.

#include "features/inventory/ui/multi_reward_popup.h"

namespace velmora {

class MissionEnterPopupMediator;

/// The rewards of a raid, with a button that raids as many times again.
class RaidMultiRewardGroupedPopup : public MultiRewardGroupedPopup {
public:
    RaidMultiRewardGroupedPopup(Ref<RewardValueObjectList> vo, Ref<InventoryItemValueObject> itemToLookFor,
                                int times, MissionEnterPopupMediator& mission);

protected:
    void onUpdate() override;

private:
    int _times;
    WeakRef<MissionEnterPopupMediator> _mission;
};

} // namespace velmora
