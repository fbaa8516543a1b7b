#pragma once

#include "features/chests/model/town_chest.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class PlayerQuestEntry;
class PlayerQuestValueObject;
class PlayerRefillableEntry;
class RewardValueObjectList;

/// The chest as its window sees it: prices, the heroes it shows and its free openings.
class ChestPopupValueObject : public Object {
public:
    ChestPopupValueObject(Player& player, const ChestDescription& chest, PlayerRefillableEntry* refill,
                          ChestRewardPresentation::List heroMiscReward);
    void dispose() override;

    const ChestDescription* chest;
    std::string name;
    std::string desc;
    ChestRewardPresentation::List heroReward;
    ChestRewardPresentation::List specialHeroReward;
    ChestRewardPresentation::List heroMiscReward;

    Ref<InventoryItem> cost_single() const;
    Ref<InventoryItem> cost_multi() const;
    bool canPaySingle() const;
    bool canPayPack() const;

    bool availableFreeNow() const;
    /// -1 when there is no limit.
    int maxFreeCount() const;
    int availableFreeToday() const;
    int64_t availableNextFreeAt() const;
    int64_t availableNextFreeIn() const { return _nextFreeIn; }
    std::string cooldownFormatted() const;

    /// The refillable's own signal, which also fires every second while the window is open; a signal of
    /// its own for a chest whose refillable the player lacks.
    ISignal<>& signal_update() { return updateSignal(); }

private:
    void tick();
    Signal<>& updateSignal();

    Player& _player;
    WeakRef<PlayerRefillableEntry> _refill;
    Signal<> _withoutRefill;
    int64_t _nextFreeIn = 0;
};

/// The town chest's window: its opens, the heroes it holds and the quest that asks for it.
class ChestPopupMediator : public PopupMediator {
public:
    Signal<> signal_questPromoUpdate;

    /// For the logged-in player.
    ChestPopupMediator();
    explicit ChestPopupMediator(Player& player);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    ChestPopupValueObject& townChest() const { return *_townChest; }
    /// The quest that asks to open the chest, while it is still to be done.
    PlayerQuestValueObject* questPromo();
    bool playerHasSuperHero() const;
    /// Null when the rule shows none.
    Ref<InventoryItem> coinSuperPrize() const;

    void action_getFreeOne();
    void action_buySingle();
    void action_buyPack();
    void action_showHeroDropList();
    void action_showHero(const InventoryItemDescription* hero);

private:
    ChestRewardPresentation::List buildHeroMiscReward() const;
    void onQuest(PlayerQuestEntry& entry);
    void send(bool free, bool pack, const PopupStashEventParams& click);
    void onOpened(CommandChestBuy& command);
    void onReBuy(const class ChestRewardPopupValueObject& reward, const PopupStashEventParams& click);

    Ref<ChestPopupValueObject> _townChest;
    int _promoQuestId;
    Ref<PlayerQuestValueObject> _questPromo;
    Ref<CommandChestBuy> _opening;
};

/// One finished opening of a chest.
class ChestRewardPopupValueObject : public Object {
public:
    ChestRewardPopupValueObject(const ChestDescription& chest, bool pack, Ref<RewardValueObjectList> reward);

    const ChestDescription* chest;
    bool pack;
    Ref<RewardValueObjectList> reward;
    /// What opening the same way again will charge.
    ResourceListData reBuyPrice() const;
};

/// The window that shows what an opening gave and can open again.
class ChestRewardPopupMediator : public PopupMediator {
public:
    Signal<const ChestRewardPopupValueObject&, const PopupStashEventParams&> signal_reBuy;

    ChestRewardPopupMediator(Player& player, Ref<ChestRewardPopupValueObject> reward);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    const ChestRewardPopupValueObject& reward() const { return *_reward; }
    void action_reBuy();

private:
    Ref<ChestRewardPopupValueObject> _reward;
};

/// Every hero that the chest can give.
class ChestRewardHeroesListPopUpMediator : public PopupMediator {
public:
    ChestRewardHeroesListPopUpMediator(Player& player, ChestRewardPresentation::List heroes);

    Ref<PopupBase> createPopup() override;
    const ChestRewardPresentation::List& rewardHeros() const { return _heroes; }
    void action_showHero(const InventoryItemDescription* hero);

private:
    ChestRewardPresentation::List _heroes;
};

class ChestRewardHeroesListPopUpClip;
class ChestRewardHeroesListRendererClip;

/// The heroes that the town chest may give.
Ref<ChestRewardHeroesListPopUpClip> create_dialog_chest_reward_hero_list();
/// One hero of that list.
Ref<ChestRewardHeroesListRendererClip> create_dialog_chest_reward_hero_list_item();

} // namespace velmora
