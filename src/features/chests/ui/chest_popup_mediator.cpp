/*
 * Runs the town chest's window, from showing prices and free openings to buying and showing the
 * reward. The mediator builds one value object for the chest, which recomputes its countdown every
 * second and tells the view through a signal. The three opening actions and the repeat purchase
 * all end in send(), which issues the command and remembers it until it is answered. When the
 * command completes, onOpened() wraps its rewards in a second window, whose repeat signal leads
 * back to send(). Prices are asked of the player's special offer on every call instead of being
 * stored, so they follow an offer that starts or ends meanwhile.
 */
#include "features/chests/ui/chest_popup_mediator.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/open_commands.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/inventory/model/reward_lists.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_entries.h"
#include "features/quests/model/quest_value_object.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/data/refillable_storage.h"
#include "game/data/rule_storage.h"
#include "game/offers/cost_replace.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/ui/resources/resource_panel_model.h"

#include <algorithm>

namespace velmora {

namespace {

// Reduces a price to the first item of its display list, so a price made of several resources
// shows just that one. The affordability checks use the whole list instead.
Ref<InventoryItem> firstOf(const ResourceListData& price) {
    return price.outputDisplayFirst();
}

// A running offer may sell the openings cheaper.
ResourceListData singlePrice(const ChestDescription& chest) {
    return GameModel::player().specialOffer->costReplace->chestOne(chest);
}

ResourceListData packPrice(const ChestDescription& chest) {
    return GameModel::player().specialOffer->costReplace->chestPack(chest);
}

/// A hero of the chest's lists: the hero's window, or its description while the player lacks the hero.
void showChestHero(Player& player, const InventoryItemDescription* item, const PopupStashEventParams& click) {
    // A null item, or one that is not a hero, ends up as a null pointer here and the click does
    // nothing.
    if (const auto* hero = item ? item->as<HeroDescription>() : nullptr)
        OpenHeroPopUpCommand{.player = player, .hero = hero, .source = click}.execute();
}

} // namespace

ChestPopupValueObject::ChestPopupValueObject(Player& player, const ChestDescription& opened,
                                             PlayerRefillableEntry* refill,
                                             ChestRewardPresentation::List misc)
    : chest(&opened),
      name(opened.name()),
      desc(Translate::translate("UI_CHEST_GOLD_DESC")),
      heroReward(opened.rewardPresentation.hero),
      specialHeroReward(opened.rewardPresentation.uniqueHero),
      heroMiscReward(std::move(misc)),
      _player(player),
      _refill(refill) {
    // The timer calls tick() once a second until dispose() removes it. The direct call that
    // follows fills the countdown at once, so the window does not show the initial 0 for its first
    // second.
    GameTimer::instance().oneSecTimer.add(this, &ChestPopupValueObject::tick);
    tick();
}

void ChestPopupValueObject::dispose() {
    // Must happen before the object goes away, because the timer would otherwise go on calling
    // tick() on it.
    GameTimer::instance().oneSecTimer.removeAll(this);
    Object::dispose();
}

Ref<InventoryItem> ChestPopupValueObject::cost_single() const {
    return firstOf(singlePrice(*chest));
}

Ref<InventoryItem> ChestPopupValueObject::cost_multi() const {
    return firstOf(packPrice(*chest));
}

bool ChestPopupValueObject::canPaySingle() const {
    return _player.canSpend(singlePrice(*chest));
}

bool ChestPopupValueObject::canPayPack() const {
    return _player.canSpend(packPrice(*chest));
}

// The refillable is held weakly and may also be null from the start, so each reader tests it
// first. Without one there is no free opening and the counts are 0.
bool ChestPopupValueObject::availableFreeNow() const {
    return _refill && _refill->value() > 0;
}

int ChestPopupValueObject::maxFreeCount() const {
    return _refill ? _refill->maxRefillCount() : 0;
}

int ChestPopupValueObject::availableFreeToday() const {
    // What is left of the day's allowance: with a maximum of 5 and 2 refills used, 3 remain.
    return _refill ? _refill->maxRefillCount() - _refill->refillCount() : 0;
}

// The next free opening comes one refill interval after the last refill, but no later than the
// start of the next day. With a last refill at 1000, an interval of 600 and the next day at 5000
// the answer is 1600; with the next day at 1300 it is 1300. With no refillable, no refills left or
// no positive interval, only the day change counts.
int64_t ChestPopupValueObject::availableNextFreeAt() const {
    const int64_t nextDay = GameTimer::instance().nextDayTimestamp();
    if (!_refill || !_refill->canRefill() || _refill->desc()->refillSeconds <= 0)
        return nextDay;
    // Widened to 64 bits so that it matches the timestamps, as std::min needs both arguments to
    // have one type.
    const auto interval = static_cast<int64_t>(_refill->desc()->refillSeconds);
    return std::min(_refill->lastRefill() + interval, nextDay);
}

std::string ChestPopupValueObject::cooldownFormatted() const {
    if (availableFreeNow())
        return maxFreeCount() <= 1 ? Translate::translate("UI_POPUP_CHEST_FREE_NOW")
                                   : Translate::translateArgs("UI_POPUP_CHEST_FREE_NOW_AMT",
                                                              availableFreeToday(), maxFreeCount());
    // Uses the value of the last tick, so the text changes in step with the signal. Once the
    // countdown has run out with no opening available yet, the text is empty.
    if (_nextFreeIn > 0)
        return Translate::translateArgs("UI_POPUP_CHEST_UNTIL_FREE", TimeFormatter::toMS2(_nextFreeIn)) +
               "\n";
    return "";
}

Signal<>& ChestPopupValueObject::updateSignal() {
    return _refill ? _refill->signal_update : _withoutRefill;
}

void ChestPopupValueObject::tick() {
    // Stored before the dispatch, because listeners read the countdown while they handle the
    // signal. It can be zero or negative once the moment has passed.
    _nextFreeIn = availableNextFreeAt() - serverNow();
    updateSignal().dispatch();
}

ChestPopupMediator::ChestPopupMediator() : ChestPopupMediator(GameModel::player()) {}

ChestPopupMediator::ChestPopupMediator(Player& owner)
    : PopupMediator(owner), _promoQuestId(DataStorage::rule().getValue("openHeroChest10QuestId").asInt()) {
    const ChestDescription& chest = *DataStorage::chest().CHEST_TOWN;
    // buildHeroMiscReward() runs before _townChest is assigned, so it must rely on the player and
    // the data storage alone.
    _townChest = make<ChestPopupValueObject>(player, chest, player.refillable->getById(chest.freeRefill),
                                             buildHeroMiscReward());
    player.questData->added.add(this, &ChestPopupMediator::onQuest);
    player.questData->removed.add(this, &ChestPopupMediator::onQuest);
    player.questData->progress.add(this, &ChestPopupMediator::onQuest);
}

Ref<ResourcePanelValueObjectGroup> ChestPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney});
}

