#include "sandbox/ratings.h"
#include "base/collections.h"
#include "sandbox/adventure.h"
#include "sandbox/arena.h"
#include "sandbox/clans.h"
#include "sandbox/dungeon.h"
#include "sandbox/quiz.h"
#include "sandbox/raids.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

// "topGet" ranks the player among the sandbox's own rivals, forty players and eight clans whose values are
// fixed but for the raid's damage, which the clans deal through each week, the other players of their server
// and the clans that players have made. A player's values come from their own document: the power of their
// five strongest heroes or titans, their places in both arenas and what their defences there are worth,
// their clan's activity. The last place given for each kind is kept under "ratings", so that the next answer
// tells how far the player moved.

namespace velmora::sandbox {

namespace {

constexpr int RIVALS = 40;
constexpr int FIRST_RIVAL_ID = 940001;
constexpr size_t TOP_SIZE = 20;

struct SampleClan {
    int id;
    const char* title;
    int activity;
    int dungeon;
    /// How many fight in its raid.
    int members;
    /// Flag colours, pattern, symbol colour and symbol.
    int icon[5];
};

constexpr SampleClan SAMPLE_CLANS[] = {
    {950001, "The Lanterns", 48200, 3100, 29, {7, 1, 4, 3, 12}},
    {950002, "Night Owls", 41950, 4200, 27, {4, 0, 8, 6, 29}},
    {950003, "Iron Choir", 36400, 1800, 24, {0, 5, 2, 7, 17}},
    {950004, "Saltwind", 29900, 2600, 22, {3, 6, 12, 1, 38}},
    {950005, "Ember Guard", 24100, 900, 19, {1, 7, 6, 2, 44}},
    {950006, "The Quiet Few", 18800, 1500, 14, {5, 2, 15, 0, 3}},
    {950007, "Copper Crows", 12300, 700, 11, {6, 3, 10, 5, 23}},
    {950008, "Last Light", 6400, 300, 6, {2, 4, 0, 6, 47}},
};

struct Entry {
    std::string id;
    int points;
};

/// Higher first.
void rank(std::vector<Entry>& entries) {
    std::ranges::stable_sort(entries, [](const Entry& a, const Entry& b) { return a.points > b.points; });
}

Json ranked(const std::vector<Entry>& entries) {
    Json list = Json::array();
    for (const Entry& entry : entries)
        list.push(Json::object({{"objectId", entry.id}, {"points", entry.points}}));
    return list;
}

Json rivalRecord(const Call& call, int index) {
    return Json::object({{"id", toText(FIRST_RIVAL_ID + index)},
                         {"name", rivalNickname(call, LADDER_RIVALS + index)},
                         {"level", 30 + (RIVALS - index)},
                         {"avatarId", 1 + index % 8}});
}

/// The strongest five of a kind of unit.
int strongest(const Call& call, const Json& user, std::string_view units) {
    return static_cast<int>(strongestPower(call, user, units, TEAM_SIZE));
}

/// The rivals' values fall from the first to the last, around what a strong player has.
int rivalValue(std::string_view type, int index) {
    const int fromTop = RIVALS - index;
    // The adventure's companions are the first rivals, the strongest first.
    if (type == "adventure")
        return index < ADVENTURE_COMPANIONS ? adventureCompanionPoints(ADVENTURE_COMPANIONS - index) : 0;
    if (type == "power")
        return 9000 + 2400 * fromTop;
    if (type == "titanPower")
        return 6000 + 1500 * fromTop;
    if (type == "quiz")
        return 40 * fromTop;
    return 2 + fromTop / 3;
}

/// The New Year's gift boxes that the user sent, or received and opened.
int giftsCounted(Call& call, const Json& user, const std::string& side, bool openedOnly) {
    return static_cast<int>(
        std::ranges::count_if(call.documentsWhere("nyGift", side, user["id"].asString()),
                              [&](const Json& gift) { return !openedOnly || gift["opened"].asInt(); }));
}

/// What a kind of rating ranks: the rivals with the players of the server, the clans, an arena's ladder or
/// the league's table.
enum class Ranks { Players, Clans, Ladder, League };

struct Kind {
    std::string_view type;
    Ranks ranks;
};

/// Every kind that "topGet" answers.
constexpr Kind KINDS[] = {
    {"power", Ranks::Players},
    {"titanPower", Ranks::Players},
    {"dungeonFloor", Ranks::Players},
    {"adventure", Ranks::Players},
    {"quiz", Ranks::Players},
    {"nySend", Ranks::Players},
    {"nyOpen", Ranks::Players},
    {"clan", Ranks::Clans},
    {"clanDungeon", Ranks::Clans},
    {"nyTreeExp", Ranks::Clans},
    {"raidBossDamage", Ranks::Clans},
    {"arena", Ranks::Ladder},
    {"grand", Ranks::Ladder},
    {"arenaLeagueGods", Ranks::League},
    {"arenaLeagueChampions", Ranks::League},
    {"arenaLeagueWinningStreak", Ranks::League},
};

std::optional<Ranks> ranksOf(std::string_view type) {
    const auto found = std::ranges::find(KINDS, type, &Kind::type);
    return found != std::end(KINDS) ? std::optional(found->ranks) : std::nullopt;
}

bool isLeague(std::string_view type) {
    return ranksOf(type) == Ranks::League;
}

/// The member of a user's document that his value in a players' rating of that kind reads, if any.
std::string_view valueKey(std::string_view type) {
    return type == "power"          ? "heroes"
           : type == "titanPower"   ? "titans"
           : type == "adventure"    ? "adventure"
           : type == "quiz"         ? "quiz"
           : type == "dungeonFloor" ? "dungeon"
           : isLeague(type)         ? "league"
                                    : "";
}

/// What a players' rating of that kind ranks the user by: the player's own adventure is his run, the one
/// under way or the last, another's only a run of the same adventure under way beside it.
int userValue(Call& call, const Json& user, std::string_view type) {
    if (type == "adventure")
        return user["id"].asString() == call.userId() ? adventurePoints(call)
                                                      : adventurePointsBeside(call, user);
    if (isLeague(type))
        return leagueRatingValue(user, type);
    return type == "power"        ? strongest(call, user, "heroes")
           : type == "titanPower" ? strongest(call, user, "titans")
           : type == "quiz"       ? quizPoints(user)
           : type == "nySend"     ? giftsCounted(call, user, "from", false)
           : type == "nyOpen"     ? giftsCounted(call, user, "to", true)
                                  : dungeonBestFloor(user);
}

bool isPowerKind(std::string_view type) {
    return type == "power" || type == "titanPower";
}

/// The strongest power of each of these other players. It takes a walk through each of his units' stats, so
/// the database keeps it until his document is written: a server of many players would otherwise read all
/// their units and work it out for each of them on every call.
std::vector<int> keptPowers(Call& call, const std::vector<Json>& users, std::string_view type) {
    const std::string name(type);
    const std::string group(valueKey(type));
    std::map<std::string, int> powers;
    std::vector<std::string> unknown;
    for (const Json& user : users) {
        const std::string id = user["id"].asString();
        if (const std::optional<int64_t> kept = call.keptFigure("user", id, name))
            powers.emplace(id, static_cast<int>(*kept));
        else
            unknown.push_back(id);
    }
    const std::vector<Json> units = call.parts("user", unknown, {group});
    for (size_t index = 0; index < unknown.size(); ++index) {
        const int power = strongest(call, units[index], group);
        call.keepFigure("user", unknown[index], name, power);
        powers.emplace(unknown[index], power);
    }
    return mapped(users, [&](const Json& user) { return powers.at(user["id"].asString()); });
}

Json userTop(Call& call, const std::string& type) {
    std::vector<Entry> entries;
    Json users = Json::object();
    for (int index = 0; index < RIVALS; ++index) {
        entries.push_back({toText(FIRST_RIVAL_ID + index), rivalValue(type, index)});
        users.set(entries.back().id, rivalRecord(call, index));
    }
    // The others of the server stand after the rivals, and the player among them by the order in which they
    // registered: of those level with him the rivals and the older players stand above him.
    const std::vector<RankedPlayer> others = serverPlayersIn(call, type);
    for (const RankedPlayer& other : others) {
        entries.push_back({other.user["id"].asString(), other.points});
        users.set(entries.back().id, userSummary(other.user));
    }
    entries.insert(entries.begin() + RIVALS + olderCount(others),
                   {call.userId(), userValue(call, call.player, type)});
    users.set(call.userId(), userSummary(call.player));
    rank(entries);
    return Json::object({{"ranked", ranked(entries)}, {"users", users}});
}

/// The arenas rank by their own ladders, which the arena keeps; beside the place stands what the defence is
/// worth, as the arena shows its rivals. A ladder holds every player who has entered the arena, so that is
/// worked out only for the rows that the answer sends: the top's and the player's own.
Json arenaTop(Call& call, const std::string& type) {
    Json list = Json::array();
    Json users = Json::object();
    const std::vector<std::string> ladder = call.document("arena", "ladder")[type].asStrings();
    for (size_t index = 0; index < ladder.size(); ++index) {
        const std::string& id = ladder[index];
        if (index >= TOP_SIZE && id != call.userId()) {
            list.push(Json::object({{"objectId", id}, {"points", 0}}));
            continue;
        }
        const Json user = call.user(id);
        list.push(Json::object({{"objectId", id}, {"points", defencePower(call, user, type)}}));
        users.set(id, userSummary(user));
    }
    return Json::object({{"ranked", list}, {"users", users}});
}

int sampleClanValue(Call& call, const SampleClan& clan, std::string_view type) {
    if (type == "clanDungeon")
        return clan.dungeon;
    if (type == "nyTreeExp")
        return clan.activity / 16;
    if (type == "raidBossDamage")
        return standInRaidDamage(call, clan.id, clan.members);
    return clan.activity;
}

/// The value of each clan, in their order: the tree's, the raid's, or the members' activity summed at once.
std::vector<int> clanValues(Call& call, const std::vector<Json>& clans, std::string_view type) {
    if (type == "nyTreeExp")
        return mapped(clans, [](const Json& clan) { return clan["nyTree"]["exp"].asInt(); });
    if (type == "raidBossDamage")
        return mapped(clans, [&](const Json& clan) { return clanRaidDamage(call, clan); });
    return clansPeriodActivity(call, clans, type == "clanDungeon");
}

Json clanTop(Call& call, const std::string& type) {
    std::vector<Entry> entries;
    Json clans = Json::array();
    for (const SampleClan& clan : SAMPLE_CLANS) {
        entries.push_back({toText(clan.id), sampleClanValue(call, clan, type)});
        clans.push(Json::object({{"id", clan.id}, {"title", clan.title}, {"icon", sampleFlag(clan.icon)}}));
    }
    // Of each clan made on the server, only what its row and its value need.
    const char* figures = type == "nyTreeExp" ? "nyTree" : type == "raidBossDamage" ? "raid" : "members";
    const std::vector<Json> made = clansOfServer(call, {"title", "icon", figures});
    const std::vector<int> values = clanValues(call, made, type);
    for (size_t index = 0; index < made.size(); ++index) {
        const Json& clan = made[index];
        entries.push_back({clan["id"].asString(), values[index]});
        clans.push(
            Json::object({{"id", clan["id"]}, {"title", clan["title"]}, {"icon", clan["icon"].clone()}}));
    }
    rank(entries);
    return Json::object({{"ranked", ranked(entries)}, {"clans", clans}});
}

/// The records of the rows that the answer sends, out of those of every row ranked: the client reads no
/// other.
Json sentRecords(const Json& records, const std::vector<std::string>& ids) {
    if (records.isArray())
        return filtered(records.items(),
                        [&](const Json& clan) { return contains(ids, clan["id"].asString()); });
    Json sent = Json::object();
    for (const std::string& id : ids)
        if (records.has(id))
            sent.set(id, records[id].clone());
    return sent;
}

Json topGet(Call& call) {
    const std::string type = call.textArg("type");
    const std::optional<Ranks> ranks = ranksOf(type);
    require(ranks.has_value(), "NotAvailable", "the sandbox keeps no such rating");
    const bool clan = ranks == Ranks::Clans;
    Json ranking = clan                     ? clanTop(call, type)
                   : ranks == Ranks::Ladder ? arenaTop(call, type)
                   : ranks == Ranks::League ? leagueTop(call, type)
                                            : userTop(call, type);
    const std::string ownId = clan ? call.player["clanId"].asString() : call.userId();

    Json top = Json::array();
    std::vector<std::string> sentIds = {ownId};
    int place = 0;
    int points = 0;
    int index = 0;
    for (const Json& entry : ranking["ranked"].items()) {
        ++index;
        if (!ownId.empty() && entry["objectId"].asString() == ownId) {
            place = index;
            points = entry["points"].asInt();
        }
        if (static_cast<size_t>(index) <= TOP_SIZE) {
            top.push(entry.clone());
            sentIds.push_back(entry["objectId"].asString());
        }
    }
    // The adventure places a player once he has points, as its own best place does.
    if (type == "adventure" && points == 0)
        place = 0;
    Json last = call.player.objectAt("ratings");
    const int before = last[type].asInt();
    last.set(type, place);
    Json body = Json::object({{"top", top}, {"place", place}, {"points", points}});
    body.set("delta", before > 0 && place > 0 ? before - place : 0);
    body.set(clan ? "clans" : "users", sentRecords(ranking[clan ? "clans" : "users"], sentIds));
    return body;
}

} // namespace

std::vector<RankedPlayer> serverPlayersIn(Call& call, std::string_view type) {
    const bool powerKind = isPowerKind(type);
    std::vector<std::string> keys(USER_SUMMARY_KEYS.begin(), USER_SUMMARY_KEYS.end());
    keys.emplace_back(MOVED_TO);
    if (const std::string_view key = valueKey(type); !key.empty() && !powerKind)
        keys.emplace_back(key);
    std::vector<Json> others;
    // Of the others, those before the player registered before him.
    size_t registeredBefore = std::numeric_limits<size_t>::max();
    // Only players have an account: the rivals, the companions and the clans' characters have none. One who
    // moved to another server plays there now.
    for (Json& user : call.parts("user", call.idsWith("user", "accountId"), keys)) {
        if (user["id"].asString() == call.userId())
            registeredBefore = others.size();
        else if (user["serverId"] == call.player["serverId"] && !user.has(MOVED_TO))
            others.push_back(std::move(user));
    }
    const std::vector<int> points =
        powerKind ? keptPowers(call, others, type)
                  : mapped(others, [&](const Json& user) { return userValue(call, user, type); });
    std::vector<RankedPlayer> players;
    for (size_t index = 0; index < others.size(); ++index)
        if (points[index] > 0)
            players.push_back({std::move(others[index]), points[index], index < registeredBefore});
    return players;
}

std::ptrdiff_t olderCount(const std::vector<RankedPlayer>& players) {
    return std::ranges::count_if(players, &RankedPlayer::older);
}

void registerRatings(Registry& registry) {
    registry.on("topGet", topGet);
}

} // namespace velmora::sandbox
