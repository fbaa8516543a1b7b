/*
 * Drives the two windows about a war's people: one side's champions in the war under way, and the
 * clan's member list from which the next war's champions are named. Each window is a mediator that
 * reads the war models afresh on request, a popup that fills its clip, and a row renderer the
 * popup's list makes through a factory. Changes go to the server through the war service and come
 * back as model signals, which make the popup or its rows read the mediator again. Handlers are
 * registered under the object that owns them, and the dispose methods here take off what their own
 * class put on.
 */
#include "features/clan_war/ui/war/members.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_widgets.h"
#include "features/clan_war/model/clan_war_records.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/war_window_clips.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

ClanPrivateInfoValueObject* ownClan() {
    return GameModel::player().clan->clan();
}

// Keeps one entry per team in the teams' order, so an empty team still holds its place among the
// portraits.
std::vector<UnitValueObjects> portraitsOfEach(const ClanWarTeams& teams) {
    std::vector<UnitValueObjects> portraits;
    for (const ClanWarUnitTeam& team : teams)
        portraits.push_back(unitPortraits(team));
    return portraits;
}

/// A member has a team of a kind when its first team has a unit.
bool hasTeam(const ClanWarTeams& teams) {
    return !teams.empty() && !teams.front().empty();
}

// No value means that there is no team to speak of, which lets the row tell a missing team from
// one whose power adds up to 0. Only the first team decides: when it is empty the result has no
// value, whatever a second team holds.
std::optional<int> powerOf(const ClanWarTeams& teams) {
    return hasTeam(teams) ? std::optional(teamsPower(teams)) : std::nullopt;
}

/// Both windows of the champions load the file named after their war, "global_dialog_clan_war_members.rsx".
std::string membersAsset(const ClanWarType& type) {
    return concat(type.alias(), "_dialog_clan_war_members.rsx");
}

} // namespace

// Two teams with units of 100 and 200, and of 50, give 350; no teams, or teams without units, give
// 0.
int teamsPower(const ClanWarTeams& teams) {
    int power = 0;
    for (const ClanWarUnitTeam& team : teams)
        for (const UnitSourceData& unit : team)
            power += unit.power;
    return power;
}

// The side's champions.

ActiveClanWarMembersPopupMediator::ActiveClanWarMembersPopupMediator(ClanWarMap& map, const ClanWarType& type,
                                                                     int points)
    : ClanPopupMediatorBase(GameModel::player()), type(type), pointsEarned(points), _map(&map) {}

ClanWarCurrentWar& ActiveClanWarMembersPopupMediator::war() const {
    return core().clanWar->getModel(type).getCurrentWar();
}

// Heroes and titans weigh alike: 300 in hero teams and 120 in titan teams make 420. This is the
// key by which members() sorts.
int ActiveClanWarMembersPopupMediator::defencePower(const UserId& id) const {
    return teamsPower(war().getTeam(id, UnitType::HERO)) + teamsPower(war().getTeam(id, UnitType::TITAN));
}

// The map gives the ids and the clan the records. An id the clan has no record for is left out,
// and without a clan the list is empty, so the result may be shorter than the map's own list.
std::vector<Ref<ClanMemberValueObject>> ActiveClanWarMembersPopupMediator::members() const {
    std::vector<Ref<ClanMemberValueObject>> members;
    if (!clan())
        return members;
    for (const UserId& id : _map->members())
        if (ClanMemberValueObject* member = clan()->getMemberById(id.alias()))
            members.emplace_back(member);
    // Descending by power. The sort is stable, so champions of equal power stay in the map's order
    // and do not change places from one call to the next. The powers are read from the war at each
    // comparison, not kept on the members.
    std::ranges::stable_sort(members, [this](const auto& a, const auto& b) {
        return defencePower(a->uid()) > defencePower(b->uid());
    });
    return members;
}

// Counts over members(), so the tries of a champion without a clan record are not in the total,
// just as he has no row.
int ActiveClanWarMembersPopupMediator::triesLeftTotal() const {
    int tries = 0;
    for (const Ref<ClanMemberValueObject>& member : members())
        tries += war().getTries(member->uid());
    return tries;
}