void ChestPopupMediator::dispose() {
    _townChest->dispose();
    if (_questPromo)
        _questPromo->dispose();
    PopupMediator::dispose();
}

// Collects the further heroes the window shows beside the main ones: those of the rule's two lists
// that exist and are not already among the chest's main heroes. The result is shuffled and then
// ranked, so its order differs from one window to the next.
ChestRewardPresentation::List ChestPopupMediator::buildHeroMiscReward() const {
    const TownChestRule& rule = *DataStorage::rule().townChestRule;
    const ChestRewardPresentation& shown = DataStorage::chest().CHEST_TOWN->rewardPresentation;
    std::vector<int> ids = rule.chestHeroList;
    ids.insert(ids.end(), rule.chestHeroUnlockableList.begin(), rule.chestHeroUnlockableList.end());

    ChestRewardPresentation::List list;
    for (const int id : ids) {
        const InventoryItemDescription* hero = findItem(InventoryItemType::HERO, id);
        const auto isHero = [&](const ChestRewardPresentationValueObject& entry) {
            return entry.item == hero;
        };
        if (!hero || std::ranges::any_of(shown.hero, isHero))
            continue;
        // Priority -1 and not new are the defaults; a matching entry in the chest's misc_hero list
        // replaces both.
        ChestRewardPresentationValueObject entry{hero, -1, false, false};
        for (const auto& misc : shown.misc_hero)
            if (isHero(misc))
                std::tie(entry.priority, entry.is_new) = std::pair(misc.priority, misc.is_new);
        // Heroes from the unlockable list are shown only to a player who already has them.
        if (contains(rule.chestHeroUnlockableList, id) && !player.heroes->getById(id))
            continue;
        list.push_back(entry);
    }
    // The shuffle has to come before the stable sort, which keeps the random order among entries
    // of equal weight.
    shuffleVector(list);
    const std::vector<int>& recent = HeroRewardPopupHandler::instance().history();
    const auto weight = [&](const ChestRewardPresentationValueObject& entry) {
        // Being new outweighs having been received recently: a new hero in the history weighs 11,
        // another new one 10, an old one in the history 1 and the rest 0. Higher weights come
        // first.
        return (entry.is_new ? 10 : 0) + (contains(recent, entry.item->id) ? 1 : 0);
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& a, const auto& b) { return weight(a) > weight(b); });
    return list;
}

