#pragma once

#include "features/expeditions/model/expedition_value_object.h"
#include "features/teams/ui/gather_mediator.h"
#include "game/server/command.h"

namespace velmora {

/// Picks the team of a new expedition from the heroes that no expedition holds. It starts with the strongest
/// of them and completes only with a full team.
class ExpeditionTeamGatherPopupMediator : public TeamGatherPopupMediator {
public:
    explicit ExpeditionTeamGatherPopupMediator(UnitList team);

    std::optional<std::string> getWindowName() const override { return "expedition_team_gather"; }
    void action_complete() override;
    bool isTeamReady() const override;

protected:
    UnitList getAllHeroes() const override;
};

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
    /// Whether enough heroes are free for a start; until they are, Send looks disabled and says why.
    bool hasFreeTeam() const;

    void action_start(ExpeditionValueObject& expedition) override;
    void action_farm(ExpeditionValueObject& expedition) override;

    /// The team picker opened last, while it is open.
    ExpeditionTeamGatherPopupMediator* gathering() const { return _gathering; }

private:
    void rebuild();
    void dropExpeditions();
    /// Whether a sending or a collection is still on its way: two taps can land before it leaves and locks
    /// the screen, and the second would be refused, the team sent or the reward taken.
    bool waiting() const { return _request && !_request->isAnswered(); }

    std::vector<Ref<ExpeditionValueObject>> _expeditions;
    Ref<ExpeditionTeamGatherPopupMediator> _gathering;
    Ref<RPCCommandBase> _request;
};

/// The airship: its desk and characters lead to the expeditions, the chest and the dealer to their
/// mechanics, and the subscription to its window.
class ZeppelinPopupMediator : public PopupMediator {
public:
    /// The hover sound that the town's airship shares.
    static constexpr const char* music = "zeppelin";

    ZeppelinPopupMediator();

    Ref<PopupBase> createPopup() override;
    Player& owner() const { return player; }

    void action_expeditions();
    void action_chest();
    void action_dealer();
    void action_subscription();
};

} // namespace velmora
