/*
 * Keeps the player's standing in both arenas and reads the enemies on offer. Server records enter
 * through init and update, place pushes through onAsyncPlaceChanged, and a signal is dispatched
 * after the values it announces are stored. PlayerGrandData replaces the base update with its own
 * keys and adds coins, which are not ticked but computed from the last count whenever asked.
 */
#include "features/arena/model/player_arena_data.h"

#include "base/game_timer.h"
#include "base/numbers.h"
#include "features/arena/model/arena_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/profile_storages.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

constexpr int MADE_UP_AVATARS = 6;
constexpr double SECONDS_IN_HOUR = 3600;

// A null hero or mechanic counts as not reaching the level, so callers can pass a lookup result
// unchecked.
bool reachesLevel(const PlayerHeroEntry* hero, const MechanicDescription* mechanic) {
    return hero && mechanic && hero->levelNumber() >= mechanic->minHeroLevel;
}

} // namespace

PlayerArenaEnemy::PlayerArenaEnemy(const Json& record) {
    if (record.has("userId"))
        setId(record["userId"]);
    _place = record["place"].asInt();
    // The first element decides: a list of lists is several teams, a plain list of units is one.
    // An inner list that gives no units still takes its index, as an empty team.
    const Json heroes = record["heroes"];
    if (heroes[0].isArray())
        for (const Json& team : heroes.items())
            _teams.push_back(UnitUtils::createUnitEntryVectorFromRawData(team));
    else if (heroes.hasValue())
        _teams.push_back(UnitUtils::createUnitEntryVectorFromRawData(heroes));
    _power = record["power"].asInt();
    // The made-up user draws on the id and the first team, so both must be read before this.
    if (record.has("user"))
        parse(record["user"]);
    else
        makeUpUser();
    if (avatarId() == 0)
        setAvatarId(1);
}

void PlayerArenaEnemy::makeUpUser() {
    const double number = Json(id()).asNumber();
    const int wrapped = std::isnan(number) ? 0 : toInt32(number);
    // The absolute value of the lowest int does not fit in an int, so the highest stands in for
    // it. The seed is then never negative, and the avatar stays between 1 and 6: id 17 gives 1 +
    // 17 % 6 = 6.
    const int seed =
        wrapped == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(wrapped);
    setNickname(DataStorage::nickname().getNicknameBySeed(seed));
    setAvatarId(1 + seed % MADE_UP_AVATARS);
    for (const Ref<UnitEntryValueObject>& unit : getTeam(0))
        setLevel(std::max(level(), unit->level()));
}

std::vector<Ref<PlayerArenaEnemy>> PlayerArenaEnemy::parseRawEnemies(const Json& list) {
    std::vector<Ref<PlayerArenaEnemy>> enemies;
    for (const Json& record : list.items())
        enemies.push_back(make<PlayerArenaEnemy>(record));
    return enemies;
}

const EnemyTeam& PlayerArenaEnemy::getTeam(int teamIndex) const {
    static const EnemyTeam hidden;
    return teamIndex >= 0 && teamIndex < teamCount() ? _teams[teamIndex] : hidden;
}

int PlayerArenaEnemy::visibleTeams() const {
    int visible = 0;
    // Ends at the latest one past the last team, where getTeam gives the empty one. Teams of 5, 0
    // and 5 units give 1, since the count stops at the first gap.
    while (!getTeam(visible).empty())
        ++visible;
    return visible;
}

void PlayerArenaData::init(const Json& data) {
    _teams.clear();
    // The call is virtual, so the grand arena reads its own keys here.
    update(data);
    core().commandManager->messageClient().subscribe(MessageList::ARENA_PLACE_CHANGED,
                                                     {this, &PlayerArenaData::onAsyncPlaceChanged});
}

void PlayerArenaData::update(const Json& data) {
    _place = data["arenaPlace"].asInt();
    _bestPlace = data["arenaBest"].asInt();
    onPlaceUpdate.dispatch();
    _teams.resize(_teamsCount);
    _teams[0] = readTeam(data["arenaHeroes"]);
    onDefendersUpdate.dispatch();
}

const ArenaDescription& PlayerArenaData::description() const {
    return DataStorage::arena().arena;
}

UnitList PlayerArenaData::readTeam(const Json& units) {
    UnitList team;
    for (const Json& unit : units.items())
        if (const HeroDescription* hero = DataStorage::hero().findHero(unit["id"].asInt()))
            team.push_back(hero);
    return team;
}

