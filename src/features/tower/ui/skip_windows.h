#pragma once

#include "features/tower/model/player_tower.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// Offered on a battle floor that may be skipped: skip it for the hard enemy's best reward, or fight.
class TowerSkipFloorPopupMediator : public PopupMediator {
public:
    Signal<> signal_skip;
    Signal<> signal_fight;

    TowerSkipFloorPopupMediator(Player& player, PlayerTowerBattleFloor& floor);

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    // As they were when the window opened.
    int floor() const { return _floor; }
    int reward_points() const { return _points; }
    int reward_skulls() const { return _skulls; }
    int maxSkipFloor() const;
    bool skipBought() const { return player.tower->skipBought(); }

    void action_skip();
    void action_fight();

private:
    int _floor;
    int _points;
    int _skulls;
};

/// Buys the skip of every battle floor up to the rule's last skippable one, and skips the current one.
class TowerBuySkipFloorPopupMediator : public PopupMediator {
public:
    explicit TowerBuySkipFloorPopupMediator(Player& player) : PopupMediator(player) {}

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override {
        return resourcePanels({Panel::Starmoney});
    }

    int maxSkipFloor() const;
    /// The rule's price once for each battle floor from the current one to the last skippable.
    ResourceListData skipCost() const;

    void buySkip();
};

/// Offered after a tower completed the day before: skip it all for gems, or go from chest floor to chest
/// floor.
class TowerSkipPopupMediator : public PopupMediator {
public:
    static constexpr int MIN_CHESTS = 15;

    explicit TowerSkipPopupMediator(Player& player) : PopupMediator(player) {}

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override {
        return resourcePanels({Panel::Starmoney});
    }

    int openCost() const;
    int minChests() const { return MIN_CHESTS; }
    int maxChests() const;

    void action_skipFull();
    void action_skipSelect();
};

} // namespace velmora
