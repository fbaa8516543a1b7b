#pragma once

// The start screen of a kind of war: whether a war runs and its countdown, both clans and their points, the
// player's tries, and the ways to the plan, the champions, the defence teams, the war map, the members, the
// tourney, the log, the rewards, the shop and the rules.

#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora::clan_war {

class ClanWarStartScreenMediator : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "clanWarStart";

    /// The key's data is the `ClanWarType`.
    static void navigate(const Navigation& request);

    explicit ClanWarStartScreenMediator(const ClanWarType& type);
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    ClanWarModel& model() const;
    bool isMember() const;

    void action_plan();
    void action_champions();
    /// Gathers the teams that a slot of the kind holds, and sends them as the player's defence.
    void action_defence(const UnitType& unitType);
    void action_rewards();
    /// The war's own shop, over the war's backdrop.
    void onShop();
    void action_rules();
    void action_attack();
    void action_members(bool ours);
};

} // namespace velmora::clan_war
