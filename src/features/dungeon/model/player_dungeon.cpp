/*
 * Keeps the client's copy of the dungeon and carries a battle or a lever pull from the player's
 * action to the new state. `action_parseNewState` takes in unit states and progress, then
 * `readFloor` reuses or replaces the current floor and derives its lever state by searching the
 * descriptions upwards from the respawn floor. Screen battles and instant ones send different end
 * commands but share `handleWonBattle`. After a lever pull the new state waits until the reward
 * window hands the command back. A floor number above zero marks the data as initialized, and an
 * account change sets it back to zero.
 */
#include "features/dungeon/model/player_dungeon.h"

#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/mode_threads.h"
#include "features/dungeon/model/dungeon_commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/titans/model/player_titan_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velmora {

namespace {

// Read in both directions by the enum's value, so the order must match `DungeonFloorElement`, and
// the loop in `dungeonElementByIdent` must cover the same four entries.
constexpr std::string_view ELEMENT_IDENTS[] = {"neutral", "earth", "fire", "water"};
constexpr size_t ACTIVE_HEROES = 5;
constexpr size_t ACTIVE_TITANS = 3;

/// The units of the list, in its order, that have not fallen, up to `limit`.
template <class Entries>
UnitList firstLiving(const Entries& entries, const PlayerDungeonHeroTeamState& states, size_t limit) {
    UnitList living;
    for (const auto& entry : entries)
        if (living.size() < limit && !states.isDead(entry->id()))
            living.push_back(entry->unit());
    return living;
}

DungeonCommandList& commands() {
    return *core().commandManager->dungeon;
}

void openWindow(const char* key, std::any data, const PopupStashEventParams& source = {}) {
    view().navigator->navigateTo(key, source, std::move(data));
}

DungeonFloorType floorTypeByIdent(std::string_view ident) {
    for (DungeonFloorType type :
         {DungeonFloorType::BATTLE_TITAN_CHOICE, DungeonFloorType::BATTLE_TITAN_SINGLE})
        if (identOf(type) == ident)
            return type;
    // Whatever is not one of the two titan idents, an empty string included, counts as a hero
    // battle.
    return DungeonFloorType::BATTLE_HERO;
}

} // namespace

std::string_view identOf(DungeonFloorElement element) {
    return ELEMENT_IDENTS[static_cast<int>(element)];
}

std::optional<DungeonFloorElement> dungeonElementByIdent(std::string_view ident) {
    for (int i = 0; i < 4; ++i)
        if (ELEMENT_IDENTS[i] == ident)
            return static_cast<DungeonFloorElement>(i);
    return {};
}

std::optional<DungeonFloorBattleState> dungeonBattleStateByIdent(std::string_view ident) {
    if (ident == "locked")
        return DungeonFloorBattleState::BATTLE_CAN_NOT_START_YET;
    if (ident == "open")
        return DungeonFloorBattleState::BATTLE_CAN_START;
    if (ident == "finished")
        return DungeonFloorBattleState::BATTLE_FINISHED;
    return {};
}

PlayerDungeonBattleEnemy::PlayerDungeonBattleEnemy(const Json& raw)
    : teamNum(raw["team"].asInt()),
      attackerType(dungeonElementByIdent(raw["attacker"].asString()).value_or(DungeonFloorElement::NEUTRAL)),
      defenderType(dungeonElementByIdent(raw["defender"].asString())),
      floorType(floorTypeByIdent(raw["kind"].asString())),
      units(raw["units"].clone()),
      power(raw["power"].asInt()) {}

void PlayerDungeonBattleFloor::updateState(const Json& raw) {
    state_battle.setValue(dungeonBattleStateByIdent(raw["state"].asString())
                              .value_or(DungeonFloorBattleState::BATTLE_CAN_START));
    _elements = DungeonFloorElementalGroup(
        dungeonElementByIdent(raw["element"].asString()).value_or(DungeonFloorElement::NEUTRAL));
    // `enemy_1()` and `enemy_2()` point into this vector, so pointers taken before an update must
    // not be used after it.
    _enemies.clear();
    for (const Json& enemy : raw["enemies"].items())
        _enemies.emplace_back(enemy);
}

void PlayerDungeonHeroTeamState::parse(const Json& raw) {
    _states.clear();
    // The keys are unit ids written as text, hence the detour through `Json` to get a number. If
    // two keys gave the same id, `emplace` would keep the first.
    for (const JsonMember& unit : raw.members())
        _states.emplace(Json(unit.key).asInt(), TowerHeroState(unit.value));
}

