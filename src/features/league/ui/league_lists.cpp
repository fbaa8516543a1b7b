#include "features/league/ui/league_windows.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

// Filled in below, window by window.
void ArenaLeagueTablePopup::show(const PopupStashEventParams&) {}
void ArenaLeagueLogPopup::show(const PopupStashEventParams&) {}
void ArenaLeaguesRulesPopup::show(const PopupStashEventParams&) {}

} // namespace velmora
