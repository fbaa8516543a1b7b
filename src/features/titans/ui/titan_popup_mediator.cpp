/*
 * Holds the state behind the window of an owned titan and turns the model's signals into signals
 * for that window. Subscriptions to the player last as long as the mediator; those to a titan are
 * made by setTitan() and dropped by releaseTitan() when another takes its place. Level-up prices
 * and stats are stored before a signal goes out, because the window reads them from its handlers.
 * The actions check prices or soul stones, then send a command or open another window, and the
 * display follows once the model reports the change.
 */
#include "features/titans/ui/titan_popup_mediator.h"

#include "base/translate.h"
#include "features/titans/model/commands.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_watcher.h"
#include "features/titans/ui/titan_description_popup.h"
#include "features/titans/ui/titan_evolve_cost_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/resource_panel_model.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using Translate::translate;

namespace {

WeakRef<TitanPopupMediator>& latest() {
    // A weak reference, so remembering the newest mediator does not keep it alive. The constructor
    // sets it and dispose() clears it.
    static WeakRef<TitanPopupMediator> mediator;
    return mediator;
}

// An empty object used only as the owner of the subscriptions to one titan. Letting go of it ends
// them together, while those made in the mediator's own name stay.
class Subscriber : public Object {};

/// A price of the server's figures may pass what 32 bits hold; it is then more than anyone has.
int priceOf(double amount) {
    // The limit is applied while the amount is still a double, before the conversion: 3000000000
    // becomes 2147483647.
    return toInt32(std::min(amount, double(std::numeric_limits<int>::max())));
}

/// What the gems for `missing` experience come to. Rounded up, so that what they buy reaches the level; the
/// small allowance keeps a product such as 0.3 × 10 from rounding up past its whole number.
int starmoneyFor(int64_t missing) {
    // For example, 25 missing experience at 0.3 gems each makes 7.5, which is charged as 8.
    return priceOf(std::ceil(double(missing) * DataStorage::rule().titanExperienceStarMoneyCost - 1e-9));
}

} // namespace

TitanPopupMediator* TitanPopupMediator::current() {
    return latest().get();
}

void TitanPopupMediator::show(Player& player, PlayerTitanEntry& titan) {
    TitanPopupMediator* open = current();
    // A mediator without a window cannot be reused, so a new one is made, just as when there is
    // none.
    if (!open || !open->popup())
        return void(make<TitanPopupMediator>(player, titan)->open());
    // An open window is reused: it is taken out, given the other titan and added again, instead of
    // a second one being opened. The reference held here keeps it alive while it is out of the
    // manager.
    const Ref<PopupBase> window = open->popup();
    GamePopupManager& popups = GamePopupManager::instance();
    popups.removePopUp(window);
    open->setTitan(&titan);
    popups.addPopUp(window);
}

void TitanPopupMediator::showOrDescribe(Player& player, const TitanDescription* titan) {
    if (PlayerTitanEntry* owned = player.titans->getById(titan->id))
        show(player, *owned);
    else
        make<TitanDescriptionPopupMediator>(player, titan)->open();
}

TitanPopupMediator::TitanPopupMediator(Player& owner, PlayerTitanEntry& titan) : PopupMediator(owner) {
    followPlayer();
    rebuildTitanList();
    setTitan(&titan);
    latest() = this;
}

void TitanPopupMediator::followPlayer() {
    // Any spending or reward may change the number of potions or gems, so both signals lead to a
    // fresh check of what the player can afford.
    player.signal_spendCost.add(this, [this] { signal_titanSparkUpdate.dispatch(); });
    player.signal_takeReward.add(this, [this] { signal_titanSparkUpdate.dispatch(); });
    // Followed here rather than through the cost window, which the back key may close while its call is out.
    player.titans->signal_titanEvolveStar.add(this, [this](PlayerTitanEntry& titan, const auto&, int) {
        // The signal comes for whichever of the player's titans gained a star; only the one shown
        // here concerns the window.
        if (&titan == _titan.get())
            signal_titanEvolve.dispatch();
    });
    player.titans->signal_newTitanObtained.add(this, [this] {
        // The list is rebuilt before the signal because the window reads it straight from the
        // handler.
        rebuildTitanList();
        signal_titanListUpdate.dispatch();
    });
}

