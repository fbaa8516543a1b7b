#include "features/chests/ui/summoning_circle_mediators.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "features/clan/model/clan_activity_rewards.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/ui/open_commands.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/home/ui/clan_screen.h"
#include "features/inventory/model/reward_lists.h"
#include "features/titans/model/commands.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/resource_panel_model.h"

#include <algorithm>

namespace velmora {

namespace {

WeakRef<SummoningCirclePopUpMediator>& openCircle() {
    return global<WeakRef<SummoningCirclePopUpMediator>>();
}

ClanPrivateInfoValueObject* clanOf(const Player& player) {
    return player.clan->clan();
}

Ref<ResourcePanelValueObjectGroup> withKeys(Ref<ResourcePanelValueObjectGroup> panels) {
    panels->require_item(summonKey());
    return panels;
}

} // namespace

SummoningCirclePopUpMediator::SummoningCirclePopUpMediator(Player& owner) : ClanPopupMediatorBase(owner) {
    openCircle() = this;
    for (const TitanDescription* titan : DataStorage::titan().getPlayableTitans())
        (titan->details.isUltra() ? _ultra : _simple).push_back(titan);
    std::ranges::sort(_ultra, &TitanDescription::sort_fireWaterEarth);
    std::ranges::sort(_simple, &TitanDescription::sort_fireWaterEarth);
    dungeonActivityPoints.setValueSilently(todayDungeonActivity());
    // The clan's figure changes under an open circle too: by the update that the window asks for, and by the
    // day's turn, which starts it afresh.
    if (ClanPrivateInfoValueObject* clan = clanOf(player))
        clan->dungeonActivityPoints.signal_update.add(
            this, [this](const int& points) { dungeonActivityPoints.setValue(points); });
    GameTimer::instance().oneSecTimer.add(this, &SummoningCirclePopUpMediator::tick);
    tick();
}

void SummoningCirclePopUpMediator::navigate(const PopupStashEventParams& source) {
    // A player who joins a clan on the way comes on to the circle as its member.
    const Delegate<> again{nullptr, [source] { navigate(source); }};
    if (!gameNavigator().mechanicHelper.checkIfInClanAndSearchForClanIfNot(source, again))
        return;
    if (SummoningCirclePopUpMediator* open = current(); open && open->popup())
        GamePopupManager::instance().addPopUp(open->popup());
    else
        make<SummoningCirclePopUpMediator>(GameModel::player())->open(source);
}

NavigateExecutor SummoningCirclePopUpMediator::getExecutor() {
    return [](const Navigation& request) {
        gameNavigator().navigateToSummoningCircle(Stash::click("summoning_circle", request.source));
    };
}

SummoningCirclePopUpMediator* SummoningCirclePopUpMediator::current() {
    return openCircle().get();
}

Ref<ResourcePanelValueObjectGroup> SummoningCirclePopUpMediator::resourcePanelList() {
    return withKeys(resourcePanels({Panel::Starmoney}));
}

void SummoningCirclePopUpMediator::dispose() {
    GameTimer::instance().oneSecTimer.removeAll(this);
    if (ClanPrivateInfoValueObject* clan = clanOf(player))
        clan->dungeonActivityPoints.signal_update.removeAll(this);
    if (openCircle().get() == this)
        openCircle() = nullptr;
    ClanPopupMediatorBase::dispose();
}

const ClanSummoningCircleDescription& SummoningCirclePopUpMediator::circle() const {
    return *DataStorage::clanSummoningCircle().defaultCircle;
}

int SummoningCirclePopUpMediator::todayDungeonActivity() const {
    const ClanPrivateInfoValueObject* clan = clanOf(player);
    return clan ? clan->dungeonActivityPoints.value() : 0;
}

int SummoningCirclePopUpMediator::dungeonActivityForNextKey() const {
    return DataStorage::clanDungeonActivityReward().getPointsForNextKey(dungeonActivityPoints.value());
}

Ref<InventoryItem> SummoningCirclePopUpMediator::dungeonRewardForNextKey() const {
    return DataStorage::clanDungeonActivityReward().getNextRewardItem(dungeonActivityPoints.value());
}

int SummoningCirclePopUpMediator::summonKeys() const {
    return std::min(player.inventory->getItemCount(summonKey()), MAX_DRAWS_AT_ONCE);
}

void SummoningCirclePopUpMediator::tick() {
    const ClanPrivateInfoValueObject* clan = clanOf(player);
    if (!clan)
        return;
    _timeLeft = TimeFormatter::toMS2(clan->resetTime() - serverNow());
    signal_resetTimeUpdate.dispatch();
}

void SummoningCirclePopUpMediator::action_summon(bool paid, int amount) {
    // Two taps can land before the summon leaves and locks the screen; a second one would be paid again.
    if (_summon && !_summon->isAnswered())
        return;
    Ref<CommandTitanUseSummoningCircle> command =
        GameModel::instance().actionManager().titan->titanUseSummonCircle(paid, amount);
    // Refused before sending: the command manager has offered the way to more.
    if (command->errorExpectant().isReady())
        return;
    _summon = command;
    command->onComplete(this, [this, command = command.get()] { onSummoned(*command); });
    HeroRewardPopupHandler& handler = HeroRewardPopupHandler::instance();
    handler.holdFor(*command, *this);
    // The cards of fifty summons would bring fifty windows; the titans come in the reward window instead. The
    // listener goes only once the summon is on its way, and comes back however it ends.
    if (paid && amount == LARGE_PACKS) {
        handler.removeListenerTakeReward();
        const auto listenAgain = [] { HeroRewardPopupHandler::instance().addListenerTakeReward(); };
        command->onClientExecute(&handler, listenAgain);
        command->onRefused(&handler, listenAgain);
    }
}

void SummoningCirclePopUpMediator::onSummoned(CommandTitanUseSummoningCircle& command) {
    if (disposed())
        return;
    dungeonActivityPoints.setValue(command.dungeonActivity());
    auto window = make<SummoningCircleRewardPopupMediator>(
        player, make<RewardValueObjectList>(command.rewardList()), command.paid(), command.amount());
    window->signal_reSummon.add(this, &SummoningCirclePopUpMediator::action_summon);
    window->open(stashParams());
}

void SummoningCirclePopUpMediator::action_navigate_dungeon() {
    const PopupStashEventParams source = stashParams();
    // A dungeon not open yet is only told of, over the circle: the player stays where he was. The clan's
    // town stands for a screen of its own, which the dungeon goes over, so that leaving it goes back there.
    if (player.teamLevel() >= MechanicStorage::CLAN_DUNGEON->teamLevel)
        GamePopupManager::closeAllAbove(GamePopupManager::instance().find<ClanScreen>());
    gameNavigator().navigateToMechanic(MechanicStorage::CLAN_DUNGEON, source);
}

void SummoningCirclePopUpMediator::action_updateClanActivity() {
    if (ClanPrivateInfoValueObject* clan = clanOf(player))
        clan->activityUpdateManager.requestUpdate();
}

void SummoningCirclePopUpMediator::action_showTitanInfo(const TitanDescription* titan) {
    OpenTitanPopupCommand{player, titan, stashClick("summoning_circle")}.execute();
}

SummoningCircleRewardPopupMediator::SummoningCircleRewardPopupMediator(Player& owner,
                                                                       Ref<RewardValueObjectList> reward,
                                                                       bool paid, int amount)
    : PopupMediator(owner), _reward(std::move(reward)), _paid(paid), _amount(amount) {
    for (const Ref<InventoryItem>& item : _reward->rewardList()) {
        const auto* consumable = item->item()->as<ConsumableDescription>();
        if (item->item()->as<TitanDescription>() ||
            (consumable && consumable->rewardType != ConsumableDescriptionStorage::REWARD_TYPE_TITAN_GIFT))
            _rewardList.push_back(item);
    }
    for (const RewardTitan& titan : _reward->rewardTitans())
        _rewardList.push_back(make<InventoryItem>(titan.desc, 1));
}

Ref<ResourcePanelValueObjectGroup> SummoningCircleRewardPopupMediator::resourcePanelList() {
    return withKeys(resourcePanels({Panel::Starmoney}));
}

const ClanSummoningCircleDescription& SummoningCircleRewardPopupMediator::circle() const {
    return *DataStorage::clanSummoningCircle().defaultCircle;
}

ResourceListData SummoningCircleRewardPopupMediator::reSummonCost() const {
    return circle().summonCost(_paid, _amount);
}

InventoryItemList SummoningCircleRewardPopupMediator::mergedRewardsList() const {
    RewardData merged;
    for (const Ref<InventoryItem>& item : _rewardList)
        merged.addItem(*item);
    InventoryItemList items = merged.outputDisplay();
    std::stable_sort(
        items.begin(), items.end(),
        [](const Ref<InventoryItem>& a, const Ref<InventoryItem>& b) { return a->amount() > b->amount(); });
    return items;
}

Ref<InventoryItem> SummoningCircleRewardPopupMediator::bonusReward() const {
    for (const Ref<InventoryItem>& item : _reward->rewardList())
        if (item->item()->type == InventoryItemType::PSEUDO)
            return item;
    return nullptr;
}

void SummoningCircleRewardPopupMediator::action_reSummon() {
    stashClick("get_more");
    // Closed first, so that its letting the held windows out comes before the next summon holds them.
    close();
    signal_reSummon.dispatch(_paid, _amount);
}

void SummoningCircleRewardPopupMediator::action_showExtendedRewardsPopup() {
    make<SummoningCircleRewardExtendedPopupMediator>(player, _rewardList)->open(stashClick("btn_more"));
}

} // namespace velmora
