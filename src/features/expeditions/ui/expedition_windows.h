#pragma once

#include "features/expeditions/model/expedition_value_object.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// Every expedition slot: what each expedition brings, its time or its lock, and its start or its farm.
class ExpeditionMapPopupMediator : public PopupMediator, public IExpeditionValueObjectActions {
public:
    Signal<> signal_update;

    ExpeditionMapPopupMediator();

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    const std::vector<Ref<ExpeditionValueObject>>& expeditions() const { return _expeditions; }
    /// The strongest heroes that no expedition holds, as many as a start takes; fewer when there are not
    /// enough.
    std::vector<int> freeTeam() const;

    void action_start(ExpeditionValueObject& expedition) override;
    void action_farm(ExpeditionValueObject& expedition) override;

private:
    void rebuild();
    void dropExpeditions();

    std::vector<Ref<ExpeditionValueObject>> _expeditions;
};

/// The airship: its desk and characters lead to the expeditions, the chest and the dealer to their
/// mechanics, and the subscription to its window.
class ZeppelinPopupMediator : public PopupMediator {
public:
    /// The hover sound that the town's airship shares.
    static constexpr const char* music = "zeppelin";

    ZeppelinPopupMediator();

    Ref<PopupBase> createPopup() override;

    void action_expeditions();
    void action_chest();
    void action_dealer();
    void action_subscription();
};

} // namespace velmora