Ref<ResourcePanelValueObjectGroup> TitanPopupMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels({Panel::Starmoney});
    panels->require_item(DataStorage::consumable().getTitanSparkDesc());
    if (const ConsumableDescription* potion = potionDesc())
        panels->require_item(potion);
    return panels;
}

void TitanPopupMediator::dispose() {
    releaseTitan();
    _titan = nullptr;
    disposeTiles(_miniTitanList);
    // A newer mediator may have taken the place already, so an older one clears the reference only
    // if it is still its own.
    if (latest().get() == this)
        latest() = nullptr;
    PopupMediator::dispose();
}

void TitanPopupMediator::setTitan(PlayerTitanEntry* titan) {
    // Ends the round trip when the strip reports the titan that is already shown. A null titan
    // passes this test, drops the old subscriptions and sends no signal; the getters that read
    // _titan must not be called after that.
    if (titan == _titan.get())
        return;
    releaseTitan();
    _titan = titan;
    if (!titan)
        return;
    _titanSubscriber = make<Subscriber>();
    _fragments = player.inventory->getItemCounterProxy(titan->titan(), true);
    _fragments->signal_update.add(_titanSubscriber, [this] { signl_fragmentCountUpdate.dispatch(); });
    titan->signal_updateExp.add(_titanSubscriber, [this] { onExperience(); });
    titan->signal_updateBattleStats.add(_titanSubscriber, [this] { onStats(); });
    _watch = &player.titans->watcher->getTitanWatch(titan->titan());
    _watch->signal_updateEvolvableStatus.add(_titanSubscriber,
                                             [this] { signal_evolvableStatusUpdate.dispatch(); });
    // Prices and stats have to be ready before signal_titanChanged, whose handler draws them. The
    // stats are also the baseline for onStats(): without them the first change would be compared
    // with the previous titan's figures.
    computeLevelUpCosts();
    _statList =
        BattleStatValueObjectProvider::fromBattleStats(titan->battleStats(), titan->titan()->unitType);
    signal_titanChanged.dispatch();
}

void TitanPopupMediator::releaseTitan() {
    _titanSubscriber = nullptr;
    // The counter proxy was obtained for this titan alone and is disposed here, with the member
    // cleared first. The watch stays with the player's watcher, so only the pointer to it is
    // dropped.
    if (_fragments)
        std::exchange(_fragments, nullptr)->dispose();
    _watch = nullptr;
}

std::string TitanPopupMediator::titanName() const {
    return _titan->titan()->name();
}

std::string TitanPopupMediator::titanDesc() const {
    return _titan->titan()->descText();
}

std::string TitanPopupMediator::titanRole() const {
    return _titan->titan()->details.type;
}

std::string TitanPopupMediator::titanElement() const {
    return _titan->titan()->details.element;
}

int TitanPopupMediator::power() const {
    return _titan->getPower();
}

int TitanPopupMediator::powerNextLevel() const {
    return _titan->getPowerNext(true);
}

int TitanPopupMediator::powerNextStar() const {
    return _titan->getPowerNext(false, true);
}

int TitanPopupMediator::soulstoneCount() const {
    return _fragments ? _fragments->amount() : 0;
}

int TitanPopupMediator::soulstoneMaxCount() const {
    const TitanStarEvolutionData* star = _titan->star();
    // The cost stands with the next star. At the last star the result is 0, so callers ask
    // soulstoneMax() first to tell that case from a real requirement.
    return star && star->next ? star->next->star->evolveFragmentCost : 0;
}

