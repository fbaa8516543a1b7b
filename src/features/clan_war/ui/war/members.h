#pragma once

// The people of a war of a kind: one side's champions in the war under way, and the clan's members as its
// managers name the next war's champions.

#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"

namespace velmora {
class ClanMemberValueObject;
class ClanBasicInfoValueObject;
} // namespace velmora

namespace velmora::clan_war {

/// The sum of `power` over every unit of every team.
int teamsPower(const ClanWarTeams& teams);

/// One side of the war under way: its clan, the points it has taken, its tries, and its champions by defence
/// power, strongest first.
class ActiveClanWarMembersPopupMediator : public ClanPopupMediatorBase {
public:
    /// `points` are what the side has taken from the other.
    ActiveClanWarMembersPopupMediator(ClanWarMap& map, const ClanWarType& type, int points);
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    const int pointsEarned;

    ClanWarCurrentWar& war() const;
    const ClanBasicInfoValueObject* clan() const { return _map->clan().get(); }
    std::vector<Ref<ClanMemberValueObject>> members() const;
    int triesLeftTotal() const;
    int triesMax() const;
    int defencePower(const UserId& id) const;

private:
    Ref<ClanWarMap> _map;
};

/// The player's clan as its managers name the next war's champions; the others see who is one.
class ClanWarAssignChampionsPopupMediator : public ClanPopupMediatorBase {
public:
    Signal<> signal_update;

    explicit ClanWarAssignChampionsPopupMediator(const ClanWarType& type);
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    const ClanWarType& type;

    ClanWarNextWarDefence& defence() const;
    /// The clan's members, champions first.
    std::vector<Ref<ClanMemberValueObject>> members() const;
    int countWarriors() const;
    int maxWarriorCount() const;
    /// The clan's names of its leader and warlord, each set off in colour.
    std::string title_master() const;
    std::string title_warlord() const;
    bool mayAssign() const;
    /// Past the maximum a new champion is refused with a message, as the server would refuse him.
    void action_toggle(const ClanMemberValueObject& member);
};

} // namespace velmora::clan_war
