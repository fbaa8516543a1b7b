/*
 * Pairs game modes with a named engine configuration and a set of control flags. The mode
 * functions look their name up through `config`, which throws when the static data lacks it, and
 * pass the result to `manual`, `replay` or, for `titanArenaRaid`, straight to the constructor. The
 * presets hold their own copy of the configuration.
 */
#include "features/battles/model/battle_presets.h"

#include "features/battles/model/battle_storages.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"

namespace velmora {

BattleDebugSettings& BattleDebugSettings::instance() {
    return global<BattleDebugSettings>();
}

BattlePresets::BattlePresets(bool isReplay, bool autoToggleable, bool autoOnStart,
                             const battle::BattleConfig& config, bool showBothTeams)
    : isReplay(isReplay),
      autoToggleable(autoToggleable),
      autoOnStart(autoOnStart || BattleDebugSettings::instance().DEFAULT_AUTO_BATTLE),
      showBothTeams(showBothTeams),
      config(config) {}

namespace BattlePresetsFactory {
namespace {

const battle::BattleConfig& config(std::string_view name) {
    return DataStorage::battleConfig().require(name);
}

BattlePresets ownPanels(std::string_view name) {
    return BattlePresets::replay(config(name), false);
}

BattlePresets bothPanels(std::string_view name) {
    return BattlePresets::replay(config(name), true);
}

const char* clanWarConfig(bool isHeroBattle) {
    return isHeroBattle ? "clan_pvp" : "titan_clan_pvp";
}

} // namespace

// clang-format off
BattlePresets arena() { return ownPanels("pvp"); }
BattlePresets arenaReplay() { return bothPanels("pvp"); }
BattlePresets pvpManualReplay() { return bothPanels("pvp_manual"); }
BattlePresets titanArenaManual() { return BattlePresets::manual(config("titan_clan_pvp")); }
BattlePresets titanArenaReplay() { return bothPanels("titan_clan_pvp"); }
// Neither a replay nor toggleable, yet on auto from the start, a mix that neither `manual` nor
// `replay` gives.
BattlePresets titanArenaRaid() { return {false, false, true, config("titan_clan_pvp")}; }
BattlePresets titanPveReplay() { return ownPanels("titan_tower"); }
BattlePresets titanPvpReplay() { return bothPanels("titan_pvp"); }
BattlePresets titanPvpManualReplay() { return bothPanels("titan_pvp_manual"); }
BattlePresets clanWar(bool isHeroBattle) { return BattlePresets::manual(config(clanWarConfig(isHeroBattle))); }
BattlePresets clanWarReplay(bool isHeroBattle) { return bothPanels(clanWarConfig(isHeroBattle)); }
BattlePresets tower() { return BattlePresets::manual(config("tower")); }
BattlePresets towerReplay() { return ownPanels("tower"); }
BattlePresets missionReplay() { return ownPanels("pve"); }
BattlePresets bossReplay() { return ownPanels("boss"); }
// clang-format on

BattlePresets challengeReplay(bool isTitan, bool isAuto) {
    // The flags choose only the configuration, as all four outcomes are replays with both teams
    // shown. A titan battle on auto gets "titan_pvp", a hero battle by hand "pvp_manual".
    if (isAuto)
        return isTitan ? titanPvpReplay() : arenaReplay();
    return isTitan ? titanPvpManualReplay() : pvpManualReplay();
}

BattlePresets adventureReplay() {
    const MechanicDescription* adventure = MechanicStorage::ADVENTURE;
    // The fallback name serves only when the mechanic itself is absent. A mechanic that names an
    // unknown configuration still ends in a throw.
    return bothPanels(adventure ? adventure->battleConfig : "adventure");
}

} // namespace BattlePresetsFactory
} // namespace velmora
