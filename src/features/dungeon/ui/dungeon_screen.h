#pragma once

#include "features/clan/ui/clan_popup_base.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

class PlayerDungeonData;
struct PlayerDungeonBattleEnemy;

/// The clan dungeon: the current floor with its enemy teams, and the save points around it. It asks for the
/// state the first time it opens, and closes with a message while the dungeon is not open to the player.
class DungeonScreenMediator : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "clan_dungeon";

    /// Fires when a state has been read.
    Signal<> signal_update;

    explicit DungeonScreenMediator(Player& player);
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    /// The way in from the clan city, past the clan's gate and the titan count.
    static void navigate(const PopupStashEventParams& source);

    PlayerDungeonData& dungeon() const;
    std::string floorLabel() const;
    std::string saveLabel() const;
    std::string titaniteLabel() const;
    /// Who walks on this floor, with the health that they carry from battle to battle.
    std::string partyLabel() const;
    /// What fights the enemy team, and what it is weak to.
    static std::string enemyLabel(const PlayerDungeonBattleEnemy& enemy);

    /// The current floor's battle window, whichever room was tapped.
    void action_selectFloor();
    /// Pulls the current floor's lever.
    void action_initiateSaving();
    void action_save();
    void action_showGuide();
    void action_showTitans();

    /// A save has been sent and its answer has not moved the party yet.
    bool saving() const { return _saving; }
    /// The current floor's lever may be pulled now.
    bool leverIsUsable() const;

private:
    void onNotOpen();
    void onFloorChange();
    void onSaveFailed();

    bool _saving = false;
};

} // namespace velmora
