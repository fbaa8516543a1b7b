/*
 * Defines the kinds of rating and keeps one cached top list per kind, fetched from the server on
 * demand. getRating() returns the cached model at once and sends a request if the kind's next
 * fetch is due; the answer is parsed into rows and the own row, and update() then tells the
 * listeners. Changes to the player or his clan do not fetch: they make stored fetch times stale,
 * so that the next getRating() asks again. A new user empties the models and subscribes to the
 * signals that do this.
 */
#include "features/ratings/model/ratings.h"

#include "base/scheduler.h"
#include "base/strings.h"
#include "features/arena/model/player_arena_data.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"

namespace velmora {

namespace {

// A function's static, built at first use, so it is there when the constants below register
// themselves. The transparent comparison lets valueOf() search by string_view.
std::map<std::string, const RatingType*, std::less<>>& kinds() {
    static std::map<std::string, const RatingType*, std::less<>> byAlias;
    return byAlias;
}

const RatingType* kind(std::string alias, RatingObject object, std::vector<const RatingType*> subtypes = {}) {
    // Held by pointer, so that the addresses given out stay valid when the vector grows.
    static std::vector<std::unique_ptr<RatingType>> all;
    all.push_back(std::make_unique<RatingType>(alias, object, std::move(subtypes)));
    kinds()[alias] = all.back().get();
    return all.back().get();
}

using O = RatingObject;

Ref<RatingValueObject> row(const RatingType* type, int place, int value) {
    auto entry = make<RatingValueObject>();
    entry->type = type;
    entry->place = place;
    entry->ratingValue = value;
    return entry;
}

void parseUsers(RatingModel& model, const Json& body, RatingRows& rows, Ref<RatingValueObject>& self) {
    const Player& player = GameModel::player();
    Json own;
    int index = 0;
    for (const Json& entry : body["top"].items()) {
        // The place follows from the order of `top`, starting at 1, not from a field of the entry.
        Ref<RatingValueObject> line = row(model.type, ++index, entry["points"].asInt());
        const Json user = body["users"][entry["objectId"].asString()];
        if (user.isObject())
            line->user = make<UserInfo>(user);
        if (entry["objectId"].asString() == player.id())
            own = entry;
        rows.push_back(std::move(line));
    }
    // The own row comes from the answer's own `place` and `points`; if the answer has no `place`
    // and the player is in `top`, it comes from his entry there.
    const Json& source = !body.has("place") && own.hasValue() ? own : body;
    self = row(model.type, source["place"].asInt(), source["points"].asInt());
    self->user = player.getUserInfo();
}

void parseClans(RatingModel& model, const Json& body, RatingRows& rows, Ref<RatingValueObject>& self) {
    std::map<std::string, Ref<ClanUserInfoValueObject>> clans;
    for (const Json& record : body["clans"].items()) {
        auto clan = make<ClanUserInfoValueObject>();
        clan->setup(record);
        // Keyed by the id as text, since `objectId` in `top` is looked up as a string.
        clans[toText(clan->id())] = clan;
    }
    int index = 0;
    for (const Json& entry : body["top"].items()) {
        Ref<RatingValueObject> line = row(model.type, ++index, entry["points"].asInt());
        if (const auto found = clans.find(entry["objectId"].asString()); found != clans.end())
            line->clan = found->second;
        rows.push_back(std::move(line));
    }
    // There is no look into `top` here: the own clan's place and points are read from the answer
    // itself. The clan is null for a player without one.
    self = row(model.type, body["place"].asInt(), body["points"].asInt());
    self->clan = GameModel::player().clan->clan();
}

} // namespace

RatingType::RatingType(std::string alias, RatingObject object, std::vector<const RatingType*> subtypes)
    : alias(std::move(alias)), object(object), subtypes(std::move(subtypes)) {}

const RatingType* const RatingType::POWER = kind("power", O::USER);
const RatingType* const RatingType::ARENA = kind("arena", O::USER);
const RatingType* const RatingType::GRAND = kind("grand", O::USER);
const RatingType* const RatingType::CLAN = kind("clan", O::CLAN);
const RatingType* const RatingType::TITAN_POWER = kind("titanPower", O::USER);
const RatingType* const RatingType::CLAN_DUNGEON = kind("clanDungeon", O::CLAN);
const RatingType* const RatingType::DUNGEON_FLOOR = kind("dungeonFloor", O::USER);
const RatingType* const RatingType::ADVENTURE = kind("adventure", O::USER);
const RatingType* const RatingType::QUIZ = kind("quiz", O::USER);
const RatingType* const RatingType::ARENA_LEAGUE_CHAMPIONS = kind("arenaLeagueChampions", O::USER);
const RatingType* const RatingType::ARENA_LEAGUE_GODS = kind("arenaLeagueGods", O::USER);
const RatingType* const RatingType::ARENA_LEAGUE_WINNING_STREAK = kind("arenaLeagueWinningStreak", O::USER);
const RatingType* const RatingType::NY_SEND = kind("nySend", O::USER);
const RatingType* const RatingType::NY_OPEN = kind("nyOpen", O::USER);
const RatingType* const RatingType::NY_TREE_EXP = kind("nyTreeExp", O::CLAN);
const RatingType* const RatingType::RAID_BOSS_DAMAGE = kind("raidBossDamage", O::CLAN);
// Has to stay below its three subtypes: these constants are set from top to bottom, and a list
// built earlier would copy null pointers.
const RatingType* const RatingType::ARENA_LEAGUE = kind(
    "arenaLeague", O::CONTAINER, {ARENA_LEAGUE_WINNING_STREAK, ARENA_LEAGUE_GODS, ARENA_LEAGUE_CHAMPIONS});

const RatingType* RatingType::valueOf(std::string_view alias) {
    const auto found = kinds().find(alias);
    return found != kinds().end() ? found->second : nullptr;
}

// Unknown aliases are left out, so the result may be shorter: "arena", "x", "power" gives ARENA
// and POWER, in that order.
std::vector<const RatingType*> RatingType::valuesOf(const std::vector<std::string>& aliases) {
    std::vector<const RatingType*> found;
    for (const std::string& alias : aliases)
        if (const RatingType* kind = valueOf(alias))
            found.push_back(kind);
    return found;
}

void RatingModel::update(RatingRows list, Ref<RatingValueObject> self, int placeDelta) {
    _list = std::move(list);
    _self = std::move(self);
    _delta = placeDelta;
    // At place 0 the provider, if one is set, replaces the answer's points with its own value.
    // This needs a `_self`, which parse() supplies for clans and users alike.
    if (_selfProvider && _self->place == 0)
        _self->ratingValue = _selfProvider();
    // Listeners are told first, then those who wait for readiness; both find the new rows.
    updateSignal.dispatch(*this);
    _ready.setReady();
}

void RatingModel::reset() {
    _list.clear();
    _self = nullptr;
    _delta = 0;
    // A fresh Expectant makes the model unready again until the next update().
    _ready = Expectant();
}

RatingsManager::RatingsManager() {
    SessionDataItem::registerItem(this);
}

void RatingsManager::init(const Json&) {
    core().commandManager->addNonBlockingRequest(RATING_TOP_GET);
}

void RatingsManager::onUser(const UserId&) {
    // Emptied and not removed, so that references handed out by getRating() stay valid.
    for (const auto& [type, model] : _models)
        model->reset();
    _nextFetch.clear();
    Player& player = GameModel::player();
    player.heroes->signal_heroesPowerChange.add(this, &RatingsManager::markPowerRating);
    player.arena->onPlaceUpdate.add(this, &RatingsManager::markArenaRating);
    player.grand->onPlaceUpdate.add(this, &RatingsManager::markGrandRating);
    player.clan->signal_clanUpdate.add(this, &RatingsManager::clanUpdated);
    // signal_clanUpdate tells of changes, so the clan already there has to be followed now.
    followClan();
    // The own rows name the player and his clan.
    for (const Signal<>* signal : player.looksSignals())
        signal->add(this, &RatingsManager::markAllRatings);
}

void RatingsManager::clanUpdated() {
    markClanRatings();
    followClan();
}

/// The clan's ratings go stale with its points too; a new clan brings its own signals.
void RatingsManager::followClan() {
    if (ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan()) {
        clan->signal_activityPointsUpdated.add(this, &RatingsManager::markClanRatings);
        // The points of a dungeon battle or of the summoning circle arrive with their answers, and only the
        // property says so.
        clan->dungeonActivityPoints.signal_update.add(this, &RatingsManager::clanDungeonPointsUpdated);
        // A fetch of the clan's activity that finds new figures says so only here.
        clan->activityUpdateManager.invalidDataSignal.add(this, &RatingsManager::markClanRatings);
        for (Signal<>* signal : {&clan->signal_titleUpdated, &clan->signal_iconUpdated})
            signal->add(this, &RatingsManager::markAllRatings);
    }
}

void RatingsManager::markClanRatings() {
    setRatingInvalid(RatingType::CLAN);
    setRatingInvalid(RatingType::CLAN_DUNGEON);
}

// The rows stay as they are; a kind without an entry reads as 0 in getRating() and is due at once.
void RatingsManager::markAllRatings() {
    _nextFetch.clear();
}

RatingModel& RatingsManager::getOrCreate(const RatingType* type) {
    Ref<RatingModel>& model = _models[type];
    if (!model)
        model = make<RatingModel>(type);
    return *model;
}

RatingModel& RatingsManager::getRating(const RatingType* type) {
    RatingModel& model = getOrCreate(type);
    const int64_t now = Scheduler::instance().now();
    // A container is not fetched itself; it groups other kinds, which have models of their own.
    if (type->object != RatingObject::CONTAINER && now >= _nextFetch[type]) {
        // Set before the request goes out, so that calls made while the answer is on its way do
        // not send another. A call at 1000 holds back fetches until 1000 + UPDATE_DELAY, unless
        // the entry is cleared before.
        _nextFetch[type] = now + UPDATE_DELAY;
        ratingGet(model);
    }
    return model;
}

void RatingsManager::ratingGet(RatingModel& model) {
    Json params = Json::object({{"type", model.type->alias}});
    // When the provider has no id to give, nothing is requested and the model keeps what it has.
    if (const auto& extraId = model.extraIdProvider()) {
        const std::optional<int> id = extraId();
        if (!id)
            return;
        params.set("extraId", *id);
    }
    // Keeps the model alive until the answer arrives, as the reference alone would not.
    const Ref<RatingModel> kept(&model);
    core().commandManager->request(RATING_TOP_GET, params)->onComplete(this, [kept](RPCCommandBase& command) {
        parse(*kept, command.body());
    });
}

void RatingsManager::parse(RatingModel& model, const Json& body) {
    RatingRows rows;
    Ref<RatingValueObject> self;
    if (model.type->object == RatingObject::CLAN)
        parseClans(model, body, rows, self);
    else
        parseUsers(model, body, rows, self);
    model.update(std::move(rows), std::move(self), body["delta"].asInt());
}

} // namespace velmora
