#pragma once

// After each battle of an attack: both sides' points, the battles fought so far, and either the way on to the
// next battle before its time runs out or, once the attack is over, what it took.

#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/shell/startup_dialogs.h"

namespace velmora::clan_war {

class ClanWarBattleResultPopup : public AsyncPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "clanWarBattleResult";

    /// What the battle result keys of "clanWar" run: closes the battle screen and opens the window for the
    /// battle's war type.
    static void navigate(const Navigation& request);

    explicit ClanWarBattleResultPopup(const ClanWarType& type);

    const ClanWarType& type;
    ClanWarCurrentBattle& battle() const;
    /// The attack is over and no defender of its battles stands.
    bool victory() const;
    void action_ok();
    void dispose() override;

private:
    void onAssetLoaded() override;
    void show();
    void showFought(const ClanWarCurrentBattle& current);
    /// The way on to the next battle, with its countdown.
    void showNextBattle();
    /// The attack is over: what its slot and the slot's fortification brought.
    void showTaken(const ClanWarCurrentBattle& current);
    void showCountdown();
    void fitRows(size_t fought);

    Ref<class ClanWarBattleResultPopupClip> _clip;
    /// What the rows of battles not fought yet have taken off the window's height.
    double _cut = 0;
};

/// At login, the window of an attack that was left before its last battle.
class StartupDialogController_GvgBattleResult : public IStartupDialogController {
public:
    static constexpr const char* ALIAS = "gvgBattleResult";

    explicit StartupDialogController_GvgBattleResult(const Json&) {}

    IExpectant ready() override;
    bool isReadyToShow() override;
    void showDialog() override;
};

/// The battle result keys of "clanWar" open the window.
void registerClanWarBattleResult(KeyNavigator& keys);

} // namespace velmora::clan_war
