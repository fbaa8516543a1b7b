#pragma once

#include "base/property.h"
#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/clan_war_records.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/overlay_tutor.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup_background.h"

namespace velmora {

class ClanWarFortificationDescription;
class ClanWarPlanScreenTutorClip;

/// The clan's fortifications before the war: who defends which slot, and who the champions are.
class ClanWarPlanScreenMediator : public ClanPopupMediatorBase {
public:
    explicit ClanWarPlanScreenMediator(Player& player);
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    /// The one plan that is open, if any.
    static ClanWarPlanScreenMediator* instance();

    std::string title_leader() const;
    std::string title_warlord() const;
    ClanWarParticipantValueObject& participant_us() const { return *_us; }
    bool playerPermission_defenseManagement() const;
    bool playerPermission_warrior() const;
    bool defendersInitialized() const;
    const Signal<>& signal_defendersUpdate() const;
    /// Whether the player is a champion, and whether the player may manage the defence; the same group on
    /// every call.
    const BooleanGroupProperty& properties_permissions();
    std::vector<ClanWarPlanSlotValueObject*>
    getSlots(const ClanWarFortificationDescription& fortification) const;

    void action_assignChampions();
    void action_selectPlanBuilding(const ClanWarFortificationDescription& fortification);

private:
    Ref<ClanWarParticipantValueObject> _us;
    Ref<BooleanGroupProperty> _permissions;
};

/// The plan of one fortification: a row a slot, with its defender, team and power.
class ClanWarBuildingPlanPopupMediator : public ClanPopupMediatorBase {
public:
    ClanWarBuildingPlanPopupMediator(Player& player, const ClanWarFortificationDescription& fortification,
                                     std::vector<ClanWarPlanSlotValueObject*> slots);
    Ref<PopupBase> createPopup() override;

    const ClanWarFortificationDescription& fortification() const { return _fortification; }
    const std::vector<Ref<ClanWarPlanSlotValueObject>>& slots() const { return _slots; }
    bool playerIsAdmin() const;

    void action_placeMyTeam(ClanWarPlanSlotValueObject& slot);
    void action_chooseDefender(ClanWarPlanSlotValueObject& slot);
    void action_remove(ClanWarPlanSlotValueObject& slot);

private:
    const ClanWarFortificationDescription& _fortification;
    std::vector<Ref<ClanWarPlanSlotValueObject>> _slots;
};

/// The champions who have a team of a slot's kind, to place one of them there.
class ClanWarDefenderSelectPopupMediator : public ClanPopupMediatorBase {
public:
    ClanWarDefenderSelectPopupMediator(Player& player, ClanWarPlanSlotValueObject& slot);
    Ref<PopupBase> createPopup() override;

    ClanWarPlanSlotValueObject& slot() const { return *_slot; }
    /// The champions' teams that fit, those already in the plan last.
    std::vector<Ref<ClanWarDefenderValueObject>> defenders() const;
    void action_select(ClanWarDefenderValueObject& defender);

private:
    Ref<ClanWarPlanSlotValueObject> _slot;
};

/// One member as the champion window lists them.
struct ClanWarChampionRow {
    Ref<ClanMemberValueObject> member;
    bool champion = false;
    Ref<ClanWarDefenderValueObject> heroes;
    Ref<ClanWarDefenderValueObject> titans;
};

/// Every member with their defence teams, and for a role that may, the switch that makes them champions.
class ClanWarAssignChampionsPopupMediator : public ClanPopupMediatorBase {
public:
    Signal<> signal_update;

    explicit ClanWarAssignChampionsPopupMediator(Player& player);
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    std::vector<ClanWarChampionRow> rows() const;
    int championCount() const;
    int maxChampions() const;
    bool mayAssign() const;
    /// Refused with a message past the league's maximum.
    void action_toggle(const std::string& userId);
};

/// The plan of the clan's fortifications on the war's map.
class ClanWarPlanScreen : public AsyncPopupBase, public IClanWarPlanScreen {
public:
    static constexpr const char* WINDOW_NAME = "clan_war_plan";
    static constexpr const char* ASSET = "clan_war_plan_map.rsx";

    explicit ClanWarPlanScreen(ClanWarPlanScreenMediator* mediator);
    ~ClanWarPlanScreen() override;

    void setInitialPosition() override {}
    void dispose() override;

private:
    void onAssetLoaded() override;
    /// The champions follow the screen's right edge past the base screen.
    void onScreenResize() override;
    void placeChampions();
    void showBuildings();

    Ref<ClanWarPlanScreenMediator> _mediator;
    Ref<class ClanWarPlanScreenClip> _clip;
    Ref<ClanWarPlanScreenTutorClip> _tutor;
    Ref<NotifyIconComponent> _championsDot;
    LayoutPlaces _layout;
};

} // namespace velmora
