#pragma once

#include "base/property.h"
#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/clan_war_records.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/war/plan.h"

namespace velmora {

class ClanWarFortificationDescription;

/// The plan screen's part for this server's war, which keeps its plan in the clan's war data: the champions
/// and their count, and the slots of the buildings. A failed fill closes the plan, and the plan asks for the
/// defenders anew when it opens.
class ClanWarPlanScreenMediator : public clan_war::ClanWarPlanScreenPart {
public:
    explicit ClanWarPlanScreenMediator(clan_war::ClanWarPlanScreen& screen);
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

    void build(ClanWarPlanScreenClip& clip) override;
    Ref<INotifyIconController> dotController() const override;
    void selectBuilding(int position) override;
    void assignChampions() override { action_assignChampions(); }

private:
    void showBuildings();

    Ref<ClanWarParticipantValueObject> _us;
    Ref<BooleanGroupProperty> _permissions;
    ClanWarPlanScreenClip* _clip = nullptr;
};

/// The plan of one fortification of this server's war, from the clan's war data.
class ClanWarBuildingPlanPopupMediator : public clan_war::ClanWarPlanPopupMediator {
public:
    ClanWarBuildingPlanPopupMediator(const ClanWarFortificationDescription& fortification,
                                     std::vector<ClanWarPlanSlotValueObject*> slots);

    const std::vector<Ref<ClanWarPlanSlotValueObject>>& slots() const { return _slots; }

    size_t slotCount() const override { return _slots.size(); }
    clan_war::ClanWarPlanSlotRow row(size_t index) const override;
    void action_placeMyTeam(size_t index) override;
    void action_choose(size_t index) override;
    void action_remove(size_t index) override;
    void follow(Object& window, const std::function<void(size_t index)>& changed) override;
    void unfollow(Object& window) override;

private:
    /// The model's slot of the row, which a reset of the war's models makes anew under the open window;
    /// null while the new load has yet to name it.
    ClanWarPlanSlotValueObject* liveSlot(size_t index) const;
    /// What the model says when the plan is loaded anew or one of its slots filled.
    std::array<Signal<>*, 2> planSignals() const;

    /// As the plan showed them when it opened, for their numbers and kinds.
    std::vector<Ref<ClanWarPlanSlotValueObject>> _slots;
};

/// The champions who have a team of a slot's kind, to place one of them there.
class ClanWarDefenderSelectPopupMediator : public clan_war::ClanWarDefenderSelectPopupMediatorBase {
public:
    explicit ClanWarDefenderSelectPopupMediator(ClanWarPlanSlotValueObject& slot);

    ClanWarPlanSlotValueObject& slot() const { return *_slot; }
    /// The champions' teams that fit, those already in the plan last.
    std::vector<Ref<ClanWarDefenderValueObject>> defenders() const;
    std::vector<clan_war::ClanWarDefenderChoice> choices() const override;
    void action_select(const std::string& userId) override;

private:
    /// The one that the plan's row names: the model's own, as the plan's rows find it.
    ClanWarPlanSlotValueObject* liveSlot() const;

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

    ClanPrivateInfoValueObject* clan() const;
    /// Who names the champions, by the clan's own names of the roles, and how many.
    std::string description() const;
    std::vector<ClanWarChampionRow> rows() const;
    int championCount() const;
    int maxChampions() const;
    bool mayAssign() const;
    /// Refused with a message past the league's maximum.
    void action_toggle(const std::string& userId);
};

} // namespace velmora
