/*
 * Server states are applied here to the player's tower, and the requests that move the climb on
 * are sent from here. `init` drops the previous climb and then runs `parseNewState`, which also
 * takes later states on top of what is held. The order inside matters: the skip flags come before
 * the floor that reads them, and the floor number comes last because a number above 0 marks the
 * model as initialized. A battle runs from `startBattle` through `onBattleComplete`, which sends
 * the result, to `onBattleEnd`, which opens a result window and, after a victory, asks for the
 * next floor.
 */
#include "features/tower/model/player_tower.h"

#include "base/game_timer.h"
#include "base/translate.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/mode_threads.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/model/team_resolver.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/model/tower_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

namespace {

// The chest floor is made after the switch, so the function returns a floor even for a value that
// matches no case.
Ref<PlayerTowerFloor> floorOfType(const std::string& ident) {
    switch (towerFloorTypeByIdent(ident)) {
    case TowerFloorType::BATTLE: return make<PlayerTowerBattleFloor>();
    case TowerFloorType::BUFF: return make<PlayerTowerBuffFloor>();
    case TowerFloorType::CHEST: break;
    }
    return make<PlayerTowerChestFloor>();
}

// `std::any` gives its content back only under the exact type stored, so callers wrap the floor in
// a `Ref` of its concrete class; a window that casts to another type would not get it.
void openWindow(const char* key, std::any floor) {
    view().navigator->navigateTo(key, {}, std::move(floor));
}

} // namespace

void TowerHeroState::setup(const Json& record) {
    maxHp = record["maxHp"].asInt();
    energy = record["energy"].asNumber();
    hp = record["hp"].asInt();
    isDead = record["isDead"].asBool();
}

// Works in two passes: listed heroes take their records, then every known hero missing from the
// object is restored. One held at 300 of 1000 health and no longer listed goes back to 1000, with
// no energy and alive. Its entry stays, so `getHeroState` still finds it.
void PlayerTowerHeroStates::parse(const Json& heroes) {
    for (const JsonMember& hero : heroes.members())
        _states[Json(hero.key).asInt()].setup(hero.value);
    for (auto& [id, state] : _states) {
        if (heroes.has(std::to_string(id)))
            continue;
        state.hp = state.maxHp;
        state.energy = 0;
        state.isDead = false;
    }
}

// A hero without a state counts as alive, so one unhurt newcomer is enough to make this false.
bool PlayerTowerHeroStates::allDead(const Player& player) const {
    return std::ranges::all_of(player.heroes->teamGathering->getTowerHeroes(), [this](const auto& hero) {
        const TowerHeroState* state = getHeroState(hero->id());
        return state && state->isDead;
    });
}

// The signal fires even when the object lists nothing, and after all listed values are in place.
void PlayerTowerEffects::parse(const Json& effects) {
    for (const JsonMember& effect : effects.members())
        _effects[effect.key] = {effect.key, toInt32(effect.value.asNumber())};
    signal_update.dispatch();
}

std::vector<PlayerTowerBuffEffect> PlayerTowerEffects::getList() const {
    return mapped(_effects, [](const auto& entry) { return entry.second; });
}

PlayerTowerData::PlayerTowerData(Player& player) : _player(player) {}

void PlayerTowerData::init(const Json& state) {
    if (!state.hasValue())
        return;
    // Dropping the floor makes `parseNewFloor` create a new object even if the new climb starts on
    // the same kind of floor. The effects must be cleared too, because their `parse` keeps
    // whatever is not listed.
    _currentFloor = nullptr;
    _heroes.clear();
    _effects.clear();
    // Rewards are read here and not in `parseNewState`, so the later states of a climb leave alone
    // the list that `updateChestReward` adds to.
    parseRewards(state);
    parseNewState(state);
    _openedChest = state["chestsOpened"].asInt();
    if (_heroes.allDead(_player))
        _maxFloor = _floor.value();
    signal_climbRenewed.dispatch();
}

// Heroes and effects are cleared here as well as in `init`, because `init` returns early without a
// state and would leave them from the day before. The skull coins are spent in either case.
void PlayerTowerData::reset(const Json& state) {
    _heroes.clear();
    _effects.clear();
    init(state);
    if (const CoinDescription* skull = skullCoin())
        if (const int skulls = _player.inventory->getItemCount(skull); skulls > 0) {
            ResourceListData all;
            all.addInventoryItem(skull, skulls);
            _player.spendCost(all);
        }
    _maxFloor = 0;
}