PlayerQuestValueObject* ChestPopupMediator::questPromo() {
    PlayerQuestEntry* entry = player.questData->getQuest(_promoQuestId);
    // Created on the first call that finds the quest and then kept, so later calls return the same
    // object. The result is null when the player lacks the quest or its reward can already be
    // collected.
    if (entry && !_questPromo)
        _questPromo = make<PlayerQuestValueObject>(*entry, false);
    return entry && !entry->canFarm() ? _questPromo.get() : nullptr;
}

void ChestPopupMediator::onQuest(PlayerQuestEntry& entry) {
    // The three quest signals report every quest, so changes to others are filtered out here.
    if (entry.id() == _promoQuestId)
        signal_questPromoUpdate.dispatch();
}

bool ChestPopupMediator::playerHasSuperHero() const {
    return player.heroes->getById(DataStorage::rule().townChestRule->superPrizeId);
}

Ref<InventoryItem> ChestPopupMediator::coinSuperPrize() const {
    return DataStorage::rule().townChestRule->coinSuperPrize.outputDisplayFirst();
}

void ChestPopupMediator::action_getFreeOne() {
    send(_townChest->availableFreeNow(), false,
         stashClick(concat("pick_up:", _townChest->chest->ident, ":free")));
}

void ChestPopupMediator::action_buySingle() {
    const ChestDescription& chest = *_townChest->chest;
    const std::string price = _townChest->availableFreeNow() ? "free"
                              : chest.cost.gold > 0          ? toText(chest.cost.gold)
                                                             : toText(chest.cost.starmoney);
    send(_townChest->availableFreeNow(), false, stashClick(concat("pick_up:", chest.ident, ":", price)));
}

void ChestPopupMediator::action_buyPack() {
    const ChestDescription& chest = *_townChest->chest;
    // Taken from the current offer's price, and may be null when that price has nothing to
    // display; the click is then logged with 0.
    const Ref<InventoryItem> price = _townChest->cost_multi();
    send(false, true,
         stashClick(
             concat("pick_up_multi:", chest.ident, ":", chest.packAmount, ":", price ? price->amount() : 0)));
}

void ChestPopupMediator::action_showHeroDropList() {
    // Gathers copies from all three lists and drops entries without an item or with one that is
    // not a hero. The heroes window reads each item's fields when sorting, so a null must not get
    // through.
    ChestRewardPresentation::List heroes;
    for (const auto* list :
         {&_townChest->specialHeroReward, &_townChest->heroReward, &_townChest->heroMiscReward})
        for (const auto& entry : *list)
            if (entry.item && entry.item->type == InventoryItemType::HERO)
                heroes.push_back(entry);
    make<ChestRewardHeroesListPopUpMediator>(player, std::move(heroes))->open(stashClick("hero_list"));
}

