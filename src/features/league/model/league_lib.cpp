/*
 * Reads the league part of the game library into descriptions and answers lookups on them.
 * ArenaLib::init parses one description per league and keeps it by id; neighbours are then found
 * by counting the id up or down. Ids, days and strategies are interned: equal aliases give the
 * same pointer, which is why the league code compares them by address. Lookups return null when
 * nothing is found, and what they return points into the stored descriptions.
 */
#include "features/league/model/league_lib.h"

#include "base/global.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "features/battles/model/battle_storages.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/data/item_description.h"
#include "game/data/mechanic_storage.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace velmora {

namespace {

/// One instance per key, for the life of the client.
template <class Value, class Key>
struct Interned {
    // Owns the instances. They are held by pointer, and nothing here removes one, so the addresses
    // handed out stay valid as the map grows.
    std::map<Key, std::unique_ptr<Value>> byAlias;
    // In the order of first request, which getAll passes on.
    std::vector<const Value*> ordered;

    // An unknown key is not refused: it gets a new instance. The result is therefore never null
    // and does not prove that the key exists in the game's data.
    const Value* get(const Key& key) {
        std::unique_ptr<Value>& instance = byAlias[key];
        if (!instance) {
            instance = std::make_unique<Value>(key);
            ordered.push_back(instance.get());
        }
        return instance.get();
    }
};

using LeagueIds = Interned<ArenaLeagueId, int>;
using LeagueDays = Interned<ArenaLeagueDay, std::string>;
using Strategies = Interned<ArenaLeagueFlagsStrategy, std::string>;

/// Every amount by the factor, whole amounts only.
Json scaled(const Json& reward, double factor) {
    // Goes down into nested objects and cuts fractions off: with a factor of 0.5, 15 becomes 7 and
    // a nested 3 becomes 1.
    Json result = Json::object();
    for (const JsonMember& entry : reward.members())
        result.set(entry.key, entry.value.isObject()
                                  ? scaled(entry.value, factor)
                                  : Json(toInt32(std::trunc(entry.value.asNumber() * factor))));
    return result;
}

std::optional<RewardData> rewardOf(const Json& raw) {
    // Keeps a missing reward apart from an empty one.
    return raw.hasValue() ? std::optional(RewardData(raw)) : std::nullopt;
}

} // namespace

const ArenaLeagueId* ArenaLeagueId::valueOf(int alias) {
    return global<LeagueIds>().get(alias);
}

const ArenaLeagueId* ArenaLeagueId::QUALIFICATION_ID() {
    return valueOf(1);
}

const ArenaLeagueDay* ArenaLeagueDay::valueOf(const std::string& alias) {
    return global<LeagueDays>().get(alias);
}

const ArenaLeagueDay* ArenaLeagueDay::TODAY() {
    return valueOf("today");
}

const ArenaLeagueDay* ArenaLeagueDay::YESTERDAY() {
    return valueOf("yesterday");
}

const ArenaLeagueFlagsStrategy* ArenaLeagueFlagsStrategy::FIGHTS_DOWN_UP() {
    return valueOf("fightsDownUp");
}

const ArenaLeagueFlagsStrategy* ArenaLeagueFlagsStrategy::FIGHTS_DOWN_PLACES_UP() {
    return valueOf("fightsDownPlacesUp");
}

const ArenaLeagueFlagsStrategy* ArenaLeagueFlagsStrategy::PLACES_DOWN_UP() {
    return valueOf("placesDownUp");
}

const ArenaLeagueFlagsStrategy* ArenaLeagueFlagsStrategy::PLACES_DOWN_PLACES_REWARDS() {
    return valueOf("placesDownPlacesRewards");
}

const ArenaLeagueFlagsStrategy* ArenaLeagueFlagsStrategy::valueOf(const std::string& alias) {
    Strategies& strategies = global<Strategies>();
    // The known four are registered before the first alias is served, so they hold the first four
    // positions whatever the data asks for. LeagueFlagSet tells known strategies from others by
    // those positions, so a strategy added here needs a change there too.
    if (strategies.ordered.empty())
        for (const char* known :
             {"fightsDownUp", "fightsDownPlacesUp", "placesDownUp", "placesDownPlacesRewards"})
            strategies.get(known);
    return strategies.get(alias);
}

std::vector<const ArenaLeagueFlagsStrategy*> ArenaLeagueFlagsStrategy::getAll() {
    // Called just to have the known strategies registered, even if no one has asked for one yet.
    valueOf("fightsDownUp");
    return global<Strategies>().ordered;
}