bool TitanPopupMediator::soulstoneMax() const {
    return !_titan->star() || !_titan->star()->next;
}

int TitanPopupMediator::starCount() const {
    return _titan->starCount();
}

int TitanPopupMediator::level() const {
    return _titan->levelNumber();
}

int TitanPopupMediator::levelMax() const {
    // The highest level the titan could ever reach, not the one allowed now. With an own top of
    // 130 and a cap of 120 at the highest team level the result is 120, even if levelMaxByTeam()
    // gives 60 at present.
    const int top = _titan->levelMax() ? _titan->levelMax()->level : 0;
    const PlayerTeamLevel* team =
        DataStorage::level().getTeamLevelByLevel(DataStorage::level().getMaxTeamLevel());
    return team ? std::min(top, team->maxTitanLevel) : top;
}

int TitanPopupMediator::levelMaxByTeam() const {
    return player.levelData().level()->maxTitanLevel;
}

int TitanPopupMediator::xpCurrent() const {
    return _titan->experience();
}

int TitanPopupMediator::xpNextLevel() const {
    // A result of 0 means that there is no next level; atLevelLimit() and the window both rely on
    // that.
    return _titan->level() && _titan->level()->nextLevel ? _titan->level()->nextLevel->exp : 0;
}

int TitanPopupMediator::xpCurrentLevel() const {
    return _titan->level() ? _titan->level()->exp : 0;
}

bool TitanPopupMediator::atLevelLimit() const {
    // With a team cap of 40 a titan of level 40 is at the limit and one of level 39 is not. A cap
    // below 1 is taken as 1.
    return xpNextLevel() == 0 || level() >= std::max(1, levelMaxByTeam());
}

bool TitanPopupMediator::actionAvailable_evolve() const {
    return _watch && _watch->evolvable();
}

Ref<InventoryItem> TitanPopupMediator::playerTitanSpark() const {
    const ConsumableDescription* spark = DataStorage::consumable().getTitanSparkDesc();
    return make<InventoryItem>(spark, player.inventory->getItemCount(spark));
}

const ConsumableDescription* TitanPopupMediator::potionDesc() const {
    return player.titans->levelUpPotionDescription();
}

PlayerTitanListValueObject* TitanPopupMediator::miniTitanListSelectedItem() const {
    // Tiles are matched by the address of their player entry; null means that the strip has no
    // tile for the present titan.
    const auto item =
        std::ranges::find(_miniTitanList, _titan.get(), &PlayerTitanListValueObject::playerEntry);
    return item == _miniTitanList.end() ? nullptr : item->get();
}

void TitanPopupMediator::computeLevelUpCosts() {
    // Both prices are cleared first, so that none from an earlier level or titan is left when the
    // limit is reached.
    _expComsumableCost = nullptr;
    _levelUpCost = nullptr;
    // At the last level there is nothing missing to buy.
    if (atLevelLimit())
        return;
    // Worked out in 64 bits: the experience of the server's record may be any number.
    const int64_t missing = int64_t{xpNextLevel()} - xpCurrent();
    if (const ConsumableDescription* potion = potionDesc()) {
        // At least 1, because the next line divides by it. The count is rounded up: 250 missing at
        // 100 a potion gives (250 + 99) / 100 = 3, and 200 missing gives 2.
        const int64_t perPotion = std::max(1, toInt32(potion->rewardAmount));
        _expComsumableCost =
            make<InventoryItem>(potion, priceOf(double((missing + perPotion - 1) / perPotion)));
    }
    _levelUpCost = make<InventoryItem>(DataStorage::pseudo().STARMONEY, starmoneyFor(missing));
}

bool TitanPopupMediator::potionsSuffice() const {
    return _expComsumableCost &&
           player.inventory->getItemCount(_expComsumableCost->item()) >= _expComsumableCost->amount();
}