void ChestPopupMediator::action_showHero(const InventoryItemDescription* hero) {
    showChestHero(player, hero, stashClick("hero"));
}

void ChestPopupMediator::send(bool free, bool pack, const PopupStashEventParams& click) {
    // Two taps can land before the opening leaves and locks the screen; a second one would be paid again.
    if (_opening && !_opening->isAnswered())
        return;
    Ref<CommandChestBuy> command = chestBuy(*_townChest->chest, free, pack);
    // Refused before sending: the command manager has offered the way to more.
    if (command->errorExpectant().isReady())
        return;
    // Remembered only once the command has passed the check above, so a refused attempt does not
    // block the next tap.
    _opening = command;
    command->stashClick = click;
    // Captures a plain pointer, because a counted reference inside the command's own callback
    // would make the command keep itself alive.
    command->onComplete(this, [this, command = command.get()] { onOpened(*command); });
    HeroRewardPopupHandler::instance().holdFor(*command, *this);
}

void ChestPopupMediator::onOpened(CommandChestBuy& command) {
    // The answer may arrive after this window has been disposed, in which case no reward window is
    // opened.
    if (disposed())
        return;
    auto reward = make<ChestRewardPopupValueObject>(*command.chest, command.pack,
                                                    make<RewardValueObjectList>(command.rewardList()));
    auto window = make<ChestRewardPopupMediator>(player, std::move(reward));
    window->signal_reBuy.add(this, &ChestPopupMediator::onReBuy);
    window->open(command.stashClick);
}

void ChestPopupMediator::onReBuy(const ChestRewardPopupValueObject& reward,
                                 const PopupStashEventParams& click) {
    // A repeat is never sent as a free opening, even if one has become available; it keeps the
    // single or pack form of the opening before.
    send(false, reward.pack, click);
}

ChestRewardPopupValueObject::ChestRewardPopupValueObject(const ChestDescription& opened, bool isPack,
                                                         Ref<RewardValueObjectList> rewards)
    : chest(&opened), pack(isPack), reward(std::move(rewards)) {}

ResourceListData ChestRewardPopupValueObject::reBuyPrice() const {
    return pack ? packPrice(*chest) : singlePrice(*chest);
}

ChestRewardPopupMediator::ChestRewardPopupMediator(Player& owner, Ref<ChestRewardPopupValueObject> reward)
    : PopupMediator(owner), _reward(std::move(reward)) {}

Ref<ResourcePanelValueObjectGroup> ChestRewardPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney});
}

void ChestRewardPopupMediator::action_reBuy() {
    // Taken while the window is still open, then handed on with the signal as the source of the
    // next opening.
    const PopupStashEventParams click = stashClick("get_more");
    // Closed first, so that its letting the held windows out comes before the next opening holds them.
    close();
    signal_reBuy.dispatch(*_reward, click);
}

ChestRewardHeroesListPopUpMediator::ChestRewardHeroesListPopUpMediator(Player& owner,
                                                                       ChestRewardPresentation::List heroes)
    : PopupMediator(owner), _heroes(std::move(heroes)) {
    const auto key = [](const ChestRewardPresentationValueObject& entry) {
        // Compared field by field from the left and sorted in descending order: unique heroes,
        // then new ones, then those with an obtain type, then higher ids. A new hero with id 5
        // thus precedes one with id 90 that is not new.
        return std::tuple(entry.is_unique, entry.is_new, entry.item->obtainType != nullptr, entry.item->id);
    };
    std::stable_sort(_heroes.begin(), _heroes.end(),
                     [&](const auto& a, const auto& b) { return key(a) > key(b); });
}

void ChestRewardHeroesListPopUpMediator::action_showHero(const InventoryItemDescription* hero) {
    showChestHero(player, hero, stashClick("hero"));
}

} // namespace velmora