void PlayerTowerData::parseNewState(const Json& state) {
    // Read before the floor number is replaced at the end; afterwards a first state could not be
    // told from a later one.
    const bool wasInitialized = initialized();
    _points.setValue(state["points"].asInt());
    _maySkipUpToFloor.setValue(state["maySkipFloor"].asInt());
    // A state may leave out this key and the next one; the value held so far then stays, which
    // keeps what `takeBoughtSkip` has set.
    if (state.has("mayBuySkip"))
        _mayBuySkip = state["mayBuySkip"].asBool();
    if (state.has("skipBought"))
        _skipBought = state["skipBought"].asBool();
    _mayFullSkip = state["mayFullSkip"].asBool();
    _chestSkip = state["chestSkip"].asBool();
    _crownsCount = state["crownsCount"].asInt();
    const Json cost = state["fullSkipCost"];
    _fullSkipCost = cost.hasValue() ? std::optional(ResourceListData(cost)) : std::nullopt;
    parseNewFloor(state);
    // The effects' signal fires from inside this call, before the hero states and the floor number
    // are replaced, so a listener still reads the former ones.
    _effects.parse(state["effects"]);
    _heroes.parse(state["states"]["heroes"]);
    // Set after the floor object, effects and heroes, so that whoever reacts to the number finds
    // them already up to date.
    _floor.setValue(state["floorNumber"].asInt());
    if (!wasInitialized)
        signal_init.dispatch();
}

void PlayerTowerData::parseNewFloor(const Json& state) {
    const std::string kind = state["floorType"].asString();
    const int number = state["floorNumber"].asInt();
    // A floor of the same kind keeps its object and just takes new data, so references to it stay
    // valid from one battle floor to the next. A different kind, or no floor yet, gets a new
    // object.
    if (!_currentFloor || !_currentFloor->type() || towerFloorIdent(*_currentFloor->type()) != kind) {
        _currentFloor = floorOfType(kind);
        // These flags are given only to an object newly made for floor 1, when a full skip is on
        // offer or the team level reaches the raid minimum. A kept object is not given them again.
        if (number == 1 && (_mayFullSkip || _player.teamLevel() >= core().tower->lib().minRaidLevel)) {
            _currentFloor->canAddValkyrie = true;
            _currentFloor->mayFullSkip = _mayFullSkip;
        }
    }
    _currentFloor->updateDescription(DataStorage::tower().getFloor(number));
    _currentFloor->parseRawData(state["floor"]);
}

void PlayerTowerData::parseRewards(const Json& state) {
    _rewardsList = mapped(state["reward"].items(), [](const Json& reward) { return RewardData(reward); });
}

void PlayerTowerData::updateChestReward(int chestNum, std::optional<RewardData> reward, bool opened,
                                        double critMultiplier) {
    if (auto* chests = as<PlayerTowerChestFloor>(_currentFloor))
        chests->updateChestReward(chestNum, reward, opened, critMultiplier);
    // The count goes up before the signal and the reward joins the list after it, so a listener
    // sees the new count with the former list.
    ++_openedChest;
    openedChestSignal.dispatch();
    if (reward)
        _rewardsList.push_back(*reward);
}

void PlayerTowerData::chooseDifficulty(std::optional<TowerBattleDifficulty> difficulty) {
    if (auto* battle = as<PlayerTowerBattleFloor>(_currentFloor))
        battle->chooseDifficulty(difficulty);
}

void PlayerTowerData::towerEndMessage() {
    if (_floor.value() < _maxFloor)
        return;
    _maxFloor = _floor.value();
    const int passed = DataStorage::tower().countBattleFloorsTill(_maxFloor);
    if (passed > 0)
        PopupList::instance().message(Translate::translateArgs("UI_TOWER_END_MESSAGE", passed),
                                      Translate::translateArgs("UI_TOWER_END_TITLE", passed));
}

const CoinDescription* PlayerTowerData::coin() const {
    return DataStorage::coin().getByIdent(CoinDescription::TOWER);
}

const CoinDescription* PlayerTowerData::skullCoin() const {
    return DataStorage::coin().getByIdent(CoinDescription::SKULL);
}

void PlayerTowerData::takeBoughtSkip(int lastFloor) {
    setSkipBought(true);
    _mayBuySkip = false;
    // The larger limit wins: with floor 10 already allowed, a skip bought up to 7 leaves it at 10.
    _maySkipUpToFloor.setValue(std::max(_maySkipUpToFloor.value(), lastFloor));
}

// The limit is inclusive: at a limit of 5, a battle on floor 5 can be skipped and one on floor 6
// cannot. Buff and chest floors give false.
bool PlayerTowerData::canSkipCurrentFloor() const {
    return as<PlayerTowerBattleFloor>(_currentFloor) && _floor.value() <= _maySkipUpToFloor.value();
}