bool TitanPopupMediator::starmoneySuffices() const {
    return _levelUpCost && player.starmoney() >= _levelUpCost->amount();
}

void TitanPopupMediator::onExperience() {
    // New prices come before the signal, as the window puts them on its buttons in the handler.
    computeLevelUpCosts();
    signal_experienceUpdate.dispatch();
}

void TitanPopupMediator::onStats() {
    BattleStatList stats =
        BattleStatValueObjectProvider::fromBattleStats(_titan->battleStats(), _titan->titan()->unitType);
    // The differences need the old list, so they are taken before it is replaced. The new list is
    // then stored before the signal, because the handler reads the full stats from it.
    const BattleStatList changes = BattleStatValueObjectProvider::calculateDiff(_statList, stats);
    _statList = std::move(stats);
    signal_statsUpdate.dispatch(changes);
    signal_powerUpdate.dispatch();
}

void TitanPopupMediator::rebuildTitanList() {
    disposeTiles(_miniTitanList);
    _miniTitanList = makeTitanListTiles(player, true);
}

void TitanPopupMediator::action_evolveTitan() {
    const PopupList& popups = PopupList::instance();
    // Has to be tested before the soul stones: at the last star the needed number is 0, so the
    // next test would let the titan through to the cost window.
    if (soulstoneMax())
        return popups.message(translate("UI_DIALOG_TITAN_EVOLVE_MAX"));
    // The message names what is still missing: 30 stones out of 50 gives 20.
    if (soulstoneCount() < soulstoneMaxCount())
        return popups.message(Translate::translateArgs("UI_DIALOG_TITAN_EVOLVE_REQUIREMENT",
                                                       soulstoneMaxCount() - soulstoneCount()));
    popups.popup_titan_evolve_cost(_titan->titan());
}

Ref<CostCommand> TitanPopupMediator::action_levelUpByConsumable() {
    // There is no price at the level limit or when no potion is defined. A null result tells the
    // caller that no command was sent.
    if (!_expComsumableCost)
        return nullptr;
    const auto* potion = static_cast<const ConsumableDescription*>(_expComsumableCost->item());
    if (potionsSuffice())
        return core().commandManager->titan->titanConsumableUseXP(*_titan, potion,
                                                                  _expComsumableCost->amount());
    const Ref<MessageWideButtonPopup> dialog = PopupList::instance().dialog_not_enough_titan_consumable(
        translate("UI_DIALOG_TITAN_NOT_ENOUGH_CONSUMABLE"),
        translate("UI_DIALOG_TITAN_NOT_ENOUGH_CONSUMABLE_TITLE"),
        translate("LIB_MECHANIC_NAVIGATE_GUILD_DUNGEON"));
    dialog->signal_ok.add(this, [this] {
        // Navigation comes before close(), so that its parameters are taken from this window while
        // it is still open.
        gameNavigator().navigateToMechanic(MechanicStorage::CLAN_DUNGEON, stashParams());
        close();
    });
    return nullptr;
}

Ref<CostCommand> TitanPopupMediator::action_levelUpByStarMoney() {
    if (!_levelUpCost)
        return nullptr;
    // Hands over the very price that the gem button shows. At the level limit there is none, and
    // the test above ends the action.
    return core().commandManager->titan->titanLevelUp(*_titan, *_levelUpCost);
}

void TitanPopupMediator::action_navigateToSummoningCircle() {
    // Unlike the way to the dungeon above, this does not close the window itself.
    gameNavigator().navigateToSummoningCircle(stashClick("summoning_circle"));
}

void TitanPopupMediator::action_navigateToForge() {
    PopupList::instance().dialog_hero_rune_list(stashClick("clan_forge"), "tab_elements");
}

void TitanPopupMediator::action_miniListSelectionUpdate(PlayerTitanListValueObject* item) {
    setTitan(item ? item->playerEntry() : nullptr);
}

} // namespace velmora