const TowerHeroState* PlayerDungeonHeroTeamState::getHeroState(int id) const {
    const auto found = _states.find(id);
    return found == _states.end() ? nullptr : &found->second;
}

Ref<RPCCommandBase> PlayerDungeonData::initRequest(Delegate<> notOpen) {
    // Another account's dungeon is asked for anew when its screen next opens.
    Signal<>& userChange = core().account->model().userChangeComplete;
    // Removed before it is added, so that repeated requests do not stack up listeners.
    userChange.removeAll(this);
    // Zero makes `initialized()` false, so the next state dispatches `signal_init` again. It also
    // keeps the old account's floor out of the passed maximum in `readFloor`.
    userChange.add(this, [this] { _floor.setValue(0); });
    Ref<RPCCommandBase> command = core().commandManager->dungeon->dungeonGetInfo();
    command->onClientExecute(this, [this, notOpen = std::move(notOpen)](RPCCommandBase& info) {
        if (info.body().isObject() && !info.body().empty())
            action_parseNewState(info.body());
        else if (notOpen)
            notOpen();
    });
    return command;
}

void PlayerDungeonData::action_parseNewState(const Json& raw) {
    // Must be taken before `readFloor`, which sets the floor number that `initialized()` tests.
    const bool wasInitialized = initialized();
    teamState_heroes->parse(raw["states"]["heroes"]);
    teamState_titans->parse(raw["states"]["titans"]);
    _maxFloorReached.setValue(raw["maxFloorReached"].asInt());
    _maxFloorPassed.setValue(raw["maxFloorPassed"].asInt());
    // Needed before `readFloor`, whose lever searches start from this floor. The two maximums also
    // come first, because `readFloor` may raise them.
    _respawnFloor.setValue(raw["respawnFloor"].asInt());
    readFloor(raw);
    if (!wasInitialized && initialized())
        signal_init.dispatch();
}

void PlayerDungeonData::readFloor(const Json& raw) {
    const int number = raw["floorNumber"].asInt();
    const std::string ident = raw["floorType"].asString();
    // A floor of the same kind keeps its object, and with it the properties that others may be
    // watching; only the description and contents change. Going from one "titanSingle" floor to
    // the next therefore reuses it, while a change to "hero" makes a new one.
    if (!_currentFloor || !_currentFloor->type() || identOf(*_currentFloor->type()) != ident)
        _currentFloor = make<PlayerDungeonBattleFloor>();
    _currentFloor->updateDescription(DataStorage::dungeon().getDescriptionByFloorNumber(number));
    _currentFloor->parseRawData(raw["floor"]);

    // This is -1 when no lever is found before the next entrance, and then no floor counts as
    // saved. With the last captured lever on 10 and the next on 20, floor 10 is ALREADY_SAVED,
    // floor 15 is NOT_SAVED_YET, and floor 20 is CAN_SAVE once its battle is finished.
    const int lastSaved = findLastCapturedSaveLeverFloor();
    if (number <= lastSaved)
        _currentFloor->setSaveState(DungeonFloorSaveState::ALREADY_SAVED);
    else if (number == findNextNotCapturedSaveLeverFloor() &&
             _currentFloor->state_battle.value() == DungeonFloorBattleState::BATTLE_FINISHED)
        _currentFloor->setSaveState(DungeonFloorSaveState::CAN_SAVE);
    else
        _currentFloor->setSaveState(DungeonFloorSaveState::NOT_SAVED_YET);

    // `_floor` still holds the previous number here: going from 7 to 8 makes the passed maximum at
    // least 7. Setting `_floor` first would count the new floor as passed.
    _maxFloorPassed.setValue(std::max(_maxFloorPassed.value(), _floor.value()));
    _floor.setValue(number);
    _maxFloorReached.setValue(std::max(_maxFloorReached.value(), number));
}

bool PlayerDungeonData::currentFloorIsTitanBattle() const {
    return _currentFloor && _currentFloor->type() && isTitanBattle(*_currentFloor->type());
}

void PlayerDungeonData::action_openFloorPopup(const PopupStashEventParams& source) const {
    if (_currentFloor)
        openWindow(DungeonWindowKeys::BATTLE_FLOOR, _currentFloor, source);
}

