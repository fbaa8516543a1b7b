#pragma once

#include "controls/list.h"
#include "features/battles/model/battle_results.h"
#include "features/campaign/ui/mission_reward.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

class ArenaVictoryPopupClip;
class InventoryItem;
class QuestRewardItemRenderer;

Ref<ArenaVictoryPopupClip> create_dialog_pvp_victory();

/// A hero of an arena victory, on the panel of player battles.
class ArenaVictoryPopupHeroItemRenderer : public RewardDialogHeroItemRendererBase {
protected:
    void createPanelClip() override;
};

/// One item of a reward, as a chip.
class ArenaRewardListItemRenderer : public ListItemRenderer<Ref<InventoryItem>> {
protected:
    void initialize() override;
    void commitData() override;

private:
    Ref<QuestRewardItemRenderer> _chip;
};

/// Lays out every chip of a reward in one row, without scrolling.
void setupRewardChipList(List& list, HAlign align = HAlign::Center);

/// Whether a battle from `oldPlace` to `newPlace` has moved the player into another row of daily rewards;
/// a place that the player has lost since counts instead of the old one.
bool placeRewardChanged(int currentPlace, int oldPlace, int newPlace);

namespace ArenaVictoryPopup {

inline constexpr const char* WINDOW_NAME = "arenaVictoryPopup";
/// Takes a `Ref<ArenaBattleResultValueObject>`.
NavigateExecutor getExecutor();

} // namespace ArenaVictoryPopup

} // namespace velmora
