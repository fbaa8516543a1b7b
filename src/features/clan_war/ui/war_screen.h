#pragma once

#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/clan_war_records.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/overlay_tutor.h"
#include "game/server/command.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class ClanMemberValueObject;
class ClanWarFortificationDescription;

/// Both clans' fortifications while the war runs. Opened only with a war under way, whose sides it keeps.
class ClanWarScreenMediator : public ClanPopupMediatorBase {
public:
    explicit ClanWarScreenMediator(Player& player);
    Ref<PopupBase> createPopup() override;

    ClanWarParticipantValueObject& participant_us() const { return *_us; }
    ClanWarParticipantValueObject& participant_them() const { return *_them; }
    std::vector<ClanWarSlotValueObject*>
    getOurSlots(const ClanWarFortificationDescription& fortification) const;
    std::vector<ClanWarSlotValueObject*>
    getEnemySlots(const ClanWarFortificationDescription& fortification) const;

    void action_selectEnemyBuilding(const ClanWarFortificationDescription& fortification);
    void action_selectMyBuilding(const ClanWarFortificationDescription& fortification);
    void action_openMembers(bool ours);

private:
    Ref<ClanWarParticipantValueObject> _us;
    Ref<ClanWarParticipantValueObject> _them;
};

/// One fortification of either side: its slots with defenders, teams' health and points. On the enemy's
/// side, the player takes its empty slots from here; the battles for the defended slots are fought by the
/// server between the champions' teams, so the window says so in place of offering them.
class ClanWarFortificationPopupMediator : public ClanPopupMediatorBase {
public:
    ClanWarFortificationPopupMediator(Player& player, const ClanWarFortificationDescription& fortification,
                                      std::vector<ClanWarSlotValueObject*> slots, bool enemy);
    Ref<PopupBase> createPopup() override;

    const ClanWarFortificationDescription& fortification() const { return _fortification; }
    const std::vector<Ref<ClanWarSlotValueObject>>& slots() const { return _slots; }
    bool enemy() const { return _enemy; }
    bool tierLocked() const;
    int pointsFarmed() const;
    int pointsTotal() const;
    /// While an open slot is empty and the player has tries.
    bool canTakeEmptySlots() const;
    void action_takeEmptySlots();
    /// What the window tells of its slots that none of its buttons acts on, a line each: why the empty ones
    /// cannot be taken, and who fights for the defended ones. Empty where the buttons say it all.
    std::vector<std::string> notes() const;

private:
    bool anySlotIs(const ClanWarSlotState& state) const;

    const ClanWarFortificationDescription& _fortification;
    std::vector<Ref<ClanWarSlotValueObject>> _slots;
    bool _enemy;
    Ref<RPCCommandBase> _take;
};

class ClanWarAttackPopupMediator : public ClanWarFortificationPopupMediator {
public:
    ClanWarAttackPopupMediator(Player& player, const ClanWarFortificationDescription& fortification,
                               std::vector<ClanWarSlotValueObject*> slots)
        : ClanWarFortificationPopupMediator(player, fortification, std::move(slots), true) {}
};

class ClanWarDefensePopupMediator : public ClanWarFortificationPopupMediator {
public:
    ClanWarDefensePopupMediator(Player& player, const ClanWarFortificationDescription& fortification,
                                std::vector<ClanWarSlotValueObject*> slots)
        : ClanWarFortificationPopupMediator(player, fortification, std::move(slots), false) {}
};

/// A member who takes part in the war, with their tries and their teams on that side.
class ClanWarMemberFullInfoValueObject : public Object {
public:
    ClanWarMemberFullInfoValueObject(Ref<ClanMemberValueObject> member,
                                     Ref<ClanWarDefenderValueObject> heroes,
                                     Ref<ClanWarDefenderValueObject> titans);

    ClanMemberValueObject& member() const { return *_member; }
    ClanWarDefenderValueObject* heroes() const { return _heroes; }
    ClanWarDefenderValueObject* titans() const { return _titans; }
    bool warrior = true;
    int tries() const { return _tries; }
    void setTries(int count) { _tries = count; }
    int triesMax = 0;
    int getHeroesAndTitansPower() const;

private:
    Ref<ClanMemberValueObject> _member;
    Ref<ClanWarDefenderValueObject> _heroes;
    Ref<ClanWarDefenderValueObject> _titans;
    int _tries = 0;
};

/// The champions of one side of the war under way, the strongest first.
class ActiveClanWarMembersPopupMediator : public ClanPopupMediatorBase {
public:
    explicit ActiveClanWarMembersPopupMediator(ClanWarParticipantValueObject& side);
    Ref<PopupBase> createPopup() override;

    std::string title_master() const;
    std::string title_warlord() const;
    int maxWarriorCount() const;
    const ClanBasicInfoValueObject& clan() const;
    int pointsEarned() const { return _side->pointsEarned(); }
    const IntProperty& triesLeftTotal() const;
    int triesMax() const;
    std::vector<Ref<ClanWarMemberFullInfoValueObject>> members() const;

private:
    Ref<ClanWarParticipantValueObject> _side;
    IntProperty _noTries{0};
};

class ClanWarScreenClip;

/// Both sides' maps on two pages, ours first, with each side's banner and points.
class ClanWarScreen : public AsyncPopupBase, public IClanWarScreen {
public:
    static constexpr const char* WINDOW_NAME = "clan_war_map";

    explicit ClanWarScreen(ClanWarScreenMediator* mediator);
    ~ClanWarScreen() override;

    /// Page 0 is our map, 1 the enemy's.
    void setState(int state, double animationDuration = std::nan("")) override;
    int state() const { return _state; }
    /// A side's champions and the others opened here stand on the war's field, not on the clan's town.
    Texture* backdrop() const override;
    bool hidesStage() const override;
    void dispose() override;

private:
    void onAssetLoaded() override;
    /// Both maps are drawn again as either side's points or any of its slots change.
    void followSides();
    void addTutorial();
    void showMaps();
    void followPage(int page);
    void closeWhenTheWarEnds();

    Ref<ClanWarScreenMediator> _mediator;
    Ref<ClanWarScreenClip> _clip;
    Ref<ClanWarScreenTutorClip> _tutor;
    int _state = 1;
};

} // namespace velmora