void PlayerDungeonData::action_startBattle(const std::vector<Ref<UnitEntry>>&, const Json& serverBattleInfo) {
    // A floor without a kind takes the hero way, both for the config and for the thread.
    const bool heroes = !currentFloorIsTitanBattle();
    const auto expectant = make<BattleExpectant>(heroes ? DataStorage::battleConfig().tower()
                                                        : DataStorage::battleConfig().titan());
    expectant->setData(serverBattleInfo.clone());
    const Ref<BattleThread> thread = heroes ? Ref<BattleThread>(make<DungeonHeroBattleThread>(expectant))
                                            : Ref<BattleThread>(make<TitanBattleThread>(expectant));
    thread->onComplete.addOnce(this, &PlayerDungeonData::onBattleComplete);
    // Nothing is sent: the floor and the units stay as they were.
    thread->onRetreat.addOnce(this, [] { closeBattleScreen(); });
}

void PlayerDungeonData::onBattleComplete(BattleThread& thread) {
    // The battle screen is not closed here. It stays up until `onBattleEnd` or the error handler
    // deals with it.
    const Ref<CommandDungeonEndBattle> end = commands().dungeonEndBattle(thread.battleResult());
    end->onClientExecute(this, &PlayerDungeonData::onBattleEnd);
    end->onError(this, [] { closeBattleScreen(); });
}

void PlayerDungeonData::onBattleEnd(CommandDungeonEndBattle& end) {
    // A refused battle leaves the floor as it was and sends no `signal_batlleEnd`, unlike the
    // instant path, which dispatches it in either case.
    if (!end.success())
        return closeBattleScreen();
    // The window outlives this callback, so it gets a counted reference instead of the bare `end`.
    const Ref<CommandDungeonEndBattle> command(&end);
    if (end.victory()) {
        // The victory window stands over the battle, which closes when it is confirmed.
        openWindow(DungeonWindowKeys::VICTORY, command);
        handleWonBattle(end);
    } else {
        closeBattleScreen();
        openWindow(DungeonWindowKeys::DEFEAT, command);
    }
    signal_batlleEnd.dispatch();
}

Ref<CommandDungeonEndBattle> PlayerDungeonData::action_instantBattle(Ref<MultiBattleResult> battleResult) {
    const Ref<CommandDungeonEndBattle> end = commands().dungeonAutoEndBattle(std::move(battleResult));
    end->onClientExecute(this, &PlayerDungeonData::onInstantBattleEnd);
    end->onError(this, [] { closeBattleScreen(); });
    return end;
}

void PlayerDungeonData::onInstantBattleEnd(CommandDungeonEndBattle& end) {
    closeBattleScreen();
    // Goes out before a won battle is applied, so listeners still see the old floor. In
    // `onBattleEnd` the signal comes after the new state.
    signal_batlleEnd.dispatch();
    if (end.success() && end.victory())
        handleWonBattle(end);
}

void PlayerDungeonData::handleWonBattle(const CommandDungeonEndBattle& end) {
    if (_currentFloor) {
        _currentFloor->setCompleted();
        // Asked about the floor just won, so it must come before the new state is read, which may
        // move `_floor` and `_respawnFloor` on.
        if (currentFloorIsReadyToSave()) {
            _currentFloor->setSaveState(DungeonFloorSaveState::CAN_SAVE);
            signal_saveLeverIsAvailable.dispatch();
        }
    }
    // Without a "dungeon" object the floor stays current and finished.
    if (const Json state = end.body()["dungeon"]; state.hasValue())
        action_parseNewState(state);
}

Ref<CommandDungeonSaveProgress> PlayerDungeonData::action_saveProgress() {
    const Ref<CommandDungeonSaveProgress> save = commands().dungeonSaveProgress();
    // The cast holds because the signal belongs to `save` itself, so the command passed in is that
    // one.
    save->signal_complete.add(this, [this](RPCCommandBase& command) {
        onSaved(static_cast<CommandDungeonSaveProgress&>(command));
    });
    return save;
}

/// Runs before the reward is taken, within the handling of the same answer.
void PlayerDungeonData::onSaved(CommandDungeonSaveProgress& save) {
    // Only the lever changes now. The answer's state is left unread, so the floor stays in place
    // behind the reward window until `action_saveRewardTaken`.
    if (_currentFloor)
        _currentFloor->setSaveState(DungeonFloorSaveState::ALREADY_SAVED);
    openWindow(DungeonWindowKeys::SAVE_REWARD, Ref<CommandDungeonSaveProgress>(&save));
}