// Expects a fresh description: the place maps are not cleared, and the icon and strategy are
// written only if the data has them.
void ArenaLeagueDescription::parse(const Json& data, const Json& rule) {
    id = ArenaLeagueId::valueOf(data["id"].asInt());
    ident = data["ident"].asString();
    groupSize = data["groupSize"].asInt();
    groupCount = data["groupCount"].asInt();
    upPointsLimit = data["upPointsLimit"].asInt();
    downPointsLimit = data["downPointsLimit"].asInt();
    maxPointsInfo = data["maxPointsInfo"].asInt();
    upFightsLimit = data["upFightsLimit"].asInt();
    downFightsLimit = data["downFightsLimit"].asInt();
    autoBattle = data["autoBattle"].asBool();
    dailyReward = rewardOf(data["dailyReward"]);
    for (const JsonMember& entry : data["placeReward"].members()) {
        const int place = Json(entry.key).asInt();
        _placeReward.insert_or_assign(place, RewardData(entry.value));
        // The total is the place's own reward plus the daily one, so dailyReward has to be read
        // before this loop.
        RewardData total(entry.value);
        if (dailyReward)
            total.add(*dailyReward);
        _totalPlaceReward.insert_or_assign(place, std::move(total));
    }
    winReward = rewardOf(data["winReward"]);
    defReward = rewardOf(data["defReward"]);
    // Stays empty if the rule has no factor or the league has no win reward.
    looseReward = {};
    // A factor as it stands, 0.5 halves, applied to the raw reward, so that currencies are scaled as well.
    if (rule.has("failAttackRewardPercent") && winReward)
        looseReward = RewardData(scaled(data["winReward"], rule["failAttackRewardPercent"].asNumber()));
    if (const Json client = data["clientData"]; client.hasValue()) {
        if (client.has("icon"))
            icon = ImageData::data(client["icon"]);
        if (client.has("flagsStrategy"))
            flagsStrategy = ArenaLeagueFlagsStrategy::valueOf(client["flagsStrategy"].asString());
        flagColor = client["flagColor"].asUint();
    }
}

// Gives the place's own reward without the daily one. Null means that the place has none, and
// LeagueFlagSet then makes no flag for it.
const RewardData* ArenaLeagueDescription::getPlaceReward(int place) const {
    const auto found = _placeReward.find(place);
    return found == _placeReward.end() ? nullptr : &found->second;
}

const RewardData* ArenaLeagueDescription::getTotalPlaceReward(int place) const {
    const auto found = _totalPlaceReward.find(place);
    return found == _totalPlaceReward.end() ? nullptr : &found->second;
}

std::string ArenaLeagueDescription::nameKey() const {
    return "ARENA_LEAGUE_NAME_" + toUpper(ident);
}

const ArenaLeaguePlayableFilter& ArenaLeaguePlayableFilter::playableLeagueFilter() {
    // The local type gives the filter a global slot of its own. The filter leaves out the
    // qualification league.
    struct Holder {
        ArenaLeaguePlayableFilter filter{{ArenaLeagueId::QUALIFICATION_ID()}};
    };
    return global<Holder>().filter;
}

bool ArenaLeaguePlayableFilter::isCompatible(const ArenaLeagueDescription& league) const {
    // The search compares pointers, which works because ids are interned.
    return std::ranges::find(_excluded, league.id) == _excluded.end();
}

bool AvatarBorderExcludeFilter::isCompatible(const InventoryItem& item) {
    return item.item()->type != InventoryItemType::BORDER;
}

void ArenaLib::init(const Json& libData) {
    const Json rule = libData["rule"]["arenaLeague"];
    // Drops the earlier descriptions, so pointers from byId and flag sets built on them must not
    // be used after another init.
    _leagues.clear();
    _ordered.clear();
    for (const Json& data : libData["arena"]["league"].items()) {
        ArenaLeagueDescription league;
        league.parse(data, rule);
        // A repeated id overwrites the stored description and keeps its first position; without
        // this test it would be listed twice.
        const bool known = _leagues.contains(league.id);
        ArenaLeagueDescription& stored =
            _leagues.insert_or_assign(league.id, std::move(league)).first->second;
        if (!known)
            _ordered.push_back(&stored);
    }
    triesCount = rule["triesCount"].asInt();
    startTries = rule["startTries"].asInt();
    triesCost = ResourceListData(rule["triesCost"]);
    tutorialHeroId = rule["tutorialHero"].asInt();
    tutorialHeroSkinId = rule["tutorialSkin"].asInt();
    presentationCheckTutorChain = rule["presentationCheckTutorChain"].asString();
}

const ArenaLeagueDescription* ArenaLib::byId(const ArenaLeagueId* id) const {
    const auto found = _leagues.find(id);
    return found == _leagues.end() ? nullptr : &found->second;
}

const ArenaLeagueDescription* ArenaLib::getNextLeague(const ArenaLeagueId* id) const {
    // Neighbours depend on consecutive ids: after league 3 comes 4, and if the library has no 4
    // the result is null, as it is for a null id.
    return id ? byId(ArenaLeagueId::valueOf(id->alias + 1)) : nullptr;
}

const ArenaLeagueDescription* ArenaLib::getPrevLeague(const ArenaLeagueId* id) const {
    return id ? byId(ArenaLeagueId::valueOf(id->alias - 1)) : nullptr;
}

const MechanicDescription* ArenaLib::mechanic() const {
    return core().mechanics->getById(MechanicId::valueOf(MECHANIC_ID));
}

const battle::BattleConfig* ArenaLib::battleConfig() const {
    const MechanicDescription* description = mechanic();
    // Without the mechanic there is no name to look up, so callers must be ready for null.
    return description ? DataStorage::battleConfig().getByName(description->battleConfig) : nullptr;
}

} // namespace velmora
