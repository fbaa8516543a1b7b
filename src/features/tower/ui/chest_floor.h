#pragma once

#include "features/tower/model/player_tower.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/model/tower_value_objects.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// A chest floor: its chests at rising prices, what they may hold, and the way on.
class TowerChestFloorPopupMediator : public PopupMediator {
public:
    /// The VIP benefit that raises the gold of tower chests.
    static constexpr int GOLD_BONUS_MODIFIER = 33;

    TowerChestFloorPopupMediator(Player& player, PlayerTowerChestFloor& floor);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const std::vector<Ref<TowerChestValueObject>>& chests() const { return _chests; }
    /// Gold, tower coins and an item.
    const std::vector<RewardData>& rewards() const { return _floor->rewards(); }
    int floor() const { return player.tower->floor().value(); }
    bool isMaxFloor() const;
    bool canProceed() const;
    int goldBonus_vipLevel() const;
    /// The player's own VIP level has the bonus.
    bool goldBonus_owned() const;
    double goldBonus_value() const;

    void action_nextFloor();

private:
    void onSelected(TowerChestValueObject& chest);

    Ref<PlayerTowerChestFloor> _floor;
    std::vector<Ref<TowerChestValueObject>> _chests;
    Ref<CommandTowerOpenChest> _opening;
};

} // namespace velmora
