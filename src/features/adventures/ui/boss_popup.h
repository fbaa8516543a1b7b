#pragma once

#include "features/adventures/ui/adventure_keys.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class AdventureBossClip;
class TeamGatherPopupMediator;

/// A boss of the adventure: its level, its rules, its prize and the price of a fight.
class AdventureBossPopup : public AsyncClipBasedPopup, public IEscClosable {
public:
    explicit AdventureBossPopup(Ref<AdventureAction> action);

    /// Takes the boss's `Ref<AdventureAction>`.
    static NavigateExecutor getExecutor();

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

protected:
    void onAssetLoaded() override;
    void onActivate() override;

private:
    void updateBoss();
    void fight();
    void closeWithTheTeam();

    Ref<AdventureAction> _action;
    Ref<AdventureBossClip> _clip;
    WeakRef<TeamGatherPopupMediator> _gather;
};

} // namespace velmora
