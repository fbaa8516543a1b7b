/*
 * Holds the logic behind the artifact chest's windows: prices, keys, the best drops, progress and
 * the round of opening again. The chest's mediator sends the opening command and, once it is
 * answered, makes a reward mediator with the result. That one signals back when the player wants
 * the same again, and the chest's mediator remembers it so that the next result can replace it.
 * Rewards for new levels are shown one window at a time, each opened as the one before is disposed
 * of.
 */
#include "features/chests/ui/artifact_chest_mediators.h"

#include "base/collections.h"
#include "features/heroes/model/commands.h"
#include "features/inventory/model/reward_lists.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/resources/resource_panel_model.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

const ConsumableDescription* consumableOf(const InventoryItem& item) {
    return item.item()->as<ConsumableDescription>();
}

bool isCoin(const InventoryItem& item) {
    const auto* coin = item.item()->as<CoinDescription>();
    return coin && coin->ident == CoinDescription::ARTIFACT_COIN;
}

bool isConsumableOf(const InventoryItem& item, std::string_view rewardType) {
    const ConsumableDescription* consumable = consumableOf(item);
    return consumable && consumable->rewardType == rewardType;
}

bool isArtifact(const InventoryItem& item) {
    return item.item()->type == InventoryItemType::ARTIFACT;
}

// An item without a colour counts as 0, so it ranks below those whose colour id is positive.
int colorOf(const InventoryItem& item) {
    return item.item()->color ? item.item()->color->id : 0;
}

/// The level a step from the chest's. Its level comes with the player's document, so it may be any number: a
/// step past the ends of the range finds none, as a level that the data lacks.
const ArtifactChestLevel* levelBeside(int level, int step) {
    // Added in 64 bits, because one step past the largest int would overflow, which is undefined
    // for a signed int.
    const int64_t beside = int64_t{level} + step;
    if (beside < std::numeric_limits<int>::min() || beside > std::numeric_limits<int>::max())
        return nullptr;
    return DataStorage::rule().artifactChestRule->getChestLelevById(static_cast<int>(beside));
}

} // namespace

// With level 5 at 100 experience and level 6 at 250, a chest of level 5 gives {5, 100, 250}.
// Without a level 6 it gives {5, 100, 100}, and the equal ends are how the progress bar knows the
// last level.
ArtifactChestProgress artifactChestProgress(const PlayerArtifactChest& chest) {
    const ArtifactChestRule& rule = *DataStorage::rule().artifactChestRule;
    const ArtifactChestLevel* current = rule.getChestLelevById(chest.level());
    const ArtifactChestLevel* next = levelBeside(chest.level(), 1);
    // A level that the data lacks shows a full bar rather than breaking the window.
    const int levelExp = current ? current->chestExp : 0;
    return {chest.level(), levelExp, next ? next->chestExp : levelExp};
}

ArtifactChestPopupMediator::ArtifactChestPopupMediator()
    : ArtifactChestPopupMediator(GameModel::player(), *DataStorage::rule().artifactChestRule) {}

// Passes the chest's and the inventory's signals on as its own, so the window listens to the
// mediator alone. The rule is kept by reference and must outlive the mediator.
ArtifactChestPopupMediator::ArtifactChestPopupMediator(Player& owner, const ArtifactChestRule& chestRule)
    : PopupMediator(owner), _rule(chestRule) {
    player.artifactChest->signal_experienceChange.add(this,
                                                      [this] { signal_chestExperienceChange.dispatch(); });
    player.artifactChest->signal_starmoneySpent.add(this, [this] { signal_starmoneySpent.dispatch(); });
    // Without a key in the data `_keys` stays null, and the readers of it take that as no keys.
    if (const ConsumableDescription* key = artifactChestKey()) {
        _keys = player.inventory->getItemCounterProxy(key, false);
        _keys->signal_update.add(this, [this] { signal_artifactChestKeysUpdate.dispatch(); });
    }
}

NavigateExecutor ArtifactChestPopupMediator::getExecutor() {
    return [](const Navigation& request) {
        gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST, request.source);
    };
}

Ref<ResourcePanelValueObjectGroup> ArtifactChestPopupMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels({Panel::Starmoney});
    panels->require_item(artifactChestKey());
    return panels;
}

// The counter is let go before the base is disposed of, and cleared so that a second call skips
// it.
void ArtifactChestPopupMediator::dispose() {
    if (_keys)
        _keys->dispose();
    _keys = nullptr;
    PopupMediator::dispose();
}

PlayerArtifactChest& ArtifactChestPopupMediator::artifactChest() const {
    return *player.artifactChest;
}

ResourceListData ArtifactChestPopupMediator::openCostX1() const {
    return artifactChest().getOpenCostX1(player);
}

