#pragma once

// The clan's plan for the next war of a kind: its fortifications with the teams placed in their slots, the
// window of one fortification where a team is placed or removed, and the choice of a champion for a slot.

#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {
class NotifyIconComponent;
class ClanScreenChatMenu;
} // namespace velmora

namespace velmora::clan_war {

class ClanWarPlanScreenClip;

/// Whether the player may change another member's placement, and the plan is open.
bool mayManagePlan(const ClanWarType& type);

/// Gathers the player's defence teams of a kind, as many as a slot of that kind holds, from those he has
/// saved, and sends them when he is done.
void gatherDefenceTeam(const ClanWarType& type, const UnitType& unitType,
                       const PopupStashEventParams& source);

/// One fortification of the plan, a row for each of its slots.
class ClanWarBuildingPlanPopupMediator : public ClanPopupMediatorBase {
public:
    ClanWarBuildingPlanPopupMediator(const ClanWarType& type, const ClanWarFortificationId* id);
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    const ClanWarFortificationDescription& fortification;

    ClanWarNextWarDefence& defence() const;
    std::vector<ClanWarSlot*> slots() const;
    /// The player is a champion with a team of the slot's kind, the plan is open, and his team is elsewhere.
    bool canSetupUser(const ClanWarSlot& slot) const;
    bool canRemoveUser(const ClanWarSlot& slot) const;
    bool canChoose(const ClanWarSlot& slot) const;

    void action_placeMyTeam(ClanWarSlot& slot);
    void action_choose(ClanWarSlot& slot);
    void action_remove(ClanWarSlot& slot);
};

/// The plan screen of a kind of war.
class ClanWarPlanScreen : public AsyncPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "clanWarPlan";

    explicit ClanWarPlanScreen(const ClanWarType& type);
    ~ClanWarPlanScreen() override;

    const ClanWarType& type;

    void dispose() override;

private:
    void onAssetLoaded() override;
    void onActivate() override;
    void showBuildings();
    /// The player's champion status, and what the apply button offers him.
    void onPlayerIsWarriorChange();
    /// How many of the player's two teams stand in a slot.
    void updateCommandsCount();
    void showDefendersSelect();

    Ref<ClanWarPlanScreenClip> _clip;
    Ref<NotifyIconComponent> _defenceDot;
    Ref<ClanScreenChatMenu> _chatMenu;
};

} // namespace velmora::clan_war
