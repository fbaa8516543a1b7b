/*
 * Gives a handler its view of one call: checked arguments, the player's clock, the static data,
 * the documents and the pushes. Nearly all of it reaches through the batch, whose user, documents
 * and random sequence are shared by the calls made with it. A failed check throws, which ends the
 * handler at that point. Pushes are only gathered in the batch here, not sent.
 */
#include "sandbox/call.h"

#include "base/collections.h"
#include "base/scheduler.h"
#include "sandbox/random_sequence.h"
#include "sandbox/server.h"

namespace velmora::sandbox {

void require(bool condition, std::string_view errorName, std::string_view description) {
    if (!condition)
        throw CallError(std::string(errorName), std::string(description.empty() ? errorName : description));
}

Json softError(std::string_view name, std::string_view message) {
    return Json::object({{"softError", Json::object({{"name", name}, {"message", message}})}});
}

void requireOrTell(bool condition, std::string_view errorName, std::string_view message) {
    if (!condition)
        throw SoftRefusal(std::string(errorName), std::string(message));
}

// The values are cloned, so a summary put into an answer or another document does not change with
// the user.
Json userSummary(const Json& user) {
    Json summary = Json::object();
    for (const char* key : USER_SUMMARY_KEYS)
        summary.set(key, user[key].clone());
    return summary;
}

// The clock is read once, in whole seconds, so all that a call works out from `now` agrees even if
// the second turns meanwhile.
Call::Call(Batch& batch, std::string name, Json args)
    : name(std::move(name)),
      args(std::move(args)),
      now(Scheduler::instance().unixTimeMs() / 1000),
      player(batch.user),
      _batch(batch) {}

Json Call::arg(std::string_view key) const {
    require(args[key].hasValue(), "InvalidArgument", concat(name, " needs \"", key, "\""));
    return args[key];
}

// A number with a fraction is refused rather than cut: 3 passes, 2.5 does not.
int Call::intArg(std::string_view key) const {
    const Json value = arg(key);
    require(value.asNumber() == value.asInt(), "InvalidArgument",
            concat("\"", key, "\" of ", name, " is not a whole number"));
    return value.asInt();
}

// The first line is there for its refusal of a missing argument, which `optionalFlagArg` would
// take as false.
bool Call::flagArg(std::string_view key) const {
    arg(key);
    return optionalFlagArg(key);
}

// Only a real boolean will do; a 1 or the text "true" is refused.
bool Call::optionalFlagArg(std::string_view key) const {
    const Json value = args[key];
    require(value.isAbsent() || value.isBool(), "InvalidArgument",
            concat("\"", key, "\" of ", name, " is no flag"));
    return value.asBool();
}

int Call::timeZoneArg() const {
    const int zone = intArg("timeZone");
    require(zone >= -12 && zone <= 14, "InvalidArgument", "there is no such time zone");
    return zone;
}

const Json& Call::lib() const {
    return content().lib();
}

const Content& Call::content() const {
    return _batch.server.content();
}

// A section may be keyed by id or be a list whose records carry their "id"; the key is tried
// first, then the records in order. An "id" has to be present to match, so that a record without
// one cannot stand for id 0.
Json Call::describe(std::string_view section, int id) const {
    const Json records = lib()[section];
    if (records.isObject() && records[id].hasValue())
        return records[id];
    for (const Json& record : records.items())
        if (record["id"].hasValue() && record["id"].asInt() == id)
            return record;
    throw CallError("NotFound", concat("there is no ", section, " ", id));
}

int64_t Call::localTime(int64_t time) const {
    return time + player["timeZone"].asInt64() * HOUR;
}

// The remainder is taken twice because C++ keeps the sign of a negative one, and a local time
// before 1970 would otherwise give the next midnight. In zone 3, time 100000 is 110800 locally,
// 24400 seconds into the day, so the day began at 75600.
int64_t Call::gameDayStart(int64_t time) const {
    return time - (localTime(time) % DAY + DAY) % DAY;
}

// A game day starts at a whole number of local days, so the division is exact. On a Wednesday two
// days are taken off.
int64_t Call::gameWeekStart(int64_t time) const {
    const int64_t day = gameDayStart(time);
    return day - daysSinceMonday(localTime(day) / DAY) * DAY;
}

// Both ends can come up. A `max` below `min` would be undefined for the distribution, so it is
// raised: from 5 to 3 gives 5.
int Call::random(int min, int max) {
    return std::uniform_int_distribution(min, std::max(min, max))(_batch.server.random());
}

Json Call::document(const std::string& kind, const std::string& id) {
    return _batch.documents.document(kind, id);
}

std::vector<Json> Call::documents(const std::string& kind) {
    return mapped(_batch.documents.ids(kind), [&](const std::string& id) { return document(kind, id); });
}

std::vector<std::string> Call::ids(const std::string& kind) {
    return _batch.documents.ids(kind);
}

std::vector<Json> Call::documentsWhere(const std::string& kind, const std::string& key,
                                       const std::string& value) {
    return mapped(_batch.documents.idsWhere(kind, key, value),
                  [&](const std::string& id) { return document(kind, id); });
}

std::vector<std::string> Call::idsWith(const std::string& kind, const std::string& path) {
    return _batch.documents.idsWith(kind, path);
}

std::vector<std::string> Call::idsWithout(const std::string& kind, const std::string& path) {
    return _batch.documents.idsWithout(kind, path);
}

std::vector<Json> Call::parts(const std::string& kind, const std::vector<std::string>& ids,
                              const std::vector<std::string>& keys) {
    return _batch.documents.parts(kind, ids, keys);
}

std::optional<int64_t> Call::keptFigure(const std::string& kind, const std::string& id,
                                        const std::string& name) {
    return _batch.documents.keptFigure(kind, id, name);
}

void Call::keepFigure(const std::string& kind, const std::string& id, const std::string& name,
                      int64_t value) {
    _batch.documents.keepFigure(kind, id, name, value);
}

void Call::drop(const std::string& kind, const std::string& id) {
    _batch.documents.remove(kind, id);
}

int Call::nextId(const std::string& sequence) {
    return _batch.documents.nextId(sequence);
}

void Call::pushTo(std::string user, std::string type, Json body) {
    pushToAll({std::move(user)}, type, body);
}

void Call::pushToAll(const std::vector<std::string>& users, const std::string& type, const Json& body) {
    // The sandbox's own characters have no account, and nobody to tell. A push may go to the whole server, so
    // only the accounts are read of those whose documents the request has not read, all in one look.
    const std::vector<Json> accounts = parts("user", users, {"accountId"});
    // `accounts` is read by the index of `users`, so it has to hold one entry for each user in the
    // same order, even for one without an account.
    for (size_t index = 0; index < users.size(); ++index) {
        const std::string accountId = accounts[index]["accountId"].asString();
        if (accountId.empty())
            continue;
        // Each receiver gets a clone, since the user's id and the confirmation's id differ from
        // push to push. The id is drawn after the check for an account, so users who are passed
        // over use up none.
        Json sent = body.clone();
        sent.set("pushUserId", users[index]).set("confirmation", Json::object({{"id", nextId("push")}}));
        _batch.pushes.push_back({accountId, type, std::move(sent)});
    }
}

} // namespace velmora::sandbox