// The most the rules allow a full side, not a sum over the champions present: 2 attacks each for
// at most 15 guardsmen give 30, even if 12 champions are listed. Without the war's library data it
// is 0.
int ActiveClanWarMembersPopupMediator::triesMax() const {
    const ClanWarLib* lib = core().clanWar->getModel(type).lib;
    return lib ? lib->personalAttackLimit * lib->maxGuardsmen : 0;
}

namespace {

// One champion's row. It follows the tries from its construction on, and compares the id in the
// signal with the member it holds at that moment, so being given another member needs no new
// subscription.
class ActiveClanWarMemberItemRenderer : public ListItemRenderer<Ref<ClanMemberValueObject>> {
public:
    explicit ActiveClanWarMemberItemRenderer(ActiveClanWarMembersPopupMediator* owner)
        : _owner(owner), _clip(popupTheme().create<ClanWarMemberRowClip>("clan_war_member_row")) {
        addChild(_clip->graphics());
        owner->war().updateTries.add(this, [this](const UserId& id) {
            // The signal may come while the row holds no member, so hasData() has to be asked
            // before data() is read.
            if (hasData() && data()->uid() == id)
                showTries();
        });
    }

private:
    void commitData() override {
        const ClanWarCurrentWar& war = _owner->war();
        const UserId& id = data()->uid();
        _clip->setMember(*data());
        showTries();
        const ClanWarTeams heroes = war.getTeam(id, UnitType::HERO);
        const ClanWarTeams titans = war.getTeam(id, UnitType::TITAN);
        // Power and portraits come from the same two team lists, read once above, so that the
        // figures and the pictures agree.
        _clip->setPower(powerOf(heroes), powerOf(titans));
        _clip->setTeams(portraitsOfEach(heroes), portraitsOfEach(titans));
    }

    // Apart from commitData because the tries change during the war; a change then redraws this
    // figure alone and leaves the teams as they are.
    void showTries() {
        const ClanWarLib* lib = core().clanWar->getModel(_owner->type).lib;
        _clip->setTries(_owner->war().getTries(data()->uid()), lib ? lib->personalAttackLimit : 0);
    }

    Ref<ActiveClanWarMembersPopupMediator> _owner;
    Ref<ClanWarMemberRowClip> _clip;
};

class ActiveClanWarMembersPopup
    : public AssetPopup<ActiveClanWarMembersPopupClip, ActiveClanWarMembersPopupMediator> {
public:
    explicit ActiveClanWarMembersPopup(ActiveClanWarMembersPopupMediator* owner)
        : AssetPopup(owner, membersAsset(owner->type), "dialog_clan_war_members_active",
                     owner->type.addPrefix("activeClanWarMembers")) {}

    // The handler added in build() holds a bare pointer to this popup, while the war belongs to
    // the model and goes on after the window. It must be taken off before the popup is gone.
    void dispose() override {
        mediator->war().updateTries.removeAll(this);
        AssetPopup::dispose();
    }

private:
    void build() override {
        ActiveClanWarMembersPopupMediator* owner = mediator;
        clip->show(mediator->clan(), mediator->pointsEarned, mediator->members(),
                   [owner] { return make<ActiveClanWarMemberItemRenderer>(owner); });
        showTries();
        // The id is ignored: whichever champion has attacked, the total in the header is counted
        // anew.
        mediator->war().updateTries.add(this, [this](const UserId&) { showTries(); });
    }

    // With 7 tries left of 30 the text reads "(7/30)".
    void showTries() {
        clip->tf_tries->setText(concat("(", mediator->triesLeftTotal(), "/", mediator->triesMax(), ")"));
    }
};

} // namespace

Ref<PopupBase> ActiveClanWarMembersPopupMediator::createPopup() {
    return make<ActiveClanWarMembersPopup>(this);
}

// Naming the champions.