ResourceListData ArtifactChestPopupMediator::openCostX10() const {
    return artifactChest().getOpenCostX10(player);
}

ResourceListData ArtifactChestPopupMediator::openCostX100() const {
    return artifactChest().getOpenCostX100(player);
}

ResourceListData ArtifactChestPopupMediator::openCostX10Free() const {
    return artifactChest().getOpenCostX10Free(player);
}

// The mark is the gem amount of the hundred's regular price in the rule, not of a sale's. With a
// price of 5000 gems, 4999 spent is too little and 5000 is enough. A rule without that price does
// not offer the hundred.
bool ArtifactChestPopupMediator::x100Avaliable() const {
    return _rule.openCostX100 && artifactChest().starmoneySpent() >= _rule.openCostX100->starmoney;
}

int ArtifactChestPopupMediator::artifactChestKeysAmount() const {
    return _keys && !disposed() ? _keys->amount() : 0;
}

// Goes over the rule's drops once, keeping the best evolution and artifact up to the chest's level
// and collecting the experience drops to be sifted afterwards. The tiles are filled by position,
// so a missing kind leaves a null in its place instead of moving the others up.
std::vector<const ArtifactChestDropItem*> ArtifactChestPopupMediator::getMiniDropList() const {
    const ArtifactChestDropItem* coin = nullptr;
    const ArtifactChestDropItem* evolution = nullptr;
    const ArtifactChestDropItem* artifact = nullptr;
    std::vector<const ArtifactChestDropItem*> experience;
    // Strictly higher, so of two drops of one level the earlier stays.
    const auto higher = [](const ArtifactChestDropItem* best, const ArtifactChestDropItem& drop) {
        return !best || drop.level > best->level;
    };
    for (const ArtifactChestDropItem& drop : _rule.dropItems) {
        const Ref<InventoryItem> item = drop.outputDisplayFirst();
        if (!item || drop.level > artifactChest().level())
            continue;
        // Coins are not compared by level: the last one that the chest's level allows is taken.
        if (isCoin(*item))
            coin = &drop;
        else if (isConsumableOf(*item, ConsumableDescriptionStorage::REWARD_ARTIFACT_EVOLUTION) &&
                 higher(evolution, drop))
            evolution = &drop;
        else if (isArtifact(*item) && higher(artifact, drop))
            artifact = &drop;
        else if (isConsumableOf(*item, ConsumableDescriptionStorage::REWARD_ARTIFACT_EXPERIENCE))
            experience.push_back(&drop);
    }
    // Only the best experience drops: the highest level, and at it the highest colour.
    const auto rank = [](const ArtifactChestDropItem* drop) {
        return std::pair(drop->level, colorOf(*drop->outputDisplayFirst()));
    };
    // Pairs compare by level first, then by colour: (3, 5) beats (3, 4), and both beat (2, 9). The
    // start lies below the rank of a real drop.
    std::pair<int, int> best{-1, -1};
    for (const ArtifactChestDropItem* drop : experience)
        best = std::max(best, rank(drop));
    std::vector<const ArtifactChestDropItem*> list;
    if (coin)
        list.push_back(coin);
    // The artifact is repeated because each of its tiles shows a random artifact of its own. A
    // coin with two artifacts, or three artifacts without a coin, makes four places before the
    // experience either way.
    list.insert(list.end(), {evolution, artifact, artifact});
    if (!coin)
        list.push_back(artifact);
    for (const ArtifactChestDropItem* drop : experience)
        if (rank(drop) == best)
            list.push_back(drop);
    return list;
}

// Sends one opening at a time. `free` chooses payment with keys instead of gems, and the same pair
// of arguments comes back from the reward window when the player opens again.
void ArtifactChestPopupMediator::action_open(int amount, bool free) {
    // Two taps can land before the opening leaves and locks the screen; a second one would be paid again.
    if (_opening && !_opening->isAnswered())
        return;
    Ref<CommandArtifactChestOpen> command =
        GameModel::instance().actionManager().hero->artifactChestOpen(player, amount, free);
    // The command manager has refused it and offered the way to more; the reward window it came from goes.
    if (ArtifactChestRewardPopupMediator* window = _rewardWindow.get();
        window && command->cost() && !player.canSpend(*command->cost()))
        window->close();
    // Kept so that the next tap can see whether this opening has been answered. The callback takes
    // a plain pointer, since a counted one inside the command's own callback would make the
    // command hold itself.
    _opening = command;
    command->onComplete(this, [this, command = command.get()] { onOpened(*command); });
}

