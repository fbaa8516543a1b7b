#pragma once

#include "features/heroes/model/battle_stat_line.h"
#include "features/titans/model/titan_list_value_object.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class ConsumableDescription;
class CostCommand;
class InventoryItem;
class InventoryItemCountProxy;
class TitanDescription;

/// The window of an owned titan: its level and how to raise it with potions or gems, its star and soul
/// stones, and a row of the player's titans to switch between.
class TitanPopupMediator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "titan";

    /// The soul stones of the shown titan.
    Signal<> signl_fragmentCountUpdate;
    /// The level-up costs have been worked out anew before it fires.
    Signal<> signal_experienceUpdate;
    Signal<> signal_evolvableStatusUpdate;
    /// The shown titan has gained a star, also after its cost window was closed under the call.
    Signal<> signal_titanEvolve;
    Signal<> signal_titanChanged;
    Signal<> signal_powerUpdate;
    /// The player has paid or been given something.
    Signal<> signal_titanSparkUpdate;
    /// With the lines that changed, each holding its gain.
    Signal<const BattleStatList&> signal_statsUpdate;
    /// The row of titans has been made anew.
    Signal<> signal_titanListUpdate;

    /// The window made last, while it is open.
    static TitanPopupMediator* current();
    /// Opens the titan's window. There is one: an open one comes to the top with this titan.
    static void show(Player& player, PlayerTitanEntry& titan);
    /// The window of the titan if the player owns it, or else its description.
    static void showOrDescribe(Player& player, const TitanDescription* titan);

    TitanPopupMediator(Player& player, PlayerTitanEntry& titan);
    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    PlayerTitanEntry& titan() const { return *_titan; }
    /// Showing the titan that is shown does nothing.
    void setTitan(PlayerTitanEntry* titan);

    std::string titanName() const;
    std::string titanDesc() const;
    std::string titanRole() const;
    std::string titanElement() const;
    int power() const;
    int powerNextLevel() const;
    int powerNextStar() const;
    int soulstoneCount() const;
    /// What the next star takes; 0 at the last.
    int soulstoneMaxCount() const;
    bool soulstoneMax() const;
    int starCount() const;
    int level() const;
    /// The highest level that any team level allows.
    int levelMax() const;
    int levelMaxByTeam() const;
    int xpCurrent() const;
    /// 0 at the last row of the level table.
    int xpNextLevel() const;
    int xpCurrentLevel() const;
    /// The titan has no further level to buy: the table ends, or the team level holds it.
    bool atLevelLimit() const;
    bool actionAvailable_evolve() const;
    const BattleStatList& statList() const { return _statList; }
    Ref<InventoryItem> playerTitanSpark() const;
    const ConsumableDescription* potionDesc() const;
    /// Null at the level limit.
    const InventoryItem* expComsumableCost() const { return _expComsumableCost; }
    const InventoryItem* levelUpCost() const { return _levelUpCost; }
    /// Whether the player holds what the level costs, by potions or by gems; false at the level limit.
    bool potionsSuffice() const;
    bool starmoneySuffices() const;
    const TitanListTiles& miniTitanListDataProvider() const { return _miniTitanList; }
    PlayerTitanListValueObject* miniTitanListSelectedItem() const;

    void action_evolveTitan();
    Ref<CostCommand> action_levelUpByConsumable();
    Ref<CostCommand> action_levelUpByStarMoney();
    void action_navigateToSummoningCircle();
    void action_navigateToForge();
    void action_miniListSelectionUpdate(PlayerTitanListValueObject* item);

private:
    void followPlayer();
    void releaseTitan();
    void computeLevelUpCosts();
    void onExperience();
    void onStats();
    void rebuildTitanList();

    Ref<PlayerTitanEntry> _titan;
    Ref<InventoryItemCountProxy> _fragments;
    Ref<PlayerTitanWatcherEntry> _watch;
    Ref<InventoryItem> _expComsumableCost;
    Ref<InventoryItem> _levelUpCost;
    BattleStatList _statList;
    TitanListTiles _miniTitanList;
    /// Owns the subscriptions to the shown titan.
    Ref<Object> _titanSubscriber;
};

} // namespace velmora