ClanWarAssignChampionsPopupMediator::ClanWarAssignChampionsPopupMediator(const ClanWarType& type)
    : ClanPopupMediatorBase(GameModel::player()), type(type) {
    // One handler for the signals that carry no data. They all end in signal_update, on which the
    // popup reads the whole list again, so it need not know what has changed.
    const auto update = [this] { signal_update.dispatch(); };
    defence().update.add(this, update);
    defence().membersUpdate.add(this, update);
    // A member's rows show his defence teams, which a mate may gather while the window is open.
    defence().updateTeam.add(this, [this](const ClanWarTeam&) { signal_update.dispatch(); });
    GameModel::player().clan->clanWarData->property_playerPermission_defenseManagement().signal_update.add(
        this, update);
    if (ClanPrivateInfoValueObject* clan = ownClan()) {
        clan->signal_newMember.add(this, update);
        clan->signal_dismissedMember.add(this, update);
    }
}

// The counterpart of the constructor: each signal followed there is let go here, and one added
// there needs its line here too. The clan is asked for again and may be null by now.
void ClanWarAssignChampionsPopupMediator::dispose() {
    defence().update.removeAll(this);
    defence().membersUpdate.removeAll(this);
    defence().updateTeam.removeAll(this);
    GameModel::player()
        .clan->clanWarData->property_playerPermission_defenseManagement()
        .signal_update.removeAll(this);
    if (ClanPrivateInfoValueObject* clan = ownClan()) {
        clan->signal_newMember.removeAll(this);
        clan->signal_dismissedMember.removeAll(this);
    }
    ClanPopupMediatorBase::dispose();
}

ClanWarNextWarDefence& ClanWarAssignChampionsPopupMediator::defence() const {
    return core().clanWar->getModel(type).getNextWarDefence();
}

// Copies the clan's list before reordering it, so the clan's own order is untouched. The partition
// is stable: of A, B, C and D with B and D champions it makes B, D, A, C. Without a clan the list
// is empty.
std::vector<Ref<ClanMemberValueObject>> ClanWarAssignChampionsPopupMediator::members() const {
    std::vector<Ref<ClanMemberValueObject>> members;
    if (const ClanPrivateInfoValueObject* clan = ownClan())
        members.assign(clan->members().begin(), clan->members().end());
    const ClanWarNextWarDefence& plan = *core().clanWar->getModel(type).nextWarDefence;
    std::ranges::stable_partition(members,
                                  [&](const auto& member) { return plan.isUserMember(member->uid()); });
    return members;
}

int ClanWarAssignChampionsPopupMediator::countWarriors() const {
    return core().clanWar->getModel(type).nextWarDefence->getMembersNumber();
}

// Without the library data the maximum is 0, and action_toggle then refuses every new champion,
// since no count is below 0.
int ClanWarAssignChampionsPopupMediator::maxWarriorCount() const {
    const ClanWarLib* lib = core().clanWar->getModel(type).lib;
    return lib ? lib->maxGuardsmen : 0;
}

std::string ClanWarAssignChampionsPopupMediator::title_master() const {
    return highlightedLeaderTitle(ownClan());
}

std::string ClanWarAssignChampionsPopupMediator::title_warlord() const {
    return highlightedWarlordTitle(ownClan());
}

// Needs both the role's right and a plan that is still open. A manager loses the buttons when the
// plan locks, and a member without the right does not get them while it is open.
bool ClanWarAssignChampionsPopupMediator::mayAssign() const {
    return GameModel::player().clan->clanWarData->property_playerPermission_defenseManagement().value() &&
           core().clanWar->getModel(type).briefInfo->nextWarDefenceEnable();
}

// Turns the member's present status round. The limit is checked for a new champion only: at 15 of
// 15 another is refused, while one of the 15 can still be taken off. Nothing is changed locally
// here; the window follows the defence's signals.
void ClanWarAssignChampionsPopupMediator::action_toggle(const ClanMemberValueObject& member) {
    const bool champion = core().clanWar->getModel(type).nextWarDefence->isUserMember(member.uid());
    if (!champion && countWarriors() >= maxWarriorCount())
        return PopupList::instance().message(translateArgs("UI_CLAN_WAR_CHAMPIONS_LIMIT", maxWarriorCount()));
    core().clanWar->getService(type).enableMember(member.uid(), !champion);
}