void PlayerDungeonData::action_saveRewardTaken(const CommandDungeonSaveProgress& save) {
    if (const Json state = save.body()["dungeon"]; state.hasValue())
        action_parseNewState(state);
}

const DungeonFloorDescription* PlayerDungeonData::previouseFloorDescription() const {
    // On floor 1 this looks up number 0, which gives null unless a static row has that id.
    return DataStorage::dungeon().getDescriptionByFloorNumber(_floor.value() - 1);
}

UnitList PlayerDungeonData::getActiveHeroes(const Player& player) const {
    // A saved team is given back whole, fallen heroes included; only the fallback below leaves
    // them out.
    if (std::optional<UnitList> team = player.heroes->teamData->getByDungeonElement({});
        team && !team->empty())
        return *team;
    return firstLiving(player.heroes->getList(), *teamState_heroes, ACTIVE_HEROES);
}

UnitList PlayerDungeonData::getActiveTitans(const Player& player) const {
    UnitList titans;
    for (DungeonFloorElement element : {DungeonFloorElement::NEUTRAL, DungeonFloorElement::EARTH,
                                        DungeonFloorElement::FIRE, DungeonFloorElement::WATER})
        for (const UnitDescription* titan :
             player.heroes->teamData->getByDungeonElement(identOf(element)).value_or(UnitList{}))
            if (!teamState_titans->isDead(titan->id) && !contains(titans, titan))
                titans.push_back(titan);
    const auto power = [&player](const UnitDescription* titan) {
        const PlayerTitanEntry* entry = player.titans->getById(titan->id);
        // A titan the player has no entry for counts as 0 and so sorts to the front.
        return entry ? entry->getSortPower() : 0;
    };
    // Ascending, and the cut to three comes later, so the weakest stay: powers 900, 300, 700 and
    // 500 leave 300, 500 and 700. Equal powers keep the order of the element teams.
    std::stable_sort(titans.begin(), titans.end(),
                     [&](const UnitDescription* a, const UnitDescription* b) { return power(a) < power(b); });
    // Filled after the sort, so the fallback keeps the order of the player's own list.
    if (titans.empty())
        titans = firstLiving(player.titans->getList(), *teamState_titans, ACTIVE_TITANS);
    if (titans.size() > ACTIVE_TITANS)
        titans.resize(ACTIVE_TITANS);
    return titans;
}

int PlayerDungeonData::searchSavePoint(int from, SaveInteractionType wanted,
                                       std::optional<SaveInteractionType> stop) const {
    // Counted wide: the server's respawn floor may stand at the top of the numbers, where the search stops.
    const int64_t last = std::min<int64_t>(int64_t{from} + SEARCH_DEPTH, std::numeric_limits<int>::max());
    // Starts one above `from`, so a save point on `from` itself is never found.
    for (int64_t next = int64_t{from} + 1; next <= last; ++next) {
        const int number = static_cast<int>(next);
        const DungeonFloorDescription* desc = DataStorage::dungeon().getDescriptionByFloorNumber(number);
        if (!desc || !desc->saveInteractionType)
            continue;
        if (desc->saveInteractionType == wanted)
            return number;
        // The floor's type is known to be set here, so an empty `stop` never matches and the
        // search runs on to its limit.
        if (desc->saveInteractionType == stop)
            return -1;
    }
    return -1;
}

int PlayerDungeonData::getNextNotCapturedSaveEntrance() const {
    return searchSavePoint(_respawnFloor.value(), SaveInteractionType::ENTRANCE, std::nullopt);
}

int PlayerDungeonData::findLastCapturedSaveLeverFloor() const {
    // With respawn floor 9, a lever on 10 and an entrance on 11, this gives 10. With respawn floor
    // 0, an entrance on 1 and a lever on 10, the entrance comes first and the result is -1.
    return searchSavePoint(_respawnFloor.value(), SaveInteractionType::LEVER, SaveInteractionType::ENTRANCE);
}

int PlayerDungeonData::findNextNotCapturedSaveLeverFloor() const {
    // The -1 of "none captured" is raised to 0, so the search then begins at floor 1. After a
    // captured lever on 10 it begins at 11.
    return searchSavePoint(std::max(findLastCapturedSaveLeverFloor(), 0), SaveInteractionType::LEVER,
                           std::nullopt);
}

} // namespace velmora
