#pragma once

#include "base/property.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/model/tower_value_objects.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class CommandTowerBuyBuff;
class InventoryItemCountProxy;

/// A hero that a hero buff may be bought for, with its carried-over health and energy.
class TowerBuffSelectHeroValueObject : public PlayerHeroListValueObject {
public:
    /// Asks the hero's row to follow the state that a purchase has changed.
    Signal<> signal_tweenState;

    TowerBuffSelectHeroValueObject(PlayerHeroEntry& hero, Player& player, const TowerHeroState* state);

    double relativeHp() const;
    double relativeEnergy() const;
    bool isDead() const { return _state && _state->isDead; }
    /// Decided by the buff's effect.
    bool isAvailable() const;
    void setAvailableByBuff(const TowerBuffDescription* buff) { _buff = buff; }
    /// Reads the hero's state again from the tower model.
    void tweenState();

private:
    Player& _player;
    std::optional<TowerHeroState> _state;
    const TowerBuffDescription* _buff = nullptr;
};

/// The candidates for a hero buff.
std::vector<Ref<TowerBuffSelectHeroValueObject>> createBuffSelectHeroList(Player& player,
                                                                          const TowerBuffValueObject& buff);

/// Chooses the hero that a hero buff is bought for.
class TowerBuffSelectHeroPopupMediator : public PopupMediator {
public:
    static constexpr double CLOSE_DELAY_SECONDS = 1.8;

    Signal<TowerBuffSelectHeroPopupMediator&> signal_selected;

    TowerBuffSelectHeroPopupMediator(Player& player, TowerBuffValueObject& buff);

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    TowerBuffValueObject& buff() const { return *_buff; }
    const std::vector<Ref<TowerBuffSelectHeroValueObject>>& heroes() const { return _heroes; }
    int selectedHeroId() const { return _selected.value(); }
    const IntProperty& selection() const { return _selected; }

    void action_select(TowerBuffSelectHeroValueObject& hero);
    void action_confirm();
    /// The purchase has been applied: the chosen hero's bars run to their new values.
    void applyBuffToHero();

private:
    Ref<TowerBuffValueObject> _buff;
    std::vector<Ref<TowerBuffSelectHeroValueObject>> _heroes;
    IntProperty _selected;
};

/// A buff floor: its buffs for skull coins, a target hero where a buff needs one, and the way on.
class TowerBuffFloorPopupMediator : public PopupMediator {
public:
    TowerBuffFloorPopupMediator(Player& player, PlayerTowerBuffFloor& floor);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const std::vector<Ref<TowerBuffValueObject>>& buffs() const { return _buffs; }
    const IntProperty& floor() const { return player.tower->floor(); }
    const IntProperty& points() const { return player.tower->points(); }
    /// A new counter on each read.
    Ref<InventoryItemCountProxy> skulls() const;

    void action_buyBuff(PlayerTowerBuffEntry& entry, int heroId = 0);
    void action_nextFloor();

private:
    void onSelected(TowerBuffValueObject& buff);
    void onHeroSelected(TowerBuffSelectHeroPopupMediator& selection);
    void onBought();
    /// Neither bought nor a purchase on its way.
    bool canBuy(const PlayerTowerBuffEntry& entry) const;

    Ref<PlayerTowerBuffFloor> _floor;
    std::vector<Ref<TowerBuffValueObject>> _buffs;
    Ref<TowerBuffSelectHeroPopupMediator> _selection;
    /// The purchase on its way, until its answer.
    Ref<CommandTowerBuyBuff> _buying;
};

class TowerBuffFloorPopupClip;
class TowerBuffSelectHeroPopupClip;
class TowerBuffSelectHeroItemClip;

/// A buff floor of the tower.
Ref<TowerBuffFloorPopupClip> create_dialog_tower_buff_floor();
/// The choice of the hero that a buff goes to.
Ref<TowerBuffSelectHeroPopupClip> create_tower_buff_select_hero_dialog();
/// A hero of that choice.
Ref<TowerBuffSelectHeroItemClip> create_tower_buff_select_hero_item();

} // namespace velmora
