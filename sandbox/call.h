#pragma once

#include "base/json.h"
#include "base/strings.h"

#include <any>
#include <array>
#include <map>
#include <optional>
#include <typeindex>

namespace velmora::sandbox {

struct Batch;
class Content;

/// Fails the whole request, and with it every change that its calls have made.
struct CallError : std::runtime_error {
    CallError(std::string name, const std::string& description, Json resource = {})
        : std::runtime_error(description), name(std::move(name)), resource(std::move(resource)) {}
    std::string name;
    /// For "TooMuch", the resource object of what would have passed the largest amount, so that the client
    /// can name it.
    Json resource;
};

/// Refuses the call unless the condition holds: `require(level < cap, "MaxLevel", "hero is at the cap")`.
void require(bool condition, std::string_view errorName, std::string_view description = {});

/// The response that shows the player a message and leaves their model alone. It undoes nothing.
Json softError(std::string_view name, std::string_view message);

/// A `softError` raised by a check that handlers share, such as the player's clan and role: the registry
/// answers the call with it. Like the answer itself it undoes nothing, so such a check comes before any
/// change.
struct SoftRefusal : std::runtime_error {
    SoftRefusal(std::string name, const std::string& message)
        : std::runtime_error(message), name(std::move(name)) {}
    std::string name;
};

/// Answers the call with a soft error unless the condition holds, for what the player may rightly meet when a
/// clanmate's change crosses his click.
void requireOrTell(bool condition, std::string_view errorName, std::string_view message);

// Spans of `Call::now`, in seconds.
constexpr int64_t HOUR = 3600;
constexpr int64_t DAY = 24 * HOUR;
constexpr int64_t WEEK = 7 * DAY;

/// 0 for a Monday, of a day counted from 1 January 1970, which was a Thursday.
constexpr int64_t daysSinceMonday(int64_t day) {
    return (day + 3) % 7;
}

/// One call as its handler sees it. Whatever it changes in a document is saved if the whole request succeeds.
class Call {
public:
    Call(Batch& batch, std::string name, Json args);

    const std::string name;
    const Json args;
    /// Seconds since the Unix epoch.
    const int64_t now;
    /// The user's document. Its top level holds the members of the user object ("id", "name", "level",
    /// "gold" and the rest); each feature keeps its own state under a key of its own.
    Json player;
    /// What the handler answered, for the `afterCall` hooks.
    Json response;
    /// Everything that `grant` gave the player in this call, as one reward, for the quests that count what is
    /// collected.
    Json granted = Json::object();
    /// In the day's turn, how many of the user's game days have ended since his last call: more than one for
    /// a user who was away.
    int daysEnded = 0;

    // Each refuses the call when the argument is missing or malformed.
    Json arg(std::string_view key) const;
    int intArg(std::string_view key) const;
    std::string textArg(std::string_view key) const { return arg(key).asString(); }
    /// A flag: true or false, which no other value is, though it may read as one. `flagArg` refuses one left
    /// out, `optionalFlagArg` reads it as false.
    bool flagArg(std::string_view key) const;
    bool optionalFlagArg(std::string_view key) const;
    /// The "timeZone" argument: whole hours east of UTC that some place on Earth keeps.
    int timeZoneArg() const;

    /// The static data. It is shared, so `clone` whatever goes into a document.
    const Json& lib() const;
    const Content& content() const;
    Json rule(std::string_view ruleName) const { return lib()["rule"][ruleName]; }
    /// A record of a section of the static data, such as `describe("hero", 3)`; refuses an unknown id.
    Json describe(std::string_view section, int id) const;

    std::string userId() const { return player["id"].asString(); }
    // The user's game day runs from their own midnight, by their "timeZone" in hours east of UTC, as the
    // client's clock counts it; whatever the sandbox dates by the day follows it.

