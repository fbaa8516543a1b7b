#pragma once

#include "game/server/stash_params.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/shell/startup_dialogs.h"

namespace velmora {

class RsxGameAsset;
struct PopupBgData;

// The league arena's windows, which have no mediators: each reads `core().arena` once its asset is in.

namespace ArenaMainPopup {
inline constexpr const char* WINDOW_NAME = "arena_main";
/// Below the league's team level, the level window; with a model that is ready, the hub or, between periods,
/// the locked window; otherwise the hub, which waits for the model.
NavigateExecutor getExecutor();
/// Whether the player's team level has opened the league; when not, shows the league's level window.
bool checkLeagueOpen();
} // namespace ArenaMainPopup

namespace ArenaSelectEnemyPopup {
inline constexpr const char* WINDOW_NAME = "arena_league_select_enemy";
void show(const PopupStashEventParams& source);
} // namespace ArenaSelectEnemyPopup

namespace ArenaDefensePopup {
inline constexpr const char* WINDOW_NAME = "arenaDefense";
void show(const PopupStashEventParams& source);
} // namespace ArenaDefensePopup

namespace ArenaLeagueTablePopup {
inline constexpr const char* WINDOW_NAME = "arenaLeagueTopPopup";
void show(const PopupStashEventParams& source);
} // namespace ArenaLeagueTablePopup

namespace ArenaLeagueLogPopup {
inline constexpr const char* WINDOW_NAME = "arenaLeagueLogPopup";
void show(const PopupStashEventParams& source);
} // namespace ArenaLeagueLogPopup

namespace ArenaLeaguesRulesPopup {
inline constexpr const char* WINDOW_NAME = "arenaLeaguesRules";
void show(const PopupStashEventParams& source);
} // namespace ArenaLeaguesRulesPopup

namespace ArenaLeaguesPresentationPopup {
inline constexpr const char* WINDOW_NAME = "arena_league_presentation";
void show(const PopupStashEventParams& source);
} // namespace ArenaLeaguesPresentationPopup

namespace ArenaLockedPopup {
void show(const PopupStashEventParams& source);
RsxGameAsset* getAsset();
} // namespace ArenaLockedPopup

namespace ArenaLeagueBuyTriesPopup {
void show(const PopupStashEventParams& source);
} // namespace ArenaLeagueBuyTriesPopup

/// The arena's backdrop, on which every league window stands.
PopupBgData leagueBackground();

/// Opens the result of a league battle, won or lost.
void showLeagueBattleResult(const Ref<class ArenaLeagueBattleResultDTO>& result,
                            const PopupStashEventParams& source);

/// The league's keys, and its result under "arenaVictoryPopup"'s sibling for league battles.
void registerLeagueWindows(KeyNavigator& keys);

/// The start-up dialog that introduces the leagues, once the league arena is open to the player.
class StartupDialogController_ArenaLeaguesPresentation : public IStartupDialogController {
public:
    static constexpr const char* ALIAS = "arenaLeaguesPresentation";

    explicit StartupDialogController_ArenaLeaguesPresentation(const Json&) {}

    void reset() override;
    IExpectant ready() override { return _decided; }
    bool isReadyToShow() override;
    void showDialog() override;

private:
    /// Its own, for a new period renews the league's latch.
    Expectant _decided;
};

} // namespace velmora
