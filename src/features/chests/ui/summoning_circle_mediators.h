#pragma once

#include "base/property.h"
#include "features/chests/model/summoning_circle.h"
#include "features/clan/ui/clan_popup_base.h"
#include "game/data/inventory.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class RewardValueObjectList;
class TitanDescription;

/// The clan's summoning circle: its titans, the four ways to summon and the day's dungeon activity. It closes
/// once the player has no clan, whose members alone may summon.
class SummoningCirclePopUpMediator : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "summoningCirclePopUp";
    /// Five summons a pack, ten packs for the large summon.
    static constexpr int PACK_SUMMONS = 5;
    static constexpr int LARGE_PACKS = 10;

    Signal<> signal_resetTimeUpdate;
    /// The clan's activity as the last summon left it.
    IntProperty dungeonActivityPoints;

    explicit SummoningCirclePopUpMediator(Player& player);

    /// Goes through the clan gate; an open circle comes to the top.
    static void navigate(const PopupStashEventParams& source);
    static NavigateExecutor getExecutor();
    /// The open circle's mediator, or null.
    static SummoningCirclePopUpMediator* current();

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const ClanSummoningCircleDescription& circle() const;
    const std::vector<const TitanDescription*>& titanUltraList() const { return _ultra; }
    const std::vector<const TitanDescription*>& titanSimpleList() const { return _simple; }
    int todayDungeonActivity() const;
    int dungeonActivityForNextKey() const;
    Ref<InventoryItem> dungeonRewardForNextKey() const;
    const std::string& timeLeft() const { return _timeLeft; }
    /// The keys that the summon with all keys spends: all that the player holds, as many as one call draws.
    int summonKeys() const;

    void action_summon(bool paid, int amount);
    void action_navigate_dungeon();
    void action_updateClanActivity();
    void action_showTitanInfo(const TitanDescription* titan);

private:
    void tick();
    void onSummoned(CommandTitanUseSummoningCircle& command);

    std::vector<const TitanDescription*> _ultra;
    std::vector<const TitanDescription*> _simple;
    std::string _timeLeft;
    Ref<CommandTitanUseSummoningCircle> _summon;
};

/// What a summon gave, with the way to summon the same way again.
class SummoningCircleRewardPopupMediator : public PopupMediator {
public:
    Signal<bool, int> signal_reSummon;

    SummoningCircleRewardPopupMediator(Player& player, Ref<RewardValueObjectList> reward, bool paid,
                                       int amount);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    const ClanSummoningCircleDescription& circle() const;
    /// What summoning the same way again charges.
    ResourceListData reSummonCost() const;
    bool paid() const { return _paid; }
    int amount() const { return _amount; }
    /// The titans, their stones and the consumables, then one of each whole titan.
    const InventoryItemList& rewardList() const { return _rewardList; }
    /// `rewardList` added up, the largest amounts first.
    InventoryItemList mergedRewardsList() const;
    /// The first pseudo-resource of the summons, or null.
    Ref<InventoryItem> bonusReward() const;

    void action_reSummon();
    void action_showExtendedRewardsPopup();

private:
    Ref<RewardValueObjectList> _reward;
    bool _paid;
    int _amount;
    InventoryItemList _rewardList;
};

/// The small window of a running offer of the circle, which leads there.
namespace SummoningCircleOfferWindow {
inline constexpr const char* WINDOW_NAME = "offerSummoningCircle";
NavigateExecutor getExecutor();
} // namespace SummoningCircleOfferWindow

/// Every item of a summon, one by one.
class SummoningCircleRewardExtendedPopupMediator : public PopupMediator {
public:
    SummoningCircleRewardExtendedPopupMediator(Player& player, InventoryItemList items)
        : PopupMediator(player), items(std::move(items)) {}

    Ref<PopupBase> createPopup() override;

    const InventoryItemList items;
};

} // namespace velmora
