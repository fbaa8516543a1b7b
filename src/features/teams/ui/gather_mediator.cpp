/*
 * Holds the state of a team picker: a grid of candidate tiles, and a strip that shares the picked
 * tiles with it and is padded at the front with empty ones. construct fills the grid, then the
 * strip, then the selected flags. After that each accepted pick updates the strip, the totals and
 * the listeners, and completing hands the mediator to signal_teamGatherComplete. The activity
 * variant adds a level limit and saves the team. The multi-team variant edits _teams and rebuilds
 * the strip from the team being edited.
 */
#include "features/teams/ui/gather_mediator.h"

#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/ui/gather_popups.h"
#include "features/titans/model/player_titan_data.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"

#include <algorithm>

namespace velmora {

namespace {

// Filled tiles come before empty ones, and available before blocked as long as their powers differ
// by less than 100,000: an available unit of 5,000 scores 1,000,105,000, a blocked one of 50,000
// scores 1,000,050,000. The sum is 64 bits wide, so that a large power on top of the billion does
// not overflow.
int64_t sortKey(const TeamGatherTile& tile) {
    return int64_t{tile.power()} + (tile.isEmpty() ? 0 : 1'000'000'000) + (tile.isAvailable() ? 100'000 : 0);
}

} // namespace

TeamGatherPopupMediator::TeamGatherPopupMediator(UnitList team)
    : startButtonLabel(Translate::translate("UI_DIALOG_TEAM_GATHER_START")), _initialTeam(std::move(team)) {}

// The order matters: selectTeam looks for the team's tiles in the grid, and updateSelection reads
// the strip that selectTeam has filled. In the constructor these calls would not reach the
// overrides of derived classes.
void TeamGatherPopupMediator::construct() {
    PopupMediator::construct();
    heroList->setItems(createHeroList());
    selectTeam(initialTeam());
    updateSelection();
}

Ref<PopupBase> TeamGatherPopupMediator::createPopup() {
    return make<TeamGatherRSXPopup>(this);
}

void TeamGatherPopupMediator::dispose() {
    signal_teamGatherComplete.clear();
    signal_teamUpdate.clear();
    PopupMediator::dispose();
}

void TeamGatherPopupMediator::action_pick(TeamGatherTile& tile, double animationDuration) {
    if (!tile.isOwned())
        return;
    if (tile.selected()) {
        tile.setSelected(false);
        // Sent while the tile is still in the strip, because the flight starts from its slot; the
        // flag is already off, which gives the direction.
        signal_heroDeselected.dispatch(tile, ANIMATION_DURATION_DESELECT);
        teamListDataProvider->removeItem(&tile);
    } else if (!placeInTeam(tile)) {
        return;
    }
    adjustTeamLength();
    // updateCurrentTeamState reads this value, so it has to be set first.
    _currentTeamEmpty.setValue(isEmptyTeam());
    signal_teamUpdate.dispatch();
    updateCurrentTeamState();
    // Sent after the tile has its slot, since the flight needs a place to land.
    if (tile.selected())
        signal_heroSelected.dispatch(tile, animationDuration);
    if (isFullTeamSelected())
        Tutorial::events().triggerEvent_fullTeamSelected();
}

// Empty slots stand at the front, so a filled first slot means a full team. One empty slot gives
// way, and the tile goes before the first member whose battle order is not higher. With orders [-,
// -, -, 30, 10], a 20 gives [-, -, 30, 20, 10]; if no member qualifies, it goes to the end.
bool TeamGatherPopupMediator::placeInTeam(TeamGatherTile& tile) {
    TileCollection& slots = *teamListDataProvider;
    if (!slots.getItemAt(0)->isEmpty())
        return false;
    tile.setSelected(true);
    slots.removeItemAt(0);
    const auto place = std::ranges::find_if(slots.items(), [&](const Ref<TeamGatherTile>& slot) {
        return !slot->isEmpty() && slot->battleOrder() <= tile.battleOrder();
    });
    slots.addItemAt(&tile, static_cast<int>(place - slots.items().begin()));
    return true;
}

void TeamGatherPopupMediator::action_complete() {
    signal_teamGatherComplete.dispatch(*this);
    Tutorial::events().triggerEvent_teamSelectionCompleted();
}

// Empty slots have a null description, which is erased; the rest keeps the order of the strip.
UnitList TeamGatherPopupMediator::descriptionList() const {
    UnitList team = mapped(teamListDataProvider->items(), [](auto& slot) { return slot->desc(); });
    std::erase(team, nullptr);
    return team;
}

PlayerHeroList TeamGatherPopupMediator::playerEntryTeamList() const {
    PlayerHeroList team;
    for (const UnitDescription* unit : descriptionList())
        if (PlayerHeroEntry* hero = player.heroes->getById(unit->id))
            team.push_back(hero);
    return team;
}

std::vector<Ref<UnitEntry>> TeamGatherPopupMediator::playerUnitEntryTeamList() const {
    std::vector<Ref<UnitEntry>> team;
    for (const UnitDescription* unit : descriptionList())
        if (UnitEntry* entry = UnitUtils::getPlayerUnitEntry(player, *unit))
            team.push_back(entry);
    return team;
}

// A player with three available units and five slots has a full team at three. With none
// available, an empty team counts as full.
bool TeamGatherPopupMediator::isFullTeamSelected() const {
    const int picked = heroesSelected();
    return picked == maxTeamLength() ||
           picked == std::ranges::count_if(heroList->items(), [](auto& tile) { return tile->isAvailable(); });
}

// Also true when the grid has no filled tile; a single hero makes it false.
bool TeamGatherPopupMediator::hasTitansToSelect() const {
    return std::ranges::none_of(heroList->items(), [](const Ref<TeamGatherTile>& tile) {
        return !tile->isEmpty() && tile->desc()->unitType == UnitType::HERO;
    });
}

std::string TeamGatherPopupMediator::emptyTeamString() const {
    constexpr const char* FOR_TITANS = "UI_DIALOG_TEAM_GATHER_TITAN_EMPTY";
    const bool forTitans = hasTitansToSelect() && Translate::has(FOR_TITANS);
    return Translate::translate(forTitans ? FOR_TITANS : "UI_DIALOG_TEAM_GATHER_EMPTY");
}

std::string TeamGatherPopupMediator::text_dialogCaption() const {
    return Translate::translate("UI_TOWER_TEAM_GATHER_TITLE");
}

UnitList TeamGatherPopupMediator::getAllHeroes() const {
    const auto heroes = DataStorage::hero().getPlayableHeroes();
    return {heroes.begin(), heroes.end()};
}

UnitList TeamGatherPopupMediator::playableTitans() {
    const auto titans = DataStorage::hero().getPlayableTitans();
    return {titans.begin(), titans.end()};
}

TeamGatherTiles TeamGatherPopupMediator::createHeroList() {
    TeamGatherTiles tiles = createOwnedHeroList();
    // Pads to a full screen and a full last row. If a row held 4 tiles and a screen 12, 13 units
    // would get 3 empty tiles.
    while (tiles.size() < HEROES_ON_THE_SCREEN || tiles.size() % HEROES_IN_A_ROW != 0)
        tiles.push_back(createEmptyHeroValueObject());
    std::ranges::stable_sort(tiles, [this](auto& a, auto& b) { return sortTiles(*a, *b); });
    return tiles;
}

TeamGatherTiles TeamGatherPopupMediator::createOwnedHeroList() {
    TeamGatherTiles tiles;
    for (const UnitDescription* unit : getAllHeroes())
        if (Ref<TeamGatherTile> tile = createHeroValueObject(unit))
            tiles.push_back(std::move(tile));
    std::ranges::stable_sort(tiles, [this](auto& a, auto& b) { return sortTiles(*a, *b); });
    return tiles;
}

Ref<TeamGatherTile> TeamGatherPopupMediator::createHeroValueObject(const UnitDescription* unit) {
    UnitEntry* entry = UnitUtils::getPlayerUnitEntry(player, *unit);
    if (!entry)
        return nullptr;
    const Ref<TeamGatherTile> tile = createTile(UnitUtils::createEntryValueObject(*entry));
    if (BlockReason reason = isHeroUnavailable(*tile))
        tile->setUnavailable(std::move(reason));
    return tile;
}

Ref<TeamGatherTile> TeamGatherPopupMediator::createEmptyHeroValueObject() {
    return make<TeamGatherTile>(this);
}

Ref<TeamGatherTile> TeamGatherPopupMediator::createTile(Ref<UnitEntryValueObject> unit) {
    return make<TeamGatherTile>(this, std::move(unit));
}

bool TeamGatherPopupMediator::sortTiles(const TeamGatherTile& a, const TeamGatherTile& b) const {
    return sortKey(a) > sortKey(b);
}

// Takes the grid's own tiles, so a unit without a tile drops out. The selected flags are left
// alone; updateSelection or the caller sets them.
void TeamGatherPopupMediator::selectTeam(const UnitList& team) {
    TeamGatherTiles members = filtered(heroList->items(), [&](const Ref<TeamGatherTile>& tile) {
        return !tile->isEmpty() && contains(team, tile->desc());
    });
    std::ranges::stable_sort(members, TeamGatherTile::sortByBattleOrder);
    teamListDataProvider->setItems(std::move(members));
    // Before anything counts the team, so that one that is too long is not counted whole.
    adjustTeamLength();
    _currentTeamEmpty.setValue(isEmptyTeam());
    updateCurrentTeamState();
}

void TeamGatherPopupMediator::updateSelection() {
    for (const Ref<TeamGatherTile>& tile : heroList->items())
        tile->setSelected(contains(teamListDataProvider->items(), tile));
    if (isFullTeamSelected())
        Tutorial::events().triggerEvent_fullTeamSelected();
    else
        Tutorial::events().triggerEvent_hasTeamToSelect();
}

void TeamGatherPopupMediator::updateCurrentTeamState() {
    _canComplete.setValue(!_currentTeamEmpty.value());
    _currentTeamPower.setValue(getCurrentTeamPower());
}

int TeamGatherPopupMediator::getCurrentTeamPower() const {
    int power = 0;
    for (const Ref<TeamGatherTile>& slot : teamListDataProvider->items())
        if (!slot->isEmpty())
            power += slot->power();
    return power;
}

void TeamGatherPopupMediator::adjustTeamLength() {
    // Empty tiles stand at the front, so they go first when the strip is too long, and then the
    // foremost members.
    while (teamListDataProvider->length() > maxTeamLength())
        teamListDataProvider->removeItemAt(0);
    while (teamListDataProvider->length() < maxTeamLength())
        teamListDataProvider->addItemAt(createEmptyHeroValueObject(), 0);
}

TeamGatherByActivityPopupMediator::TeamGatherByActivityPopupMediator(const MechanicDescription* activity)
    : _activity(activity), _blockReason(TeamGatherHeroBlockReason::levelNeeded(activity->minHeroLevel)) {}

std::optional<std::string> TeamGatherByActivityPopupMediator::getWindowName() const {
    return "team_gather:" + _activity->type;
}

void TeamGatherByActivityPopupMediator::action_pick(TeamGatherTile& tile, double animationDuration) {
    if (tile.isEmpty())
        return;
    if (tile.level() < _activity->minHeroLevel)
        PopupList::instance().message(_blockReason.text);
    else
        TeamGatherPopupMediator::action_pick(tile, animationDuration);
}

void TeamGatherByActivityPopupMediator::action_complete() {
    stashClick("go");
    // Saved before the base announces completion, so that listeners who read the saved team get
    // the new one.
    player.heroes->teamData->saveTeam(descriptionList(), _activity);
    TeamGatherPopupMediator::action_complete();
}

UnitList TeamGatherByActivityPopupMediator::initialTeam() const {
    return filtered(getDefaultTeam(),
                    [this](const UnitDescription* unit) { return filterAvailableHeroes(unit); });
}

// A level equal to the limit is enough. An empty tile counts as unavailable.
BlockReason TeamGatherByActivityPopupMediator::isHeroUnavailable(const TeamGatherTile& tile) const {
    return !tile.isEmpty() && tile.level() >= _activity->minHeroLevel ? BlockReason() : _blockReason;
}

UnitList TeamGatherByActivityPopupMediator::getDefaultTeam() const {
    return player.heroes->teamData->getByActivity(_activity).value_or(UnitList());
}

bool TeamGatherByActivityPopupMediator::filterAvailableHeroes(const UnitDescription* unit) const {
    return player.heroes->getById(unit->id);
}

Ref<PopupBase> SingleTeamGatherWithEnemyPopupMediator::createPopup() {
    return make<ArenaAttackTeamGatherPopupWithEnemyTeam>(this);
}

// Edits the teams in place. A team that loses all its units stays as an empty one, so the other
// teams keep their indices.
void MultiTeamGatherPopupMediator::filterMultiTeamHeroesByTeamLevel(const Player& player,
                                                                    std::vector<UnitList>& teams,
                                                                    int minHeroLevel) {
    for (UnitList& team : teams)
        std::erase_if(team, [&](const UnitDescription* unit) {
            const PlayerHeroEntry* hero = player.heroes->getById(unit->id);
            return !hero || hero->levelNumber() < minHeroLevel;
        });
}

// The list must hold at least one team, or at throws. The base is built first and copies that team
// before _teams takes over the argument.
MultiTeamGatherPopupMediator::MultiTeamGatherPopupMediator(std::vector<UnitList> teams)
    : TeamGatherPopupMediator(teams.at(0)), _teams(std::move(teams)) {}

Ref<PopupBase> MultiTeamGatherPopupMediator::createPopup() {
    return make<MultiTeamGatherPopup>(this);
}

int MultiTeamGatherPopupMediator::selectedHeroesCount() const {
    size_t count = 0;
    for (const UnitList& team : _teams)
        count += team.size();
    return static_cast<int>(count);
}

int MultiTeamGatherPopupMediator::getTeamSize(int index) const {
    if (index == _selectedTeam.value())
        return heroesSelected();
    return index >= 0 && index < teamCount() ? static_cast<int>(_teams[index].size()) : 0;
}

void MultiTeamGatherPopupMediator::action_pick(TeamGatherTile& tile, double animationDuration) {
    if (!tile.isAvailable())
        return;
    const int edited = _selectedTeam.value();
    UnitList& team = _teams[edited];
    const bool joins = !contains(team, tile.desc());
    // Checked before any change, so that a unit refused by a full team keeps its place in its
    // former one.
    if (joins && team.size() >= MAX_TEAM_SIZE)
        return;

    // The unit leaves the edited team when it is tapped off, or another team when it moves here. A
    // unit in no team has -1 and skips the block.
    if (const int former = joins ? teamOf(tile.desc()) : edited; former >= 0) {
        removeFirst(_teams[former], tile.desc());
        tile.setSelected(false);
        signal_heroDeselected.dispatch(tile, ANIMATION_DURATION_DESELECT);
    }
    if (joins) {
        team.push_back(tile.desc());
        std::ranges::stable_sort(team, {}, &UnitDescription::battleOrder);
        dynamic_cast<MultiTeamGatherPopupHeroValueObject&>(tile).currentTeam = edited;
        tile.setSelected(true);
    }
    // The strip is rebuilt between the two signals: the deselect flight needed the old slot, and
    // the select flight needs the new one.
    selectTeam(team);
    signal_teamUpdate.dispatch();
    if (joins)
        signal_heroSelected.dispatch(tile, animationDuration);
}

// With three teams, completing on the first or second opens the next, and on the third it finishes
// if updateCurrentTeamState allows it.
void MultiTeamGatherPopupMediator::action_complete() {
    if (!isLastTeamSelected())
        action_selectTeam(_selectedTeam.value() + 1);
    else if (_canComplete.value())
        signal_teamGatherComplete.dispatch(*this);
}

void MultiTeamGatherPopupMediator::action_selectTeam(int index) {
    if (index < 0 || index >= std::min(teamCount(), MAX_TEAM_COUNT))
        return;
    selectTeam(_teams[index]);
    // The strip is filled before the index changes, so that listeners of the index find the new
    // team; the grid follows, because its marks depend on the edited team.
    _selectedTeam.setValue(index);
    updateHeroesList();
}

// The team numbers kept in the tiles are worked out again after the swap: exchanging 0 and 2 gives
// the units of team 0 the number 2. The strip is reloaded because the edited index may now hold
// another team. An index out of range throws.
void MultiTeamGatherPopupMediator::action_changeTeamIndices(int from, int to) {
    std::swap(_teams.at(from), _teams.at(to));
    for (const Ref<TeamGatherTile>& candidate : heroList->items())
        if (auto* tile = as<MultiTeamGatherPopupHeroValueObject>(candidate); tile && tile->selected())
            tile->currentTeam = teamOf(tile->desc());
    updateHeroesList();
    selectTeam(_teams[_selectedTeam.value()]);
    signal_teamUpdate.dispatch();
}

Ref<TeamGatherTile> MultiTeamGatherPopupMediator::createTile(Ref<UnitEntryValueObject> unit) {
    const auto tile = make<MultiTeamGatherPopupHeroValueObject>(this, std::move(unit));
    tile->currentTeam = teamOf(tile->desc());
    return tile;
}

// Marks the units of all teams, not just those in the strip.
void MultiTeamGatherPopupMediator::updateSelection() {
    for (const Ref<TeamGatherTile>& tile : heroList->items())
        tile->setSelected(teamOf(tile->desc()) >= 0);
}

// A team may stay empty if needsTeam does not ask for it; one required team without units blocks
// completion.
void MultiTeamGatherPopupMediator::updateCurrentTeamState() {
    bool complete = true;
    for (int index = 0; index < teamCount(); ++index)
        complete = complete && (!_teams[static_cast<size_t>(index)].empty() || !needsTeam(index));
    _canComplete.setValue(complete);
    _currentTeamPower.setValue(getCurrentTeamPower());
}

// Rewrites the slots in place and announces only those whose unit changed. Slots past the end of
// `team` are emptied, and _teams is not touched.
void MultiTeamGatherPopupMediator::updateSelectedTeam(const UnitList& team) {
    for (int index = 0; index < teamListDataProvider->length(); ++index) {
        TeamGatherTile& slot = *teamListDataProvider->getItemAt(index);
        const UnitDescription* unit = index < std::ssize(team) ? team[index] : nullptr;
        if (slot.desc() == unit)
            continue;
        slot.setHeroEntry(unit ? player.heroes->getById(unit->id) : nullptr);
        teamListDataProvider->updateItemAt(index);
    }
}

// Gives the lowest index when several teams hold the unit, and -1 when none does.
int MultiTeamGatherPopupMediator::teamOf(const UnitDescription* unit) const {
    for (int index = 0; index < teamCount(); ++index)
        if (contains(_teams[index], unit))
            return index;
    return -1;
}

} // namespace velmora
