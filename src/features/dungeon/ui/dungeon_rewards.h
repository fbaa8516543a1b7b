#pragma once

#include "features/dungeon/model/dungeon_commands.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// The window after a battle won on the battle screen: the reward, the titanite for the clan included.
class DungeonBattleVictoryPopupMediator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "dungeon_victory";

    Signal<> signalConfirm;

    DungeonBattleVictoryPopupMediator(Player& player, Ref<CommandDungeonEndBattle> command);
    Ref<PopupBase> createPopup() override;

    const CommandDungeonEndBattle& command() const { return *_command; }
    RewardData reward() const { return _command->reward().value_or(RewardData()); }
    int stars() const { return _command->battleResult()->stars(); }

    void action_confirm();

private:
    Ref<CommandDungeonEndBattle> _command;
};

/// What a pulled lever brings. However the player closes it, he has taken it, and the party goes on from the
/// save's new state.
class DungeonRewardPopupMediator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "dungeon_save_reward";

    /// As the window closes, however it closes.
    Signal<CommandDungeonSaveProgress&> signal_complete;

    DungeonRewardPopupMediator(Player& player, Ref<CommandDungeonSaveProgress> command);
    Ref<PopupBase> createPopup() override;

    RewardData reward() const { return _command->reward().value_or(RewardData()); }
    int respawnFloor() const { return _command->respawnFloor(); }

    void dispose() override;

private:
    Ref<CommandDungeonSaveProgress> _command;
};

} // namespace velmora
