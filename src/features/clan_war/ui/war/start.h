#pragma once

// The start screen of a kind of war: whether a war runs and its countdown, both clans with their points and
// the balance between them, the player's tries, his defence teams and the plan, and the ways to the war map,
// the members, the tourney, the log, the rewards, the shop and the rules.

#include "base/game_timer.h"
#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/markers/notify_icons.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {
class ClanWarDefenderTeamClip;
class ClanWarStartScreenClip;
class ClanWarStartScreenTutorClip;
class ClanWarMapAssetHold;
} // namespace velmora

namespace velmora::clan_war {

class ClanWarStartScreenMediator : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "clanWarStart";

    /// The key's data is the `ClanWarType`; without one nothing opens.
    static void navigate(const Navigation& request);

    explicit ClanWarStartScreenMediator(const ClanWarType& type);
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    ClanWarModel& model() const;
    /// Whether the player fights in the war under way.
    bool isWarrior() const;
    /// To the war's end, "00:00:00" once it lies in the past.
    std::string timeLeft_warEnd() const;
    /// To the next war, "00:00:00" while one runs.
    std::string timeLeft_warStart() const;

    void action_navigateToPlan();
    void action_navigateToWar();
    void action_navigateToLeagues();
    void action_navigateToLog();
    void action_openMemberList_our();
    void action_openMemberList_enemy();
    /// Gathers the teams that a slot of the kind holds, and sends them as the player's defence.
    void action_defence(const UnitType& unitType);
    void action_rewards();
    /// The war's own shop, over the war's backdrop.
    void onShop();
    void action_rules();
};

/// The screen itself, full-screen over the war's backdrop. It keeps the war map's asset loaded for the attack
/// button, until another heavy screen asks for the memory.
class ClanWarStartScreen : public AsyncPopupBase {
public:
    explicit ClanWarStartScreen(ClanWarStartScreenMediator* mediator);
    ~ClanWarStartScreen() override;

    /// The team's gathering and the others opened here stand on the war's field, not on the clan's town.
    Texture* backdrop() const override;
    bool hidesStage() const override;
    void dispose() override;

private:
    void load() override;
    void onAssetLoaded() override;
    /// Back from the plan or the war map, the points are as they are now.
    void onActivate() override;
    void setupButtons();
    /// The red dots of a defence to set and of tries to spend.
    void addDots();
    void addTutorial();
    void showWarState();
    void showFlags();
    void showPoints();
    void showDefenceState();
    void showTeams();
    void showTeam(ClanWarDefenderTeamClip& panel, const UnitType& unitType);
    /// The attack button's label and the tries beside it, which follow the player's tries.
    void showAttack();
    void showTries();
    void showAttackLabel();
    void showFighter();
    void tick();

    Ref<ClanWarStartScreenMediator> _mediator;
    Ref<ClanWarStartScreenClip> _clip;
    /// The war map's, which comes up at once from here.
    Ref<ClanWarMapAssetHold> _mapAsset;
    std::vector<Ref<NotifyIconComponent>> _dots;
    /// The overlay tutorial, for every war but the one between servers.
    Ref<ClanWarStartScreenTutorClip> _tutor;
    bool _built = false;
};

} // namespace velmora::clan_war
