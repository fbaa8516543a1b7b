#pragma once

#include "features/clan/ui/clan_popup_base.h"

namespace velmora {

class ClanMemberValueObject;
class ClanPrivateInfoValueObject;
class ClanRole;
class CommandUserGetInfoByIds;
class RPCCommandBase;
class UserInfo;

/// The player's own clan: its face, its members and, by the player's rights, its running.
class ClanInfoPopupMediator : public ClanPopupMediatorBase {
public:
    /// The members, their roles or the black list have changed.
    Signal<> signal_membersUpdate;

    explicit ClanInfoPopupMediator(Player& player);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    /// Null once the player has left, which closes the window.
    ClanPrivateInfoValueObject* clan() const;
    const ClanRole* role() const;
    bool isPlayer(const ClanMemberValueObject& member) const;
    /// What the player may do to that member.
    bool canChangeRoleOf(const ClanMemberValueObject& member) const;
    bool canDismiss(const ClanMemberValueObject& member) const;
    /// Whether the player may do either to any member: the rows keep room for the buttons only then.
    bool managesAnyone() const;
    /// The members, the most active first.
    std::vector<Ref<class ClanMemberListValueObject>> members() const;
    /// "hh:mm:ss" to the day's reset of the activity.
    std::string resetTimeLeft() const;

    void action_activity();
    void action_sendGifts();
    /// The member's card, as the chat shows it: who they are, their clan, and the player's black list.
    void action_showMember(Ref<ClanMemberValueObject> member);
    void action_changeRole(Ref<ClanMemberValueObject> member);
    void action_dismiss(Ref<ClanMemberValueObject> member, bool bar);
    void action_blackList();
    void action_changeTitle(const std::string& title);
    void action_saveSettings(const std::string& description, int minLevel);
    /// The names from the highest role down: leader, warlord, officer, member.
    void action_saveRoleNames(const std::vector<std::string>& names);
    void action_editFlag();
    void action_leave();
    void action_disband();

private:
    void watchClan();

    /// A paid change of the title or the role names, until its answer: a second click buys nothing twice.
    Ref<RPCCommandBase> _paidChange;
    /// The day's gifts, until their answer: a second click would find them spent.
    Ref<RPCCommandBase> _gifts;
};

/// Picks a member's new role.
class ClanChangeRolePopupMediator : public ClanPopupMediatorBase {
public:
    ClanChangeRolePopupMediator(Player& player, Ref<ClanMemberValueObject> member);

    Ref<PopupBase> createPopup() override;

    const ClanMemberValueObject& member() const { return *_member; }
    /// The roles that may be given: the leader's only by the leader, who hands over the lead so.
    std::vector<const ClanRole*> roles() const;
    /// The role's name in the player's clan, as it was typed, for the labels that draw markup.
    std::string roleName(const ClanRole* role) const;

    void action_select(const ClanRole* role);

private:
    Ref<ClanMemberValueObject> _member;
};

/// The players barred from the clan, by name, each with the bar that may be lifted.
class ClanBlackListPopupMediator : public ClanPopupMediatorBase {
public:
    /// The names have arrived, or a bar was lifted.
    Signal<> signal_update;

    explicit ClanBlackListPopupMediator(Player& player);

    Ref<PopupBase> createPopup() override;

    /// The barred players whose names have arrived, in the order of the list.
    std::vector<Ref<UserInfo>> barred() const;
    bool namesArrived() const { return _namesArrived; }
    bool mayLift() const;
    /// The request for the barred players' names, which the window sends as it opens; null out of a clan.
    const Ref<CommandUserGetInfoByIds>& namesRequest() const { return _namesRequest; }

    void action_lift(const std::string& userId);

private:
    Ref<CommandUserGetInfoByIds> _namesRequest;
    std::vector<Ref<UserInfo>> _users;
    bool _namesArrived = false;
    /// A lift until its answer: two taps can land before it leaves and locks the screen.
    Ref<RPCCommandBase> _lifting;
};

} // namespace velmora
