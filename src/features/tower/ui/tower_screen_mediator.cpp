/*
 * Drives the tower screen from the player's tower model: it builds a row object for each floor,
 * keeps the current floor's model bound to its row, and turns model signals into signals for the
 * views. The rows, counters and transition controller exist once prepare has run, which waits for
 * the model's state. A floor change starts a move at once or, when the screen is not on the stage,
 * is remembered and played when the screen is shown. The controller plays the move as a chain of
 * signal and timer steps, with one set of team figures shared by the rows.
 */
#include "features/tower/ui/tower_screen_mediator.h"

#include "base/translate.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "features/tower/ui/reward_windows.h"
#include "features/tower/ui/tower_heroes.h"
#include "features/tower/ui/tower_screen.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/resources/resource_panel_model.h"

#include <algorithm>

namespace velmora {

TowerFloorValueObject::TowerFloorValueObject(const TowerFloorDescription* desc,
                                             Ref<TowerScreenHero> screenHero)
    : _desc(desc), _screenHero(std::move(screenHero)) {}

// The old floor's listener goes first, so binding the same floor again still leaves one
// subscription. The update is sent for null too, because a row that stops being current changes
// its answers as well.
void TowerFloorValueObject::setPlayerFloor(PlayerTowerFloor* floor) {
    if (_floor)
        _floor->signal_updateCanProceed.removeAll(this);
    _floor = floor;
    signal_update.dispatch();
    if (_floor)
        _floor->signal_updateCanProceed.add(this, [this] { signal_update.dispatch(); });
}

std::string TowerFloorValueObject::assetName() const {
    if (!_desc)
        return "tower_floor_basement";
    // The top floor closes the tower, whatever its kind and side.
    if (_desc->floor == DataStorage::tower().maxFloorNumber())
        return "tower_floor_chest_top";
    // Below the top floor, a battle on floor 4 gives "tower_floor_battle_r", a chest on floor 25
    // gives "tower_floor_chest" and a chest on floor 26 gives "tower_floor_chest_XL_r".
    std::string name = _desc->type == TowerFloorType::BATTLE ? "tower_floor_battle"
                       : _desc->type == TowerFloorType::BUFF ? "tower_floor_buff"
                       : _desc->floor <= 25                  ? "tower_floor_chest"
                                                             : "tower_floor_chest_XL";
    return rightExit() ? name + "_r" : name;
}

void TowerFloorValueObject::dispose() {
    // Unbinding before the signals are cleared gives listeners one last update, in which the row
    // has no player floor.
    setPlayerFloor(nullptr);
    signal_update.clear();
    signal_heroEnter.clear();
    signal_heroExit.clear();
    Object::dispose();
}

TowerScreenBuffValueObject::TowerScreenBuffValueObject(const PlayerTowerBuffEffect& effect)
    : value(concat("+", effect.value, "%")) {
    const std::vector<const TowerBuffDescription*> buffs =
        DataStorage::tower().getBuffListByEffect(effect.type);
    // Without a matching buff the icon stays null and the text empty, but the value, such as
    // "+15%" for 15, is already set.
    if (buffs.empty())
        return;
    icon = buffs.front();
    desc = Translate::translateArgs(concat("LIB_TOWERBUFF_DESC_", icon->id), effect.value);
}

void TowerScreenFloorTransitionController::initialize(TowerScreenFloorList& list) {
    _list = &list;
    // No row has the number -1, so the first showing has no walk out: the list jumps to the
    // current floor and the team enters after delay_min.
    action_transition(-1, _mediator->currentFloor());
}

TowerFloorValueObject* TowerScreenFloorTransitionController::rowOf(int floor) const {
    // The basement also reports number 0, so the check of desc keeps a search for floor 0 from
    // returning it.
    for (const Ref<TowerFloorValueObject>& row : _mediator->floorList())
        if (row->desc() && row->number() == floor)
            return row;
    return nullptr;
}

void TowerScreenFloorTransitionController::action_transition(int prevFloor, int nextFloor) {
    // A move still under way is dropped first: its timer stops and its walk listener is removed,
    // so its late steps cannot run into the new move.
    action_reset();
    if (!_list || !_mediator)
        return;
    // Touch stays off for the whole move; the reset at the end of onTimer turns it on again.
    _list->setTouchable(false);
    _prev = rowOf(prevFloor);
    _next = rowOf(nextFloor);
    // With a row to leave, the rest waits for the figures to finish walking, and onExitWalked goes
    // on from there.
    if (_prev) {
        _prev->signal_heroExit.dispatch(TowerFloorValueObject::SIGNAL_START);
        _prev->screenHero().signal_transitionComplete.addOnce(
            this, &TowerScreenFloorTransitionController::onExitWalked);
        return;
    }
    action_setupPosition();
    _timer.start(delay_min, {this, &TowerScreenFloorTransitionController::onTimer});
}

void TowerScreenFloorTransitionController::onExitWalked() {
    // The scroll takes seconds and the timer milliseconds: 1000 becomes 1.0 here, so the team
    // enters as the scroll ends.
    _list->scrollToDisplayIndex(_mediator->currentFloorIndex(), delay_scroll / 1000.0);
    _timer.start(delay_scroll, {this, &TowerScreenFloorTransitionController::onTimer});
    if (_prev)
        _prev->signal_heroExit.dispatch(TowerFloorValueObject::SIGNAL_END);
}

void TowerScreenFloorTransitionController::onTimer() {
    if (_next)
        _next->signal_heroEnter.dispatch();
    action_reset();
}

void TowerScreenFloorTransitionController::action_setupPosition() {
    if (_list && _mediator)
        _list->scrollToDisplayIndex(_mediator->currentFloorIndex());
}

// Safe to repeat, and it works before a list is set. The rows stay remembered; only dispose lets
// go of them.
void TowerScreenFloorTransitionController::action_reset() {
    if (_list)
        _list->setTouchable(true);
    _timer.stop();
    if (_prev)
        _prev->screenHero().signal_transitionComplete.removeAll(this);
}

void TowerScreenFloorTransitionController::dispose() {
    action_reset();
    _prev = _next = nullptr;
    Object::dispose();
}

TowerScreenMediator::TowerScreenMediator() : TowerScreenMediator(GameModel::player()) {}

TowerScreenMediator::TowerScreenMediator(Player& player) : PopupMediator(player) {
    if (tower().initialized()) {
        prepare();
        return;
    }
    // The listener is added before the request, so an answer that comes at once is not missed.
    tower().signal_init.addOnce(this, &TowerScreenMediator::prepare);
    tower().initRequest();
}

NavigateExecutor TowerScreenMediator::getExecutor() {
    // The coin's counter leads here from anywhere; below the level, to the window that tells of it.
    return [](const Navigation& request) {
        if (gameNavigator().mechanicHelper.checkTeamLevel(MechanicStorage::TOWER))
            make<TowerScreenMediator>(GameModel::player())->open(request.source);
    };
}

Ref<PopupBase> TowerScreenMediator::createPopup() {
    // The member is a weak reference, so this local one keeps the new screen alive until it is
    // returned.
    const Ref<TowerScreen> screen = make<TowerScreen>(this);
    _screen = screen;
    return screen;
}

// A callback that has to wait joins signal_init after prepare, which the constructor added there.
void TowerScreenMediator::whenDataReady(const Delegate<>& callback) {
    if (_prepared)
        callback();
    else
        tower().signal_init.addOnce(callback);
}

void TowerScreenMediator::prepare() {
    // Runs once, and not at all for a mediator disposed while the state was awaited; a second run
    // would double the rows and the listeners.
    if (_prepared || disposed())
        return;
    _prepared = true;
    _screenHero = make<TowerScreenHeroMediator>(player);
    const Ref<TowerScreenHero> group(&_screenHero->towerScreenHero());
    for (const TowerFloorDescription& floor : DataStorage::tower().getFloorList()) {
        const auto row = make<TowerFloorValueObject>(&floor, group);
        if (floor.floor == currentFloor())
            row->setPlayerFloor(tower().currentFloor());
        _floorList.push_back(row);
    }
    // currentFloorIndex counts on this order, top floor first and basement last. With three floors
    // the list has four rows, so floor 3 is at index 4 - 3 - 1 = 0 and floor 1 at index 2.
    std::ranges::reverse(_floorList);
    _floorList.push_back(make<TowerFloorValueObject>(nullptr, group));

    _resourceCounters = make<ResourcePanelValueObjectGroup>(player);
    _resourceCounters->require_item(tower().skullCoin());
    _resourceCounters->require_item(tower().coin());

    tower().signal_effectsUpdated().add(this, &TowerScreenMediator::buildBuffList);
    buildBuffList();
    tower().floor().signal_update.add(this, &TowerScreenMediator::onFloorChange);
    followCurrentFloor();
    _transitionController = make<TowerScreenFloorTransitionController>(*this);
    tower().signal_battleComplete.add(this, [this] { _screenHero->updateTeam(); });
}

void TowerScreenMediator::buildBuffList() {
    _buffList.clear();
    for (const PlayerTowerBuffEffect& effect : tower().getEffectList())
        _buffList.emplace_back(effect);
    signal_buffsUpdate.dispatch();
}

// Moves the listener from the floor followed so far to the new one, so that
// signal_updateCanProceed speaks for the current floor alone.
void TowerScreenMediator::followCurrentFloor() {
    if (_followedFloor)
        _followedFloor->signal_updateCanProceed.removeAll(this);
    _followedFloor = tower().currentFloor();
    if (_followedFloor)
        _followedFloor->signal_updateCanProceed.add(this, [this] { signal_updateCanProceed.dispatch(); });
}

void TowerScreenMediator::onFloorChange(const int& floor) {
    _hasFloorToTransitionTo = true;
    // The move starts from the floor the screen still shows, not from the model's, which has
    // already changed. If the screen is absent, off the stage or not built, the move is left to
    // onScreenShown.
    TowerScreen* screen = _screen;
    if (screen && screen->stage() && screen->isBuilt())
        _transitionController->action_transition(screen->getCurrentFloor(), floor);
    else
        _needSmoothTransition = true;
    // Exactly the row of the new floor gets the model's floor; the others, the basement included,
    // are unbound.
    for (const Ref<TowerFloorValueObject>& row : _floorList)
        row->setPlayerFloor(row->desc() && row->number() == floor ? tower().currentFloor() : nullptr);
    signal_floorUpdate.dispatch();
    followCurrentFloor();
}

void TowerScreenMediator::onScreenShown(int shownFloor) {
    if (!_hasFloorToTransitionTo || !_transitionController)
        return;
    // Changes made while the screen was away become one move: shown on 4 with the model now on 6,
    // the team goes straight from 4 to 6. With no move owed, the list is only put back in place.
    if (_needSmoothTransition) {
        _needSmoothTransition = false;
        _transitionController->action_transition(shownFloor, currentFloor());
    } else {
        _transitionController->action_setupPosition();
    }
}

int TowerScreenMediator::maxFloorNumber() const {
    return DataStorage::tower().maxFloorNumber();
}

int TowerScreenMediator::currentFloorChestsOpened() const {
    // A floor of another kind fails the cast and counts as zero chests.
    const auto* chests = as<PlayerTowerChestFloor>(tower().currentFloor());
    return chests ? chests->chestsOpened() : 0;
}

std::vector<Ref<InventoryItem>> TowerScreenMediator::rewardsList() const {
    RewardData all;
    for (const RewardData& reward : tower().rewardsList())
        all.add(reward);
    InventoryItemList items = all.outputDisplay();
    // The sort is stable, so equal amounts keep their display order: 5, 20, 5 becomes 20, 5, 5
    // with the two fives as they were.
    std::ranges::stable_sort(items, std::greater(),
                             [](const Ref<InventoryItem>& item) { return item->amount(); });
    return {items.begin(), items.end()};
}

// The row is not read here or in action_nextFloor; the model acts on its own state.
void TowerScreenMediator::action_selectFloor(TowerFloorValueObject&) {
    tower().openFloorPopup();
}

void TowerScreenMediator::action_nextFloor(TowerFloorValueObject&) {
    tower().nextFloor();
}

void TowerScreenMediator::action_shop() {
    gameNavigator().navigateToShopFrom(std::string(ShopType::TOWER), stashParams());
}

void TowerScreenMediator::action_rules() {
    make<TowerRulesPopupMediator>(player)->open(stashClick("rules"));
}

void TowerScreenMediator::showTowerRewards() {
    make<TowerCompleteRewardPopupMediator>(player)->open(stashClick("rewards"));
}

void TowerScreenMediator::dispose() {
    tower().signal_init.removeAll(this);
    // The checks are needed because a mediator closed before the state came has none of these
    // objects yet.
    if (_transitionController)
        _transitionController->dispose();
    if (_followedFloor)
        _followedFloor->signal_updateCanProceed.removeAll(this);
    if (_resourceCounters)
        _resourceCounters->dispose();
    for (const Ref<TowerFloorValueObject>& row : _floorList)
        row->dispose();
    if (_screenHero)
        _screenHero->dispose();
    PopupMediator::dispose();
}

} // namespace velmora
