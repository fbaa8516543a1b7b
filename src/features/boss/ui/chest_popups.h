#pragma once

#include "game/data/reward.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

#include <functional>

namespace velmora {

class BossTypeDescription;
class CommandBossOpenChest;
class InventoryItem;
class PlayerBossEntry;
struct LootBoxDropItemDescription;

/// The chests of one of today's bosses: one (or the free one), ten or a hundred at a time, what they may hold
/// and the super prize.
class BossChestPopupMediator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "bossChest";

    BossChestPopupMediator(Player& player, PlayerBossEntry& boss);

    /// Takes a boss coin's id, for the first of today's bosses with that coin, or a boss's entry.
    static NavigateExecutor getExecutor();

    /// The free chest, the star money spent or the boss's state has changed.
    Signal<> signal_update;
    Signal<CommandBossOpenChest&> signal_opened;

    PlayerBossEntry& boss() const { return *_boss; }
    const BossTypeDescription& type() const;
    const std::vector<LootBoxDropItemDescription>& drops() const;
    const std::vector<LootBoxDropItemDescription>& superPrize() const;
    /// The items of the super prize that may be won: none for a skin of a hero the player lacks or has it of.
    std::vector<Ref<InventoryItem>> superPrizeItems() const;

    /// The prices of 1, 10 and 100 chests.
    Ref<InventoryItem> cost(int amount) const;
    /// Whether a running sale sets the price of 10 or 100 chests.
    bool onSale(int amount) const;
    bool hasFreeChest() const;
    bool x100Available() const;

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    void action_open(int amount, bool free);
    /// The last opening again; the free chest is followed by a paid one.
    void action_reopen();

private:
    void onOpened(CommandBossOpenChest& command);

    Ref<PlayerBossEntry> _boss;
    WeakRef<class BossChestRewardPopupMediator> _rewardWindow;
    int _reopenAmount = 0;
    std::function<void()> _reopen;
    Ref<CommandBossOpenChest> _opening;
};

/// What one opening gave: the chest bursts, the reward flies onto a row of entries that count it, and then
/// the same opening is offered again.
class BossChestRewardPopupMediator : public PopupMediator {
public:
    /// The most that one flying icon carries before it is split.
    static constexpr int COIN_COUNT = 50;
    static constexpr int MAX_STACKS = 10;
    static constexpr int REOPEN_TIMEOUT = 2500;

    /// The price of the same opening again as it stands: the answer to an opening may end a sale.
    using ReBuyCost = std::function<Ref<InventoryItem>()>;

    BossChestRewardPopupMediator(Player& player, const RewardData& reward, ReBuyCost reBuyCost,
                                 const BossTypeDescription& bossType);

    /// Splits the reward into icons of at most `COIN_COUNT` each (more for a large amount, so that an item
    /// flies as at most `MAX_STACKS`), and never an empty one.
    static std::vector<Ref<InventoryItem>> makeStacks(const RewardData& reward);
    /// One entry for each item of the stacks, with their sum.
    static std::vector<Ref<InventoryItem>> mergeStacks(const std::vector<Ref<InventoryItem>>& stacks);
    /// Splits each stack of 2 or more in two at random, then shuffles them all.
    static std::vector<Ref<InventoryItem>> splitAndShuffle(std::vector<Ref<InventoryItem>> stacks);

    /// The buy-more button was tapped.
    Signal<> reOpen;
    /// A further opening has come in.
    Signal<> signal_refill;

    const std::vector<Ref<InventoryItem>>& stacks() const { return _stacks; }
    const std::vector<Ref<InventoryItem>>& merged() const { return _merged; }
    Ref<InventoryItem> reBuyCost() const { return _reBuyCost(); }

    void reopen(const RewardData& reward, ReBuyCost reBuyCost);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    void action_buyMore();

private:
    void take(const RewardData& reward, ReBuyCost reBuyCost);

    const BossTypeDescription& _bossType;
    std::vector<Ref<InventoryItem>> _stacks;
    std::vector<Ref<InventoryItem>> _merged;
    ReBuyCost _reBuyCost;
};

} // namespace velmora