    /// The user's wall-clock time at that moment, in seconds since midnight of 1 January 1970 where they are.
    int64_t localTime(int64_t time) const;
    /// When the user's game day that holds the moment began.
    int64_t gameDayStart(int64_t time) const;
    /// When the user's game week that holds the moment began: the start of their Monday.
    int64_t gameWeekStart(int64_t time) const;
    /// When the user's next date begins where he is.
    int64_t nextMidnight() const { return gameDayStart(now) + DAY; }
    /// When the user's day turns ("nextDayTs"): at his next midnight, or, after a move west back across
    /// midnight into a date before the one that he last took, where the date after that one begins.
    int64_t nextDayTs() const { return player["dayEnd"].asInt64(); }
    /// Uniform from `min` to `max`, both included.
    int random(int min, int max);
    /// One of `size` places, each as likely; `size` is above 0.
    size_t randomIndex(size_t size) { return static_cast<size_t>(random(0, static_cast<int>(size) - 1)); }
    /// One of the pool's elements, each as likely, taken out of it: a draw without repeats. The pool is not
    /// empty.
    template <typename T>
    T takeRandom(std::vector<T>& pool) {
        const auto at = pool.begin() + static_cast<std::ptrdiff_t>(randomIndex(pool.size()));
        T taken = std::move(*at);
        pool.erase(at);
        return taken;
    }

    /// A document that users share, such as `document("clan", "7")`; empty if new, and deleted when emptied.
    /// Other users are the documents of kind "user".
    Json document(const std::string& kind, const std::string& id);
    /// A user's document: the caller's own `player`, or another's.
    Json user(const std::string& id) { return id == userId() ? player : document("user", id); }
    /// The documents of a kind, oldest first.
    std::vector<Json> documents(const std::string& kind);
    /// The ids of a kind's documents, in the order of `documents`, none of them read.
    std::vector<std::string> ids(const std::string& kind);
    /// The documents of a kind whose member `key` holds the text `value`, oldest first; the database leaves
    /// the others unread.
    std::vector<Json> documentsWhere(const std::string& kind, const std::string& key,
                                     const std::string& value);
    /// The ids of a kind's documents that have, or lack, a member at `path` ("arena.pastPending"), in the
    /// order of `ids`, none of them read: for what only a few documents need, as an upgrade of older ones.
    std::vector<std::string> idsWith(const std::string& kind, const std::string& path);
    std::vector<std::string> idsWithout(const std::string& kind, const std::string& path);
    /// Only the members `keys` of each of these documents, in the order of `ids`; the database leaves the
    /// rest of them unread.
    std::vector<Json> parts(const std::string& kind, const std::vector<std::string>& ids,
                            const std::vector<std::string>& keys);
    /// A figure worked out of a stored document and the static data alone, kept until the document is
    /// written (see `Transaction::keptFigure`).
    std::optional<int64_t> keptFigure(const std::string& kind, const std::string& id,
                                      const std::string& name);
    void keepFigure(const std::string& kind, const std::string& id, const std::string& name, int64_t value);
    /// Deletes a document. Handles to it keep what they held, so that a copy filed elsewhere stays whole.
    void drop(const std::string& kind, const std::string& id);
    /// The next number of a named sequence, from 1.
    int nextId(const std::string& sequence);

    /// The members that go out beside "response", such as "quests".
    Json& extras() { return _extras; }
    /// Sends a push message once the request has succeeded.
    void push(std::string type, Json body) { pushTo(userId(), std::move(type), std::move(body)); }
    void pushTo(std::string user, std::string type, Json body);
    /// The same push to each of these users, as to a whole server.
    void pushToAll(const std::vector<std::string>& users, const std::string& type, const Json& body);

    Batch& batch() const { return _batch; }

    /// What a feature keeps for the rest of the call, one of each type, made at first use: such as what it
    /// works out of the player's document that many ask again. The feature tells whether it still holds.
    template <class Memo>
    Memo& memo() const {
        std::any& kept = _memos[std::type_index(typeid(Memo))];
        if (!kept.has_value())
            kept.emplace<Memo>();
        return std::any_cast<Memo&>(kept);
    }

private:
    Batch& _batch;
    Json _extras = Json::object();
    mutable std::map<std::type_index, std::any> _memos;
};

/// The members of a user's document that other players may see.
inline constexpr std::array<const char*, 14> USER_SUMMARY_KEYS = {
    "id",       "name",    "serverId", "accountId", "lastLoginTime", "level",     "experience",
    "avatarId", "frameId", "borderId", "clanId",    "clanRole",      "clanTitle", "clanIcon"};
/// What other players may see of a user's document.
Json userSummary(const Json& user);

} // namespace velmora::sandbox