namespace {

/// A member with his champion status and defence teams; for a manager, with the button that changes it.
class ClanWarMemberItemRenderer : public ListItemRenderer<Ref<ClanMemberValueObject>> {
public:
    explicit ClanWarMemberItemRenderer(ClanWarAssignChampionsPopupMediator* owner)
        : _owner(owner), _clip(popupTheme().create<ClanWarChampionRowClip>("clan_war_champion_row")) {
        addChild(_clip->graphics());
        // The member is read at the click and not when the handler is added, so a row that has
        // been given another member toggles the one it now shows.
        _clip->button_toggle->signal_click.add(this, [this] { _owner->action_toggle(*data()); });
    }

private:
    void commitData() override {
        const ClanWarNextWarDefence& plan = *core().clanWar->getModel(_owner->type).nextWarDefence;
        const UserId& id = data()->uid();
        const bool champion = plan.isUserMember(id);
        // The player finds himself among the others at a glance, as on the clan's members page.
        _clip->tf_name->setText(data()->id() == GameModel::player().id()
                                    ? translateArgs("UI_CLAN_INFO_YOU", data()->nickname())
                                    : data()->nickname());
        _clip->tf_role->setText(data()->clanRoleString());
        // The powers are those of the next war's plan, not of the war under way. A kind whose
        // first team is empty is passed without a value.
        _clip->show(champion, powerOf(plan.getTeam(id, UnitType::HERO).getTeams()),
                    powerOf(plan.getTeam(id, UnitType::TITAN).getTeams()));
        _clip->button_toggle->setLabel(
            translate(champion ? "UI_CLAN_WAR_UNMAKE_CHAMPION" : "UI_CLAN_WAR_MAKE_CHAMPION"));
        _clip->button_toggle->graphics()->setVisible(_owner->mayAssign());
    }

    Ref<ClanWarAssignChampionsPopupMediator> _owner;
    Ref<ClanWarChampionRowClip> _clip;
};

class ClanWarAssignChampionsPopup
    : public AssetPopup<ClanWarChampionsPopupClip, ClanWarAssignChampionsPopupMediator> {
public:
    explicit ClanWarAssignChampionsPopup(ClanWarAssignChampionsPopupMediator* owner)
        : AssetPopup(owner, membersAsset(owner->type), "dialog_clan_war_members_assign_champions",
                     owner->type.addPrefix("clanWarAssignChampions")) {}

    void dispose() override {
        ClanWarChampionsPopupClip::unfollow(*this, ownClan());
        AssetPopup::dispose();
    }

private:
    void build() override {
        clip->show(*this, ownClan(),
                   translateArgs(concat("UI_", mediator->type.upperAlias(), "_CLAN_WAR_MEMBERS_DESC"),
                                 mediator->title_master(), mediator->title_warlord(),
                                 mediator->maxWarriorCount()));
        ClanWarAssignChampionsPopupMediator* owner = mediator;
        clip->list->list->setItemRendererFactory([owner] { return make<ClanWarMemberItemRenderer>(owner); });
        // The signal tells of later changes only, so the first filling is the direct call to
        // show() after it. The renderer factory must be set before that, as show() hands the list
        // its items.
        mediator->signal_update.add(this, &ClanWarAssignChampionsPopup::show);
        show();
    }

    // The whole list is set again rather than one row, because a member whose status changes also
    // moves between the champions at the top and the others below.
    void show() {
        clip->tf_counter->setText(championCounter(mediator->countWarriors(), mediator->maxWarriorCount()));
        clip->list->list->setItems(mediator->members());
    }
};

} // namespace

Ref<PopupBase> ClanWarAssignChampionsPopupMediator::createPopup() {
    return make<ClanWarAssignChampionsPopup>(this);
}

} // namespace velmora::clan_war