UnitList PlayerTowerData::getActiveHeroes() const {
    const auto alive = [this](const UnitDescription* unit) {
        const TowerHeroState* state = _heroes.getHeroState(unit->id);
        return !state || !state->isDead;
    };
    // A saved team is used as soon as one of its heroes lives and is not filled up: with two of
    // five alive, those two are returned. If all have fallen, or no team is saved, the first five
    // living tower heroes are taken. A hero without a state counts as alive.
    if (const std::optional<UnitList> team =
            _player.heroes->teamData->getByActivity(MechanicStorage::TOWER)) {
        UnitList living = filtered(*team, alive);
        if (!living.empty())
            return living;
    }
    UnitList living = filtered(_player.heroes->teamGathering->getTowerHeroesDescriptions(), alive);
    if (living.size() > 5)
        living.resize(5);
    return living;
}

Ref<RPCCommandBase> PlayerTowerData::initRequest() {
    Ref<RPCCommandBase> command = towerCommands().towerGetInfo();
    command->onClientExecute(this, [this](RPCCommandBase& info) { init(info.body()); });
    return command;
}

void PlayerTowerData::nextFloor() {
    if (_chestSkip)
        towerCommands().towerNextChest();
    else
        towerCommands().towerNextFloor();
}

void PlayerTowerData::action_skipFull() {
    towerCommands().towerFullSkip(_fullSkipCost);
}

// Sends the next-chest request whatever `_chestSkip` says, unlike `nextFloor`, which picks its
// request by that flag.
void PlayerTowerData::action_skipSelect() {
    towerCommands().towerNextChest();
}

// On a battle floor the full skip comes first, so it opens even where the floor could also be
// skipped singly, and its window gets no floor. Without a current floor nothing opens.
void PlayerTowerData::openFloorPopup() {
    if (auto* battle = as<PlayerTowerBattleFloor>(_currentFloor)) {
        if (_mayFullSkip)
            openWindow(TowerWindowKeys::FULL_SKIP, {});
        else if (canSkipCurrentFloor())
            openWindow(TowerWindowKeys::SKIP_FLOOR, Ref<PlayerTowerBattleFloor>(battle));
        else
            openWindow(TowerWindowKeys::BATTLE_FLOOR, Ref<PlayerTowerBattleFloor>(battle));
    } else if (auto* chests = as<PlayerTowerChestFloor>(_currentFloor)) {
        openWindow(TowerWindowKeys::CHEST_FLOOR, Ref<PlayerTowerChestFloor>(chests));
    } else if (auto* buffs = as<PlayerTowerBuffFloor>(_currentFloor)) {
        // Refreshed right before opening, so that the window starts from the present answer.
        buffs->updateCanProceed();
        openWindow(TowerWindowKeys::BUFF_FLOOR, Ref<PlayerTowerBuffFloor>(buffs));
    }
}

void PlayerTowerData::startBattle(const PlayerHeroList&, Ref<BattleExpectant> expectant) {
    const Ref<TowerBattleThread> thread = make<TowerBattleThread>(std::move(expectant));
    // The climb that the battle is fought in lasts until the day turns.
    thread->onComplete.addOnce(this, [this, dayEnd = GameTimer::instance().nextDayTimestamp()](
                                         BattleThread& done) { onBattleComplete(done, dayEnd); });
    // Nothing is sent: the floor keeps its state.
    thread->onRetreat.addOnce(this, [] { closeBattleScreen(); });
}

// `dayEnd` was captured when the battle started. A battle begun shortly before the day turns and
// finished after it still carries the end of the day it began in.
void PlayerTowerData::onBattleComplete(BattleThread& thread, int64_t dayEnd) {
    towerCommands()
        .towerEndBattle(thread.battleResult(), dayEnd)
        ->onClientExecute(this, &PlayerTowerData::onBattleEnd)
        // A refused end leaves no battle to go back to.
        ->onError(this, [] { closeBattleScreen(); });
}

// The battle screen closes first on every path. An unsuccessful end stops there: no window, no
// request and no signal.
void PlayerTowerData::onBattleEnd(CommandTowerEndBattle& end) {
    closeBattleScreen();
    if (!end.success())
        return;
    // The window receives this reference inside the `std::any`, which keeps the command alive for
    // as long as the window holds it.
    const Ref<CommandTowerEndBattle> result(&end);
    if (end.victory()) {
        view().navigator->navigateTo(TowerWindowKeys::VICTORY, {}, result);
        // Marked before `nextFloor` is sent, while the floor that was fought on is still the
        // current one; a later state may put another object in its place.
        if (auto* battle = as<PlayerTowerBattleFloor>(_currentFloor))
            battle->setCompleted();
        nextFloor();
    } else {
        view().navigator->navigateTo(TowerWindowKeys::DEFEAT, {}, result);
    }
    // Fires after a victory and a defeat alike, without waiting for the answer to the next-floor
    // request.
    signal_battleComplete.dispatch();
}

} // namespace velmora