void ArtifactChestPopupMediator::onOpened(CommandArtifactChestOpen& command) {
    // The answer may come after the chest's window has gone, and then no reward window is opened.
    if (disposed())
        return;
    auto window =
        make<ArtifactChestRewardPopupMediator>(player, make<RewardValueObjectList>(command.rewardList()),
                                               command.amount(), command.free(), command.levelUpRewards());
    // A window is remembered here when the opening was asked for from it. It makes way for the new
    // one, which then takes the title for another opening.
    if (ArtifactChestRewardPopupMediator* previous = _rewardWindow.get()) {
        previous->close();
        window->setReOpen();
    }
    // Forgotten at once, so that an opening from the chest's own buttons is not taken for a
    // repeated one.
    _rewardWindow = nullptr;
    window->signal_reOpen.add(this, [this, from = window.get()](int amount, bool free) {
        // Remembered before the opening is sent, because action_open closes this window when the
        // price cannot be paid.
        _rewardWindow = from;
        action_open(amount, free);
    });
    window->open(stashParams());
}

ArtifactChestRewardPopupMediator::ArtifactChestRewardPopupMediator(
    Player& owner, Ref<RewardValueObjectList> reward, int openAmount, bool free,
    std::optional<std::vector<ArtifactChestLevelUpRewardVO>> levelUpRewards)
    : PopupMediator(owner),
      _reward(std::move(reward)),
      _openAmount(openAmount),
      _free(free),
      _levelUpRewards(levelUpRewards.value_or(std::vector<ArtifactChestLevelUpRewardVO>{})) {
    // Highest level first, so that the lowest can be taken from the back: levels 4, 6, 5 are
    // stored as 6, 5, 4 and shown as 4, 5, 6.
    std::stable_sort(_levelUpRewards.begin(), _levelUpRewards.end(),
                     [](const auto& a, const auto& b) { return a.level > b.level; });
}

Ref<ResourcePanelValueObjectGroup> ArtifactChestRewardPopupMediator::resourcePanelList() {
    // Shows the resource that another opening would take: gems, or the chest's keys.
    if (!_free)
        return resourcePanels({Panel::Starmoney});
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels();
    panels->require_item(artifactChestKey());
    return panels;
}

PlayerArtifactChest& ArtifactChestRewardPopupMediator::artifactChest() const {
    return *player.artifactChest;
}

ResourceListData ArtifactChestRewardPopupMediator::reOpenCost() const {
    return player.artifactChest->openCost(player, _openAmount, _free);
}

// Adds up equal drops across the openings, then sorts by kind and, within a kind, by amount or
// colour.
InventoryItemList ArtifactChestRewardPopupMediator::mergedRewardsList() const {
    InventoryItemList items = RewardData::merge(_reward->rewards()).outputDisplay();
    const auto rank = [](const InventoryItem& item) {
        if (isCoin(item))
            return 0;
        if (isConsumableOf(item, ConsumableDescriptionStorage::REWARD_ARTIFACT_EVOLUTION))
            return 1;
        return isArtifact(item) ? 2 : 3;
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const Ref<InventoryItem>& a, const Ref<InventoryItem>& b) {
                         // Only artifacts and the remaining drops have an order within their rank;
                         // coins and evolutions compare as equal, and the stable sort leaves them
                         // as they were. Artifacts of 3, 8 and 5 come out as 8, 5, 3.
                         const int rankA = rank(*a);
                         if (rankA != rank(*b))
                             return rankA < rank(*b);
                         if (rankA == 2)
                             return a->amount() > b->amount();
                         return rankA == 3 && colorOf(*a) > colorOf(*b);
                     });
    return items;
}

// At the first level there is nothing below, so the current level's own experience is returned.
int ArtifactChestRewardPopupMediator::artifactChestPrevLevelExp() const {
    const ArtifactChestLevel* below = levelBeside(artifactChest().level(), -1);
    return below ? below->chestExp : progress().artifactChestLevelExp;
}

// Leaves this window open: the chest's mediator closes it when the next result arrives or when the
// price cannot be paid.
void ArtifactChestRewardPopupMediator::action_reOpen() {
    stashClick("get_more");
    signal_reOpen.dispatch(_openAmount, _free);
}

void ArtifactChestRewardPopupMediator::action_showLevelUpReward() {
    if (_levelUpRewards.empty())
        return;
    const ArtifactChestLevelUpRewardVO next = _levelUpRewards.back();
    // Taken off before its window opens, since the disposal of that window calls this method
    // again. The chain ends when the list is empty.
    _levelUpRewards.pop_back();
    auto window = make<ArtifactChestLevelUpRewardPopupMediator>(player, next.reward, next.level);
    window->signal_dispose.add(this, &ArtifactChestRewardPopupMediator::action_showLevelUpReward);
    window->open(stashParams());
}

void ArtifactChestRewardPopupMediator::action_showX100Rewards() {
    make<ArtifactChestx100RewardsPopupMediator>(player, _reward->rewardList())->open();
}

} // namespace velmora
