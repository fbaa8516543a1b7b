#pragma once

#include <string_view>

namespace velmora {

/// The switches by which features hide or show their controls while the tutorial runs.
///
/// Most read an unlocker: a name that stays locked until the last task that lists it has passed.
class TutorialFlags {
public:
    bool mainTutorialCompleted() const { return isOpen("mainTutorialCompleted"); }
    /// By the saved progress, not by the running chains.
    bool clanScreenIsIntroduced() const;
    /// The next mission is to be fought as a tutorial battle.
    bool tutorialMission() const { return _tutorialBattles > 0; }
    bool canSellHeroFragments() const { return isOpen("canSellHeroFragments"); }
    bool hideEnterMissionResources() const { return hideBattlePauseButton(); }
    bool hideBattleButtons() const { return !isOpen("tutorialBattlePassed"); }
    bool hideRaidButtonHighlight() const { return isOpen("raidPassed"); }
    bool returnToMap() const;
    bool showPortalNotification() const {
        return isOpen("showPortalNotification") && !isOpen("hidePortalNotification");
    }
    bool hideBattlePauseButton() const { return !isOpen("showPauseButton"); }
    bool hideChestReBuyButton() const { return !isOpen("showChestReBuyButton"); }
    bool showWorldMapHeroesIcons() const { return isOpen("showWorldMapHeroesIcons"); }
    bool showArenaPlace() const { return isOpen("showArenaPlace") || !isOpen("hideArenaPlace"); }
    bool autoBattleAvailable() const;
    bool fastBattleAvailable() const;

    bool checkChainComplete(std::string_view ident) const;
    /// Counts one more reason, or one less, for `tutorialMission`.
    void toggle_tutorialBattle(bool value);
    /// At a new login, when no reason is left.
    void resetTutorialBattle() { _tutorialBattles = 0; }

private:
    bool isOpen(std::string_view unlocker) const;

    int _tutorialBattles = 0;
};

} // namespace velmora