void PlayerArenaData::setPlace(int newPlace) {
    _place = newPlace;
    onPlaceUpdate.dispatch();
}

void PlayerArenaData::setEnemies(ArenaEnemies enemies) {
    _enemies = std::move(enemies);
    onEnemiesUpdate.dispatch();
}

UnitList PlayerArenaData::getValidDefenders(const Player& player) const {
    UnitList valid;
    if (_teams.empty())
        return valid;
    for (auto unit = _teams[0].rbegin(); unit != _teams[0].rend(); ++unit)
        if (reachesLevel(player.heroes->getById((*unit)->id), MechanicStorage::ARENA))
            valid.push_back(*unit);
    return valid;
}

bool PlayerArenaData::filter_availableForArena(const PlayerHeroEntry* hero) {
    return reachesLevel(hero, MechanicStorage::ARENA);
}

bool PlayerArenaData::filter_availableForGrand(const PlayerHeroEntry* hero) {
    return reachesLevel(hero, MechanicStorage::GRAND);
}

bool PlayerArenaData::hasHeroesToParticipateInArena(const Player& player) {
    return std::ranges::any_of(player.heroes->getList(), [](const Ref<PlayerHeroEntry>& hero) {
        return filter_availableForArena(hero.get());
    });
}

bool PlayerArenaData::hasHeroesToParticipateInGrand(const Player& player) {
    return std::ranges::any_of(player.heroes->getList(), [](const Ref<PlayerHeroEntry>& hero) {
        return filter_availableForGrand(hero.get());
    });
}

void PlayerArenaData::onAsyncPlaceChanged(const SocketClientEvent& event) {
    const Json body = event.body();
    // Both arenas subscribe to the same message, so the handler drops pushes for other users,
    // those without a place, and those whose type is not its own.
    if (!body.hasValue() || body["pushUserId"].asString() != _player.id())
        return;
    const int place = body["place"].asInt();
    if (place != 0 && body["type"].asString() == pushType())
        setPlace(place);
}

void PlayerGrandData::update(const Json& data) {
    _place = data["grandPlace"].asInt();
    _bestPlace = data["grandBest"].asInt();
    // Cleared first, so a record that lacks the amount or its time leaves the coins unknown, and
    // coinsAt then gives 0.
    _coins.reset();
    if (data["grandCoin"].hasValue() && data["grandCoinTime"].hasValue()) {
        _coins = data["grandCoin"].asNumber();
        _lastUpdateTime = data["grandCoinTime"].asNumber();
    }
    onPlaceUpdate.dispatch();
    onCoinsUpdate.dispatch();
    // Starts from three empty teams. A list of the wrong length, or with an entry that is neither
    // array nor object, is refused as a whole and leaves them empty.
    _teams.assign(TEAMS_COUNT, {});
    const Json teams = data["grandHeroes"];
    if (teams.size() != TEAMS_COUNT || std::ranges::any_of(teams.items(), [](const Json& team) {
            return !team.isArray() && !team.isObject();
        }))
        return;
    for (int team = 0; team < TEAMS_COUNT; ++team)
        _teams[team] = readTeam(teams[team]);
    onDefendersUpdate.dispatch();
}

const ArenaDescription& PlayerGrandData::description() const {
    return DataStorage::arena().grand;
}

int PlayerGrandData::currentCoins() const {
    return coinsAt(static_cast<double>(serverNow()));
}

int PlayerGrandData::coinsAt(double moment) const {
    if (!_coins)
        return 0;
    // Growth is linear from the last count and the fraction is cut off: 100 coins at 30 an hour
    // give 115 after 1800 seconds, and still 115 after 1900.
    return toInt32(std::trunc(*_coins + (moment - _lastUpdateTime) * coinsByHour() / SECONDS_IN_HOUR));
}

int PlayerGrandData::coinsByHour() const {
    // A place that no reward row holds gets the empty row, so nothing accrues there.
    return DataStorage::arena().getRewardByPlace(_place).grandHourlyReward;
}

void PlayerGrandData::updateCoins(double newCount, int64_t newTime) {
    // Amount and time change together, because coinsAt adds the earnings since that time to that
    // amount.
    _coins = newCount;
    _lastUpdateTime = static_cast<double>(newTime);
    onCoinsUpdate.dispatch();
}

} // namespace velmora
